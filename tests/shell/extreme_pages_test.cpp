// Pages of extreme shapes: a single pixel, one-pixel strips in both
// directions, one pixel over a tile, the lowest and the highest resolution
// the New dialog takes. Every menu command and every canvas tool runs on
// each, at the fit zoom and at both zoom limits: none may crash or read out
// of range (the sanitizer build runs these too), each is one step or none,
// and undo and redo give back exactly what a user sees. The view reaches
// both zoom limits and fits the page into the window; every file format
// reads the page back.
#include "tests/shell/save_fixture.h"
#include "tests/shell/tool_undo_fixture.h"
#include "tests/support/tile_pixels.h"

#include "engine/base/units.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "platform/qt/action_list.h"

#include <QApplication>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

namespace extreme_pages {

using menu_undo::Tool;
using menu_undo::ToolUndoTest;

struct Shape {
  const char* name;
  int width, height, dpi;
};

const Shape kShapes[] = {
    {"one pixel", 1, 1, 600},
    {"tall strip", 1, 5000, 600},
    {"wide strip", 5000, 1, 600},
    {"one over a tile", 129, 129, 600},
    {"lowest resolution", 37, 23, neet::kMinDpi},
    {"highest resolution", 37, 23, neet::kMaxDpi},
};

// The test's name for a shape.
std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) {
  std::string name;
  for (const char* c = info.param.name; *c; ++c) name += std::isalnum(uint8_t(*c)) ? *c : '_';
  return name;
}

// What a user sees or saves of the document: the canvas, every layer's
// pixels over the canvas and its place and kind, the objects, the
// selection over the canvas. Transparent pixels count as one, whatever
// colour they keep.
std::vector<uint64_t> Seen(const neet::CMangaEngine& doc) {
  std::vector<uint64_t> out{uint64_t(doc.Width()), uint64_t(doc.Height()), uint64_t(doc.Dpi()),
                            uint64_t(doc.LayerNum())};
  for (int i = 0; i < doc.LayerNum(); ++i) {
    const neet::CMangaLayer& l = *doc.LayerAt(i);
    out.push_back(uint64_t(l.Type()));
    out.push_back(uint64_t(l.Vectors().count()));
    for (int k = 0; k < l.Vectors().count(); ++k) {
      neet::testing_fingerprint::Hash h;
      neet::testing_fingerprint::AddObject(h, *l.Vectors()[k]);
      out.push_back(h.value);
    }
    if (!l.TypeBitmap()) continue;
    for (int y = 0; y < doc.Height(); ++y)
      for (int x = 0; x < doc.Width(); ++x) {
        const int lx = x - l.OffsetX(), ly = y - l.OffsetY();
        switch (l.Type()) {
          case neet::layerType1: out.push_back(l.Image1().PixelGet(lx, ly)); break;
          case neet::layerType8: out.push_back(uint8_t(l.Image8().PixelGet(lx, ly))); break;
          default: {
            const uint32_t v = l.Image32().PixelGet(lx, ly).Value();
            out.push_back(v >> 24 ? v : 0);
          }
        }
      }
  }
  if (const neet::CMangaSelect* select = doc.ActiveSelect())
    for (int y = 0; y < doc.Height(); ++y)
      for (int x = 0; x < doc.Width(); ++x) out.push_back(uint8_t(select->Mask().PixelGet(x, y)));
  return out;
}

