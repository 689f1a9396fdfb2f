/*
 * Reads two text model formats into vertex and face lists and writes one of them. LoadText yields
 * a view of the file's text, ForEachLine cuts it into tokens, and each reader handles a line at a
 * time in a lambda whose state lives in the enclosing function. Corners are checked against the
 * vertices read so far, so a face has to come after the vertices it names. A false from the lambda
 * ends the reading at once. Writing goes the other way: the whole text is built in memory before
 * the file is opened.
 */
#include "engine/3d/model_files.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/base/byte_buffer.h"
#include "engine/base/file_access.h"
#include "engine/base/number_strings.h"

namespace neet {

namespace {

using Tokens = std::vector<std::string_view>;

// The file's text up to its first zero byte, without a UTF-8 byte-order
// mark; false for a missing or empty file.
bool LoadText(const std::wstring& path, CFileRead& file, std::string_view& text) {
  // The view points into the file's own buffer, so the caller has to keep file alive as long as it
  // uses text or any token.
  if (!file.Open(path) || file.size == 0) return false;
  const char* begin = reinterpret_cast<const char*>(file.data.get());
  const void* zero = std::memchr(begin, 0, file.size);
  text = std::string_view(begin, zero ? size_t(static_cast<const char*>(zero) - begin) : size_t(file.size));
  // Left in place, the mark would stick to the first token and keep it from matching a keyword.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return true;
}

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits at the characters sep accepts, dropping empty pieces.
template <class Sep>
void Split(std::string_view text, Sep sep, Tokens& out) {
  out.clear();
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && sep(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !sep(text[i])) ++i;
    if (i > start) out.push_back(text.substr(start, i - start));
  }
}

// Calls onLine(tokens) for every line that has tokens; stops and returns
// false when onLine does. With a comment character, each line ends before
// its first one.
template <class OnLine>
bool ForEachLine(std::string_view text, char comment, OnLine onLine) {
  // Both vectors are refilled as the loop runs, so onLine must not keep its tokens.
  Tokens lines, tokens;
  Split(text, IsLineEnd, lines);
  for (std::string_view line : lines) {
    // Without a comment character in the line, find gives npos and substr keeps the whole line.
    if (comment) line = line.substr(0, line.find(comment));
    Split(line, IsBlank, tokens);
    if (!tokens.empty() && !onLine(tokens)) return false;
  }
  return true;
}

bool ToInt(std::string_view text, int32_t& value) {
  // Tokens are not empty themselves, but what is cut from them can be: "V(" has no digits and "/3"
  // has nothing before its slash.
  if (text.empty()) {
    value = 0;
    return true;
  }
  return ParseInt32(text, value);
}

bool ToDouble(std::string_view text, double& value) {
  if (text.empty()) {
    value = 0.0;
    return true;
  }
  return ParseDouble(text, value);
}

// Tokens first .. first + 2 as x, y, z.
bool ToPoint(const Tokens& t, size_t first, CVector3& p) {
  return ToDouble(t[first], p.x) && ToDouble(t[first + 1], p.y) && ToDouble(t[first + 2], p.z);
}

// An index computed in 64 bits, as an index of the list or −1.
int CheckedIndex(int64_t index, const CVertices3D& v) { return index >= 0 && index < v.Count() ? int(index) : -1; }

// A triangle or quad as it stands; a polygon of more corners as the fan of
// triangles (0, k, k + 1) around its first corner, which keeps its winding.
void AddFace(CMesh3D* mesh, const std::vector<int>& idx) {
  const size_t n = idx.size();
  if (n == 3) {
    mesh->Add(idx[0], idx[1], idx[2]);
  } else if (n == 4) {
    mesh->Add(idx[0], idx[1], idx[2], idx[3]);
  } else {
    // Five corners give (0 1 2), (0 2 3) and (0 3 4). Fewer than three would add nothing; both
    // callers pass at least three.
    for (size_t k = 1; k + 1 < n; ++k) mesh->Add(idx[0], idx[k], idx[k + 1]);
  }
}

}  // namespace

std::string getNumberPart(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

std::string removeTab(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\t' && c != '\n' && c != '\r') out += c;
  }
  return out;
}

