#include "app/windows/palette_sets.h"
#include "app/windows/small_dialog_values.h"

#include <algorithm>
#include <new>

#include <tinyxml2.h>

#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_ops.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/text_encoding.h"
#include "engine/base/xml_helpers.h"

namespace {

constexpr int kDamagedMessage = 1;
constexpr const wchar_t* kNames[PaletteSets::kCount] = {L"--", L"A", L"B", L"C", L"D", L"E"};

// A well-formed file whose top element is not a palette's reads as an empty
// set, and an empty set's file is deleted at shutdown: such a file counts as
// damaged, so that it is kept. So does a "Palette" whose entries are all of
// another kind (another program's format), and one too large to hold in
// memory, as for the reader.
bool HoldsPalette(const std::wstring& path) {
  try {
    tinyxml2::XMLDocument doc;
    if (!neet::LoadXmlFile(doc, path)) return false;
    const tinyxml2::XMLElement* root = doc.FirstChildElement("Palette");
    return root && (root->FirstChildElement() == nullptr || root->FirstChildElement("Color") != nullptr);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool ParseChannel(const std::wstring& text, uint8_t* channel) {
  // Blanks before the number are not part of it; anything after it is. A
  // number beyond any channel (or any int) is held to the nearest end.
  const size_t first = text.find_first_not_of(L" \t");
  int32_t value = 0;
  if (first == std::wstring::npos ||
      !dialog_values::ParseWholeSaturated(neet::unicode_to_utf8(text.substr(first)), value))
    return false;
  *channel = static_cast<uint8_t>(std::clamp<int32_t>(value, 0, 255));
  return true;
}

std::string RGB2Str(neet::TBpp32 colour) {
  return "(" + std::to_string(colour.r) + ", " + std::to_string(colour.g) + ", " + std::to_string(colour.b) + ")";
}

PaletteSets::PaletteSets(std::wstring settingsFolder) : folder_(std::move(settingsFolder)) {
  if (!folder_.empty() && folder_.back() != L'/') folder_ += L'/';
}

std::wstring PaletteSets::PaletteFolder() const { return folder_ + L"palette/"; }

std::wstring PaletteSets::DefaultName(int i) { return kNames[i >= 1 && i < kCount ? i : 0]; }

std::wstring PaletteSets::PalettePath(int i) const { return PaletteFolder() + DefaultName(i) + L".xml"; }

void PaletteSets::Load() {
  kept_.clear();
  if (!HasFolder()) return;
  const std::wstring folder = PaletteFolder();
  if (!neet::IsFolderExists(folder)) neet::NCreateFolder(folder);
  for (int i = 0; i < kCount; ++i) {
    sets_[i].clear();
    stuck_[i] = false;
    const std::wstring path = PalettePath(i);
    if (!neet::IsFileExists(path) || (HoldsPalette(path) && neet::OpenPalette(path, sets_[i]))) continue;
    sets_[i].clear();
    // Damaged: keep it aside under a name no file has yet.
    std::wstring kept;
    if (neet::KeepFileAside(folder, DefaultName(i) + L".xml", kept)) {
      kept_.push_back(kept);
    } else {
      stuck_[i] = true;
      kept_.push_back(path);
    }
  }
  if (kept_.empty()) return;
  std::wstring text = PaletteStr(kDamagedMessage) + L"\n";
  for (const std::wstring& kept : kept_) text += L"\n" + kept;
  neet::ShowDialog(nullptr, text, neet::DT_EXCLAMATION, neet::DB_OK);
}

bool PaletteSets::Save() const {
  if (!HasFolder()) return true;
  // A folder deleted while the program ran (with the settings folder, by a
  // clean-up tool) is made again: the sets in memory are all that is left.
  const std::wstring folder = PaletteFolder();
  if (!neet::IsFolderExists(folder)) neet::NCreateFolder(folder);
  bool ok = true;
  for (int i = 0; i < kCount; ++i) {
    if (stuck_[i]) {
      ok = false;
      continue;
    }
    const std::wstring path = PalettePath(i);
    if (sets_[i].empty()) {
      if (neet::IsFileExists(path) && !neet::NRemoveFile(path)) ok = false;
    } else if (!neet::SavePalette(path, sets_[i])) {
      ok = false;
    }
  }
  return ok;
}