class ExtremePage : public ToolUndoTest, public ::testing::WithParamInterface<Shape> {
 public:
  // The shape with a patterned colour layer, a grey layer with a screen
  // tone, a 1-bit layer and a vector layer with a rectangle as large as the
  // page, everything selected.
  TMDIChild* Page() {
    const Shape& s = GetParam();
    TMDIChild* child =
        form.CreateDocument(s.width, s.height, s.dpi, neet::layerType32, false, neet::Bpp32(0xffffffffu), -1);
    form.SetChildViewSetting(child);
    neet::CMangaEngine& doc = *child->Engine();
    int index = -1;
    neet::CMangaLayer* colour = doc.ActiveLayer();
    neet::CMangaLayer* grey = doc.AddLayer8(&index, false);
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x) {
        colour->Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x * 7), uint8_t(y * 3), 40, 255});
        grey->Image8().PixelSet(x, y, neet::TBpp8(uint8_t(x + y)));
      }
    grey->SetHalftone(neet::halftoneCircle, 60, false);
    doc.AddLayer1(&index, false)->Image1().PixelSet(0, 0, neet::TBpp1(1));
    neet::CMangaLayer* vector = doc.AddLayerVector(&index, false);
    if (neet::CMangaVector* rect = doc.AddVector(vector, 0)) rect->SetRect(0, 0, s.width, s.height);
    vector->Vectors().set_selected(0, true);
    for (int i = 0; i < doc.LayerNum(); ++i) doc.LayerAt(i)->OnUpdate();
    neet::EventSelectAll(child->Hub());
    child->Undo()->Clear();
    return child;
  }
  // Fit, the largest zoom or the smallest, by case number.
  void ZoomFor(TMDIChild* child, size_t i) {
    if (i % 3 == 0) form.Action(QStringLiteral("ActionViewFit"))->Execute(nullptr);
    if (i % 3 == 1) child->Zoom(64.0);
    if (i % 3 == 2) child->Zoom(1.0 / 64);
    QApplication::processEvents();
  }
  // The change is one step or none; undo and redo give back what was seen.
  void CheckSteps(TMDIChild* child, const std::vector<uint64_t>& before) {
    neet::CMangaEngine& doc = *child->Engine();
    const std::vector<uint64_t> after = Seen(doc);
    const int steps = child->Undo()->Count();
    EXPECT_LE(steps, 1);
    if (steps == 0) {
      EXPECT_TRUE(after == before) << "changed without a step";
    }
    if (steps != 1) return;
    form.Action(QStringLiteral("ActionEditUndo"))->Execute(nullptr);
    EXPECT_TRUE(Seen(doc) == before) << "undo";
    form.Action(QStringLiteral("ActionEditRedo"))->Execute(nullptr);
    EXPECT_TRUE(Seen(doc) == after) << "redo";
  }
};

