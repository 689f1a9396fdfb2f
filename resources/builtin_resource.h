#pragma once
// Files compiled into the program: everything in the subfolders of
// resources/ (pictures/, and the brush scripts), named by their path there,
// e.g. "pictures/about.png". No Qt; usable from the engine.
//
// Pictures are PNG files made by scripts/make_pictures.py, each at its
// designed size as "pictures/<name>.png" and at twice that size as
// "pictures/<name>@2x.png" for screens with a device pixel ratio of 2.
#include <string>
#include <string_view>
#include <vector>

namespace neet {

// The file's bytes (followed by a zero byte not counted); empty when no file
// has that name or name is null.
std::string_view BuiltinResource(const char* name);

// The PNG bytes of picture name at scale 1 or 2; empty when missing.
std::string_view BuiltinPicture(const char* name, int scale = 1);

// The names of every embedded file, in name order.
std::vector<std::string_view> BuiltinResourceNames();

}  // namespace neet
