/*
 * Joins descriptions and patterns with bars; the first entry, its description translated, takes
 * all the listed kinds at once.
 */
#include "app/windows/import_image_filter.h"

#include "engine/base/messages/messages_window.h"

namespace {

constexpr int kMainStrImageFile = 41;

}  // namespace

std::wstring ImportImageFilter() {
  return MainStr(kMainStrImageFile) +
         L"|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg"
         L"|TIFF (*.tif)|*.tif;*.tiff";
}