TEST_P(ExtremePage, EveryMenuCommandIsOneExactStepOrNone) {
  // Free transform is left out: it lifts the pixels and waits for the user.
  const char* actions[] = {
      "ActionEditCut", "ActionEditCopy", "ActionEditPaste", "ActionEditCopyMerged", "ActionEditFill",
      "ActionEditFillPat", "ActionEditClear", "ActionEditCrop", "ActionEditResample", "ActionEditResize",
      "ActionEditRotateRight", "ActionEditRotateLeft", "ActionEditRotate180", "ActionEditRotateMirror",
      "ActionEditRotateUpside", "ActionEditLayerMerge", "ActionEditDeleteDraft", "ActionSelectAll",
      "ActionSelectInverse", "ActionSelectExpand", "ActionSelectContract", "ActionSelectGauss", "ActionSelectRect",
      "ActionSelectConvert", "ActionSelectConvertAdd", "ActionSelectFore", "ActionSelectBorder",
      "ActionSelectColor", "ActionSelectClear", "ActionFilterColorMonoY", "ActionFilterColorMonoRGB",
      "ActionFilterColorPoster", "ActionFilterBlurGauss", "ActionFilterBlurMotion", "ActionFilterBlurRadial",
      "ActionFilterColorARGB", "ActionFilterColorBalance", "ActionFilterColorChannel", "ActionFilterColorHSV",
      "ActionFilterColorLevel", "ActionFilterColorTonecurve", "ActionFilterDrawCloud", "ActionFilterDrawConcent",
      "ActionFilterDrawRyusen", "ActionFilterDrawSand", "ActionFilterDrawUni", "ActionFilterPixelMosaic",
      "ActionFilterPixelNoise", "ActionFilterRetry", "ActionViewTransBG", "ActionViewZoomIn", "ActionViewZoomOut",
      "ActionViewFlip", "ActionViewLeft", "ActionViewRight", "ActionViewFlipInit", "ActionViewGrid",
      "ActionViewPixelGrid", "ActionViewRuler", "ActionViewLayerPreview", "ActionLayerAdd1", "ActionLayerAdd8",
      "ActionLayerAdd32", "ActionLayerAddVector", "ActionLayerAddFolder", "ActionLayerClipping", "ActionLayerDup",
      "ActionLayerRaster", "ActionLayerMask", "ActionLayerMaskInv", "ActionLayerMergeDown",
      "ActionLayerMergeFolder", "ActionLayerFore2Layer", "ActionLayerLayer2Fore", "ActionFileRasterizeClip",
      "ActionFileClipboard"};
  for (size_t i = 0; i < std::size(actions); ++i) {
    // Each command on another layer kind and at another zoom.
    const int layer = int(i % 4);
    SCOPED_TRACE(std::string(actions[i]) + " on layer " + std::to_string(layer));
    TMDIChild* child = Page();
    child->Engine()->SetActive(layer);
    ZoomFor(child, i / 4);
    platform::ModalDialog::SetModalAnswer([](platform::ModalDialog&) { return platform::kModalOk; });
    const std::vector<uint64_t> before = Seen(*child->Engine());
    form.Action(QString::fromLatin1(actions[i]))->Execute(nullptr);
    QApplication::processEvents();
    platform::ModalDialog::SetModalAnswer({});
    // New via Clipboard opens a document of its own.
    if (form.AC() == child) CheckSteps(child, before);
    QApplication::processEvents();
    for (TMDIChild* c : Children()) c->Core()->SetEdited(false);
    menu_undo::EndCase(*this, child);
  }
}

TEST_P(ExtremePage, EveryToolIsOneExactStepOrNone) {
  const Shape& s = GetParam();
  const std::vector<Tool> tools = menu_undo::Tools();
  for (size_t i = 0; i < tools.size(); ++i) {
    const Tool& tool = tools[i];
    const int layer = int(i % 2);
    SCOPED_TRACE(std::string(tool.name) + " on layer " + std::to_string(layer));
    // A right press and release on one screen pixel is a click, which opens
    // the canvas menu: on these pages every drag may be one.
    if (std::string(tool.name).find("right button") != std::string::npos) continue;
    TMDIChild* child = Page();
    ZoomFor(child, i);
    neet::CMangaEngine& doc = *child->Engine();
    doc.SetActive(layer);
    if (tool.prepare) tool.prepare(child);
    child->Undo()->Clear();
    tool.choose(*this);
    const std::vector<uint64_t> before = Seen(doc);
    // The tools' gestures, drawn for a 300 × 200 page, stretched to this one.
    const double sx = s.width / 300.0, sy = s.height / 200.0;
    if (tool.key != Qt::Key_unknown) Key(child, QEvent::KeyPress, tool.key);
    Mouse(child, QEvent::MouseMove, menu_undo::EndsOf(tool).x0 * sx, menu_undo::EndsOf(tool).y0 * sy);
    menu_undo::UseTool(*this, child, tool, sx, sy);
    if (tool.key != Qt::Key_unknown) Key(child, QEvent::KeyRelease, tool.key);
    QApplication::processEvents();
    CheckSteps(child, before);
    menu_undo::EndCase(*this, child);
  }
}

