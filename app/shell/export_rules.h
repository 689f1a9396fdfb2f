#pragma once
// The decisions of saving and exporting a document that need no window:
// the save dialog's filter and index, whether the export settings must be
// asked, whether a flattened document may keep transparency, the sizes and
// names of what is written beside a saved document, and the memory and
// drive checks made before writing. No Qt.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace neet {
class CMangaEngine;
class CMangaLayer;
}

namespace export_rules {

// The save dialog's filter, seven entries numbered from 1: 1 single-file
// document (".zrp"), 2 document with companion (".zri"), 3 PSD, 4 PNG,
// 5 BMP, 6 JPEG, 7 TIFF.
std::wstring SaveFilter();
inline constexpr int kFilterCount = 7;
// The entry for a lower-case extension (with its dot); 1 for anything else.
int FilterIndexOf(const std::wstring& lowerExt);
// The extension (with its dot) of an entry; ".zrp" outside 1..7.
std::wstring ExtensionOfFilter(int index);

// The extensions a plain Save may write again.
bool IsSavableExt(const std::wstring& lowerExt);

// The JPEG quality and thumbnail side ranges the writers accept.
inline constexpr int kJpegQualityMin = 5;
inline constexpr int kJpegQualityMax = 95;
inline constexpr int kThumbSideMax = 2048;
int ClampJpegQuality(int quality);

// The export settings are asked only when there is something to ask: a
// quality (not 0) or transparency the format can keep.
bool ExportDialogNeeded(bool alphaEnabled, int quality);

// Whether a file of the format gives the document's resolution back when
// opened: the layered formats, PSD, BMP and TIFF store it; PNG and JPEG
// pictures are written without one and open at the default 600 dpi, so
// only a document of that resolution keeps it there.
bool FileKeepsResolution(const std::wstring& lowerExt, int dpi);

// The single layer may go out without transparency: a visible 32-bit layer
// at full opacity that covers the canvas exactly and whose every pixel is
// opaque. A hidden, translucent or offset layer leaves holes in the
// flattened picture, so it keeps the question.
bool LayerCoversCanvasOpaque(const neet::CMangaLayer& layer, int canvasWidth, int canvasHeight);

// The flat image of w × h 32-bit pixels needs this many bytes.
uint64_t FlatImageBytes(int w, int h);
// Megabytes shown in the out-of-memory message (rounded down).
uint64_t FlatImageMegabytes(int w, int h);
// True when a block of bytes may be allocated with budget bytes available.
// An unknown budget (0) allows blocks up to kUnknownBudgetLimit.
inline constexpr uint64_t kUnknownBudgetLimit = uint64_t(1) << 30;
bool FitsMemory(uint64_t bytes, uint64_t budget);
// The memory the kernel reports available now (MemAvailable of
// /proc/meminfo, MemFree on kernels without it); 0 when unknown.
uint64_t AvailableMemory();

// The time stamp of backups: year, month, day, "-", hour, minute, "-",
// second, each part but the year on two digits.
std::wstring DayTimeFilename(const std::tm& local);
std::wstring DayTimeFilename();

// The thumbnail's size: the canvas fitted into a square of the smaller of
// thumbWidth (clamped to 1..2048) and the larger canvas side; each side at
// least 1.
void ThumbnailSize(int canvasWidth, int canvasHeight, int thumbWidth, int& w, int& h);

// The folder of a document's path, up to and including its last '/', and
// its base name (the file name without its extension). Only '/' separates
// here: on this system a '\' is part of a file name.
std::wstring DocumentFolder(const std::wstring& path);
std::wstring DocumentBaseName(const std::wstring& path);

// base, shortened when needed (neet::FitFileName) so that reserve more
// bytes after it still fit one file name.
std::wstring FitBaseName(const std::wstring& base, size_t reserve);

// A folder name from the settings, or the fallback when it is not a plain
// name (a path, "..", empty).
std::wstring SafeFolderName(const std::wstring& name, const std::wstring& fallback);

// The text of every text object, layers bottom first and objects in list
// order: each non-empty line followed by a line feed, one more line feed
// after each object. any tells whether a non-empty line was seen.
std::wstring DocumentText(const neet::CMangaEngine& document, bool& any);
// The text file's bytes: FF FE and the text as UTF-16LE.
std::string TextFileBytes(const std::wstring& text);

// True when the path's folder lies on a network file system (NFS, SMB,
// CIFS, FUSE), where a save is worth probing first.
bool IsNetworkFolder(const std::wstring& folder);
// Probes the folder by creating a new, empty file "<tick>.tmp" exclusively
// and deleting it again; an existing file of that name is never touched
// (tick + 1 and so on are tried). True when the folder can be written.
bool ProbeFolderWritable(const std::wstring& folder, uint32_t tick);

// Copies each source file to folder + base + its extension, or with "_2",
// "_3"… after base when any of those names is taken, one suffix for all, so
// a document and its companion stay a pair. An existing file is never
// written over. False when a copy failed; the copies made before it are
// removed again.
struct BackupSource {
  std::wstring path;
  std::wstring ext;  // with its dot
};
bool CopyToFreeNames(const std::vector<BackupSource>& sources, const std::wstring& folder,
                     const std::wstring& base);
// The base handed to CopyToFreeNames for a backup: the document's base name
// + "_" + stamp, the base name shortened (FitBaseName) so that the suffix
// CopyToFreeNames may add and the longest extension of sources still fit.
std::wstring BackupBaseName(const std::wstring& documentBase, const std::wstring& stamp,
                            const std::vector<BackupSource>& sources);

}  // namespace export_rules
