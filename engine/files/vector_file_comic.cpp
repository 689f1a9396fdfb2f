// Comic page templates: "type"="comic", then innerWidth, innerHeight,
// outerWidth, outerHeight, cutSize (centimetres, general number format),
// open ("true"/"false") and openOffset (general).
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/comic_guide.h"
#include "engine/document/manga_vector.h"
#include "engine/files/vector_file_detail.h"
#include "engine/files/vector_layer_file.h"

namespace neet {

// Reads into info field by field and stops at the first bad number: with innerWidth "21" and
// innerHeight "x", innerWidth becomes 21, the rest stays and the result is false. A missing number
// reads as 0 and does not fail.
bool GetComicTemplateInfo(const tinyxml2::XMLElement* element, TComicTemplate& info) {
  using namespace vector_file;
  if (!ReadDouble(element, "innerWidth", info.innerWidth) || !ReadDouble(element, "innerHeight", info.innerHeight) ||
      !ReadDouble(element, "outerWidth", info.outerWidth) || !ReadDouble(element, "outerHeight", info.outerHeight) ||
      !ReadDouble(element, "cutSize", info.cutSize))
    return false;
  // Reached only when all five sizes have read, so a bad cutSize also leaves open unchanged.
  info.open = ToBool(Attribute(element, "open"), false);
  return ReadDouble(element, "openOffset", info.openOffset);
}

namespace vector_file {

// The names must match those in GetComicTemplateInfo, since a misspelt number would load as 0
// without an error.
void WriteComic(const CMangaVector& v, XMLElement* e) {
  const TMangaVectorProp& p = v.prop;
  SetText(e, "type", "comic");
  SetText(e, "innerWidth", DoubleToString(p.innerWidth));
  SetText(e, "innerHeight", DoubleToString(p.innerHeight));
  SetText(e, "outerWidth", DoubleToString(p.outerWidth));
  SetText(e, "outerHeight", DoubleToString(p.outerHeight));
  SetText(e, "cutSize", DoubleToString(p.cutSize));
  SetText(e, "open", BoolToString(p.open));
  SetText(e, "openOffset", DoubleToString(p.openOffset));
}

bool ReadComic(CMangaVector& v, const XMLElement* e) {
  // Comes before the copy into t, so fields the reader does not reach keep the values SetComic
  // left.
  v.SetComic(v.prop.name);
  TComicTemplate t = ComicTemplateOf(v.prop);
  const bool read = GetComicTemplateInfo(e, t);
  // Fields read before a bad number keep their new values.
  SetComicTemplate(v.prop, t);
  return read;
}

}  // namespace vector_file
}  // namespace neet
