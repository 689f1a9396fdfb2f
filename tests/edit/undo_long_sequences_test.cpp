// Long random runs of mixed edits through the calls the windows make: after
// every step the document's fingerprint is noted; undoing all the way must
// give back every earlier one exactly, redoing every later one, and a new
// edit after a partial undo starts a new branch. Also with an undo memory
// so small that old steps drop out, and with saving and reopening in
// between. A failure prints the seed and the steps that led to it; set
// ZARNIP_UNDO_SEED to replay one seed, ZARNIP_UNDO_RUNS for a longer soak.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/file_access.h"
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/edit/canvas_edit.h"
#include "engine/edit/clipboard.h"
#include "engine/edit/copy_paste.h"
#include "engine/edit/fill_bucket.h"
#include "engine/edit/fill_gradient.h"
#include "engine/edit/fill_shape.h"
#include "engine/edit/layer_list_edit.h"
#include "engine/edit/layer_mirror.h"
#include "engine/edit/layer_move.h"
#include "engine/edit/layer_transform.h"
#include "engine/edit/manga_engine_packed.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/manga_undo_capture.h"
#include "engine/edit/select_edit.h"
#include "engine/edit/select_fill.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/undo_types.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_writer.h"
#include "engine/input/manga_event.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/input/tablet.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_floating.h"
#include "tests/edit/document_fingerprint.h"
#include "tests/input/hub_fixture.h"
#include "tests/input/fake_window_services.h"
#include "tests/support/fake_clock.h"
#include "tests/support/temp_dir.h"
#include "tests/view/view_fixture.h"

