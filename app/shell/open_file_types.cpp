/*
 * Builds the open dialog's filter and tests extensions against a fixed list. The two lists are
 * written out separately, so a new format has to be entered in both.
 */
#include "app/shell/open_file_types.h"

#include "engine/base/messages/messages_window.h"

namespace {

constexpr int kMainStrProject = 40;
constexpr int kMainStrImageFile = 41;
constexpr const wchar_t* kShortName = L"zarnip+";

bool AnyOf(const std::wstring& ext, std::initializer_list<const wchar_t*> list) {
  for (const wchar_t* e : list)
    if (ext == e) return true;
  return false;
}

}  // namespace

std::wstring OpenImageFilter() {
  std::wstring f = MainStr(kMainStrImageFile) + L"|*.bmp;*.png;*.jpeg;*.jpg;*.tif;*.tiff;*.zrp;*.zri;*.zribin;*.rvl;*.psd";
  // Descriptions and patterns alternate, split by the same "|" that joins the pairs: each added
  // piece starts with one and holds exactly one more.
  f += std::wstring(L"|") + kShortName + L" (*.zrp)|*.zrp";
  f += std::wstring(L"|") + kShortName + L" (*.zri+.zribin)|*.zri;*.zribin";
  f += std::wstring(L"|") + kShortName + MainStr(kMainStrProject) + L" (*.zrps)|*.zrps";
  f += L"|PSD (*.psd)|*.psd|PNG (*.png)|*.png|BMP (*.bmp)|*.bmp|JPEG (*.jpg)|*.jpg;*.jpeg|TIFF (*.tif)|*.tif;*.tiff";
  return f;
}

bool IsLoadableExt(const std::wstring& ext) {
  // An empty extension matches nothing and gives false.
  return AnyOf(ext, {L".jpg", L".jpeg", L".png", L".tif", L".tiff", L".bmp", L".rvl", L".zrp", L".zri", L".zrps",
                     L".psd"});
}
