#pragma once
// A window for panels under test: counts the times a panel shows itself.
#include "platform/os/image_display.h"

namespace neet {

class CountingDisplay : public platform::ImageDisplay {
 public:
  void Show(const platform::PixelSource&, const platform::CopyArea&) override { ++shows; }
  void Read(uint8_t*, int, int) override {}
  int shows = 0;
};

}  // namespace neet