namespace neet {
namespace {
// Named apart from the other test files compiled in the same batch.
namespace undo_runs {

using testing_fingerprint::DocumentFingerprint;
using testing_fingerprint::Layout;
using Rng = std::mt19937;

int Pick(Rng& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
TBpp32 AnyColour(Rng& rng) {
  // Now and then the transparent colour, which erases.
  if (Pick(rng, 0, 7) == 0) return TBpp32{0, 0, 0, 0};
  return TBpp32{uint8_t(Pick(rng, 0, 255)), uint8_t(Pick(rng, 0, 255)), uint8_t(Pick(rng, 0, 255)), 255};
}

// A document window's worth of engine objects around one document, with
// the program-wide brush tool and a pen brush.
struct Desk {
  explicit Desk(const std::function<bool(CMangaEngine&)>& make) : doc(&align, &system) {
    system.rulerShow = false;
    ok = make(doc);
    ok = ok && HubTest::BindHub(doc, view, control, tablet, undo, hub, 6);
  }
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc;
  CMangaView view;
  CMangaUndo undo;
  CMangaControl control;
  CTablet tablet;
  CMangaEvent hub;
  RecordingDisplay display;
  bool ok = false;
};

int Side(Rng& rng) {
  int side = Pick(rng, 90, 330);
  return side % 128 == 0 ? side + 3 : side;
}

bool MakeDocument(CMangaEngine& doc, Rng& rng) {
  if (!doc.Initialize(Side(rng), Side(rng), layerType32)) return false;
  int index = -1;
  return doc.AddLayer8(&index, false) && doc.AddLayer1(&index, false) && doc.AddLayerVector(&index, false) &&
         doc.AddLayerFolder(&index, false);
}

// ---- The edits ----

using EditFn = void (*)(Desk&, Rng&);

void Stroke(Desk& d, Rng& rng) {
  d.hub.MouseEvent().pressed = true;
  d.hub.MouseEvent().button = buttonLeft;
  d.control.SetColor(AnyColour(rng));
  TStrokePoint p;
  InitStrokePoint(p);
  const int n = Pick(rng, 2, 6);
  for (int i = 0; i < n; ++i) {
    p.x = Pick(rng, -20, d.doc.Width() + 20);
    p.y = Pick(rng, -20, d.doc.Height() + 20);
    p.pressure = Pick(rng, 2, 10) / 10.0;
    d.hub.BrushEvent().BrushDraw(&d.display, p, false);
  }
  d.hub.BrushEvent().BrushClose(&d.display, p);
  d.hub.MouseEvent().pressed = false;
}

void Shape(Desk& d, Rng& rng) {
  const double x = Pick(rng, -30, d.doc.Width()), y = Pick(rng, -30, d.doc.Height());
  const double w = Pick(rng, 1, 160), h = Pick(rng, 1, 160);
  const TBpp32 c = AnyColour(rng);
  const uint8_t opacity = uint8_t(Pick(rng, 60, 255));
  switch (Pick(rng, 0, 3)) {
    case 0: EventFillRect(&d.hub, x, y, w, h, w, h, c, opacity); break;
    case 1: EventFillEllipse(&d.hub, x, y, w, h, w, h, c, opacity); break;
    case 2: EventFillFrameRect(&d.hub, x, y, w, h, w, h, c, opacity); break;
    default: {
      std::vector<CVector2<double>> points{{x, y}, {x + w, y + h / 2}, {x, y + h}};
      EventFillPolygon(&d.hub, points, c, opacity);
    }
  }
}

void Bucket(Desk& d, Rng& rng) {
  EventFillBucket(&d.hub, Pick(rng, 0, d.doc.Width() - 1), Pick(rng, 0, d.doc.Height() - 1), AnyColour(rng), 255,
                  Pick(rng, 0, 2), nullptr);
}

void Gradient(Desk& d, Rng& rng) {
  d.control.SetColor(AnyColour(rng));
  EventFillGrad(&d.hub, Pick(rng, 0, d.doc.Width()), Pick(rng, 0, d.doc.Height()), Pick(rng, 0, d.doc.Width()),
                Pick(rng, 0, d.doc.Height()), nullptr);
}

void Selection(Desk& d, Rng& rng) {
  switch (Pick(rng, 0, 6)) {
    case 0: EventSelectAll(&d.hub); break;
    case 1: EventSelectInverse(&d.hub); break;
    case 2: EventSelectExtend(&d.hub, Pick(rng, 1, 4), nullptr); break;
    case 3: EventSelectMove(&d.hub, Pick(rng, -40, 40), Pick(rng, -40, 40)); break;
    case 4: EventSelectClear(&d.hub); break;
    default: {
      const double x = Pick(rng, -10, d.doc.Width()), y = Pick(rng, -10, d.doc.Height());
      const double w = Pick(rng, 1, 150), h = Pick(rng, 1, 150);
      EventSelectRect(&d.hub, x, y, w, h, w, h, TSelectOp(Pick(rng, 0, 2)));
    }
  }
}

void FillOrClearSelection(Desk& d, Rng& rng) {
  if (Pick(rng, 0, 1))
    EventFillSelect(&d.hub, AnyColour(rng));
  else
    EventClearSelect(&d.hub);
}

void Clipboard(Desk& d, Rng& rng) {
  switch (Pick(rng, 0, 2)) {
    case 0: EventCopy(&d.hub); break;
    case 1: EventCut(&d.hub); break;
    default: EventPaste(&d.hub, nullptr);
  }
}

void LayerList(Desk& d, Rng& rng) {
  const int count = d.doc.LayerNum();
  switch (Pick(rng, 0, 6)) {
    case 0: {
      const int32_t kinds[] = {layerAdd1, layerAdd8, layerAdd32, layerAddVector, layerAddFolder};
      if (count < 12) EventLayerAdd(&d.hub, kinds[Pick(rng, 0, 4)]);
      break;
    }
    case 1: EventLayerRemove(&d.hub); break;
    case 2:
      if (count < 12) EventLayerDuplicate(&d.hub);
      break;
    case 3: EventLayerMergeDown(&d.hub); break;
    case 4: EventLayerInsertUpper(&d.view, &d.undo); break;
    case 5: EventLayerInsertLower(&d.view, &d.undo); break;
    default: {
      // Dragged onto a folder: dropped just below it, as its member.
      const int from = d.doc.ActiveIndex();
      std::vector<int> folders;
      for (int i = 0; i < count; ++i)
        if (d.doc.LayerAt(i)->Type() == layerTypeFolder && i != from) folders.push_back(i);
      if (from < 0 || folders.empty()) break;
      const int folder = folders[Pick(rng, 0, int(folders.size()) - 1)];
      EventLayerInsert(&d.view, &d.undo, folder, from, d.doc.LayerAt(folder)->ID());
    }
  }
}

// The layer panel's property changes: recorded, then made.
void LayerProperty(Desk& d, Rng& rng) {
  CMangaLayer* layer = d.doc.ActiveLayer();
  if (!layer) return;
  d.undo.PushUndoLayerProp(d.doc.ActiveIndex(), layer->Prop(), "Layer Property");
  switch (Pick(rng, 0, 4)) {
    case 0: layer->SetAlpha(uint8_t(Pick(rng, 0, 255))); break;
    case 1: layer->SetMode(TLayerMode(Pick(rng, 1, 11))); break;
    // Hidden and locked layers refuse most edits: mostly back on.
    case 2: layer->SetVisible(Pick(rng, 0, 3) != 0); break;
    case 3: layer->SetLocked(Pick(rng, 0, 3) == 0); break;
    default: layer->SetName(L"layer " + std::to_wstring(Pick(rng, 0, 999)));
  }
  d.doc.Edit();
}

void MoveLayer(Desk& d, Rng& rng) {
  CMangaLayer* layer = d.doc.ActiveLayer();
  if (!layer) return;
  if (layer->Type() == layerTypeVector && layer->Vectors().count() > 0) {
    // Some objects selected, as the object tool leaves them.
    std::vector<int> chosen;
    for (int i = 0; i < layer->Vectors().count(); ++i)
      if (Pick(rng, 0, 1)) chosen.push_back(i);
    layer->VectorSelect(chosen);
  }
  layer->SetMoving(Pick(rng, -150, 150), Pick(rng, -150, 150));
  EventLayerMove(&d.hub, false);
}

// The move tool's drag of a linked layer or a folder: the layers that go
// along (the links, the folder's members, every folder) take the same
// pending offset. A layer not yet linked is linked first to some others, as
// the layer panel links them, in a step of its own.
void MoveMany(Desk& d, Rng& rng) {
  CMangaLayer* layer = d.doc.ActiveLayer();
  if (!layer) return;
  if (layer->Type() != layerTypeFolder && layer->Group() == -1) {
    d.undo.PushUndoGroup(d.doc, "Link");
    for (int i = 0; i < d.doc.LayerNum(); ++i)
      if (Pick(rng, 0, 1)) d.doc.LayerAt(i)->SetGroup(1);
    layer->SetGroup(1);
    d.doc.Edit();
  }
  const int dx = Pick(rng, -150, 150), dy = Pick(rng, -150, 150);
  for (int i = 0; i < d.doc.LayerNum(); ++i) {
    CMangaLayer* each = d.doc.LayerAt(i);
    if (each == layer || each->Type() == layerTypeFolder || d.doc.BelongFolder(i, layer->ID()) ||
        (layer->Group() != -1 && each->Group() == layer->Group()))
      each->SetMoving(dx, dy);
  }
  EventLayerMove(&d.hub, false);
}

// Lifted as the move tool lifts: the selected pixels of an editable raster
// layer.
void MovePart(Desk& d, Rng& rng) {
  const CMangaLayer* layer = d.doc.ActiveLayer();
  if (!layer || !layer->TypeBitmap() || !d.hub.Editable() || !d.hub.SelectPixelExists()) return;
  CMangaViewFloating& floating = *d.view.floating;
  floating.BeginMovePart(Pick(rng, 0, 1) == 1);
  floating.AddMovePartOfs(Pick(rng, -60, 60), Pick(rng, -60, 60));
  EventLayerMovePart(&d.hub);
}

// Begun where the main window begins it: on a layer it can transform.
void Transform(Desk& d, Rng& rng) {
  if (!d.doc.CanTransformLayer()) return;
  CMangaViewFloating& floating = *d.view.floating;
  if (Pick(rng, 0, 1)) {
    floating.BeginTransform();
    floating.ofsX = Pick(rng, -50, 50);
    floating.ofsY = Pick(rng, -50, 50);
    floating.zoomX = Pick(rng, 5, 20) / 10.0;
    floating.zoomY = Pick(rng, 5, 20) / 10.0;
    floating.SetTransformRot(Pick(rng, -3, 3) * 0.5);
  } else {
    floating.BeginTransformFree();
    CVector2<double>& corner = *floating.TransformV(Pick(rng, 0, 3));
    corner.x += Pick(rng, -40, 40);
    corner.y += Pick(rng, -40, 40);
  }
  EventLayerTransform(&d.hub, Pick(rng, 0, 2));
  floating.EndTransform();
}

void Mirror(Desk& d, Rng& rng) {
  if (Pick(rng, 0, 1))
    EventLayerMirror(&d.hub);
  else
    EventLayerUpsideDown(&d.hub);
}

// The canvas menu's whole-document changes, recorded as the main window
// records them.
void WholeCanvas(Desk& d, const char* name, const std::function<bool()>& change) {
  if (std::unique_ptr<CMangaEnginePacked> before = ChangedOrPutBack(d.doc, change)) {
    TUndoData* step = d.undo.BeforePushed();
    step->type = undoCore;
    step->name = name;
    step->engine = std::move(before);
    d.undo.AfterPushed();
    d.doc.Edit();
  }
}

void Canvas(Desk& d, Rng& rng) {
  const int w = Side(rng), h = Side(rng);
  switch (Pick(rng, 0, 3)) {
    case 0: EventRotate(&d.hub, Pick(rng, 0, 4)); break;
    case 1: WholeCanvas(d, "Resize", [&] { return d.doc.Resize(w, h, Pick(rng, 0, 8), nullptr); }); break;
    case 2: WholeCanvas(d, "Resolution", [&] { return d.doc.Resample(w, h, nullptr); }); break;
    default: {
      const NRECT box = TrimRect(d.doc);
      if (box.w > 0 && box.h > 0) WholeCanvas(d, "Trimming", [&] { return TrimTo(d.doc, box, nullptr); });
    }
  }
}

// The object window's delete of one selected object.
void DeleteObject(Desk& d, Rng& rng) {
  CMangaLayer* layer = d.doc.ActiveLayer();
  if (!layer || layer->Type() != layerTypeVector || layer->Vectors().count() == 0) return;
  CMangaLayer::VectorList& objects = layer->Vectors();
  const int k = Pick(rng, 0, objects.count() - 1);
  d.undo.PushUndoVectorDelete(objects[k], d.doc.ActiveIndex(), k, "Vector (Delete)");
  objects.flags.erase(k);
  objects.objects.erase(k);
  objects.select_adjust();
  layer->OnUpdate();
  layer->Edit();
  d.doc.Edit();
}

// Not an edit: the layer the next edits go to. Vector layers now and then
// take a shape (an object) in the same step.
void ChooseLayer(Desk& d, Rng& rng) {
  if (d.doc.LayerNum() > 0) d.doc.SetActive(Pick(rng, 0, d.doc.LayerNum() - 1));
  if (d.doc.ActiveLayer() && d.doc.ActiveLayer()->Type() == layerTypeVector) Shape(d, rng);
}

struct EditKind {
  const char* name;
  EditFn run;
  int weight;
};
const EditKind kEdits[] = {
    {"stroke", Stroke, 4},
    {"shape", Shape, 4},
    {"bucket", Bucket, 2},
    {"gradient", Gradient, 1},
    {"selection", Selection, 4},
    {"fill/clear selection", FillOrClearSelection, 2},
    {"clipboard", Clipboard, 2},
    {"layer list", LayerList, 4},
    {"property", LayerProperty, 2},
    {"move layer", MoveLayer, 2},
    {"move linked layers or a folder", MoveMany, 2},
    {"move part", MovePart, 2},
    {"transform", Transform, 2},
    {"mirror", Mirror, 1},
    {"canvas", Canvas, 1},
    {"delete object", DeleteObject, 1},
    {"choose layer", ChooseLayer, 4},
};

const EditKind& AnyEdit(Rng& rng) {
  int total = 0;
  for (const EditKind& e : kEdits) total += e.weight;
  int r = Pick(rng, 0, total - 1);
  for (const EditKind& e : kEdits)
    if ((r -= e.weight) < 0) return e;
  return kEdits[0];
}

// ---- The run ----

// A document's fingerprint, with one per layer and one of the rest, so that
// a failure can say where the difference lies.
struct Seen {
  uint64_t whole = 0;
  std::vector<uint64_t> layers;
  std::vector<std::string> notes;
  bool operator==(const Seen& o) const { return whole == o.whole; }
};

Seen Print(const CMangaEngine& doc) {
  Seen seen;
  seen.whole = DocumentFingerprint(doc, Layout::kContent);
  for (int i = 0; i < doc.LayerNum(); ++i) {
    testing_fingerprint::Hash h;
    const CMangaLayer& l = *doc.LayerAt(i);
    testing_fingerprint::AddLayer(h, l, Layout::kContent);
    seen.layers.push_back(h.value);
    std::ostringstream note;
    const NRECT drawn = l.Type() == layerType1   ? l.Image1().AllocatedRectDetail()
                        : l.Type() == layerType8 ? l.Image8().AllocatedRectDetail()
                                                 : l.Image32().AllocatedRectDetail();
    note << "kind " << int(l.Type()) << " at (" << l.OffsetX() << ", " << l.OffsetY() << ") size " << l.Width() << "x"
         << l.Height() << " drawn " << drawn.x << "," << drawn.y << " " << drawn.w << "x" << drawn.h << ", "
         << l.Vectors().count() << " objects";
    for (int k = 0; k < l.Vectors().count(); ++k) {
      const CMangaVector& o = *l.Vectors()[k];
      note << " [type " << int(o.prop.type) << " visible " << o.prop.visible << " box " << o.rect.x << "," << o.rect.y
           << " " << o.rect.w << "x" << o.rect.h << " points " << o.points.size() << "/" << o.strokePoints.size()
           << " colour " << std::hex << o.prop.color.r * 65536 + o.prop.color.g * 256 + o.prop.color.b << "/"
           << int(o.prop.color.a) << std::dec << " alpha " << int(o.prop.alpha) << "]";
    }
    seen.notes.push_back(note.str());
  }
  std::ostringstream note;
  note << "canvas " << doc.Width() << "x" << doc.Height() << " at " << doc.Dpi() << " dpi, selections";
  for (int i = 0; i < doc.SelectNum(); ++i) {
    testing_fingerprint::Hash h;
    testing_fingerprint::AddTiles(h, doc.SelectAt(i)->Mask(), Layout::kContent);
    note << " " << doc.SelectAt(i)->ShapeState() << ":" << h.value;
  }
  seen.notes.push_back(note.str());
  return seen;
}

std::string Difference(const Seen& got, const Seen& want) {
  std::ostringstream out;
  if (got.layers.size() != want.layers.size())
    out << got.layers.size() << " layers, not " << want.layers.size() << "; ";
  for (size_t i = 0; i < std::min(got.layers.size(), want.layers.size()); ++i)
    if (got.layers[i] != want.layers[i])
      out << "layer " << i << " (" << got.notes[i] << ", was " << want.notes[i] << ") differs; ";
  out << got.notes.back() << ", was " << want.notes.back() << "; ";
  return out.str();
}

int Step(Desk& d, int mode) {
  int kind = -1;
  UndoRedoAct(mode, nullptr, &d.doc, &d.view, &d.undo, &kind);
  return kind;
}

// The states of the current branch: states[i] after the i-th step since
// the history began; an entry is empty where one edit pushed several steps
// (the states between are not seen).
struct Trail {
  // The clipboard is shared by all documents: each run starts without.
  explicit Trail(unsigned seed) : seed(seed), rng(seed) { SetClipboardEmpty(); }
  unsigned seed;
  Rng rng;
  std::ostringstream log;
  std::vector<std::optional<Seen>> states;
  size_t at = 0;  // index of the document's state in states
  std::string Where() const { return "seed " + std::to_string(seed) + "; steps: " + log.str(); }

  void Begin(const Desk& d) {
    states.assign(1, Print(d.doc));
    at = 0;
  }
  // One random edit; false once the run has failed.
  bool Edit(Desk& d) {
    const EditKind& e = AnyEdit(rng);
    log << e.name << ", ";
    // A partial undo can stop between the steps of one edit: that state is
    // seen now.
    if (!states[at]) states[at] = Print(d.doc);
    const Seen before = *states[at];
    const int edits = d.undo.EditCount();
    const int undone = -d.undo.RedoOffset();
    e.run(d, rng);
    const int pushed = d.undo.EditCount() - edits;
    const Seen now = Print(d.doc);
    if (pushed == 0) {
      EXPECT_TRUE(now == before) << e.name << " changed the document without an undo step: " << Difference(now, before)
                                 << Where();
      return now == before;
    }
    EXPECT_EQ(d.undo.RedoOffset(), 0) << Where();
    // The undone steps are gone, whatever the new edit.
    if (undone > 0) states.resize(at + 1);
    for (int i = 1; i < pushed; ++i) states.emplace_back();
    states.push_back(now);
    at = states.size() - 1;
    return true;
  }
  // Undo n steps (or as many as the history holds), each giving back the
  // state before it.
  bool Undo(Desk& d, size_t n) {
    for (size_t i = 0; i < n && d.undo.CanUndo(); ++i) {
      const int kind = Step(d, undoModeUndo);
      --at;
      if (const Seen now = Print(d.doc); states[at] && !(now == *states[at])) {
        ADD_FAILURE() << "undo of kind " << kind << " to state " << at << ": " << Difference(now, *states[at])
                      << Where();
        return false;
      }
    }
    return true;
  }
  bool Redo(Desk& d, size_t n) {
    for (size_t i = 0; i < n && d.undo.CanRedo(); ++i) {
      const int kind = Step(d, undoModeRedo);
      ++at;
      if (const Seen now = Print(d.doc); states[at] && !(now == *states[at])) {
        ADD_FAILURE() << "redo of kind " << kind << " to state " << at << ": " << Difference(now, *states[at])
                      << Where();
        return false;
      }
    }
    return true;
  }
  // Undo everything the history holds: it must hold the newest steps, and
  // the oldest state it reaches must be exact; then redo it all.
  bool Roundtrip(Desk& d) {
    // Steps left undone (the edits since pushed none) are redone first.
    if (!Redo(d, size_t(-d.undo.RedoOffset()))) return false;
    const size_t held = size_t(d.undo.Count());
    if (held > at) {
      ADD_FAILURE() << "the history holds " << held << " steps of " << at << "; " << Where();
      return false;
    }
    const size_t top = at;
    if (!Undo(d, held)) return false;
    EXPECT_FALSE(d.undo.CanUndo()) << Where();
    EXPECT_EQ(at, top - held) << Where();
    return Redo(d, held) && at == top;
  }
};

// One sequence: edits, a full roundtrip, partial undos with new branches,
// another roundtrip.
bool Sequence(Trail& run, Desk& d, int edits) {
  run.Begin(d);
  for (int i = 0; i < edits; ++i)
    if (!run.Edit(d)) return false;
  if (!run.Roundtrip(d)) return false;
  for (int branch = 0; branch < 3; ++branch) {
    run.log << "| undo part, ";
    if (!run.Undo(d, size_t(Pick(run.rng, 1, 6)))) return false;
    for (int i = Pick(run.rng, 1, 4); i > 0; --i)
      if (!run.Edit(d)) return false;
    run.log << "| ";
  }
  return run.Roundtrip(d);
}

int Runs(int usual) {
  if (const char* n = std::getenv("ZARNIP_UNDO_RUNS")) return std::max(1, std::atoi(n));
  return usual;
}
std::vector<unsigned> Seeds(unsigned first, int usual) {
  if (const char* s = std::getenv("ZARNIP_UNDO_SEED")) return {unsigned(std::strtoul(s, nullptr, 10))};
  std::vector<unsigned> seeds;
  for (int i = 0; i < Runs(usual); ++i) seeds.push_back(first + unsigned(i));
  return seeds;
}

class UndoLongSequences : public ::testing::Test {
 protected:
  void TearDown() override { SetClipboardEmpty(); }
  FakeWindowServices services;
  testing_support::FakeClock clock;
};

TEST_F(UndoLongSequences, EveryStateComesBackExactly) {
  for (unsigned seed : Seeds(1000, 16)) {
    Trail run(seed);
    Desk d([&](CMangaEngine& doc) { return MakeDocument(doc, run.rng); });
    ASSERT_TRUE(d.ok);
    if (!Sequence(run, d, 40)) return;
  }
}

TEST_F(UndoLongSequences, ASmallUndoMemoryKeepsTheNewestStepsExact) {
  for (unsigned seed : Seeds(2000, 10)) {
    Trail run(seed);
    Desk d([&](CMangaEngine& doc) { return MakeDocument(doc, run.rng); });
    ASSERT_TRUE(d.ok);
    // A few packed layers' worth: old steps drop out all along.
    d.undo.SetCutSize(uint64_t(Pick(run.rng, 40, 400)) << 10);
    if (!Sequence(run, d, 40)) return;
  }
}

// Saving leaves the history and the document as they were; the reopened
// file is the saved document, with a history of its own that starts
// there.
TEST_F(UndoLongSequences, SavingAndReopeningInBetween) {
  testing_support::TempDir dir;
  for (unsigned seed : Seeds(3000, 8)) {
    Trail run(seed);
    auto d = std::make_unique<Desk>([&](CMangaEngine& doc) { return MakeDocument(doc, run.rng); });
    ASSERT_TRUE(d->ok);
    for (int round = 0; round < 3; ++round) {
      run.Begin(*d);
      for (int i = 0; i < 15; ++i)
        if (!run.Edit(*d)) return;
      const std::wstring path = (dir.path() / ("doc" + std::to_string(round) + ".zri")).wstring();
      run.log << "| save, ";
      const size_t savedAt = run.at;
      ASSERT_TRUE(SaveZRIProject(&d->doc, path, round % 2 == 0, nullptr)) << run.Where();
      ASSERT_TRUE(Print(d->doc) == *run.states[run.at]) << "saving changed the document; " << run.Where();
      if (!run.Roundtrip(*d)) return;
      for (int i = 0; i < 5; ++i)
        if (!run.Edit(*d)) return;
      if (!run.Roundtrip(*d)) return;
      // Back to the saved state, then the file is opened in a window.
      if (!run.Undo(*d, run.at - savedAt)) return;
      const uint64_t saved = DocumentFingerprint(d->doc, Layout::kFile);
      const Seen savedSeen = Print(d->doc);
      run.log << "| reopen, ";
      const std::wstring companion = ZRICompanionPath(path);
      auto reopened = std::make_unique<Desk>([&](CMangaEngine& doc) {
        CZRIOpenInfo info;
        return OpenZRIProject(&doc, path, companion, 0, int64_t(GetFileSize(companion)), nullptr, &info, nullptr);
      });
      ASSERT_TRUE(reopened->ok) << run.Where();
      d = std::move(reopened);
      EXPECT_EQ(DocumentFingerprint(d->doc, Layout::kFile), saved)
          << "the reopened file differs: " << Difference(Print(d->doc), savedSeen) << run.Where();
    }
  }
}

}  // namespace undo_runs
}  // namespace
}  // namespace neet
