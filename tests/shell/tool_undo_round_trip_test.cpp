// Every canvas tool dragged on every layer kind of a rich document, on a
// plain layer and on one that is locked, hidden, alpha-locked, limited by a
// selection or moved off the origin: a tool that acts makes exactly one
// step that undo and redo give back exactly and that marks the document
// edited; a tool that cannot act changes nothing, records nothing and shows
// the not-allowed cursor; nothing lands outside the selection, on another
// layer or on a folder.
#include "tests/shell/tool_undo_fixture.h"

#include "engine/edit/layer_move.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace menu_undo {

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

      if (tool.key != Qt::Key_unknown) Key(child, QEvent::KeyPress, tool.key);
      Mouse(child, QEvent::MouseMove, EndsOf(tool).x0, EndsOf(tool).y0);
      const int cursor = int(child->Hub()->Cursor());
      UseTool(*this, child, tool);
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
