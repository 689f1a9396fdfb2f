/*
 * Each check returns false silently when the size is acceptable; otherwise it shows one message
 * and returns true, so a caller can simply stop on true. The two overloads ask whether the process
 * can address the memory, while the third only compares sides with the canvas limit.
 */
#include "app/shell/memory_refusal.h"

#include <QString>

#include "engine/base/dialog.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/units.h"
#include "engine/files/zri_memory.h"
#include "engine/image/addressable_size.h"

namespace {

// Qt's markers: %1 × %2 is the picture's size, %3 the largest canvas side.
constexpr int kPictureBeyondCanvas = 0;
constexpr neet::TMessageRow kRefusalMessages[] = {
    {kPictureBeyondCanvas,
     {L"この画像は %1 × %2 ピクセルです。キャンバスの幅と高さは %3 ピクセルまでです。",
      L"This picture is %1 × %2 pixels; a canvas can be at most %3 pixels wide and high.",
      L"此图像为 %1 × %2 像素；画布的宽度和高度最多为 %3 像素。"}},
};

}  // namespace

bool RefuseUnaddressable(int64_t width, int64_t height) {
  if (neet::ImageAddressable(width, height)) return false;
  ShowNoMemory(width, height);
  return true;
}

bool RefuseUnaddressable(const neet::TZRIMemory& need) {
  // Both limits come from this build's own pointer types, so the same need can pass in a 64-bit
  // process and be refused in a 32-bit one.
  if (neet::ZRIMemoryAddressable(need, uint64_t(PTRDIFF_MAX), uint64_t(SIZE_MAX))) return false;
  ShowNoMemoryBytes(double(need.Total()));
  return true;
}

bool RefuseBeyondCanvas(platform::WindowHandle owner, int64_t width, int64_t height, const std::wstring& source) {
  // One side over the limit is enough; a side equal to it passes, and so does zero or a negative
  // one.
  if (width <= neet::kMaxCanvasSide && height <= neet::kMaxCanvasSide) return false;
  const QString text =
      QString::fromStdWString(neet::MessageText(kRefusalMessages, kPictureBeyondCanvas, neet::SLocale()));
  // Each arg call fills the lowest marker left, so the order must stay width, height, limit. The
  // source is appended afterwards, so a "%1" in a file name stays as it is.
  std::wstring message = text.arg(width).arg(height).arg(neet::kMaxCanvasSide).toStdWString();
  if (!source.empty()) message += L"\n\n" + source;
  neet::ShowDialog(owner, message, neet::DT_EXCLAMATION, neet::DB_OK);
  return true;
}
