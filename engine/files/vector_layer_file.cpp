/*
 * Saves a layer's vector objects as a run of "S" elements and opens them again, either inside a
 * larger document or as a standalone file with a "VL" root. Both directions handle the common
 * attributes first, then hand the element to the writer or reader of its kind. The number, flag,
 * colour and point-list helpers fix how missing, empty and malformed text is treated. Pixel data
 * is tied to an object by its position among the "S" elements, so saving and opening must count
 * alike.
 */
#include "engine/files/vector_layer_file.h"

#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/base/arith.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/files/vector_file_detail.h"

namespace neet {

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace vector_file {

namespace {

// A prefix "v" and index 3 give "v3"; a null prefix leaves the bare number. WriteContext and
// ReadContext both build names here, which keeps them in step.
std::string Entry(const std::string* prefix, int index) {
  return (prefix ? *prefix : std::string()) + std::to_string(index);
}

// The attribute's text, or null when missing or empty.
const char* Present(const XMLElement* e, const char* name) {
  const char* text = e ? e->Attribute(name) : nullptr;
  return text && *text ? text : nullptr;
}

// value from the attribute by parse; missing or empty text gives 0, or
// leaves value as it was with keepWhenUnset.
template <class T>
bool ReadNumber(const XMLElement* e, const char* name, T& value, bool keepWhenUnset,
                bool (*parse)(const char*, T&)) {
  // A missing attribute is no failure: false comes from parse alone, for text that is there but
  // malformed.
  const char* text = Present(e, name);
  if (!text) {
    if (!keepWhenUnset) value = 0;
    return true;
  }
  return parse(text, value);
}

}  // namespace

std::string WriteContext::EntryName() const { return Entry(prefix, index); }
std::string ReadContext::EntryName() const { return Entry(prefix, index); }

bool ReadDouble(const XMLElement* e, const char* name, double& value) {
  return ReadNumber<double>(e, name, value, false, ParseDouble);
}

bool ReadDoubleIfSet(const XMLElement* e, const char* name, double& value) {
  return ReadNumber<double>(e, name, value, true, ParseDouble);
}

bool ReadTrunc(const XMLElement* e, const char* name, int32_t& value) {
  // Goes through a double so that text with a fraction is accepted where ReadInt's parser decides
  // for itself. When the text does not parse, value is left untouched.
  double d = 0;
  if (!ReadDouble(e, name, d)) return false;
  value = TruncToInt32(d);
  return true;
}

bool ReadInt(const XMLElement* e, const char* name, int32_t& value) {
  return ReadNumber<int32_t>(e, name, value, false, ParseInt32);
}

bool ReadIntIfSet(const XMLElement* e, const char* name, int32_t& value) {
  return ReadNumber<int32_t>(e, name, value, true, ParseInt32);
}

bool ReadFlag(const XMLElement* e, const char* name) {
  const char* text = e ? e->Attribute(name) : nullptr;
  // The match is exact: "True", "1" and a missing attribute all read as false.
  return text && std::string_view(text) == "true";
}

void ReadFlagIfSet(const XMLElement* e, const char* name, bool& flag) {
  // Text other than "true" clears the flag; a missing or empty attribute keeps the caller's
  // default.
  if (const char* text = Present(e, name)) flag = std::string_view(text) == "true";
}

uint32_t ReadColor(const XMLElement* e, const char* name, uint32_t fallback) {
  const char* text = Present(e, name);
  // The file holds no alpha for colours, so a colour that is read is made opaque: 0x80123456 is
  // written as "123456" and comes back as 0xFF123456. The fallback is returned as given, alpha
  // included.
  return text ? (HexStrToNum(text) | 0xFF000000u) : fallback;
}

std::string ColorText(uint32_t argb) { return NumToHexStr(argb & 0xFFFFFFu, 6); }

namespace {

template <class Point, class Each>
std::string Encode(const std::vector<Point>& points, Each each) {
  std::string text;
  // A starting guess of 16 characters a point; longer text still grows the string.
  text.reserve(points.size() * 16);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i) text += ',';
    each(text, points[i]);
  }
  return text;
}

}  // namespace

// Nothing marks where a point ends: (1,2) and (3,4) become "1,2,3,4". The reader must pass the
// same group size to DecodeNumberList, 2 here and 3 for stroke points.
std::string EncodePoints(const std::vector<CVector2<double>>& points) {
  return Encode(points, [](std::string& t, const CVector2<double>& p) {
    t += ToString(p.x);
    t += ',';
    t += ToString(p.y);
  });
}

std::string EncodePoints(const std::vector<CStrokePoint>& points) {
  return Encode(points, [](std::string& t, const CStrokePoint& p) {
    t += ToString(p.x);
    t += ',';
    t += ToString(p.y);
    t += ',';
    t += ToString(p.pressure);
  });
}

