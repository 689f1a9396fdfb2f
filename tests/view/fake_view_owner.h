#pragma once
// A view owner for view-state tests: fixed sizes and the default zoom ladder.
#include <vector>

#include "engine/view/manga_view_info.h"

namespace neet {

struct FakeViewOwner : CMangaViewOwner {
  int ClientWidth() const override { return clientW; }
  int ClientHeight() const override { return clientH; }
  int ViewImageWidth() const override { return clientW; }
  int ViewImageHeight() const override { return clientH; }
  int DocWidth() const override { return docW; }
  int DocHeight() const override { return docH; }
  const std::vector<double>& ZoomLadder() const override { return ladder; }

  int clientW = 800;
  int clientH = 600;
  int docW = 2000;
  int docH = 1500;
  std::vector<double> ladder = {1.0 / 64, 0.02078125, 1.0 / 32, 0.0415625, 1.0 / 16, 0.083125,
                                1.0 / 8,  0.16625,    1.0 / 4,  0.3325,    1.0 / 2,  0.665,
                                1,        1.5,        2,        3,         4,        6,
                                8,        12,         16,       24,        32,       48,
                                64};
};

}  // namespace neet
