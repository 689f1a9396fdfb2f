#pragma once
// Every canvas tool as a user chooses it, the gesture that uses it, and a
// main window fixture that sends those gestures to a document's canvas as
// the mouse and keyboard do. Shared by the tests that run every tool on the
// rich document and on pages of extreme sizes.
#include "tests/shell/rich_document_fixture.h"

#include "engine/brush/manga_tool.h"
#include "engine/document/manga_system.h"

#include "app/windows/form_toolbar.h"
#include "platform/os/key_state.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_map.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace menu_undo {

class ToolUndoTest : public MenuUndoTest {
 public:
  ToolUndoTest() {
    savedTool_.Copy(&neet::MangaTool());
    FormToolbar = &toolbar;
    toolbar.FormCreate(neet::CConfigFile{});
    // Room for the 300 x 200 page at 100 % and the drags that leave it,
    // and no more: every gesture redraws the view, thousands of times.
    form.resize(640, 480);
  }
  ~ToolUndoTest() override {
    FormToolbar = nullptr;
    form.System().quickMask = false;
    form.Control().transparent = false;
    neet::MangaTool().Copy(&savedTool_);
    form.Control().brushMode = 0;
  }

  // A mouse event on the document's canvas at an image point.
  void Mouse(TMDIChild* child, QEvent::Type type, double ix, double iy) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : button_;
    double cx = 0, cy = 0;
    child->ViewVcl().ImageToClient(ix, iy, cx, cy);
    const QPointF p{double(int(cx)), double(int(cy))};
    QWidget* canvas = child->CanvasWidget;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button_);
    QMouseEvent event(type, p, canvas->mapToGlobal(p), button, type == QEvent::MouseMove && !pressed_ ? Qt::NoButton : held,
                      Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
  }
  // A key pressed or let go on the canvas, as the keyboard sends it.
  void Key(TMDIChild* child, QEvent::Type type, Qt::Key key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    platform::SetKeyDown(platform::VirtualKeyFromEvent(event), type == QEvent::KeyPress);
    QApplication::sendEvent(child->CanvasWidget, &event);
  }
  // Press at (x0, y0), move in steps to (x1, y1), release there.
  void Drag(TMDIChild* child, double x0, double y0, double x1, double y1) {
    Mouse(child, QEvent::MouseButtonPress, x0, y0);
    pressed_ = true;
    for (int i = 1; i <= 16; ++i) Mouse(child, QEvent::MouseMove, x0 + (x1 - x0) * i / 16, y0 + (y1 - y0) * i / 16);
    pressed_ = false;
    Mouse(child, QEvent::MouseButtonRelease, x1, y1);
  }

  // Clicks at the points, the last one doubled to close the shape; or one
  // drag through them.
  void Polygon(TMDIChild* child, const std::vector<std::pair<double, double>>& points, bool drag = false) {
    if (drag) {
      Mouse(child, QEvent::MouseButtonPress, points[0].first, points[0].second);
      pressed_ = true;
      for (size_t i = 1; i < points.size(); ++i) {
        const auto [ax, ay] = points[i - 1];
        const auto [bx, by] = points[i];
        for (int k = 1; k <= 8; ++k) Mouse(child, QEvent::MouseMove, ax + (bx - ax) * k / 8, ay + (by - ay) * k / 8);
      }
      pressed_ = false;
      Mouse(child, QEvent::MouseButtonRelease, points.back().first, points.back().second);
      return;
    }
    for (const auto& [x, y] : points) {
      Mouse(child, QEvent::MouseButtonPress, x, y);
      Mouse(child, QEvent::MouseButtonRelease, x, y);
    }
    Mouse(child, QEvent::MouseButtonDblClick, points.back().first, points.back().second);
    Mouse(child, QEvent::MouseButtonRelease, points.back().first, points.back().second);
  }

  bool pressed_ = false;
  Qt::MouseButton button_ = Qt::LeftButton;  // the button the gestures use
  neet::CMangaTool savedTool_;
  TFormToolbar toolbar{&form};
};

