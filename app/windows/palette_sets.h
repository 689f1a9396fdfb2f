#pragma once
// The six palette sets of the palette window and their files, without Qt so
// that they can be tested without a display.
//
// Set i lives in <settings folder>/palette/<name>.xml with the names "--",
// "A", "B", "C", "D", "E" for i = 0..5, whatever the user calls the sets.
// The sets are read once at start and written once at shutdown: a set with
// swatches replaces its file atomically, an empty set deletes its file.
//
// A file that exists but cannot be read, is XML without a palette, or is a
// palette whose entries are of another format, is never lost: it is renamed
// "<name>.xml.broken-YYYYMMDDhhmmss" (local time) at once and the user is
// told once; the set starts empty. Should the rename fail, the file is left
// where it is and the set is not written at shutdown, so nothing replaces or
// deletes it.
#include <array>
#include <string>
#include <vector>

#include "engine/files/palette_file.h"

// The channel typed in the palette entry dialog: the leading whole number
// of the text, clamped to 0..255, into *channel. False, with *channel
// unchanged, when the text is not a whole number; the caller then keeps the
// following channels too.
bool ParseChannel(const std::wstring& text, uint8_t* channel);

// "(r, g, b)" in decimal.
std::string RGB2Str(neet::TBpp32 colour);

class PaletteSets {
 public:
  static constexpr int kCount = 6;

  // settingsFolder: the folder "palette/" is joined to.
  explicit PaletteSets(std::wstring settingsFolder);

  // False without a settings folder: nothing is read or written then.
  bool HasFolder() const { return !folder_.empty(); }
  // <settings folder>/palette/
  std::wstring PaletteFolder() const;
  // The file of set i; an index outside 1..5 gives the "--" file.
  std::wstring PalettePath(int i) const;
  // "--" or "A".."E": the default set names.
  static std::wstring DefaultName(int i);

  // Creates the folder when missing and reads the six sets (a missing file
  // gives an empty set). Damaged files are kept aside and reported in one
  // message box.
  void Load();
  // Writes or deletes the six files, making the folder again when it is
  // gone; false when any could not be written, deleted or was left alone
  // (the caller reports it once).
  bool Save() const;

  std::vector<neet::CMangaPalette>& Set(int i) { return sets_[Index(i)]; }
  const std::vector<neet::CMangaPalette>& Set(int i) const { return sets_[Index(i)]; }
  // Where damaged files were kept by the last Load (empty when none).
  const std::vector<std::wstring>& KeptFiles() const { return kept_; }

 private:
  static int Index(int i) { return i >= 0 && i < kCount ? i : 0; }

  std::wstring folder_;  // settings folder with a closing '/'
  std::array<std::vector<neet::CMangaPalette>, kCount> sets_;
  std::array<bool, kCount> stuck_{};  // a damaged file could not be moved aside
  std::vector<std::wstring> kept_;
};
