#pragma once
// A bound canvas view over a small document, and a window area that records
// what the view shows.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "platform/os/image_display.h"

namespace neet {

// Records every area shown and every feedback pixel plotted.
class RecordingDisplay : public platform::ImageDisplay {
 public:
  struct Plotted {
    int32_t x, y;
    uint32_t rgb;
  };
  void Show(const platform::PixelSource&, const platform::CopyArea& area) override { areas.push_back(area); }
  void Read(uint8_t*, int, int) override {}
  void Plot(const int32_t* xy, size_t n, uint32_t rgb) override {
    for (size_t i = 0; i < n; ++i) plotted.push_back({xy[2 * i], xy[2 * i + 1], rgb});
  }
  std::vector<platform::CopyArea> areas;
  std::vector<Plotted> plotted;
};

// Document background of the fixtures: what the canvas shows where the
// document is (no layer paints over it).
constexpr uint32_t kPaper = 0xff2050a0;
constexpr uint32_t kSurroundGrey = 0xff707070;

template <class View = CMangaView>
struct ViewFixture {
  ViewFixture(int docW, int docH, int clientW, int clientH) {
    // The pictures here are the document alone: no rulers, no grid lines.
    system.rulerShow = false;
    system.grid.visible = false;
    document = std::make_unique<CMangaEngine>(&align, &system);
    EXPECT_TRUE(document->Initialize(docW, docH, layerType32));
    document->SetCheckerBG(false);
    document->SetBGColor(Bpp32(kPaper));
    view.Initialize(document.get());
    view.ResizeView(clientW, clientH);
  }
  uint32_t At(int x, int y) const { return view.viewImage->PixelGet(x, y).Value(); }

  CMangaSystem system;
  CMangaAlign align;
  std::unique_ptr<CMangaEngine> document;
  View view;
  RecordingDisplay display;
};

}  // namespace neet