// Zoomed in to the largest step and out to the smallest, turned and
// mirrored, with rulers: the zoom stops at the ladder's ends, and the fit
// puts the whole page in the window however thin it is.
TEST_P(ExtremePage, TheViewReachesBothLimitsAndFitsThePage) {
  const Shape& s = GetParam();
  form.System().rulerShow = true;
  TMDIChild* child = Page();
  const neet::CMangaViewInfo& info = *child->View()->info;
  for (int i = 0; i < 40; ++i) form.Action(QStringLiteral("ActionViewZoomIn"))->Execute(nullptr);
  EXPECT_EQ(info.zoom, 64.0);
  for (int i = 0; i < 40; ++i) form.Action(QStringLiteral("ActionViewZoomOut"))->Execute(nullptr);
  EXPECT_EQ(info.zoom, 1.0 / 64);
  for (const char* a : {"ActionViewLeft", "ActionViewFlip", "ActionViewFit", "ActionViewFlipInit", "ActionViewFit"})
    form.Action(QString::fromLatin1(a))->Execute(nullptr);
  QApplication::processEvents();
  EXPECT_GE(info.zoom, 1.0 / 64);
  EXPECT_LE(info.zoom, 64.0);
  const double w = child->View()->ClientWidth(), h = child->View()->ClientHeight();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  child->ViewVcl().ImageToClient(0, 0, x0, y0);
  child->ViewVcl().ImageToClient(s.width, s.height, x1, y1);
  // Past the smallest zoom a page cannot shrink: it then only has to cover
  // the window's centre.
  if (std::max(s.width / w, s.height / h) < 64 * 0.99) {
    EXPECT_GE(x0, 0);
    EXPECT_GE(y0, 0);
    EXPECT_LE(x1, w);
    EXPECT_LE(y1, h);
  }
  EXPECT_LE(x0, w / 2 + 10);
  EXPECT_GE(x1, w / 2 - 10);
  form.System().rulerShow = false;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExtremePage, ::testing::ValuesIn(kShapes),
                         ShapeName);

}  // namespace extreme_pages

namespace extreme_pages {

class ExtremeSave : public SaveFixture, public ::testing::WithParamInterface<Shape> {};

// Saved in every format the program writes and opened again, the page
// comes back at its size, and the lossless formats give back its pixels
// (the program's own formats its resolution too).
TEST_P(ExtremeSave, EveryFormatReadsBackThePage) {
  const Shape& s = GetParam();
  otherResult = platform::kModalOk;  // the PSD options
  const struct {
    const char* name;
    bool exact, dpi;
  } formats[] = {{"page.zrp", true, true}, {"pair.zri", true, true}, {"flat.png", true, false},
                 {"flat.bmp", true, false}, {"flat.tif", true, false}, {"flat.jpg", false, false},
                 {"layers.psd", true, false}};
  for (const auto& f : formats) {
    SCOPED_TRACE(f.name);
    TMDIChild* child = form.CreateDocument(s.width, s.height, s.dpi, neet::layerType32, false,
                                           neet::Bpp32(0xffffffffu), -1);
    ASSERT_NE(child, nullptr);
    neet::CMangaLayer& layer = *child->Core()->ActiveLayer();
    for (int y = 0; y < s.height; ++y)
      for (int x = 0; x < s.width; ++x)
        layer.Image32().PixelSet(x, y, neet::TBpp32{uint8_t(x * 7), uint8_t(y * 3), 40, 255});
    layer.OnUpdate();
    const std::vector<uint32_t> pixels = test_support::Pixels(layer.Image32());
    const std::wstring path = Temp(f.name);
    ASSERT_TRUE(child->SaveProject(path.c_str(), true));
    child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    services.messages.clear();
    ASSERT_TRUE(form.OpenProject(path, true, false));
    EXPECT_TRUE(services.messages.empty());
    ASSERT_EQ(Children().size(), 1u);
    neet::CMangaEngine& reopened = *Children()[0]->Core();
    EXPECT_EQ(reopened.Width(), s.width);
    EXPECT_EQ(reopened.Height(), s.height);
    if (f.dpi) {
      EXPECT_EQ(reopened.Dpi(), s.dpi);
    }
    if (f.exact && reopened.LayerNum() >= 1) {
      EXPECT_TRUE(test_support::Pixels(reopened.LayerAt(0)->Image32()) == pixels);
    }
    for (TMDIChild* c : Children()) c->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ExtremeSave, ::testing::ValuesIn(kShapes),
                         ShapeName);

}  // namespace extreme_pages