// Splits at commas and skips empty pieces, so "1,,2" gives two values. With group 3, "1,2,3,4" is
// filled up to 1,2,3,4,4,4. Missing text is an empty list and succeeds. On a malformed number the
// values before it stay in the list, so callers must check the result before using them.
bool DecodeNumberList(const char* text, int group, std::vector<double>& values, size_t maxGroups) {
  values.clear();
  if (!text || group < 1) return true;
  const std::string_view all(text);
  // More than this many values is more than maxGroups groups, whether or
  // not the last is cut short.
  const size_t maxValues = maxGroups > SIZE_MAX / size_t(group) ? SIZE_MAX : maxGroups * size_t(group);
  size_t pos = 0;
  while (pos < all.size()) {
    size_t end = all.find(',', pos);
    if (end == std::string_view::npos) end = all.size();
    if (end > pos) {
      // Tested before the number is added: with group 2 and maxGroups 3, six values pass and a
      // seventh empties the list and fails.
      if (values.size() >= maxValues) {
        values.clear();
        return false;
      }
      double v = 0;
      if (!ParseDouble(all.substr(pos, end - pos), v)) return false;
      values.push_back(v);
    }
    // After the last piece this lands one past the end, which ends the loop.
    pos = end + 1;
  }
  // A short last group: each missing value repeats the last piece.
  while (!values.empty() && values.size() % size_t(group) != 0) values.push_back(values.back());
  return true;
}

}  // namespace vector_file

using namespace vector_file;

std::string ToString(double value) {
  // Infinity and NaN have no number form in the file, so they are stored as zero.
  if (!std::isfinite(value)) return "0";
  if (value == std::trunc(value)) {
    // The range is tested before the cast because converting a double outside int32_t is
    // undefined.
    if (value >= -2147483648.0 && value <= 2147483647.0) return IntToString(int32_t(value));
    // The largest double has 309 digits before the point, so sign and terminator fit too.
    char text[400];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
  }
  return DoubleToString(value, 3);
}

namespace {

void PrecLimit(double& value, double steps) {
  // Cuts toward zero to a multiple of 1/steps: with 8 steps, 1.3 becomes 10.4, then 10, then 1.25,
  // and -1.3 becomes -1.25.
  const double scaled = std::trunc(value * steps);
  value = scaled / steps;
}

// The common attributes, in their order.
void WriteCommon(const CMangaVector& v, XMLElement* s) {
  const uint32_t color = v.prop.color.Value();
  // Opaque black is left out; ReadObject falls back to the same colour when "c" is missing, so the
  // two must change together.
  if (color != 0xFF000000u) SetText(s, "c", ColorText(color));
  SetText(s, "aa", BoolToString(v.prop.aa));
  SetAttributeNstring(s, "name", v.prop.name);
  SetText(s, "visible", BoolToString(v.prop.visible));
  SetText(s, "alpha", ToString(v.prop.alpha));
}

// Adds the attributes of the object's kind; false when a pixel entry could
// not be added.
bool WriteKind(const CMangaVector& v, XMLElement* s, const WriteContext& ctx) {
  switch (v.prop.type) {
    case vectorTypeRect:
    case vectorTypeEllipse:
    case vectorTypeFrameRect:
    case vectorTypePolygon:
    case vectorTypeFrame:
    case vectorTypeLine:
    case vectorTypeStroke:
      WriteShape(v, s);
      return true;
    case vectorTypeComic:
      WriteComic(v, s);
      return true;
    case vectorTypeImage:
      return WriteImageObject(v, s, ctx);
    case vectorTypeText:
      return WriteTextObject(v, s, ctx);
    case vectorType3D:
      WriteSceneObject(v, s);
      return true;
    default:
      // Other kinds keep just their common attributes, and that counts as success.
      return true;
  }
}

// Reads one "S" element into a new object: common attributes, then the
// kind chosen by "type". False when a number does not read.
bool ReadObject(CMangaVector& v, const XMLElement* e, const ReadContext& ctx) {
  // The common attributes must come before the kind: ReadSceneObject passes the name on to Set3D,
  // and ReadTextObject replaces it with the first line of text.
  v.prop.color = Bpp32(ReadColor(e, "c", 0xFF000000u));
  if (!ReadDoubleIfSet(e, "rot", v.rotation)) return false;
  v.prop.aa = ReadFlag(e, "aa");
  v.prop.name = AttributeNstring(e, "name");
  ReadFlagIfSet(e, "visible", v.prop.visible);
  // Opacity is forgiving: a text that is not an integer keeps 255.
  int32_t alpha = 0;
  // Just the low byte is kept, so 300 becomes 44.
  if (const char* text = e->Attribute("alpha"); text && *text && ParseInt32(text, alpha))
    v.prop.alpha = uint8_t(alpha & 0xFF);

  const std::string type = Attribute(e, "type");
  // Strokes are written without a "type", so an empty one belongs to ReadShape as well.
  if (type.empty() || type == "rect" || type == "ellipse" || type == "frect" || type == "poly" ||
      type == "frame" || type == "line")
    return ReadShape(v, e, type);
  if (type == "img") return ReadImageObject(v, e, ctx);
  if (type == "text") return ReadTextObject(v, e, ctx);
  if (type == "comic") return ReadComic(v, e);
  if (type == "3d") return ReadSceneObject(v, e, ctx.full);
  // An unknown type still yields an object with its common attributes, and the rest of the layer
  // goes on loading.
  return true;
}

}  // namespace

