#pragma once
// Attribute values of the layered document's XML, read the way its readers
// need: an absent or empty attribute is told apart from one that holds
// something other than a number, so each reader can take the default, skip
// an element or stop, as the element requires. Nothing throws.
//
// Reals that spell a non-finite value ("nan", "inf", "infinity", any case,
// with a sign) read as absent: a document may carry them, but no NaN or
// infinity may reach a ruler, a guide or a material.
#include <cstdint>
#include <string>

#include <tinyxml2.h>

#include "engine/image/pixel.h"

namespace neet {

enum class TAttrRead {
  absent,  // missing, empty or non-finite: value untouched
  ok,      // value set
  bad,     // not a number (or out of range): value untouched
};

TAttrRead ReadIntAttr(const tinyxml2::XMLElement* element, const char* name, int32_t& value);
TAttrRead ReadRealAttr(const tinyxml2::XMLElement* element, const char* name, double& value);

// The value, or the default already in v when absent: false only for text
// that is not a number.
inline bool ReadIntOr(const tinyxml2::XMLElement* e, const char* name, int32_t& v) {
  return ReadIntAttr(e, name, v) != TAttrRead::bad;
}
inline bool ReadRealOr(const tinyxml2::XMLElement* e, const char* name, double& v) {
  return ReadRealAttr(e, name, v) != TAttrRead::bad;
}

// "true" / "false"; anything else leaves value.
void ReadBoolAttr(const tinyxml2::XMLElement* element, const char* name, bool& value);

// Eight hexadecimal digits A, R, G, B; an absent attribute gives transparent
// black.
TBpp32 ReadColorAttr(const tinyxml2::XMLElement* element, const char* name);

// Numbers in the file's forms: "%d", and six significant digits.
void SetIntAttr(tinyxml2::XMLElement* e, const char* name, int32_t v);
void SetRealAttr(tinyxml2::XMLElement* e, const char* name, double v);

// The colour form of the file: eight upper-case hexadecimal digits alpha,
// red, green, blue.
std::string ColorString(TBpp32 color);

}  // namespace neet
