#pragma once
// The object window over the real main window with one document (a vector
// layer, 1000 × 700 at 600 dpi) and every dialog its commands open, each
// installed as the program installs it. Every ShowModal is answered by
// `answer` (OK when unset) and its dialog's class recorded in `shown`; the
// wait cursor is counted.
#include "engine/base/config_file.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/undo_types.h"

#include <QApplication>
#include <QMouseEvent>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/brushlayer/form_layer.h"
#include "app/brushlayer/form_layer_halftone.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object3d.h"
#include "app/objects/form_object_add.h"
#include "app/objects/form_object_add_polygon.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/objects/form_object_text.h"
#include "app/registry/window_registry.h"
#include "app/windows/filters/form_filter_level.h"
#include "app/windows/form_dither.h"
#include "app/windows/form_move.h"
#include "app/windows/form_undo.h"
#include "app/windows/form_zoom.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "tests/shell/main_window_fixture.h"

// Message boxes as RecordingServices; the wait cursor's depth and the most
// it reached.
class CountingServices : public RecordingServices {
 public:
  int BeginWaitCursor() override {
    maxDepth = std::max(maxDepth, ++depth);
    return 0;
  }
  void EndWaitCursor(int) override { --depth; }
  int depth = 0;
  int maxDepth = 0;
};

class ObjectWindowFixture : public MainWindowFixture {
 public:
  using Answer = std::function<int(platform::ModalDialog&)>;

  ObjectWindowFixture() {
    FormObject = &object;
    FormUndo = &undoWindow;
    FormLayer = &layerWindow;
    FormLayerHalftone = &halftone;
    FormObjectAdd = &add;
    FormObjectAddPolygon = &polygon;
    FormObjectComic = &comic;
    FormObjectImg = &img;
    FormObjectProperty = &property;
    FormObjectText = &text;
    FormObject3D = &scene;
    FormMove = &move;
    FormZoom = &zoom;
    FormDither = &dither;
    FormFilterLevel = &level;
    text.SetFontList(&form.FontList);
    text.FormCreate(neet::CConfigFile{});
    object.FormCreate(neet::CConfigFile{});
    child = form.CreateDocument(1000, 700, 600, neet::layerTypeVector, false, neet::Bpp32(0), -1);
    platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog& d) {
      shown.push_back(d.metaObject()->className());
      return answer ? answer(d) : platform::kModalOk;
    });
  }
  ~ObjectWindowFixture() override {
    platform::ModalDialog::SetModalAnswer(nullptr);
    FormObject = nullptr;
    FormUndo = nullptr;
    FormLayer = nullptr;
    FormLayerHalftone = nullptr;
    FormObjectAdd = nullptr;
    FormObjectAddPolygon = nullptr;
    FormObjectComic = nullptr;
    FormObjectImg = nullptr;
    FormObjectProperty = nullptr;
    FormObjectText = nullptr;
    FormObject3D = nullptr;
    FormMove = nullptr;
    FormZoom = nullptr;
    FormDither = nullptr;
    FormFilterLevel = nullptr;
  }

  neet::CMangaEngine& Doc() { return *child->Core(); }
  neet::CMangaLayer* Layer() { return Doc().ActiveLayer(); }
  neet::CMangaLayer::VectorList& List() { return Layer()->Vectors(); }
  // +1 for every recorded step, −1 for every undo.
  int Steps() { return child->Undo()->EditCount(); }
  std::string LastStep() {
    const neet::TUndoData* step = child->Undo()->NextUndo();
    return step ? step->name : std::string();
  }
  void Undo() {
    int kind = -1;
    neet::UndoRedoAct(neet::undoModeUndo, nullptr, child->Core(), child->View(), child->Undo(), &kind);
  }
  void Redo() {
    int kind = -1;
    neet::UndoRedoAct(neet::undoModeRedo, nullptr, child->Core(), child->View(), child->Undo(), &kind);
  }
  // A rectangle at (x, y), w × h, named, added at the end (current and the
  // only one selected).
  neet::CMangaVector* AddRect(int x, int y, int w, int h, const wchar_t* name) {
    neet::CMangaVector* v = Doc().AddVector(Layer(), -1);
    v->SetRect(x, y, w, h);
    v->prop.name = name;
    v->prop.color = neet::Bpp32(0xff000000u);
    return v;
  }
  void ClearObjects() {
    while (List().count() > 0) {
      List().flags.erase(0);
      List().objects.erase(0);
    }
  }
  void Select(const std::vector<int>& indices) {
    List().clear_selection();
    for (int i : indices) List().set_selected(i, true);
    List().objects.set_current(indices.back());
    List().flags.set_current(indices.back());
  }
  // Everything a command may change of each object, and the selection.
  std::string Fingerprint() {
    std::ostringstream out;
    neet::CMangaLayer::VectorList& list = List();
    for (int i = 0; i < list.count(); ++i) {
      const neet::CMangaVector& v = *list[i];
      out << i << (list.selected(i) ? "*" : "") << ' ' << int(v.prop.type) << ' '
          << std::string(v.prop.name.begin(), v.prop.name.end()) << " rect " << v.rect.x << ',' << v.rect.y << ','
          << v.rect.w << ',' << v.rect.h << " colour " << int(v.prop.color.r) << ',' << int(v.prop.color.g) << ','
          << int(v.prop.color.b) << " alpha " << int(v.prop.alpha) << " width " << v.prop.lineWidth << " points";
      for (const auto& p : v.points) out << ' ' << p.x << ',' << p.y;
      if (v.objects3D) out << " 3d " << v.objects3D->count();
      out << '\n';
    }
    out << "current " << list.current();
    return out.str();
  }
  // A mouse event on the object panel at (x, y) with the modifiers.
  void Panel(QEvent::Type type, int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* area = object.ListHost()->Display();
    const QPointF local(x, y);
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease || type == QEvent::MouseMove
                                      ? Qt::NoButton
                                      : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, area->mapToGlobal(local), changed, held, modifiers);
    QApplication::sendEvent(area, &event);
  }
  // A double click on the panel as Qt delivers it.
  void DoubleClick(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Panel(QEvent::MouseMove, x, y, modifiers);
    Panel(QEvent::MouseButtonPress, x, y, modifiers);
    Panel(QEvent::MouseButtonRelease, x, y, modifiers);
    Panel(QEvent::MouseButtonDblClick, x, y, modifiers);
    Panel(QEvent::MouseButtonRelease, x, y, modifiers);
  }
  // The panel row of object index (newest on top, 40 pixels a row).
  int RowY(int index) { return (List().count() - 1 - index) * neet::CMangaViewObject::kRowHeight + 20; }

  CountingServices counting;
  TFormLayer layerWindow{&form};
  TFormLayerHalftone halftone{&form};
  TFormObject object{&form};
  TFormUndo undoWindow{&form};
  TFormObjectAdd add{&form};
  TFormObjectAddPolygon polygon{&form};
  TFormObjectComic comic{&form};
  TFormObjectImg img{&form};
  TFormObjectProperty property{&form};
  TFormObjectText text{&form};
  TFormObject3D scene{&form};
  TFormMove move{&form};
  TFormZoom zoom{&form};
  TFormDither dither{&form};
  TFormFilterLevel level{&form};
  TMDIChild* child = nullptr;
  Answer answer;
  std::vector<std::string> shown;
};