void PrecLimit1(double& value) { PrecLimit(value, 8.0); }
void PrecLimit2(double& value) { PrecLimit(value, 128.0); }
void PrecLimit3(double& value) { PrecLimit(value, 1024.0); }

bool SaveVectorLayer(const CMangaLayer* layer, XMLElement& parent, bool, CPackerEncode* chunks,
                     const std::string& prefix) {
  if (!layer) return false;
  XMLDocument* doc = parent.GetDocument();
  const CMangaLayer::VectorList& list = layer->Vectors();
  const int n = list.count();
  bool whole = true;
  for (int i = 0; i < n; ++i) {
    const CMangaVector& v = *list[i];
    // tinyxml2 links nodes only within one document, so the element is made by the parent's own.
    XMLElement* s = doc->NewElement("S");
    WriteCommon(v, s);
    const WriteContext ctx{chunks, &prefix, i};
    // WriteKind stands first so that it runs for each object even after an earlier failure; one
    // lost pixel entry does not drop the objects behind it.
    whole = WriteKind(v, s, ctx) && whole;
    parent.InsertEndChild(s);
  }
  return whole;
}

bool SaveVectorLayer(int width, int height, const CMangaLayer* layer, XMLDocument& doc, bool flag) {
  if (!layer) return false;
  doc.Clear();
  XMLElement* root = NewXmlRoot(doc, "VL");
  SetText(root, "w", IntToString(width));
  SetText(root, "h", IntToString(height));
  // Without a chunk container, image and text objects write no "bin" and no pixels.
  return SaveVectorLayer(layer, *root, flag, nullptr, std::string());
}

bool SaveVectorLayer(int width, int height, const CMangaLayer* layer, const std::wstring& path,
                     bool flag) {
  XMLDocument doc;
  // A layer that was not written whole never reaches the disk.
  return SaveVectorLayer(width, height, layer, doc, flag) && SaveXmlFile(doc, path);
}

bool OpenVectorLayer(CMangaLayer* layer, const XMLElement* element, CPackerDecode* chunks,
                     const std::string& prefix, CFontList* fonts, ProgressCallback progress, bool* overLimit) {
  // Cleared ahead of the early returns, so the caller can rely on it after any outcome.
  if (overLimit) *overLimit = false;
  if (!layer || !element) return false;
  CMangaLayer::VectorList& list = layer->Vectors();
  const int n = TiChildNum(element, "S");
  bool whole = true;
  int i = 0;
  // i counts the elements here, not the objects in the layer, so entry names match the saved ones
  // even if the layer already held objects.
  for (const XMLElement* e = element->FirstChildElement("S"); e; e = e->NextSiblingElement("S"), ++i) {
    // A layer cannot hold the rest of the file: reading stops as for a
    // value that does not read, since a layer opened without them would
    // pass for the file and a save would write it over without them.
    CMangaVector* v = list.add();
    if (!v) {
      if (overLimit) *overLimit = true;
      whole = false;
      break;
    }
    v->SetParent(layer->Owner());
    // The scene reader gets overLimit too, so a 3D scene without room sets the same flag as a full
    // layer.
    const ReadContext ctx{chunks, &prefix, fonts, i, overLimit};
    const bool read = ReadObject(*v, e, ctx);
    // Done before the result is checked, because an object that failed partway stays in the list,
    // as do those read before it.
    v->ResizeThumb();
    v->UpdateThumb();
    if (!read) {
      whole = false;
      break;
    }
    CallbackStep(progress, i, n);
  }
  layer->ResizeThumb();
  layer->UpdateThumb();
  return whole;
}

bool OpenVectorLayer(CMangaLayer* layer, const XMLDocument& doc, CFontList* fonts, ProgressCallback progress,
                     bool* overLimit) {
  if (overLimit) *overLimit = false;
  const XMLElement* root = doc.FirstChildElement("VL");
  if (!layer || !root) return false;
  return OpenVectorLayer(layer, root, nullptr, std::string(), fonts, progress, overLimit);
}

bool OpenVectorLayer(CMangaLayer* layer, const std::wstring& path, CFontList* fonts, ProgressCallback progress,
                     int32_t* width, int32_t* height, bool* overLimit) {
  if (overLimit) *overLimit = false;
  XMLDocument doc;
  if (!layer || !LoadXmlFile(doc, path)) return false;
  // The size is optional: if it cannot be read, the caller's values stay and the layer is opened
  // anyway.
  if (width && height) VectorLayerCanvasSize(doc, *width, *height);
  return OpenVectorLayer(layer, doc, fonts, progress, overLimit);
}

bool VectorLayerCanvasSize(const XMLDocument& doc, int32_t& width, int32_t& height) {
  const XMLElement* root = doc.FirstChildElement("VL");
  int32_t w = 0, h = 0;
  // A missing "w" or "h" reads as 0 and is rejected here; the outputs are set together or not at
  // all.
  if (!root || !ReadInt(root, "w", w) || !ReadInt(root, "h", h) || w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace neet
