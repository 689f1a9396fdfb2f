/*
 * Reads a document's canvas size, thumbnail and layer summary from its XML, taking pixel data from
 * the chunk file for the thumbnail alone. Both thumbnail readers parse the XML, then hand
 * ReadThumb a lookup that finds a chunk by name: one opens the whole container, the other fetches
 * a single chunk straight from the path. The summary readers reset the object before parsing, so a
 * failed read leaves the cleared sizes and counts.
 */
#include "engine/files/zri_thumb.h"

#include <cstring>
#include <memory>

#include <tinyxml2.h>

#include "engine/base/chunk_container.h"
#include "engine/base/xml_helpers.h"
#include "engine/files/vector_layer_file.h"
#include "engine/files/zri_attributes.h"
#include "engine/image/image32.h"

namespace neet {

namespace {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

// Reads a size the way the summaries do: absent or empty is 0.
bool Size(const XMLElement* e, const char* name, int32_t& v) {
  // Only a malformed number fails, so a missing side passes here as 0 and ReadThumb's range check
  // has to turn it away.
  v = 0;
  return ReadIntAttr(e, name, v) != TAttrRead::bad;
}

bool ParseText(XMLDocument& xml, const std::vector<char>& text) {
  // The empty test comes first because data() of an empty vector may be null; the length is
  // passed, so the text needs no closing zero.
  return !text.empty() && xml.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS;
}

// Steps shared by both thumbnail readers once the XML is parsed; fetch
// looks a chunk up by name.
template <class Fetch>
bool ReadThumb(const XMLDocument& xml, CImage32* image, int* width, int* height, Fetch fetch) {
  const XMLElement* root = xml.FirstChildElement("Zarnip");
  if (!root) return false;
  int32_t w = 0, h = 0;
  if (!Size(root, "width", w) || !Size(root, "height", h)) return false;
  // The canvas size must be handed out here, since w and h are reused for the thumbnail's sides
  // below.
  if (width) *width = w;
  if (height) *height = h;
  const XMLElement* thumb = root->FirstChildElement("Thumb");
  if (!thumb || !Size(thumb, "width", w) || !Size(thumb, "height", h)) return false;
  // The lower bound keeps a negative side from becoming a huge size_t; the upper one holds the
  // byte count to 4096 × 4096 × 4 = 67,108,864.
  if (w < 1 || h < 1 || w > kZRIMaxThumbSide || h > kZRIMaxThumbSide) return false;
  TPackerHeader header{};
  std::unique_ptr<uint8_t[]> payload;
  if (!fetch(Attribute(thumb, "bin"), header, payload)) return false;
  const size_t bytes = size_t(w) * size_t(h) * 4;
  // A longer chunk is accepted and its tail ignored: 256 × 181 needs 185,344 bytes. Resize comes
  // last so that earlier failures leave the image alone.
  if (header.decodedSize < bytes || !payload || !image || !image->Resize(w, h)) return false;
  std::memcpy(image->PixelAddress(0, 0), payload.get(), bytes);
  return true;
}

}  // namespace

bool OpenZRIThumb(CImage32* image, const std::wstring& xmlPath, const std::wstring& chunkPath, int64_t chunkOffset,
                  int64_t chunkLength, int* width, int* height) {
  CPackerDecode chunks;
  // SetOffset is given 32 bits, so a larger offset would be cut by the cast below.
  if (chunkOffset < 0 || chunkOffset > INT32_MAX) return false;
  // The sign is tested before the cast, which would turn −1 into the largest 64-bit value.
  if (!chunks.Open(chunkPath) || chunkLength < 0 || chunks.Length() != uint64_t(chunkLength)) return false;
  XMLDocument xml;
  if (!LoadXmlFile(xml, xmlPath)) return false;
  chunks.SetOffset(int32_t(chunkOffset));
  return ReadThumb(xml, image, width, height,
                   [&](const std::string& name, TPackerHeader& header, std::unique_ptr<uint8_t[]>& payload) {
                     return chunks.Get(name.c_str(), header, payload);
                   });
}

bool OpenZRIThumbFast(CImage32* image, const std::vector<char>& xmlText, const std::wstring& chunkPath,
                      int64_t chunkOffset, int64_t /*chunkLength*/, int* width, int* height) {
  XMLDocument xml;
  if (!ParseText(xml, xmlText)) return false;
  return ReadThumb(xml, image, width, height,
                   [&](const std::string& name, TPackerHeader& header, std::unique_ptr<uint8_t[]>& payload) {
                     return CPackerDecode::GetDirect(chunkPath, chunkOffset, name.c_str(), header, payload);
                   });
}

void CZRIDocumentInfo::Clear() {
  width = 1;
  height = 1;
  dpi = 600;
  // ReadInfo only increments the counts, so a reused object would add to its old totals without
  // this.
  layerCount = 0;
  templateCount = 0;
}

namespace {

bool ReadInfo(CZRIDocumentInfo& info, const XMLDocument& xml) {
  const XMLElement* root = xml.FirstChildElement("Zarnip");
  if (!root) return false;
  int32_t w = 0, h = 0, dpi = 0;
  // All three numbers go through locals, so one bad value leaves every field as Clear set it.
  if (!Size(root, "width", w) || !Size(root, "height", h) || !Size(root, "dpi", dpi)) return false;
  info.width = w;
  info.height = h;
  info.dpi = dpi;
  const XMLElement* layers = root->FirstChildElement("Layers");
  if (!layers) return true;
  // The writer stores folders as "Layer" elements of this same flat list, so they are counted too.
  for (const XMLElement* l = layers->FirstChildElement("Layer"); l; l = l->NextSiblingElement("Layer")) {
    ++info.layerCount;
    if (Attribute(l, "type") != "vector") continue;
    for (const XMLElement* s = l->FirstChildElement("S"); s; s = s->NextSiblingElement("S")) {
      if (Attribute(s, "type") != "comic") continue;
      // The last template wins; a value that is no number keeps the ones
      // read before it.
      GetComicTemplateInfo(s, info.comicTemplate);
      ++info.templateCount;
    }
  }
  return true;
}

}  // namespace

bool CZRIDocumentInfo::Open(const std::wstring& path) {
  Clear();
  XMLDocument xml;
  return LoadXmlFile(xml, path) && ReadInfo(*this, xml);
}

bool CZRIDocumentInfo::OpenText(const std::vector<char>& xmlText) {
  Clear();
  XMLDocument xml;
  return ParseText(xml, xmlText) && ReadInfo(*this, xml);
}

}  // namespace neet
