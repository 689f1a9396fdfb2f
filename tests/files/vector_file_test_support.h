#pragma once
// A vector layer on a small document, and the vector-layer XML as text.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/xml_helpers.h"
#include "engine/document/manga_document_base.h"
#include "engine/document/manga_layer.h"
#include "engine/files/vector_layer_file.h"

namespace neet::testing_vector {

struct VectorLayer {
  CMangaDocumentBase doc;
  CMangaLayer layer;

  VectorLayer() {
    layer.SetType(layerTypeVector);
    layer.SetOwner(&doc);
  }
  CMangaVector& Add() {
    CMangaVector* v = layer.Vectors().add();
    EXPECT_NE(v, nullptr);
    v->SetParent(&doc);
    return *v;
  }
  int Count() const { return layer.Vectors().count(); }
  CMangaVector& At(int i) { return *layer.Vectors()[i]; }
};

inline std::vector<int> Box(const NRECT& r) { return {r.x, r.y, r.w, r.h}; }

// The standalone file of the layer as text.
inline std::string WriteXml(const CMangaLayer& layer, int w = 10, int h = 10) {
  tinyxml2::XMLDocument doc;
  EXPECT_TRUE(SaveVectorLayer(w, h, &layer, doc, false));
  return PrintXml(doc);
}

// Reads the text as a standalone file into the layer.
inline bool ReadXml(CMangaLayer& layer, const std::string& xml) {
  tinyxml2::XMLDocument doc;
  EXPECT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
  return OpenVectorLayer(&layer, doc, nullptr, nullptr);
}

// A "VL" file of the given "S" elements.
inline std::string File(const std::string& elements) { return "<VL w=\"10\" h=\"10\">" + elements + "</VL>"; }

// The attributes of the element in document order.
inline std::vector<std::pair<std::string, std::string>> Attributes(const tinyxml2::XMLElement* e) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const tinyxml2::XMLAttribute* a = e ? e->FirstAttribute() : nullptr; a; a = a->Next())
    out.emplace_back(a->Name(), a->Value());
  return out;
}

// The attributes of the first "S" the layer writes.
inline std::vector<std::pair<std::string, std::string>> FirstElement(const CMangaLayer& layer) {
  tinyxml2::XMLDocument doc;
  EXPECT_TRUE(SaveVectorLayer(10, 10, &layer, doc, false));
  return Attributes(doc.FirstChildElement("VL")->FirstChildElement("S"));
}

}  // namespace neet::testing_vector
