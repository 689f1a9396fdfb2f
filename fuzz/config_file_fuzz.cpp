// Settings files and the XML helpers: a file opened into the settings
// store and read back through every getter, and the same file walked with
// the helpers the other XML readers use.
#include <tinyxml2.h>

#include "engine/base/config_file.h"
#include "engine/base/xml_helpers.h"
#include "fuzz/fuzz_target.h"

namespace neet::fuzz {

std::vector<std::string> FuzzSeeds() {
  std::vector<std::string> seeds;
  CConfigFile store;
  ConfigSetStrW(store, "Window", "Title", L"設定 <&\"'> tab\t line\r\n");
  ConfigSetBool(store, "Window", "Visible", true);
  ConfigSetNum(store, "Window", "Left", -120);
  ConfigSetReal(store, "Brush", "Ratio", 0.125);
  CConfigValue bin;
  bin.SetBin("Bytes", {0, 1, 2, 250, 255});
  store.SetValue("Brush", bin);
  AddWrittenSeed(seeds, [&store](auto& path) { return store.Save(path); });
  seeds.push_back(
      "<?xml version=\"1.0\"?>\n<Config><A><x type=\"num\" value=\"+7\"/><y type=\"real\" value=\"1e-3\"/>"
      "<z type=\"bin\" value=\"QUJD\"/><w type=\"str\" value=\"&#13;&#x1F3A8;&amp;\"/></A><B/></Config>");
  // Elements of kinds this version does not know, kept through a save.
  seeds.push_back(
      "<Config><A><c type=\"rgba\" value=\"&lt;&#13;\" unit=\"px\"/><n type=\"num\" value=\"9e99\"/>"
      "<p type=\"path\"><q x=\"1\"/>t &amp; u<![CDATA[<x>]]></p></A></Config>");
  return seeds;
}

}  // namespace neet::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace neet;
  const std::wstring path = fuzz::InputFile(data, size);
  if (path.empty()) return 0;

  CConfigFile store;
  const bool whole = store.Open(path);
  // Written and read again: the elements it could not read go back through
  // the writer, and what it writes must read again.
  const std::wstring scratch = fuzz::ScratchFolder();
  const std::wstring saved = scratch + L"saved.xml";
  if (!scratch.empty() && store.Save(saved)) {
    CConfigFile again;
    again.Open(saved);
  }
  if (whole) {
    for (const char* folder : {"Window", "Brush", "A", "B"}) {
      for (const char* key : {"Title", "Visible", "Left", "Ratio", "Bytes", "x", "y", "z", "w"}) {
        bool b = false;
        int32_t n = 0;
        double r = 0.0;
        std::string s;
        std::wstring w;
        ConfigGetBool(store, folder, key, b);
        ConfigGetNum(store, folder, key, n);
        ConfigGetReal(store, folder, key, r);
        ConfigGetStr(store, folder, key, s);
        ConfigGetStrSJIS(store, folder, key, s);
        ConfigGetStrW(store, folder, key, w);
      }
    }
  }

  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) return 0;
  const tinyxml2::XMLElement* root = doc.RootElement();
  for (const tinyxml2::XMLElement* e = root ? root->FirstChildElement() : nullptr; e; e = e->NextSiblingElement()) {
    const char* name = e->Name();
    const int32_t count = TiChildNum(root, name);
    TiChildElement(root, name, count - 1);
    TiChildElement(root, name, "type", "num");
    TiLastChild(root, name);
    Attribute(e, "value");
    AttributeSJIS(e, "value");
    AttributeUnicode(e, "type");
    AttributeNstring(e, "value");
  }
  return 0;
}
