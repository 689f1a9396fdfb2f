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

// "true" / "false"; anything else leaves value.
void ReadBoolAttr(const tinyxml2::XMLElement* element, const char* name, bool& value);

// Eight hexadecimal digits A, R, G, B; an absent attribute gives transparent
// black.
TBpp32 ReadColorAttr(const tinyxml2::XMLElement* element, const char* name);

// The colour form of the file: eight upper-case hexadecimal digits alpha,
// red, green, blue.
std::string ColorString(TBpp32 color);

}  // namespace neet
