#pragma once
// Model files of other modelling programs: ".mqo" and ".obj" read into a
// vertex list and a face list, ".obj" written from them. Only positions and
// faces are taken; normals, texture coordinates, materials and names in the
// files are ignored.
//
// Reading: the text ends at the first zero byte or the end of the file; a
// UTF-8 byte-order mark at its start is skipped. It is split into lines at
// line feeds and carriage returns and each line into tokens at spaces and
// tabs, empty lines and tokens dropped. A number is a whole token ("1.5abc"
// is no number) in the "C" locale; an empty text counts as 0. The readers
// append to the lists they are given (indices count against the whole vertex
// list) and do not call AddClose. On false, what was appended before the
// failure stays; callers discard both lists. A face of more than four corners
// becomes the fan of triangles (c0 ck ck+1) around its first corner.
//
// .mqo: a line of exactly 3 tokens inside a "vertex" section is a vertex; a
// line of more than 3 tokens inside a "face" section whose first token n is
// at least 3 is a face of n corners, each corner the digits of its token
// ("V(12" gives 12) plus the index base (counts below 3 are ignored). Then
// the first token switches the sections: "vertex" and "face" open theirs;
// "}" moves the index base to the vertex count when a face section was open
// and closes both. So the per-object indices of several objects become
// indices of the merged list. At the end every face of the list is reversed
// (CMesh3D::Inverse). False for a missing or empty file, a token that should
// be a number and is not, a face with fewer corner tokens than its count, or
// a corner outside the vertex list.
//
// .obj: everything from a "#" to the line's end is a comment. "v x y z"
// appends a vertex (a line with fewer than three numbers is skipped); "f"
// with three or more corners appends a face whose corners are the numbers
// before the first "/" of each token: k > 0 is vertex k − 1, k < 0 counts
// back from the last vertex read so far (−1 is the last). A face naming a
// vertex outside the list (or 0), and "f" lines of fewer corners, are
// skipped. Other lines are ignored. False for a missing or empty file or a
// token that should be a number and is not.
#include <string>

#include "engine/3d/mesh3d.h"
#include "engine/3d/vertices3d.h"

namespace neet {

bool OpenMqo(const std::wstring& path, CVertices3D* vertices, CMesh3D* mesh);
bool OpenMayaObj(const std::wstring& path, CVertices3D* vertices, CMesh3D* mesh);

// Writes the lists as ".obj" text with CR LF line ends:
//   # exported by open_obj
//   o 
//   v x y z          one per vertex, doubles in six significant digits
//   vn x y z         one per vertex normal
//   g Mesh-0
//   f a//a b//b c//c one per triangle, indices from 1 (a vertex and its
//                    normal share the number)
// A quad is written as the triangles (a b c) and (a c d); faces naming
// missing vertices are left out. The file is replaced only when complete;
// false when it cannot be created or any write or the replacing fails.
bool SaveMayaObj(const std::wstring& path, const CVertices3D* vertices, const CMesh3D* mesh);

// The decimal digits of text in their order, everything else dropped
// ("V(12" gives "12", "-3" gives "3").
std::string getNumberPart(const std::string& text);
// text without tabs, line feeds and carriage returns.
std::string removeTab(const std::string& text);

}  // namespace neet
