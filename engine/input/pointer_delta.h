#pragma once
// Client-to-image deltas of pointer drags: a movement on the screen turned
// back by the view rotation, through the mirror factors, and divided by the
// zoom.
namespace neet {

class CMangaViewInfo;

// (ix, iy) = ((dx·mx·cos r − dy·my·sin r) / zoom, (dx·mx·sin r + dy·my·cos r) / zoom).
void ClientDeltaToImage(const CMangaViewInfo& info, double dx, double dy, double& ix, double& iy);

}  // namespace neet
