// The vector-layer file: the input is the XML text of a standalone file. A
// file that reads as true must survive writing and reading again with the
// same number of objects and kinds.
//
// Text objects are rendered again when read, and rendering a huge balloon is
// the text renderer's concern, not this reader's: their balloon attributes
// are read on their own and the element is then read as a stroke.
#include <functional>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/xml_helpers.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/document/text/text_balloon.h"
#include "engine/files/vector_layer_file.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

namespace {

struct Layer {
  CMangaDocumentBase doc;
  CMangaLayer layer;
  Layer() {
    layer.SetType(layerTypeVector);
    layer.SetOwner(&doc);
  }
};

std::string Written(const Layer& f) {
  tinyxml2::XMLDocument doc;
  SaveVectorLayer(32, 32, &f.layer, doc, false);
  return PrintXml(doc);
}

std::string AddSeed(const std::function<void(CMangaLayer::VectorList&)>& fill) {
  Layer f;
  fill(f.layer.Vectors());
  return Written(f);
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  seeds.push_back(AddSeed([](CMangaLayer::VectorList& list) {
    list.add()->SetRect(1, 2, 3, 4);
    list.add()->SetEllipse(-1, 2.5, 3, 4);
    list.add()->SetFrameRect(0, 0, -5, 6, 2);
    list.add()->SetPolygon({{0, 0}, {10, 0}, {5, 7.5}}, true, 0.5);
    list.add()->SetFrame({{0, 0}, {10, 10}}, 3);
    list.add()->SetLine({{1, 1}, {2, 2}}, false, 1, 4);
    list.add()->SetStroke({{1, 2, 0.5}, {3, 4, 1}}, 5, 0.25, true);
    list.add()->SetComic(L"page");
    CMangaVector* text = list.add();
    text->SetText(L"a");
    text->balloon.AddLine(L"a");
    text->balloon.AddLine(L"b\rc\r");
    list.add()->prop.name = L"plain";
    list.add()->prop.name = L"two\rlines";
  }));
  seeds.push_back(AddSeed([](CMangaLayer::VectorList& list) {
    CMangaVector* v = list.add();
    v->Set3D(L"scene");
    CObjects3DList& objects = *v->objects3D;
    CCamera3D camera;
    objects.Add(nullptr)->SetCamera(&camera);
    objects.Add(nullptr)->SetBox(1, 2, 3);
    objects.Add(nullptr)->SetRoof(1, 2, 3, 0.5);
    objects.Add(nullptr)->SetStairway(1, 2, 3, 4);
    objects.Add(nullptr)->SetPlaneXZ(5, 6, 1, 1);
    CVertices3D vertices;
    for (int i = 0; i < 4; ++i) vertices.Add(i, -i, i * 0.5);
    CMesh3D faces;
    faces.Add(0, 1, 2);
    faces.Add(0, 1, 2, 3);
    objects.Add(nullptr)->SetObj(&vertices, &faces, 1, 1, 1);
  }));
  seeds.push_back(AddSeed([](CMangaLayer::VectorList& list) {
    // A blank image: no rows, so an empty pixel entry where there are entries.
    CImageTile8 blank;
    blank.Resize(20, 20);
    CMangaVector* v = list.add();
    v->SetImg8(blank, vectorTypeImage);
    v->SetOffset(-3, 5);
  }));
  seeds.push_back("<VL><S type=\"img\" x=\"1\" width=\"10\" height=\"10\" bpp=\"32\" dpi=\"0\" zoomx=\"x\"/></VL>");
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  tinyxml2::XMLDocument doc;
  if (doc.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;
  if (tinyxml2::XMLElement* root = doc.FirstChildElement("VL")) {
    for (tinyxml2::XMLElement* s = root->FirstChildElement("S"); s; s = s->NextSiblingElement("S")) {
      if (Attribute(s, "type") != "text") continue;
      CTextBalloon balloon;
      GetTextProperty(s, balloon, nullptr);
      s->DeleteAttribute("type");
    }
  }
  // The canvas size File > Open gives the document.
  int32_t width = 0, height = 0;
  if (VectorLayerCanvasSize(doc, width, height) && (width <= 0 || height <= 0)) __builtin_trap();
  fuzz::Layer first;
  if (!OpenVectorLayer(&first.layer, doc, nullptr, nullptr)) return 0;
  tinyxml2::XMLDocument again;
  if (again.Parse(fuzz::Written(first).c_str()) != tinyxml2::XML_SUCCESS) __builtin_trap();
  fuzz::Layer second;
  if (!OpenVectorLayer(&second.layer, again, nullptr, nullptr)) __builtin_trap();
  const CMangaLayer::VectorList& a = first.layer.Vectors();
  const CMangaLayer::VectorList& b = second.layer.Vectors();
  if (a.count() != b.count()) __builtin_trap();
  for (int i = 0; i < a.count(); ++i) {
    // An object of kind 0 is written without "type" and reads as a stroke.
    const TVectorType kind = a[i]->prop.type == vectorTypeNone ? vectorTypeStroke : a[i]->prop.type;
    if (b[i]->prop.type != kind) __builtin_trap();
  }
  return 0;
}