enum Gesture { kDrag, kClick, kPolygon, kLasso };

struct Tool {
  const char* name;
  std::function<void(ToolUndoTest&)> choose;
  Gesture gesture = kDrag;
  bool selects = false;  // works on the selection, not on the layer
  bool moves = false;    // carries the selected part
  bool view = false;     // changes only the view
  // The drag, when not across the canvas from (30, 50) to (190, 130).
  std::vector<double> from = {}, to = {};
  // Something for the tool to work on, added before the case starts.
  std::function<void(TMDIChild*)> prepare = nullptr;
  Qt::Key key = Qt::Key_unknown;  // held through the gesture
};

inline Tool Holding(Tool tool, Qt::Key key, const char* name) {
  tool.key = key;
  tool.name = name;
  return tool;
}

// The tool as a user chooses it, from the Tool menu, with the brush
// figure of the tool options.
inline std::function<void(ToolUndoTest&)> Choose(const char* action, int figure = 0, bool transparent = false,
                                          Qt::MouseButton button = Qt::LeftButton) {
  return [=](ToolUndoTest& t) {
    t.form.Control().transparent = transparent;
    t.button_ = button;
    platform::TAction* a = t.form.Action(QString::fromLatin1(action));
    ASSERT_TRUE(a) << action;
    a->Execute(nullptr);
    t.form.Control().brushMode = figure;
  };
}

inline std::vector<Tool> Tools() {
  std::vector<Tool> tools = {
      {"pen", Choose("ActionToolBrush")},
      {"straight pen", Choose("ActionToolBrush", 1)},
      {"rectangle pen", Choose("ActionToolBrush", 4)},
      {"ellipse pen", Choose("ActionToolBrush", 5)},
      {"transparent pen", Choose("ActionToolBrush", 0, true)},
      {"pen, right button", Choose("ActionToolBrush", 0, false, Qt::RightButton)},
      {"dot pen", Choose("ActionToolDot")},
      {"eraser", Choose("ActionToolEraser")},
      {"stamp", Choose("ActionToolStamp")},
      {"fill rectangle", Choose("ActionToolFillRect")},
      {"fill ellipse", Choose("ActionToolFillEllipse")},
      {"transparent fill", Choose("ActionToolFillRect", 0, true)},
      {"fill rectangle, right button", Choose("ActionToolFillRect", 0, false, Qt::RightButton)},
      {"frame rectangle", Choose("ActionToolFrameRect")},
      {"fill polygon", Choose("ActionToolFillPolygon"), kPolygon},
      {"line", Choose("ActionToolLine"), kPolygon},
      {"frame", Choose("ActionToolFrame"), kPolygon},
      {"bucket", Choose("ActionToolBucket"), kClick},
      {"transparent bucket", Choose("ActionToolBucket", 0, true), kClick},
      {"gradient", Choose("ActionToolGrad")},
      {"transparent gradient", Choose("ActionToolGrad", 0, true)},
      {"select rectangle", Choose("ActionToolSelectRect"), kDrag, true},
      {"select ellipse", Choose("ActionToolSelectEllipse"), kDrag, true},
      {"lasso", Choose("ActionToolSelectLasso"), kLasso, true},
      {"select polygon", Choose("ActionToolSelectPolygon"), kPolygon, true},
      {"magic wand", Choose("ActionToolSelectMagic"), kClick, true},
      {"selection pen", Choose("ActionToolSelectPen"), kDrag, true},
      {"move", Choose("ActionToolMove"), kDrag, false, true},
      {"rotate objects",
       [](ToolUndoTest& t) {
         Choose("ActionToolMove")(t);
         neet::MangaTool().SetRot();
       },
       kDrag, false, false, false, {}, {},
       [](TMDIChild* child) {
         neet::CMangaLayer* layer = child->Engine()->LayerAt(kVector);
         neet::CMangaVector* polygon = child->Engine()->AddVector(layer, layer->Vectors().count());
         if (polygon) polygon->SetPolygon({{60, 60}, {140, 60}, {140, 130}, {60, 130}}, false, 1.0);
         layer->Vectors().clear_selection();
         layer->Vectors().set_selected(layer->Vectors().count() - 1, true);
       }},
      // Picking objects by a rubber band is no step (it changes what is
      // picked only); a corner dragged is.
      {"object corner", Choose("ActionToolObject"), kDrag, false, false, false, {80, 100}, {95, 118}},
      {"frame division", Choose("ActionToolDivide"), kDrag, false, false, false, {100, 40}, {100, 150},
       [](TMDIChild* child) {
         neet::CMangaLayer* layer = child->Engine()->LayerAt(kVector);
         neet::CMangaVector* frame = child->Engine()->AddVector(layer, layer->Vectors().count());
         if (frame) frame->SetFrame({{60, 60}, {140, 60}, {140, 130}, {60, 130}}, 3);
         layer->Vectors().clear_selection();
         layer->Vectors().set_selected(layer->Vectors().count() - 1, true);
       }},
      {"eyedropper", Choose("ActionToolSpoit"), kDrag, false, false, true},
      {"ruler", Choose("ActionToolRuler"), kDrag, false, false, true},
      {"hand", Choose("ActionToolHandMove"), kDrag, false, false, true},
      {"view rotation", Choose("ActionToolHandRot"), kDrag, false, false, true},
  };
  tools.push_back(Holding({"", Choose("ActionToolMove"), kDrag, false, true}, Qt::Key_Control, "move a copy"));
  tools.push_back(Holding({"", Choose("ActionToolSelectRect"), kDrag, true}, Qt::Key_Shift, "add a rectangle"));
  tools.push_back(Holding({"", Choose("ActionToolSelectRect"), kDrag, true}, Qt::Key_Control, "take a rectangle"));
  // Drags that leave the canvas.
  for (const char* action : {"ActionToolBrush", "ActionToolFillRect", "ActionToolGrad", "ActionToolSelectRect"}) {
    const bool selects = std::string(action) == "ActionToolSelectRect";
    Tool past{action, Choose(action), kDrag, selects};
    // From over painted pixels; a selection starts outside the selection,
    // or the drag would move it.
    past.from = selects ? std::vector<double>{200, 150} : std::vector<double>{150, 80};
    past.to = {-40, -30};
    tools.push_back(past);
    past.to = {340, 230};
    tools.push_back(past);
  }
  return tools;
}

