#include "engine/files/zri_attributes.h"

#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"

namespace neet {

namespace {

// "nan", "inf" or "infinity" after an optional sign, any case, with an
// optional "(...)" after "nan". The case is folded by the ASCII rule: a
// Turkish locale's C library keeps 'I' as it is.
bool SpellsNonFinite(const std::string& text) {
  std::string t;
  for (char c : text) t += (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
  size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
  const std::string rest = t.substr(i);
  if (rest == "inf" || rest == "infinity" || rest == "nan") return true;
  return rest.size() > 4 && rest.compare(0, 4, "nan(") == 0 && rest.back() == ')';
}

}  // namespace

TAttrRead ReadIntAttr(const tinyxml2::XMLElement* element, const char* name, int32_t& value) {
  const std::string text = Attribute(element, name);
  if (text.empty()) return TAttrRead::absent;
  return ParseInt32(text, value) ? TAttrRead::ok : TAttrRead::bad;
}

TAttrRead ReadRealAttr(const tinyxml2::XMLElement* element, const char* name, double& value) {
  const std::string text = Attribute(element, name);
  if (text.empty()) return TAttrRead::absent;
  if (ParseDouble(text, value)) return TAttrRead::ok;
  return SpellsNonFinite(text) ? TAttrRead::absent : TAttrRead::bad;
}

void ReadBoolAttr(const tinyxml2::XMLElement* element, const char* name, bool& value) {
  value = ToBool(Attribute(element, name), value);
}

TBpp32 ReadColorAttr(const tinyxml2::XMLElement* element, const char* name) {
  return Bpp32(HexStrToNum(Attribute(element, name)));
}

void SetIntAttr(tinyxml2::XMLElement* e, const char* name, int32_t v) { e->SetAttribute(name, IntToString(v).c_str()); }
void SetRealAttr(tinyxml2::XMLElement* e, const char* name, double v) {
  e->SetAttribute(name, DoubleToString(v).c_str());
}

std::string ColorString(TBpp32 color) { return NumToHexStr(color.Value(), 8); }

}  // namespace neet
