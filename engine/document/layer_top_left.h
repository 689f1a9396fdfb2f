#pragma once
// Where a layer's content starts, for previews that should show some of it
// at once (motion blur, noise): the centre of the first allocated tile in
// reading order.
namespace neet {

class CMangaLayer;

// The centre of the first allocated tile of the layer's 32-, 8- or 1-bit
// image, scanning rows from the top and each row from the left, in the
// layer image's pixels (the layer offset not added); (0, 0) for an empty
// layer or one without own pixels.
void GetTopLeftPos(const CMangaLayer* layer, int* x, int* y);

}  // namespace neet
