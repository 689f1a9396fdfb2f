// Every canvas tool dragged on every layer kind of a rich document, on a
// plain layer and on one that is locked, hidden, alpha-locked, limited by a
// selection or moved off the origin: a tool that acts makes exactly one
// step that undo and redo give back exactly and that marks the document
// edited; a tool that cannot act changes nothing, records nothing and shows
// the not-allowed cursor; nothing lands outside the selection, on another
// layer or on a folder.
#include "tests/shell/rich_document_fixture.h"

#include "engine/brush/manga_tool.h"
#include "engine/document/manga_system.h"
#include "engine/edit/layer_move.h"

#include "app/windows/form_toolbar.h"
#include "platform/os/key_state.h"
#include "platform/qt/key_map.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <string>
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

Tool Holding(Tool tool, Qt::Key key, const char* name) {
  tool.key = key;
  tool.name = name;
  return tool;
}

// The tool as a user chooses it, from the Tool menu, with the brush
// figure of the tool options.
std::function<void(ToolUndoTest&)> Choose(const char* action, int figure = 0, bool transparent = false,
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

std::vector<Tool> Tools() {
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

struct State {
  const char* name;
  bool keepSelection;
  std::function<void(TMDIChild*, neet::CMangaLayer&)> apply;
};

// Moved as the move tool moves it.
std::function<void(TMDIChild*, neet::CMangaLayer&)> MovedBy(int dx, int dy) {
  return [dx, dy](TMDIChild* child, neet::CMangaLayer& l) {
    l.AddMoving(dx, dy);
    neet::EventLayerMove(child->Hub(), false);
  };
}

std::vector<State> States() {
  return {
      {"plain", false, [](TMDIChild*, neet::CMangaLayer&) {}},
      {"locked", false, [](TMDIChild*, neet::CMangaLayer& l) { l.SetLocked(true); }},
      {"hidden", false, [](TMDIChild*, neet::CMangaLayer& l) { l.SetVisible(false); }},
      {"alpha-locked", false, [](TMDIChild*, neet::CMangaLayer& l) { l.SetProtectAlpha(true); }},
      {"selection", true, [](TMDIChild*, neet::CMangaLayer&) {}},
      {"moved", false, MovedBy(25, 15)},
      {"moved, with a selection", true, MovedBy(-20, 12)},
      {"moved, alpha-locked", false,
       [](TMDIChild* child, neet::CMangaLayer& l) {
         MovedBy(30, -10)(child, l);
         l.SetProtectAlpha(true);
       }},
  };
}

// The layer's pixels over the canvas, in canvas coordinates; empty for
// layers without pixels.
std::vector<uint32_t> CanvasPixels(const neet::CMangaEngine& doc, const neet::CMangaLayer& l) {
  std::vector<uint32_t> out;
  if (!l.TypeBitmap()) return out;
  for (int y = 0; y < doc.Height(); ++y)
    for (int x = 0; x < doc.Width(); ++x) {
      const int lx = x - l.OffsetX(), ly = y - l.OffsetY();
      switch (l.Type()) {
        case neet::layerType1: out.push_back(l.Image1().PixelGet(lx, ly)); break;
        case neet::layerType8: out.push_back(l.Image8().PixelGet(lx, ly)); break;
        default: out.push_back(l.Image32().PixelGet(lx, ly).Value()); break;
      }
    }
  return out;
}

// The selection's mask over the canvas.
std::vector<uint32_t> MaskPixels(const neet::CMangaEngine& doc) {
  std::vector<uint32_t> out;
  if (const neet::CMangaSelect* select = doc.ActiveSelect())
    for (int y = 0; y < doc.Height(); ++y)
      for (int x = 0; x < doc.Width(); ++x) out.push_back(uint8_t(select->Mask().PixelGet(x, y)));
  return out;
}

// One test for each tool, so that the tools' cases (thousands of gestures
// in all) spread over the shards the tests run in.
class EveryToolTest : public ToolUndoTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(EveryToolTest, OnEveryLayerKindIsOneExactStepOrARefusal) {
  const int kinds[] = {kColour, kGrey, kMono, kVector, kMember, kFolder};
  const std::vector<Tool> tools = Tools();
  ASSERT_LT(GetParam(), tools.size());
  const Tool& tool = tools[GetParam()];
  for (int kind : kinds)
    for (const State& state : States()) {
      // The view tools ask nothing of the layer.
      if (tool.view && kind != kColour) continue;
      const std::string name = std::string(tool.name) + (tool.to.empty() ? "" : " to " + std::to_string(int(tool.to[0]))) + " on layer " + std::to_string(kind) + ", " + state.name;
      SCOPED_TRACE(name);
      TMDIChild* child = NewDocument();
      child->Zoom(1.0);
      QApplication::processEvents();
      for (const auto& [ix, iy] : {std::pair{-40.0, -30.0}, std::pair{340.0, 230.0}}) {
        double cx = 0, cy = 0;
        child->ViewVcl().ImageToClient(ix, iy, cx, cy);
        ASSERT_TRUE(child->CanvasWidget->rect().contains(int(cx), int(cy))) << "the view is too small for the drags";
      }
      neet::CMangaEngine& doc = *child->Engine();
      doc.SetActive(kind);
      if (!state.keepSelection) neet::EventSelectClear(child->Hub());
      state.apply(child, *doc.LayerAt(kind));
      if (tool.prepare) tool.prepare(child);
      child->Undo()->Clear();
      child->Undo()->MarkSaved();
      child->Core()->SetEdited(false);
      undoWindow.UpdateControl();
      tool.choose(*this);

      neet::CMangaLayer& layer = *doc.LayerAt(kind);
      const Snapshot before = Take(doc);
      const std::vector<uint32_t> pixelsBefore = CanvasPixels(doc, layer), maskBefore = MaskPixels(doc);

      const bool click = tool.gesture == kClick;
      const double x0 = !tool.from.empty() ? tool.from[0] : click ? 100 : 30;
      const double y0 = !tool.from.empty() ? tool.from[1] : click ? 75 : 50;
      const double x1 = !tool.to.empty() ? tool.to[0] : click ? x0 : 190;
      const double y1 = !tool.to.empty() ? tool.to[1] : click ? y0 : 130;
      if (tool.key != Qt::Key_unknown) Key(child, QEvent::KeyPress, tool.key);
      Mouse(child, QEvent::MouseMove, x0, y0);
      const int cursor = int(child->Hub()->Cursor());
      if (tool.gesture == kPolygon || tool.gesture == kLasso)
        Polygon(child, {{30, 50}, {190, 60}, {170, 130}, {60, 120}}, tool.gesture == kLasso);
      else
        Drag(child, x0, y0, x1, y1);
      if (tool.key != Qt::Key_unknown) Key(child, QEvent::KeyRelease, tool.key);
      const Snapshot after = Take(doc);
      const std::vector<uint32_t> pixelsAfter = CanvasPixels(doc, layer), maskAfter = MaskPixels(doc);

      const std::string changed = Differences(before, after);
      const int steps = child->Undo()->Count();

      // Only the active layer (a folder: its member) changes, and the
      // selection only by the selection tools.
      for (const auto& [part, value] : after) {
        const auto was = std::find_if(before.begin(), before.end(), [&](const auto& b) { return b.first == part; });
        if (was != before.end() && was->second == value) continue;
        const int owner = kind == kFolder ? kMember : kind;
        const bool own = part.rfind("layer " + std::to_string(owner) + " ", 0) == 0;
        const bool selection = part.rfind("selection", 0) == 0;
        EXPECT_TRUE(tool.selects ? selection : own) << part << " changed";
      }
      const bool refused = std::string(state.name) == "locked" || std::string(state.name) == "hidden";
      // A drawing tool over a folder shows that it cannot paint there.
      if (kind == kFolder && steps == 0 && !tool.selects && !tool.view && !tool.moves) {
        EXPECT_TRUE(cursor == 21 || cursor == 27) << "cursor " << cursor << " over a folder";
      }
      if (refused && !tool.selects && !tool.view) {
        EXPECT_EQ(changed, "") << "a locked or hidden layer changed";
        EXPECT_EQ(cursor, 21) << "no not-allowed cursor";
      }
      EXPECT_LE(steps, 1);
      if (steps == 0) {
        EXPECT_EQ(changed, "") << "changed without a step";
      } else if (steps == 1) {
        EXPECT_NE(changed, "") << "a step that changed nothing";
        // The selection pen's strokes mark the document edited as any
        // stroke does, and leave the selection painted-on when undone.
        const bool pen = std::string(tool.name) == "selection pen";
        if (!pen) {
          EXPECT_EQ(child->Core()->Edited() && child->Undo()->Changed(), SavedDataDiffers(before, after)) << "edited";
        }
        form.Action(QStringLiteral("ActionEditUndo"))->Execute(nullptr);
        if (!pen) {
          EXPECT_EQ(Differences(before, Take(doc)), "") << "undo";
        }
        EXPECT_TRUE(CanvasPixels(doc, layer) == pixelsBefore) << "undo";
        EXPECT_TRUE(MaskPixels(doc) == maskBefore) << "undo selection";
        EXPECT_FALSE(child->Undo()->Changed()) << "undone to the saved state";
        form.Action(QStringLiteral("ActionEditRedo"))->Execute(nullptr);
        EXPECT_EQ(Differences(after, Take(doc)), "") << "redo";
        EXPECT_TRUE(CanvasPixels(doc, layer) == pixelsAfter) << "redo";
        EXPECT_TRUE(MaskPixels(doc) == maskAfter) << "redo selection";
      }
      // Nothing lands outside the selection (the move tool carries the
      // selected part out of it on purpose), nor on a pixel an alpha lock
      // keeps transparent.
      const neet::CMangaSelect* select = doc.ActiveSelect();
      int outside = 0, unlocked = 0;
      for (size_t i = 0; i < pixelsAfter.size(); ++i) {
        if (pixelsAfter[i] == pixelsBefore[i]) continue;
        const int x = int(i) % doc.Width(), y = int(i) / doc.Width();
        if (state.keepSelection && !tool.moves && select && uint8_t(select->Mask().PixelGet(x, y)) == 0) ++outside;
        if (!tool.moves && layer.Prop().protectAlpha && layer.Type() == neet::layerType32 && (pixelsBefore[i] >> 24) == 0 &&
            (pixelsAfter[i] >> 24) != 0)
          ++unlocked;
      }
      EXPECT_EQ(outside, 0) << "pixels changed outside the selection";
      EXPECT_EQ(unlocked, 0) << "pixels painted through the alpha lock";
      EndCase(*this, child);
    }
}

INSTANTIATE_TEST_SUITE_P(Tools, EveryToolTest, ::testing::Range(size_t{0}, Tools().size()));

}  // namespace menu_undo




namespace menu_undo {

// A shape filled over transparent pixels of an alpha-locked layer, where
// the layer holds no tile yet, changes nothing: no step, and the document
// is not marked edited.
TEST_F(ToolUndoTest, FillsThatTheAlphaLockKeepsOffRecordNothing) {
  for (const char* action : {"ActionToolFillRect", "ActionToolFillEllipse", "ActionToolFillPolygon"}) {
    SCOPED_TRACE(action);
    TMDIChild* child = NewDocument();
    child->Zoom(1.0);
    QApplication::processEvents();
    neet::CMangaEngine& doc = *child->Engine();
    doc.SetActive(kMember);
    neet::EventSelectClear(child->Hub());
    doc.LayerAt(kMember)->SetProtectAlpha(true);
    child->Undo()->Clear();
    child->Core()->SetEdited(false);
    Choose(action)(*this);
    form.Control().SetColor(neet::TBpp32{200, 100, 50, 255});
    const Snapshot before = Take(doc);
    if (std::string(action) == "ActionToolFillPolygon")
      Polygon(child, {{200, 150}, {290, 160}, {280, 195}});
    else
      Drag(child, 200, 150, 290, 195);
    EXPECT_EQ(Differences(before, Take(doc)), "");
    EXPECT_EQ(child->Undo()->Count(), 0);
    EXPECT_FALSE(child->Core()->Edited());
    EndCase(*this, child);
  }
}

// The selection pen paints under the quick mask, which every open document
// shows; leaving it for another tool while a different document is active
// must still give the painted document its ants and drop its tint.
TEST_F(ToolUndoTest, LeavingTheSelectionPenRetracesTheAntsOfEveryDocument) {
  TMDIChild* painted = NewDocument();
  painted->Zoom(1.0);
  QApplication::processEvents();
  neet::EventSelectClear(painted->Hub());
  Choose("ActionToolSelectPen")(*this);
  ASSERT_TRUE(form.System().quickMask);
  Drag(painted, 60, 60, 200, 120);
  neet::CMangaSelect& select = *painted->Engine()->ActiveSelect();
  ASSERT_FALSE(select.Mask().AllocatedRect().IsNull()) << "the pen selected something";

  TMDIChild* other = NewDocument();
  form.MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
  QApplication::processEvents();
  ASSERT_EQ(form.AC(), other);
  Choose("ActionToolBrush")(*this);
  EXPECT_FALSE(form.System().quickMask);
  neet::CMangaSelect::Outline traced;
  traced.GetRegion(select.Mask());
  ASSERT_FALSE(traced.edges.empty());
  EXPECT_EQ(select.Ants().edges.size(), traced.edges.size()) << "the ants walk the painted selection";
  other->Core()->SetEdited(false);
  EndCase(*this, painted);
}

}  // namespace menu_undo
