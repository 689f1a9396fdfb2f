#include "engine/files/zri_single_file.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <system_error>

#include "engine/base/file_access.h"
#include "engine/base/stale_work_files.h"
#include "engine/base/text_encoding.h"
#include "engine/files/zri_reader.h"
#include "engine/files/zri_thumb.h"
#include "engine/files/zri_writer.h"
#include "engine/image/image32.h"

namespace neet {

namespace {

constexpr char kMagic[8] = {'z', 'r', 'i', 'p', 'a', 'c', 'k', '\0'};
constexpr size_t kCopyBlock = size_t(1) << 20;

// A new folder of its own under folder (which ends in '/'), readable by
// this user only (mkdtemp): no other user or running program can put a file
// or a link where the work files go. Folders that killed saves left are
// removed first. Empty on failure.
std::string MakePrivateFolderIn(const std::string& folder) {
  RemoveStalePrivateFolders(folder);
  std::string pattern = PrivateFolderPattern(folder);
  return mkdtemp(pattern.data()) ? pattern : std::string();
}

// A private folder under the temporary folder. Empty on failure.
std::string MakePrivateFolder() {
  const std::wstring temp = NTempPath();
  return temp.empty() ? std::string() : MakePrivateFolderIn(FileSystemPath(temp));
}

// A private folder removed with its content when the object goes.
class CPrivateTempDir {
 public:
  // For the work of a save to target: under the temporary folder, or, when
  // that is gone (the system cleans old folders under /tmp while the
  // program runs for days) or cannot take a folder, beside the target,
  // where the save writes anyway.
  explicit CPrivateTempDir(const std::wstring& target) : m_path(MakePrivateFolder()) {
    if (!m_path.empty()) return;
    const std::string beside = std::filesystem::path(FileSystemPath(target)).parent_path().string();
    m_path = MakePrivateFolderIn(beside.empty() ? std::string("./") : beside + "/");
  }
  ~CPrivateTempDir() {
    if (m_path.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  CPrivateTempDir(const CPrivateTempDir&) = delete;
  CPrivateTempDir& operator=(const CPrivateTempDir&) = delete;

  bool Ok() const { return !m_path.empty(); }
  std::wstring File(const char* name) const { return FromFileSystemPath(m_path + "/" + name); }

 private:
  std::string m_path;
};

uint32_t GetU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
void PutU32(uint8_t* p, uint32_t v) {
  for (int k = 0; k < 4; ++k) p[k] = uint8_t(v >> (8 * k));
}

struct TZRPHeader {
  uint32_t xmlBytes = 0;
  uint32_t packedBytes = 0;
  uint64_t fileBytes = 0;
  bool magic = false;  // text and reserved field as written
  int64_t Start() const { return int64_t(kZRPHeaderBytes) + xmlBytes; }
  int64_t End() const { return Start() + packedBytes; }
  bool Whole() const { return uint64_t(End()) == fileBytes; }
};

// Reads the header of an open file; false for a file shorter than it.
bool ReadHeader(CFileSeek& file, TZRPHeader& h) {
  uint8_t bytes[kZRPHeaderBytes];
  h.fileBytes = file.FileSize();
  if (h.fileBytes < kZRPHeaderBytes || !file.Read(bytes, int32_t(kZRPHeaderBytes))) return false;
  h.magic = std::memcmp(bytes, kMagic, 8) == 0 && GetU32(bytes + 8) == 0;
  h.xmlBytes = GetU32(bytes + 12);
  h.packedBytes = GetU32(bytes + 16);
  return true;
}

// Opens the file and checks the header as every reader needs it: the
// text, the reserved field, an XML part and the exact length.
bool OpenChecked(CFileSeek& file, const std::wstring& path, TZRPHeader& h) {
  return file.OpenRead(path) && ReadHeader(file, h) && h.magic && h.xmlBytes >= 1 && h.Whole();
}

// Appends count bytes of source to target in blocks.
bool CopyBytes(CFileSeek& source, CFileSeek& target, uint64_t count) {
  std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[kCopyBlock]);
  if (!block) return false;
  while (count > 0) {
    const size_t n = size_t(std::min<uint64_t>(count, kCopyBlock));
    if (!source.ReadBlock(block.get(), n) || !target.WriteBlock(block.get(), n)) return false;
    count -= n;
  }
  return true;
}

}  // namespace

bool SaveZRPProject(CMangaEngine* document, const std::wstring& path, bool zlib, ProgressCallback callback) {
  CPrivateTempDir work(path);
  if (!document || !work.Ok()) return false;
  const std::wstring xmlPath = work.File("document.zri");
  if (!SaveZRIProject(document, xmlPath, zlib, callback)) return false;

  CFileSeek xml, packed, target;
  if (!xml.OpenRead(xmlPath) || !packed.OpenRead(ZRICompanionPath(xmlPath))) return false;
  const uint64_t x = xml.FileSize(), b = packed.FileSize();
  if (x == 0 || x > UINT32_MAX || b > UINT32_MAX) return false;

  uint8_t header[kZRPHeaderBytes] = {};
  std::memcpy(header, kMagic, 8);
  PutU32(header + 12, uint32_t(x));
  PutU32(header + 16, uint32_t(b));
  if (!target.OpenWrite(path) || !target.Write(header, int32_t(kZRPHeaderBytes)) || !CopyBytes(xml, target, x) ||
      !CopyBytes(packed, target, b))
    return false;  // the writer's destructor drops the unfinished file
  target.Close();
  return !target.WriteError();
}

bool OpenZRPPrepareMem(const std::wstring& path, std::vector<char>& xml, int64_t* start, int64_t* end) {
  CFileSeek file;
  TZRPHeader h;
  if (!OpenChecked(file, path, h)) return false;
  try {
    xml.assign(size_t(h.xmlBytes) + 1, '\0');
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (!file.ReadBlock(xml.data(), h.xmlBytes)) return false;
  if (start) *start = h.Start();
  if (end) *end = h.End();
  return true;
}

bool OpenZRPPrepare(const std::wstring& path, std::wstring* xmlPath, int64_t* start, int64_t* end) {
  if (xmlPath) xmlPath->clear();
  std::vector<char> xml;
  if (!xmlPath || !OpenZRPPrepareMem(path, xml, start, end)) return false;
  const std::string folder = MakePrivateFolder();
  if (folder.empty()) return false;
  *xmlPath = FromFileSystemPath(folder + "/document.zri");
  CFileSeek out;
  if (!out.OpenWrite(*xmlPath) || !out.WriteBlock(xml.data(), xml.size() - 1)) return false;
  out.Close();
  return !out.WriteError();
}

void RemoveZRPPrepared(const std::wstring& xmlPath) {
  if (xmlPath.empty()) return;
  const std::filesystem::path file(FileSystemPath(xmlPath));
  std::error_code ec;
  std::filesystem::remove(file, ec);
  std::filesystem::remove(file.parent_path(), ec);
}

bool OpenZRPProject(CMangaEngine* document, const std::wstring& path, CFontList* fonts, CZRIOpenInfo* info,
                    ProgressCallback callback) {
  std::vector<char> xml;
  int64_t start = 0, end = 0;
  if (!OpenZRPPrepareMem(path, xml, &start, &end)) return false;
  xml.pop_back();
  return OpenZRIProjectText(document, xml, path, start, end, fonts, info, callback);
}

bool OpenZRPThumb(CImage32* image, const std::wstring& path, int* width, int* height) {
  std::vector<char> xml;
  int64_t start = 0, end = 0;
  if (!OpenZRPPrepareMem(path, xml, &start, &end)) return false;
  xml.pop_back();
  if (!OpenZRIThumbFast(image, xml, path, start, end, width, height) && image && image->Resize(1, 1))
    *image->PixelAddress(0, 0) = TBpp32{0, 0, 0, 0};
  return true;
}

bool OpenZRPDocumentInfo(const std::wstring& path, CZRIDocumentInfo* info) {
  std::vector<char> xml;
  if (!info || !OpenZRPPrepareMem(path, xml, nullptr, nullptr)) return false;
  xml.pop_back();
  return info->OpenText(xml);
}

bool IsValidZRPFile(const std::wstring& path) {
  CFileSeek file;
  TZRPHeader h;
  return file.OpenRead(path) && ReadHeader(file, h) && h.Whole();
}

}  // namespace neet
