/*
 * Makes save tokens, reads them back from companions and compares them to decide whether a kept
 * old companion belongs to the XML file. A failed lookup gives an empty string, so recovery
 * compares plain strings. Its one change on disk is the final rename.
 */
#include "engine/files/zri_save_token.h"

#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include <tinyxml2.h>

#include "engine/base/chunk_container.h"
#include "engine/base/file_access.h"
#include "engine/base/stale_work_files.h"
#include "engine/base/text_encoding.h"
#include "engine/base/xml_helpers.h"

namespace neet {
namespace {

std::string TokenOf(const TPackerHeader& header, const std::unique_ptr<uint8_t[]>& payload) {
  if (!payload) return {};
  // The length comes from the header, as the payload need not end with a zero byte.
  return std::string(reinterpret_cast<const char*>(payload.get()), header.decodedSize);
}

// The token in the companion file at path, read chunk header by chunk
// header; empty when it has none or cannot be read.
std::string FileChunkToken(const std::wstring& path) {
  TPackerHeader header;
  std::unique_ptr<uint8_t[]> payload;
  if (!CPackerDecode::GetDirect(path, 0, kZRISaveTokenName, header, payload)) return {};
  return TokenOf(header, payload);
}

}  // namespace

std::string NewZRISaveToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device source;
  std::string token;
  for (int i = 0; i < 4; ++i) {
    const uint32_t bits = source();
    // Lowest four bits first: 0x1234ABCD becomes "dcba4321".
    for (int k = 0; k < 8; ++k) token += kHex[(bits >> (4 * k)) & 15];
  }
  return token;
}

std::string ZRIChunkToken(const CPackerDecode& chunks) {
  TPackerHeader header;
  std::unique_ptr<uint8_t[]> payload;
  if (!chunks.Get(kZRISaveTokenName, header, payload)) return {};
  return TokenOf(header, payload);
}

std::wstring ZRIPreviousPath(const std::wstring& companionPath) {
  return FromFileSystemPath(FitFilePath(FileSystemPath(companionPath), ".previous"));
}

bool RecoverZRIPair(const std::wstring& xmlPath, const std::wstring& companionPath) {
  namespace fs = std::filesystem;
  const std::wstring previousPath = ZRIPreviousPath(companionPath);
  const fs::path previous(FileSystemPath(previousPath));
  std::error_code ec;
  // Checked first, so that without a kept companion the XML is not parsed here.
  if (!fs::exists(previous, ec)) return false;
  tinyxml2::XMLDocument xml;
  if (!LoadXmlFile(xml, xmlPath) || !xml.RootElement()) return false;
  const char* attribute = xml.RootElement()->Attribute(kZRISaveTokenName);
  const std::string xmlToken = attribute ? attribute : "";
  // An empty XML token must stop here: it would equal the empty result of a kept file without a
  // token, and that file would replace the companion.
  if (xmlToken.empty() || FileChunkToken(companionPath) == xmlToken) return false;
  if (FileChunkToken(previousPath) != xmlToken) return false;
  // Replaces an existing companion and uses up the kept file, so a repeated call returns false.
  fs::rename(previous, fs::path(FileSystemPath(companionPath)), ec);
  return !ec;
}

}  // namespace neet
