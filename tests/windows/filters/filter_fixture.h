#pragma once
// A real document window for the filter dialogs: document, view with its
// filter work area, undo history and input hub, behind the shell fakes of
// the window tests; plus the helpers the filter tests share (image hashes,
// undo, a scripted modal run).
#include "engine/brush/manga_control.h"
#include "engine/brush/manga_tool.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/undo_redo_act.h"
#include "engine/edit/undo_types.h"
#include "engine/input/manga_event.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/view_mapping.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/stub_document_window.h"
#include "platform/qt/modal_dialog.h"
#include "tests/support/fake_clock.h"
#include "tests/view/view_document_fixture.h"
#include "tests/windows/shell_fixture.h"

namespace filter_test {

class FilterDocument : public StubDocumentWindow {
 public:
  FilterDocument(int w, int h, neet::TLayerType type) {
    system.rulerShow = false;
    system.grid.visible = false;
    EXPECT_TRUE(doc.Initialize(w, h, type));
    view.Initialize(&doc);
    view.ResizeView(400, 300);
    neet::SetViewCenter(*view.info);
    hub.Initialize(&view, &neet::MangaTool(), &undo, &control, nullptr);
  }
  neet::CMangaEvent* Hub() override { return &hub; }
  neet::CMangaEngine* Engine() override { return &doc; }
  neet::CMangaView* View() override { return &view; }
  neet::CMangaUndo* Undo() override { return &undo; }
  void UpdateViewDirty() override { ++dirtyRedraws; }

  neet::CMangaLayer& Layer() { return *doc.ActiveLayer(); }
  neet::CMangaViewFilter& Work() { return *view.filter; }
  // Fills a rectangle of the selection mask (document coordinates).
  void Select(int x, int y, int w, int h) {
    neet::CImageTile8& mask = doc.ActiveSelect()->Mask();
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) mask.PixelSet(i, j, neet::TBpp8(255));
    doc.ActiveSelect()->OnUpdate();
  }
  std::string LastStep() const {
    const neet::TUndoData* step = undo.NextUndo();
    return step ? step->name : std::string();
  }
  void UndoOnce() {
    int kind = -1;
    neet::UndoRedoAct(neet::undoModeUndo, nullptr, &doc, &view, &undo, &kind);
  }

  neet::CMangaSystem system;
  neet::CMangaAlign align;
  neet::CMangaEngine doc{&align, &system};
  neet::CMangaView view;
  neet::CMangaUndo undo;
  neet::CMangaControl control;
  neet::CMangaEvent hub;
  int dirtyRedraws = 0;
};

// Every pixel of a tiled image as 32-bit values, row by row.
using neet::view_test::Pixels;

// The number of pixels that differ between two images of the given width,
// each checked to lie in both rectangles (layer pixels).
inline int ChangedWithin(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after, int width,
                         const neet::NRECT& selection, const neet::NRECT& area) {
  int changed = 0;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] == after[i]) continue;
    ++changed;
    const int x = int(i % size_t(width)), y = int(i / size_t(width));
    EXPECT_TRUE(selection.Inside(x, y)) << x << "," << y;
    EXPECT_TRUE(area.Inside(x, y)) << x << "," << y;
  }
  return changed;
}

// A colour picture with hard edges: opaque black square on opaque white,
// and a transparent stripe, so blurs change many pixels.
inline void PaintSquare(neet::CImageTile32& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) {
      const bool inside = x >= image.Width() / 4 && x < image.Width() * 3 / 4 && y >= image.Height() / 4 &&
                          y < image.Height() * 3 / 4;
      uint32_t c = inside ? 0xff000000u : 0xffffffffu;
      if (y % 37 < 3) c = 0;
      image.PixelSet(x, y, neet::Bpp32(c));
    }
}
inline void PaintSquare(neet::CImageTile8& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      image.PixelSet(x, y, neet::TBpp8(((x / 16 + y / 16) & 1) ? 255 : 0));
}

// The shell fakes with the document installed as the active window, a fake
// clock, and no modal answer left behind.
class FilterTest : public ::testing::Test {
 protected:
  FilterTest() : installed(shell, services) {}
  ~FilterTest() override { platform::ModalDialog::SetModalAnswer(nullptr); }
  void Open(FilterDocument& d) { shell.document = &d; }

  window_test::FakeShell shell;
  window_test::FakeServices services;
  window_test::Installed installed;
  testing_support::FakeClock clock;
};

}  // namespace filter_test

namespace filter_test {

// A mouse event of the given kind at (x, y) of the widget, sent directly
// (QTest's moves carry no button state).
inline void SendMouse(QWidget* widget, QEvent::Type type, int x, int y, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(x, y), widget->mapToGlobal(QPointF(x, y)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}
// A left-button drag: press at the first point, moves through the rest
// with the button held; no release.
inline void LeftDrag(QWidget* widget, std::initializer_list<QPoint> points) {
  bool first = true;
  for (const QPoint& p : points) {
    if (first)
      SendMouse(widget, QEvent::MouseButtonPress, p.x(), p.y(), Qt::LeftButton, Qt::LeftButton);
    else
      SendMouse(widget, QEvent::MouseMove, p.x(), p.y(), Qt::NoButton, Qt::LeftButton);
    first = false;
  }
}
inline void LeftRelease(QWidget* widget, int x, int y) {
  SendMouse(widget, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

// The number of tiles a tiled image holds.
template <class Tile>
int AllocatedTiles(const Tile& image) {
  int n = 0;
  for (int r = 0; r < image.TilesDown(); ++r)
    for (int c = 0; c < image.TilesAcross(); ++c) n += image.TileGet(c, r) != nullptr;
  return n;
}

// Every pixel of a plain image as 32-bit values, row by row.
inline std::vector<uint32_t> Grab(const neet::CImage32& image) {
  std::vector<uint32_t> out;
  out.reserve(size_t(image.Width()) * size_t(image.Height()));
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) out.push_back(image.PixelGet(x, y).Value());
  return out;
}

}  // namespace filter_test
