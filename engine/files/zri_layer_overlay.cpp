/*
 * Converts a layer's list of pictures and frames to "Material" child elements and back, with the
 * picture pixels in the chunk container. Both directions name a picture's chunk as prefix plus the
 * element's position, so the order of the elements ties the XML to the pixels. Saving goes on past
 * a picture that cannot be stored and reports it at the end, while opening stops at the first
 * element that does not read and keeps the materials added before it.
 */
#include "engine/files/zri_layer_overlay.h"

#include <memory>

#include "engine/base/arith.h"
#include "engine/base/chunk_container.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_layer_overlay.h"
#include "engine/files/packed_tile.h"
#include "engine/files/zri_attributes.h"
#include "engine/image/bit_stream.h"

namespace neet {

namespace {

constexpr int kPackGrowth = 1024;
// Most points a polygon frame may claim: the document's whole material
// table could not hold more corners worth drawing.
constexpr int32_t kMaxPolyPoints = 1 << 20;


// Alpha is not written; ReadFrameColor sets it to 255, so a frame comes back opaque.
void SetFrameColor(tinyxml2::XMLElement* e, const CMangaLayerOverlayData& m) {
  SetIntAttr(e, "fw", m.fw);
  SetIntAttr(e, "red", m.color.r);
  SetIntAttr(e, "green", m.color.g);
  SetIntAttr(e, "blue", m.color.b);
}

bool ReadFrameColor(const tinyxml2::XMLElement* e, CMangaLayerOverlayProp& prop) {
  // Read into locals first, so a bad number leaves prop unchanged. Missing attributes give fw 4
  // and black.
  int32_t fw = 4, r = 0, g = 0, b = 0;
  if (!ReadIntOr(e, "fw", fw) || !ReadIntOr(e, "red", r) || !ReadIntOr(e, "green", g) || !ReadIntOr(e, "blue", b)) return false;
  prop.fw = fw;
  // The casts keep the low eight bits: 300 becomes 44.
  prop.color = TBpp32{uint8_t(b), uint8_t(g), uint8_t(r), 255};
  return true;
}

// One "Material" element; false for a value that is not a number.
bool ReadMaterial(CMangaLayerOverlay& list, const tinyxml2::XMLElement* e, const CPackerDecode* companion,
                  const std::string& name) {
  const std::string type = Attribute(e, "type");
  CMangaLayerOverlayProp prop;
  if (type == "bitmap") {
    int32_t width = 0, height = 0;
    if (!ReadIntOr(e, "width", width) || !ReadIntOr(e, "height", height)) return false;
    // Missing pixels are not a failure: without a companion or its chunk, picture stays as
    // constructed and is still handed to AddImg with the element's placement.
    CImageTile32 picture;
    if (companion) {
      TPackerHeader header{};
      std::unique_ptr<uint8_t[]> payload;
      if (companion->Get(name.c_str(), header, payload))
        ExtractRowStream(picture, width, height, payload.get(), header.decodedSize);
    }
    int32_t x = 0, y = 0;
    if (!ReadIntOr(e, "x", x) || !ReadIntOr(e, "y", y) || !ReadRealOr(e, "mulx", prop.mulx) || !ReadRealOr(e, "muly", prop.muly) ||
        !ReadRealOr(e, "rot", prop.rot))
      return false;
    prop.x = x;
    prop.y = y;
    list.AddImg(picture, prop, false);
  } else if (type == "frameRect") {
    if (!ReadRealOr(e, "x0", prop.x0) || !ReadRealOr(e, "y0", prop.y0) || !ReadRealOr(e, "x1", prop.x1) || !ReadRealOr(e, "y1", prop.y1) ||
        !ReadFrameColor(e, prop))
      return false;
    list.AddFrame(prop, true, false);
  } else if (type == "framePoly") {
    int32_t num = 0;
    if (!ReadIntOr(e, "num", num)) return false;
    // A count past the attributes the element can hold is a damaged file:
    // every point takes two attributes.
    if (num < 0 || num > kMaxPolyPoints) return false;
    // Corners are numbered attribute pairs, x0 and y0, then x1 and y1. A missing one reads as 0,
    // and a bad one returns before AddFrame, so no partial polygon enters the list.
    for (int32_t i = 0; i < num; ++i) {
      double px = 0, py = 0;
      if (!ReadRealOr(e, ("x" + IntToString(i)).c_str(), px) || !ReadRealOr(e, ("y" + IntToString(i)).c_str(), py)) return false;
      prop.points.push_back(CVector2<double>(px, py));
    }
    if (!ReadFrameColor(e, prop)) return false;
    list.AddFrame(prop, false, false);
  }
  // An unknown type also ends here: nothing is added, yet the reading goes on with the next
  // element.
  return true;
}

}  // namespace

bool SaveLayerOverlay(CMangaLayer* layer, tinyxml2::XMLElement& layerElement, CPackerEncode* companion,
                      const std::string& prefix) {
  if (!layer) return false;
  auto& list = layer->Materials().Materials();
  bool ok = true;
  for (int i = 0; i < list.count(); ++i) {
    CMangaLayerOverlayData& m = *list[i];
    tinyxml2::XMLElement* e = layerElement.GetDocument()->NewElement("Material");
    if (m.kind == CMangaLayerOverlayData::kindImage) {
      // The number counts frames too: a picture after two frames gets prefix + "2". "bin" records
      // the name, but OpenLayerOverlay rebuilds it by counting elements.
      const std::string name = prefix + IntToString(i);
      e->SetAttribute("type", "bitmap");
      SetIntAttr(e, "width", m.image.Width());
      SetIntAttr(e, "height", m.image.Height());
      e->SetAttribute("bpp", "32");
      // The position is stored as whole numbers, so 12.7 is written as 12, while mulx, muly and
      // rot keep six significant digits.
      SetIntAttr(e, "x", TruncToInt32(m.x));
      SetIntAttr(e, "y", TruncToInt32(m.y));
      SetRealAttr(e, "mulx", m.mulx);
      SetRealAttr(e, "muly", m.muly);
      SetRealAttr(e, "rot", m.rot);
      e->SetAttribute("bin", name.c_str());
      CBitStream stream(kPackGrowth);
      const bool packed = GetPackedTile(m.image, &stream);
      const size_t length = stream.Position();
      // The length is checked before the cast to int32_t. A null companion makes the result false
      // too, but the element is still written.
      if (!packed || length > size_t(INT32_MAX) || !companion ||
          !companion->AddData(stream.Buffer(), int32_t(length), name.c_str(), 1))
        ok = false;
    } else if (m.kind == CMangaLayerOverlayData::kindFrameRect) {
      e->SetAttribute("type", "frameRect");
      SetRealAttr(e, "x0", m.x0);
      SetRealAttr(e, "y0", m.y0);
      SetRealAttr(e, "x1", m.x1);
      SetRealAttr(e, "y1", m.y1);
      SetFrameColor(e, m);
    } else {
      e->SetAttribute("type", "framePoly");
      SetIntAttr(e, "num", int32_t(m.points.size()));
      for (size_t p = 0; p < m.points.size(); ++p) {
        SetRealAttr(e, ("x" + IntToString(int32_t(p))).c_str(), m.points[p].x);
        SetRealAttr(e, ("y" + IntToString(int32_t(p))).c_str(), m.points[p].y);
      }
      SetFrameColor(e, m);
    }
    layerElement.InsertEndChild(e);
  }
  return ok;
}

bool OpenLayerOverlay(CMangaLayer* layer, const tinyxml2::XMLElement* layerElement, const CPackerDecode* companion,
                      const std::string& prefix, bool* overLimit) {
  // Set before the null check, so the caller gets a definite value on the early return as well.
  if (overLimit) *overLimit = false;
  if (!layer || !layerElement) return false;
  CMangaLayerOverlay& list = layer->Materials();
  bool ok = true;
  int32_t index = 0;
  for (const tinyxml2::XMLElement* e = layerElement->FirstChildElement("Material"); e;
       e = e->NextSiblingElement("Material"), ++index) {
    // A list without room for the next material stops the reading as a
    // value that does not read does: opened without the rest, the layer
    // would pass for the file.
    const std::string type = Attribute(e, "type");
    // An unknown type needs no room, so it passes even when the list is full.
    if ((type == "bitmap" || type == "frameRect" || type == "framePoly") && !list.CanAddMaterial()) {
      if (overLimit) *overLimit = true;
      ok = false;
      break;
    }
    if (!ReadMaterial(list, e, companion, prefix + IntToString(index))) {
      ok = false;
      break;
    }
  }
  // Runs after an early stop too, since the materials added so far stay in the list.
  list.Update();
  return ok;
}

}  // namespace neet
