#include "engine/files/vector_layer_file.h"

namespace neet {

// Objects are not stored yet: a layer is written and read without them.
bool SaveVectorLayer(const CMangaLayer*, tinyxml2::XMLElement&, bool, CPackerEncode*,
                     const std::string&) {
  return true;
}

bool OpenVectorLayer(CMangaLayer*, const tinyxml2::XMLElement*, CPackerDecode*,
                     const std::string&, CFontList*, ProgressCallback) {
  return true;
}

}  // namespace neet