// Where the tool's gesture starts and ends on a 300 × 200 page: its own
// drag, a click in the middle, or a drag across the page.
struct GestureEnds {
  double x0, y0, x1, y1;
};
inline GestureEnds EndsOf(const Tool& tool) {
  const bool click = tool.gesture == kClick;
  const double x0 = !tool.from.empty() ? tool.from[0] : click ? 100 : 30;
  const double y0 = !tool.from.empty() ? tool.from[1] : click ? 75 : 50;
  const double x1 = !tool.to.empty() ? tool.to[0] : click ? x0 : 190;
  const double y1 = !tool.to.empty() ? tool.to[1] : click ? y0 : 130;
  return {x0, y0, x1, y1};
}

// The tool's gesture after the pointer came to its start, stretched by
// (sx, sy) from the 300 × 200 page it was drawn for.
inline void UseTool(ToolUndoTest& t, TMDIChild* child, const Tool& tool, double sx = 1, double sy = 1) {
  const GestureEnds e = EndsOf(tool);
  if (tool.gesture == kPolygon || tool.gesture == kLasso)
    t.Polygon(child, {{30 * sx, 50 * sy}, {190 * sx, 60 * sy}, {170 * sx, 130 * sy}, {60 * sx, 120 * sy}},
              tool.gesture == kLasso);
  else
    t.Drag(child, e.x0 * sx, e.y0 * sy, e.x1 * sx, e.y1 * sy);
}

}  // namespace menu_undo
