// Text objects ("type"="text") and the text-balloon attributes they share
// with the text layers of the layered document.
//
// A text object writes the balloon's attributes and "Line" children, then
// ofsx, ofsy, width, height and bpp of its rendered image and, with a chunk
// container, "bin" and the image's pixel entry. Reading takes the stored
// rendering when the entry holds one and renders the text again when there
// is no entry (a standalone file); the object's name is its first line.
#include <string_view>

#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/text/font_list.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/text_balloon.h"
#include "engine/files/vector_file_detail.h"
#include "engine/files/vector_layer_file.h"

namespace neet {

using namespace vector_file;

void SetTextProperty(XMLElement* e, const CTextBalloon& b) {
  if (!e) return;
  SetText(e, "type", "text");
  SetAttributeNstring(e, "font", b.face);
  SetText(e, "unit", b.unit == 1 ? "pixel" : "pt");
  SetText(e, "cs", DoubleToString(b.size));
  SetText(e, "lm", DoubleToString(b.lineMargin));
  SetText(e, "cm", DoubleToString(b.charMargin));
  SetText(e, "column", BoolToString(b.vertical));
  SetText(e, "bold", BoolToString(b.bold));
  SetText(e, "italic", BoolToString(b.italic));
  SetText(e, "strike", BoolToString(b.strikeOut));
  SetText(e, "under", BoolToString(b.underline));
  SetText(e, "align", b.align == 1 ? "center" : b.align == 2 ? "bottom" : "top");
  if (b.edgePixel != 0) {
    SetText(e, "edgePixel", IntToString(b.edgePixel));
    SetText(e, "edgeColor", ColorText(b.edgeColor.Value()));
  }
  SetText(e, "rotRad", DoubleToString(b.rotation));
  for (int i = 0; i < b.LineNum(); ++i) {
    XMLElement* line = e->InsertNewChildElement("Line");
    SetAttributeNstring(line, "text", b.Line(i));
  }
}

void GetTextProperty(const XMLElement* e, CTextBalloon& b, const CFontList* fonts) {
  if (!e) return;
  const std::wstring face = AttributeNstring(e, "font");
  b.SetFont(face, fonts ? fonts->Charset(face) : 0);
  b.vertical = ReadFlag(e, "column");
  b.bold = ReadFlag(e, "bold");
  b.italic = ReadFlag(e, "italic");
  b.strikeOut = ReadFlag(e, "strike");
  b.underline = ReadFlag(e, "under");
  const std::string unit = Attribute(e, "unit");
  if (unit == "pt") b.unit = 0;
  if (unit == "pixel") b.unit = 1;
  const std::string align = Attribute(e, "align");
  if (align == "center") b.align = 1;
  if (align == "bottom" || align == "right") b.align = 2;
  b.edgeColor = Bpp32(ReadColor(e, "edgeColor", b.edgeColor.Value()));
  // The first of these that is not a number ends them, without failing.
  (void)(ReadDouble(e, "cs", b.size) && ReadDouble(e, "cm", b.charMargin) && ReadDouble(e, "lm", b.lineMargin) &&
         ReadIntIfSet(e, "edgePixel", b.edgePixel) && ReadDoubleIfSet(e, "rotRad", b.rotation));
  for (const XMLElement* line = e->FirstChildElement("Line"); line; line = line->NextSiblingElement("Line"))
    b.AddLine(AttributeNstring(line, "text"));
}

namespace vector_file {

bool WriteTextObject(const CMangaVector& v, XMLElement* e, const WriteContext& ctx) {
  SetTextProperty(e, v.balloon);
  int width = 1, height = 1;
  ContentSize(v, width, height);
  SetText(e, "ofsx", IntToString(v.rect.x));
  SetText(e, "ofsy", IntToString(v.rect.y));
  SetText(e, "width", IntToString(width));
  SetText(e, "height", IntToString(height));
  SetText(e, "bpp", IntToString(v.bpp));
  return !ctx.chunks || WritePixelEntry(v, e, ctx);
}

bool ReadTextObject(CMangaVector& v, const XMLElement* e, const ReadContext& ctx) {
  v.SetText(std::wstring());
  GetTextProperty(e, v.balloon, ctx.fonts);
  v.prop.name = v.balloon.FirstLine();
  // A position that is not a number is left as it is.
  int32_t x = 0, y = 0;
  const bool placed = ReadTrunc(e, "ofsx", x) && ReadTrunc(e, "ofsy", y);
  auto place = [&] {
    if (placed) v.SetOffset(x, y);
  };
  place();
  const std::string bpp = Attribute(e, "bpp");
  std::unique_ptr<uint8_t[]> payload;
  size_t length = 0;
  if (!ctx.chunks || bpp.empty() || !FindPixelEntry(ctx, payload, length)) {
    UpdateText(&v, v.balloon);
    return true;
  }
  if (length > 0) {
    int32_t width = 0, height = 0;
    if (!ReadInt(e, "width", width) || !ReadInt(e, "height", height)) return false;
    TakePixels(v, bpp, width, height, payload.get(), length, vectorTypeText);
  }
  // Handing over the image put it at (0, 0).
  place();
  return true;
}

}  // namespace vector_file
}  // namespace neet