// Data lines are handled before the keywords, so a heading such as "vertex 8 {", which has three
// tokens, is not taken for a vertex: its section opens only after the test.
bool OpenMqo(const std::wstring& path, CVertices3D* vertices, CMesh3D* mesh) {
  CFileRead file;
  std::string_view text;
  if (!LoadText(path, file, text)) return false;
  bool inVertices = false;
  bool inFaces = false;
  int64_t base = 0;
  std::vector<int> idx;
  const bool read = ForEachLine(text, '\0', [&](const Tokens& t) {
    if (inVertices && t.size() == 3) {
      CVector3 p;
      if (!ToPoint(t, 0, p)) return false;
      vertices->Add(p.x, p.y, p.z);
    }
    if (inFaces && t.size() > 3) {
      int32_t n = 0;
      if (!ToInt(t[0], n)) return false;
      if (n >= 3) {
        // Tokens past the corners are left unread. "4 V(0 1 2 3) M(0)" has six tokens, of which
        // tokens 1 to 4 give the corners 0, 1, 2 and 3.
        if (t.size() < size_t(n) + 1) return false;
        idx.clear();
        for (int k = 0; k < n; ++k) {
          int32_t value = 0;
          if (!ToInt(getNumberPart(std::string(t[size_t(k) + 1])), value)) return false;
          // With 8 vertices from a first object, base is 8 and the corner "V(0" of the second
          // becomes index 8.
          idx.push_back(CheckedIndex(value + base, *vertices));
          if (idx.back() < 0) return false;
        }
        AddFace(mesh, idx);
      }
    }
    if (t[0] == "vertex") {
      inVertices = true;
    } else if (t[0] == "face") {
      inFaces = true;
    } else if (t[0] == "}") {
      // The brace closing a vertex section must not move the base, because the faces of that same
      // object are still to come.
      if (inFaces) base = vertices->Count();
      inVertices = inFaces = false;
    }
    return true;
  });
  if (!read) return false;
  // Reached only on success; after a failure the appended faces keep the file's order.
  mesh->Inverse();
  return true;
}

bool OpenMayaObj(const std::wstring& path, CVertices3D* vertices, CMesh3D* mesh) {
  CFileRead file;
  std::string_view text;
  if (!LoadText(path, file, text)) return false;
  std::vector<int> idx;
  return ForEachLine(text, '#', [&](const Tokens& t) {
    if (t[0] == "v") {
      if (t.size() < 4) return true;
      CVector3 p;
      if (!ToPoint(t, 1, p)) return false;
      vertices->Add(p.x, p.y, p.z);
    } else if (t[0] == "f" && t.size() >= 4) {
      idx.clear();
      // A bad index does not end the loop, because a later corner that is no number must still
      // fail the whole file.
      bool inside = true;
      for (size_t k = 1; k < t.size(); ++k) {
        std::string_view corner = t[k];
        // "5/2/7" is cut to "5", which becomes index 4.
        corner = corner.substr(0, corner.find('/'));
        int32_t value = 0;
        if (!ToInt(corner, value)) return false;
        // Positive indices count from 1, negative ones back from the last
        // vertex read so far (−1 is the last); 0 names none.
        const int64_t index = value > 0 ? int64_t(value) - 1 : value < 0 ? vertices->Count() + int64_t(value) : -1;
        idx.push_back(CheckedIndex(index, *vertices));
        inside = inside && idx.back() >= 0;
      }
      if (inside) AddFace(mesh, idx);
    }
    return true;
  });
}

bool SaveMayaObj(const std::wstring& path, const CVertices3D* vertices, const CMesh3D* mesh) {
  CStringMerge text;
  auto line = [&text](const std::string& s) {
    text.Add(s.c_str());
    text.AddCRLF();
  };
  auto triple = [](const CVector3& p) {
    return DoubleToString(p.x) + " " + DoubleToString(p.y) + " " + DoubleToString(p.z);
  };
  // Index 0 becomes "1//1". Vertices and normals are written in the same order, so one number
  // serves both.
  auto corner = [](int i) {
    const std::string k = IntToString(i + 1);
    return k + "//" + k;
  };
  line("# exported by open_obj");
  line("o ");
  // Every vertex is written, even one that no face names, since leaving one out would shift the
  // numbers of those after it.
  for (int i = 0; i < vertices->Count(); ++i) line("v " + triple(vertices->Vertex(i)->pos));
  for (int i = 0; i < vertices->Count(); ++i) line("vn " + triple(vertices->Vertex(i)->normal));
  line("g Mesh-0");
  for (int i = 0; i < mesh->Count(); ++i) {
    const CFace3D& f = *mesh->Face(i);
    if (!FaceValid(f, *vertices)) continue;
    line("f " + corner(f.idx[0]) + " " + corner(f.idx[1]) + " " + corner(f.idx[2]));
    // The quad 0 1 2 3 comes out as the corners 1 2 3 and 1 3 4, both with the quad's winding.
    if (f.num == 4) line("f " + corner(f.idx[0]) + " " + corner(f.idx[2]) + " " + corner(f.idx[3]));
  }

  CFileSeek file;
  if (!file.OpenWrite(path)) return false;
  if (!file.WriteBlock(text.Buffer(), text.Length())) {
    file.Discard();
    return false;
  }
  file.Close();
  // Asked after Close, so that a failure while finishing the file counts as well.
  return !file.WriteError();
}

}  // namespace neet
