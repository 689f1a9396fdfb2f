#pragma once
// Shared pieces of the vector-layer file's writer and reader (see
// vector_layer_file.h for the format): attribute reading with the file's
// number rules, point lists, and the per-kind branches, one file each:
//   vector_file_shapes.cpp  rectangles, ellipses, frame rectangles,
//                           polygons, frames, lines, strokes
//   vector_file_comic.cpp   comic page templates
//   vector_file_image.cpp   image objects and the pixel entries
//   vector_file_text.cpp    text objects and the text-balloon attributes
//   vector_file_scene.cpp   3D scenes
// Internal to engine/files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "engine/base/vector2.h"
#include "engine/document/vector_prop.h"

namespace neet {

class CMangaVector;
class CPackerEncode;
class CPackerDecode;
class CFontList;
struct CStrokePoint;

namespace vector_file {

using tinyxml2::XMLElement;

// What an object's branch needs besides the object and its element.
struct WriteContext {
  CPackerEncode* chunks = nullptr;
  const std::string* prefix = nullptr;
  int index = 0;
  // The entry name of the object's pixels: prefix + index.
  std::string EntryName() const;
};

struct ReadContext {
  CPackerDecode* chunks = nullptr;
  const std::string* prefix = nullptr;
  const CFontList* fonts = nullptr;
  int index = 0;
  // Set when a list had no room for what the file holds.
  bool* full = nullptr;
  std::string EntryName() const;
};

// Attribute readers. Each returns false, leaving value as it was, when the
// attribute holds text that is not a number of its kind; a missing or empty
// attribute gives 0 (the *IfSet forms leave value as it was instead).
// Doubles must be finite; a double read into an int is truncated toward
// zero and saturated (TruncToInt32); integers are whole decimal int32.
bool ReadDouble(const XMLElement* e, const char* name, double& value);
bool ReadDoubleIfSet(const XMLElement* e, const char* name, double& value);
bool ReadTrunc(const XMLElement* e, const char* name, int32_t& value);
bool ReadInt(const XMLElement* e, const char* name, int32_t& value);
bool ReadIntIfSet(const XMLElement* e, const char* name, int32_t& value);
// True exactly when the attribute is "true".
bool ReadFlag(const XMLElement* e, const char* name);
// Sets flag from the attribute when it is present and not empty.
void ReadFlagIfSet(const XMLElement* e, const char* name, bool& flag);
// RRGGBB (either case) with alpha 0xFF; fallback when missing or empty.
uint32_t ReadColor(const XMLElement* e, const char* name, uint32_t fallback);
// Six upper-case hexadecimal digits of the low 24 bits.
std::string ColorText(uint32_t argb);

inline void SetText(XMLElement* e, const char* name, const std::string& value) {
  e->SetAttribute(name, value.c_str());
}

// Point lists: single commas, no spaces, no trailing comma.
std::string EncodePoints(const std::vector<CVector2<double>>& points);
std::string EncodePoints(const std::vector<CStrokePoint>& points);
// The numbers of a list, split at commas with empty pieces dropped, in
// groups of `group`; a group cut short takes the last piece for each
// missing value. False when a piece is not a number, or when the list holds
// more than maxGroups groups (found before they are all stored).
bool DecodeNumberList(const char* text, int group, std::vector<double>& values, size_t maxGroups = SIZE_MAX);

// Kind branches. Writers add the kind's attributes (and children) after the
// common ones; they return false only when a pixel entry could not be
// added. Readers run on an object that has its common attributes and
// return false when a number does not read (reading then stops).
void WriteShape(const CMangaVector& v, XMLElement* e);
bool ReadShape(CMangaVector& v, const XMLElement* e, const std::string& type);

void WriteComic(const CMangaVector& v, XMLElement* e);
bool ReadComic(CMangaVector& v, const XMLElement* e);

bool WriteImageObject(const CMangaVector& v, XMLElement* e, const WriteContext& ctx);
bool ReadImageObject(CMangaVector& v, const XMLElement* e, const ReadContext& ctx);

bool WriteTextObject(const CMangaVector& v, XMLElement* e, const WriteContext& ctx);
bool ReadTextObject(CMangaVector& v, const XMLElement* e, const ReadContext& ctx);

void WriteSceneObject(const CMangaVector& v, XMLElement* e);
// full, when given, is set when the scene had no room for an object.
bool ReadSceneObject(CMangaVector& v, const XMLElement* e, bool* full = nullptr);

// Pixel entries of image and text objects.
// "width" and "height" of the object's content image of its depth; 1 × 1
// for a depth that is none of 32, 8, 1.
void ContentSize(const CMangaVector& v, int& width, int& height);
// Sets "bin" and adds the row stream of the content image under the entry
// name in mode 1; false when the stream or the entry could not be made.
bool WritePixelEntry(const CMangaVector& v, XMLElement* e, const WriteContext& ctx);
// The entry's decoded bytes: false when there is no such entry; length 0
// (and a null payload) for an empty one.
bool FindPixelEntry(const ReadContext& ctx, std::unique_ptr<uint8_t[]>& payload, size_t& length);
// Reads the entry's rows into a new image of the depth the "bpp" text names
// ("32", "8", "1") and width × height (each 1..kRowStreamMaxSide), handed to
// the object as kind. Nothing is set for another depth or size; a stream cut
// inside a record keeps the rows before it.
void TakePixels(CMangaVector& v, const std::string& bpp, int width, int height,
                const uint8_t* data, size_t length, TVectorType kind);

}  // namespace vector_file
}  // namespace neet
