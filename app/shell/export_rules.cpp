/*
 * Answers the questions that come up around a save or export, mostly as small independent
 * functions that keep no state between calls. The filter functions share one table whose order
 * fixes the numbers of the save dialog's entries. The memory functions work as a chain, from image
 * size to bytes to a comparison with what the system has available. For a backup, the time stamp
 * goes into BackupBaseName, whose result CopyToFreeNames turns into file names; both rely on the
 * same limit for the numbered suffix.
 */
#include "app/shell/export_rules.h"

#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/file_ops.h"
#include "engine/base/stale_work_files.h"
#include "engine/base/system_services.h"
#include "engine/base/text_encoding.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/image/opaque_scan.h"
#include "engine/image/rect.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/os/text_codec.h"

namespace export_rules {

namespace {

// One entry of the save dialog. Its position in kFilters plus 1 is its index, so reordering the
// table also means changing the numbers in FilterIndexOf.
struct FilterEntry {
  const wchar_t* description;
  const wchar_t* pattern;
  const wchar_t* ext;
};

// Both document entries are named after the program's own format.
constexpr FilterEntry kFilters[kFilterCount] = {
    {L"zarnip+ (*.zrp)", L"*.zrp", L".zrp"},
    {L"zarnip+ (*.zri+.zribin)", L"*.zri", L".zri"},
    {L"PSD (*.psd)", L"*.psd", L".psd"},
    {L"PNG (*.png)", L"*.png", L".png"},
    {L"BMP (*.bmp)", L"*.bmp", L".bmp"},
    {L"JPEG (*.jpg)", L"*.jpg;*.jpeg", L".jpg"},
    {L"TIFF (*.tif)", L"*.tif;*.tiff", L".tif"},
};

// Statfs magic numbers of the network file systems.
constexpr unsigned long kNetworkMagic[] = {
    0x6969,      // NFS
    0x517B,      // SMB
    0xFF534D42,  // CIFS
    0xFE534D42,  // SMB2
    0x65735546,  // FUSE (sshfs, gvfs and the like)
    0x564C,      // NCP
    0x73757245,  // Coda
    0x5346414F,  // AFS
};

// File system calls and name length limits work on bytes, so wide paths are converted here first.
std::string Utf8(const std::wstring& path) { return neet::unicode_to_utf8(path); }

// CopyToFreeNames gives up after this many names of one base.
constexpr int kFreeNameTries = 10000;

}  // namespace

// Joins the table as description|pattern|description|pattern, with no bar at either end. Several
// patterns of one entry are separated by semicolons, as in *.jpg;*.jpeg.
std::wstring SaveFilter() {
  std::wstring out;
  for (const FilterEntry& f : kFilters) {
    if (!out.empty()) out += L"|";
    out += f.description;
    out += L"|";
    out += f.pattern;
  }
  return out;
}

// The result is the table position plus 1: JPEG is kFilters[5] and gives 6. The final 1 covers
// ".zrp" as well as unknown and empty extensions.
int FilterIndexOf(const std::wstring& lowerExt) {
  if (lowerExt == L".tiff" || lowerExt == L".tif") return 7;
  if (lowerExt == L".jpeg" || lowerExt == L".jpg") return 6;
  if (lowerExt == L".bmp") return 5;
  if (lowerExt == L".png") return 4;
  if (lowerExt == L".psd") return 3;
  if (lowerExt == L".zri") return 2;
  return 1;
}

// Alternative spellings do not survive the round trip: ".jpeg" gives index 6, and index 6 gives
// ".jpg".
std::wstring ExtensionOfFilter(int index) {
  if (index < 1 || index > kFilterCount) return kFilters[0].ext;
  return kFilters[index - 1].ext;
}

// The comparison is exact, so the caller lowers the case first; ".PNG" is refused.
bool IsSavableExt(const std::wstring& e) {
  return e == L".jpg" || e == L".jpeg" || e == L".png" || e == L".tif" || e == L".tiff" || e == L".bmp" ||
         e == L".zrp" || e == L".zri" || e == L".psd";
}

// A quality of 0 becomes 5 here, so ExportDialogNeeded, which reads 0 as no quality setting, has
// to see the value before it is clamped.
int ClampJpegQuality(int quality) { return std::clamp(quality, kJpegQualityMin, kJpegQualityMax); }

bool ExportDialogNeeded(bool alphaEnabled, int quality) { return quality != 0 || alphaEnabled; }

bool FileKeepsResolution(const std::wstring& e, int dpi) {
  const bool picture = e == L".png" || e == L".jpg" || e == L".jpeg";
  return !picture || dpi == neet::CMangaDocumentBase::kDefaultDpi;
}

// The cheap property tests come first and the scan of the pixels last, so most unsuitable layers
// are turned away without reading the image.
bool LayerCoversCanvasOpaque(const neet::CMangaLayer& layer, int canvasWidth, int canvasHeight) {
  if (layer.Type() != neet::layerType32 || !layer.Visible() || layer.Alpha() != 255) return false;
  if (layer.OffsetX() != 0 || layer.OffsetY() != 0) return false;
  const neet::CImageTile32& image = layer.Image32();
  if (image.Width() < canvasWidth || image.Height() < canvasHeight) return false;
  return neet::IsFullyOpaque(image);
}

// Widened before multiplying: 30000 × 30000 pixels need 3,600,000,000 bytes, more than a 32-bit
// int holds. A negative side counts as 0.
uint64_t FlatImageBytes(int w, int h) { return uint64_t(std::max(w, 0)) * uint64_t(std::max(h, 0)) * 4u; }

// For example, 1000 × 1000 pixels are 4,000,000 bytes, shown as 3.
uint64_t FlatImageMegabytes(int w, int h) { return FlatImageBytes(w, h) / 1048576u; }

// With an unknown budget, 16384 × 16384 pixels still pass, being exactly 1 GiB.
bool FitsMemory(uint64_t bytes, uint64_t budget) {
  if (budget == 0) return bytes <= kUnknownBudgetLimit;
  return bytes <= budget;
}

// The file gives its values in units of 1024 bytes. MemAvailable is returned as soon as it is
// seen, while MemFree is only remembered for the case that the former never appears. If the file
// cannot be opened the loop does not run, and the 0 returned is what FitsMemory takes as an
// unknown budget.
uint64_t AvailableMemory() {
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t value = 0;
  std::string unit;
  uint64_t free = 0;
  while (in >> key >> value) {
    // Takes the rest of the line, including the unit, so the next read begins at a key.
    std::getline(in, unit);
    if (key == "MemAvailable:") return value * 1024u;
    if (key == "MemFree:") free = value * 1024u;
  }
  return free;
}

// tm_year counts from 1900 and tm_mon from 0, hence the additions. The fixed two-digit parts make
// names sort in order of time.
std::wstring DayTimeFilename(const std::tm& t) {
  wchar_t buffer[64];
  std::swprintf(buffer, 64, L"%d%02d%02d-%02d%02d-%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                t.tm_min, t.tm_sec);
  return buffer;
}

std::wstring DayTimeFilename() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return DayTimeFilename(local);
}

// The square is no larger than the longer canvas side, so a small canvas is not enlarged: 100 × 50
// with thumbWidth 256 gives a side of 100. The last clamp keeps a very thin canvas from ending
// with a side of 0.
void ThumbnailSize(int canvasWidth, int canvasHeight, int thumbWidth, int& w, int& h) {
  const int cw = std::max(canvasWidth, 1);
  const int ch = std::max(canvasHeight, 1);
  const int side = std::min(std::clamp(thumbWidth, 1, kThumbSideMax), std::max(cw, ch));
  neet::NRECT fit;
  neet::FitRect(side, side, cw, ch, fit);
  w = std::clamp(fit.w, 1, side);
  h = std::clamp(fit.h, 1, side);
}

// Without a slash, rfind gives npos, and npos + 1 wraps to 0, so the folder is empty.
std::wstring DocumentFolder(const std::wstring& path) { return path.substr(0, path.rfind(L'/') + 1); }

// The folder is cut off first so that a dot in a folder name is not taken for the extension:
// "/a.b/page" gives "page". Only the last dot counts, so "x.y.zrp" gives "x.y".
std::wstring DocumentBaseName(const std::wstring& path) {
  const std::wstring name = path.substr(path.rfind(L'/') + 1);
  return name.substr(0, name.rfind(L'.'));
}

// reserve counts UTF-8 bytes, not characters; one kana already takes three.
std::wstring FitBaseName(const std::wstring& base, size_t reserve) {
  return neet::utf8_to_unicode(neet::FitFileName(Utf8(base), reserve));
}

std::wstring SafeFolderName(const std::wstring& name, const std::wstring& fallback) {
  return neet::IsBareFileName(name) ? name : fallback;
}

// Test any, not the text, to learn whether there is something to write: a text object with only
// empty lines still adds its closing line feed.
std::wstring DocumentText(const neet::CMangaEngine& document, bool& any) {
  any = false;
  std::wstring text;
  for (int i = 0; i < document.LayerNum(); ++i) {
    const neet::CMangaLayer* layer = document.LayerAt(i);
    if (!layer || layer->Type() != neet::layerTypeVector) continue;
    const auto& vectors = layer->Vectors();
    for (int j = 0; j < vectors.count(); ++j) {
      const neet::CMangaVector* object = vectors.at(j);
      if (!object || object->prop.type != neet::vectorTypeText) continue;
      for (int k = 0; k < object->balloon.LineNum(); ++k) {
        const std::wstring line = object->balloon.Line(k);
        if (line.empty()) continue;
        any = true;
        text += line;
        text += L'\n';
      }
      text += L'\n';
    }
  }
  return text;
}

// FF FE is the byte order mark by which readers recognise little-endian UTF-16.
std::string TextFileBytes(const std::wstring& text) {
  return std::string("\xFF\xFE", 2) + platform::EncodeUtf16LE(text);
}

// An empty folder means the current directory. When statfs fails the folder counts as local.
bool IsNetworkFolder(const std::wstring& folder) {
  struct statfs info{};
  const std::string path = Utf8(folder.empty() ? L"." : folder);
  if (statfs(path.c_str(), &info) != 0) return false;
  // f_type may be signed, and a value such as 0xFF534D42 would then be sign-extended on widening;
  // the mask keeps the 32 bits that the table lists.
  const auto magic = static_cast<unsigned long>(info.f_type) & 0xFFFFFFFFul;
  return std::find(std::begin(kNetworkMagic), std::end(kNetworkMagic), magic) != std::end(kNetworkMagic);
}

bool ProbeFolderWritable(const std::wstring& folder, uint32_t tick) {
  const std::wstring dir = neet::AddFolderDelimiter(folder.empty() ? L"." : folder);
  for (int attempt = 0; attempt < 100; ++attempt, ++tick) {
    const std::string probe = Utf8(dir + std::to_wstring(tick) + L".tmp");
    // O_EXCL makes the check for an existing file and the creation one step, so a file appearing
    // in between is not opened by mistake.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      ::close(fd);
      ::unlink(probe.c_str());
      return true;
    }
    // Someone's file of that name: leave it and try the next number.
    if (errno != EEXIST) return false;
  }
  return false;
}

