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

void SetInt(tinyxml2::XMLElement* e, const char* name, int32_t v) { e->SetAttribute(name, IntToString(v).c_str()); }
void SetReal(tinyxml2::XMLElement* e, const char* name, double v) {
  e->SetAttribute(name, DoubleToString(v).c_str());
}

void SetFrameColor(tinyxml2::XMLElement* e, const CMangaLayerOverlayData& m) {
  SetInt(e, "fw", m.fw);
  SetInt(e, "red", m.color.r);
  SetInt(e, "green", m.color.g);
  SetInt(e, "blue", m.color.b);
}

// Reads one value with its default; false for a value that is not a number.
bool Int(const tinyxml2::XMLElement* e, const char* name, int32_t& v) {
  return ReadIntAttr(e, name, v) != TAttrRead::bad;
}
bool Real(const tinyxml2::XMLElement* e, const char* name, double& v) {
  return ReadRealAttr(e, name, v) != TAttrRead::bad;
}

bool ReadFrameColor(const tinyxml2::XMLElement* e, CMangaLayerOverlayProp& prop) {
  int32_t fw = 4, r = 0, g = 0, b = 0;
  if (!Int(e, "fw", fw) || !Int(e, "red", r) || !Int(e, "green", g) || !Int(e, "blue", b)) return false;
  prop.fw = fw;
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
    if (!Int(e, "width", width) || !Int(e, "height", height)) return false;
    CImageTile32 picture;
    if (companion) {
      TPackerHeader header{};
      std::unique_ptr<uint8_t[]> payload;
      if (companion->Get(name.c_str(), header, payload))
        ExtractRowStream(picture, width, height, payload.get(), header.decodedSize);
    }
    int32_t x = 0, y = 0;
    if (!Int(e, "x", x) || !Int(e, "y", y) || !Real(e, "mulx", prop.mulx) || !Real(e, "muly", prop.muly) ||
        !Real(e, "rot", prop.rot))
      return false;
    prop.x = x;
    prop.y = y;
    list.AddImg(picture, prop, false);
  } else if (type == "frameRect") {
    if (!Real(e, "x0", prop.x0) || !Real(e, "y0", prop.y0) || !Real(e, "x1", prop.x1) || !Real(e, "y1", prop.y1) ||
        !ReadFrameColor(e, prop))
      return false;
    list.AddFrame(prop, true, false);
  } else if (type == "framePoly") {
    int32_t num = 0;
    if (!Int(e, "num", num)) return false;
    // A count past the attributes the element can hold is a damaged file:
    // every point takes two attributes.
    if (num < 0 || num > kMaxPolyPoints) return false;
    for (int32_t i = 0; i < num; ++i) {
      double px = 0, py = 0;
      if (!Real(e, ("x" + IntToString(i)).c_str(), px) || !Real(e, ("y" + IntToString(i)).c_str(), py)) return false;
      prop.points.push_back(CVector2<double>(px, py));
    }
    if (!ReadFrameColor(e, prop)) return false;
    list.AddFrame(prop, false, false);
  }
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
      const std::string name = prefix + IntToString(i);
      e->SetAttribute("type", "bitmap");
      SetInt(e, "width", m.image.Width());
      SetInt(e, "height", m.image.Height());
      e->SetAttribute("bpp", "32");
      SetInt(e, "x", TruncToInt32(m.x));
      SetInt(e, "y", TruncToInt32(m.y));
      SetReal(e, "mulx", m.mulx);
      SetReal(e, "muly", m.muly);
      SetReal(e, "rot", m.rot);
      e->SetAttribute("bin", name.c_str());
      CBitStream stream(kPackGrowth);
      const bool packed = GetPackedTile(m.image, &stream);
      const size_t length = stream.Position();
      if (!packed || length > size_t(INT32_MAX) || !companion ||
          !companion->AddData(stream.Buffer(), int32_t(length), name.c_str(), 1))
        ok = false;
    } else if (m.kind == CMangaLayerOverlayData::kindFrameRect) {
      e->SetAttribute("type", "frameRect");
      SetReal(e, "x0", m.x0);
      SetReal(e, "y0", m.y0);
      SetReal(e, "x1", m.x1);
      SetReal(e, "y1", m.y1);
      SetFrameColor(e, m);
    } else {
      e->SetAttribute("type", "framePoly");
      SetInt(e, "num", int32_t(m.points.size()));
      for (size_t p = 0; p < m.points.size(); ++p) {
        SetReal(e, ("x" + IntToString(int32_t(p))).c_str(), m.points[p].x);
        SetReal(e, ("y" + IntToString(int32_t(p))).c_str(), m.points[p].y);
      }
      SetFrameColor(e, m);
    }
    layerElement.InsertEndChild(e);
  }
  return ok;
}

bool OpenLayerOverlay(CMangaLayer* layer, const tinyxml2::XMLElement* layerElement, const CPackerDecode* companion,
                      const std::string& prefix) {
  if (!layer || !layerElement) return false;
  CMangaLayerOverlay& list = layer->Materials();
  bool ok = true;
  int32_t index = 0;
  for (const tinyxml2::XMLElement* e = layerElement->FirstChildElement("Material"); e;
       e = e->NextSiblingElement("Material"), ++index) {
    if (!ReadMaterial(list, e, companion, prefix + IntToString(index))) {
      ok = false;
      break;
    }
  }
  list.Update();
  return ok;
}

}  // namespace neet