// Tries the plain base first, then _2 up to _9999, and uses the first stem that is free for all
// the extensions. False can also mean that every one of these names was taken. An empty source
// list succeeds without copying.
bool CopyToFreeNames(const std::vector<BackupSource>& sources, const std::wstring& folder,
                     const std::wstring& base) {
  const std::wstring dir = neet::AddFolderDelimiter(folder);
  for (int n = 1; n < kFreeNameTries; ++n) {
    const std::wstring stem = dir + base + (n == 1 ? std::wstring() : L"_" + std::to_wstring(n));
    bool taken = false;
    for (const BackupSource& s : sources) taken = taken || neet::IsFileExists(stem + s.ext);
    if (taken) continue;
    // Half a pair is no backup (a document without its companion does not
    // open): the copies already made go again when one fails.
    for (size_t made = 0; made < sources.size(); ++made) {
      if (neet::NCopyFile(sources[made].path, stem + sources[made].ext, false)) continue;
      for (size_t k = 0; k < made; ++k) neet::NRemoveFile(stem + sources[k].ext);
      return false;
    }
    return true;
  }
  return false;
}

// Only the document's name is shortened, so the stamp stays whole. With a 16-character stamp and
// the extensions .zri and .zribin, the reserve is 17 bytes for the tail, 5 for _9999 and 7 for
// .zribin, 29 in all.
std::wstring BackupBaseName(const std::wstring& documentBase, const std::wstring& stamp,
                            const std::vector<BackupSource>& sources) {
  const std::wstring tail = L"_" + stamp;
  size_t ext = 0;
  for (const BackupSource& s : sources) ext = std::max(ext, Utf8(s.ext).size());
  const size_t suffix = Utf8(L"_" + std::to_wstring(kFreeNameTries - 1)).size();
  return FitBaseName(documentBase, Utf8(tail).size() + suffix + ext) + tail;
}

}  // namespace export_rules
