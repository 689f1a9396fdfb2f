#include "engine/document/text/text_font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/text_encoding.h"
#include "engine/document/text/text_surface.h"

namespace neet {
namespace {

constexpr int kMaxCell = 32760;
// A chain holds the best faces only: beyond this many, further faces add
// coverage for scripts nobody sets in comic balloons.
constexpr size_t kMaxChain = 24;
// Distinct face requests remembered; past it the request cache starts over.
constexpr size_t kMaxChains = 256;

// ---- Names and languages

struct TFaceAlias {
  const char* name;  // lower-case ASCII or the face's own Japanese name
  bool serif;
  int32_t charset;   // the face's own character set, used for charset 0
};

// Windows faces named by documents, mapped onto the installed CJK families.
constexpr TFaceAlias kAliases[] = {
    {"ms gothic", false, 128},       {"ms pgothic", false, 128},    {"ms ui gothic", false, 128},
    {"meiryo", false, 128},          {"meiryo ui", false, 128},     {"yu gothic", false, 128},
    {"yu gothic ui", false, 128},    {"\xef\xbc\xad\xef\xbc\xb3 \xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf", false, 128},
    {"\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf", false, 128},
    {"\xe3\x83\xa1\xe3\x82\xa4\xe3\x83\xaa\xe3\x82\xaa", false, 128},
    {"\xe6\xb8\xb8\xe3\x82\xb4\xe3\x82\xb7\xe3\x83\x83\xe3\x82\xaf", false, 128},
    {"ms mincho", true, 128},        {"ms pmincho", true, 128},     {"yu mincho", true, 128},
    {"\xef\xbc\xad\xef\xbc\xb3 \xe6\x98\x8e\xe6\x9c\x9d", true, 128},
    {"\xef\xbc\xad\xef\xbc\xb3 \xef\xbc\xb0\xe6\x98\x8e\xe6\x9c\x9d", true, 128},
    {"\xe6\xb8\xb8\xe6\x98\x8e\xe6\x9c\x9d", true, 128},
    {"simhei", false, 134},          {"microsoft yahei", false, 134}, {"simsun", true, 134},
    {"nsimsun", true, 134},          {"microsoft jhenghei", false, 136}, {"mingliu", true, 136},
    {"pmingliu", true, 136},         {"gulim", false, 129},         {"dotum", false, 129},
    {"malgun gothic", false, 129},   {"batang", true, 129},         {"gungsuh", true, 129},
};

bool IsCjkCharset(int32_t charset) { return charset == 128 || charset == 129 || charset == 134 || charset == 136; }

const char* LanguageOf(int32_t charset) {
  switch (charset) {
    case 129: return "ko";
    case 134: return "zh-cn";
    case 136: return "zh-tw";
    default: return "ja";
  }
}

const char* VariantOf(int32_t charset) {
  switch (charset) {
    case 129: return "KR";
    case 134: return "SC";
    case 136: return "TC";
    default: return "JP";
  }
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// The fontconfig family to ask for: the alias target or the name itself.
std::string FamilyFor(const std::string& name, int32_t charset) {
  if (name.empty()) return "sans-serif";
  const std::string lower = AsciiLower(name);
  for (const TFaceAlias& alias : kAliases) {
    if (lower != alias.name) continue;
    const int32_t variant = IsCjkCharset(charset) ? charset : alias.charset;
    return std::string(alias.serif ? "Noto Serif CJK " : "Noto Sans CJK ") + VariantOf(variant);
  }
  return name;
}

// ---- Process-wide face cache

struct TFaceEntry {
  std::string file;
  int index = 0;
  FcCharSet* coverage = nullptr;  // owned reference
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  bool tried = false;
  FT_Face face = nullptr;
  hb_font_t* hb = nullptr;
  double cellUnits = 0;    // ascent + descent in font units
  double ascentUnits = 0;
};

// Lives for the whole process (never destroyed): fonts held by static
// objects may outlive any ordinary static, and the faces it caches are
// wanted until exit anyway.
class CFontEngine {
 public:
  static CFontEngine& Get() {
    static CFontEngine* engine = new CFontEngine();
    return *engine;
  }

  std::mutex lock;

  // The faces for a request, best first; empty when fontconfig finds none.
  // Caller holds the lock.
  const std::vector<TFaceEntry*>& Chain(const std::string& family, const char* lang, bool bold, bool italic);
  // Opens the face of the entry once; false when it cannot be used.
  bool Load(TFaceEntry& entry);
  // The glyph of c's vertical form in the face (g when it has none).
  FT_UInt VerticalForm(TFaceEntry& entry, char32_t c, FT_UInt g, hb_language_t lang);

 private:
  CFontEngine() {
    FcInit();
    if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    m_buffer = hb_buffer_create();
  }
  TFaceEntry* Entry(FcPattern* font);

  FT_Library m_library = nullptr;
  hb_buffer_t* m_buffer = nullptr;
  std::map<std::pair<std::string, int>, std::unique_ptr<TFaceEntry>> m_faces;
  std::map<std::string, std::vector<TFaceEntry*>> m_chains;
};

TFaceEntry* CFontEngine::Entry(FcPattern* font) {
  FcChar8* file = nullptr;
  int index = 0;
  FcBool outline = FcTrue;
  FcCharSet* coverage = nullptr;
  if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return nullptr;
  FcPatternGetInteger(font, FC_INDEX, 0, &index);
  // Bitmap-only fonts cannot be scaled to a cell height.
  if (FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && !outline) return nullptr;
  if (FcPatternGetCharSet(font, FC_CHARSET, 0, &coverage) != FcResultMatch || !coverage) return nullptr;
  auto key = std::make_pair(std::string(reinterpret_cast<const char*>(file)), index);
  auto found = m_faces.find(key);
  if (found != m_faces.end()) return found->second.get();
  auto entry = std::make_unique<TFaceEntry>();
  entry->file = key.first;
  entry->index = index;
  entry->coverage = FcCharSetCopy(coverage);
  FcPatternGetInteger(font, FC_WEIGHT, 0, &entry->weight);
  FcPatternGetInteger(font, FC_SLANT, 0, &entry->slant);
  TFaceEntry* raw = entry.get();
  m_faces.emplace(std::move(key), std::move(entry));
  return raw;
}

const std::vector<TFaceEntry*>& CFontEngine::Chain(const std::string& family, const char* lang, bool bold,
                                                   bool italic) {
  std::string key = family;
  key += '\n';
  key += lang;
  key += bold ? "\nb" : "\n-";
  key += italic ? 'i' : '-';
  auto found = m_chains.find(key);
  if (found != m_chains.end()) return found->second;
  if (m_chains.size() >= kMaxChains) m_chains.clear();

  std::vector<TFaceEntry*> chain;
  FcPattern* pattern = FcPatternCreate();
  if (pattern) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(lang));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // Trimmed: a face is kept only when it covers characters the faces before
    // it lack, which is exactly what the per-character fallback needs.
    FcFontSet* set = FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    if (set) {
      for (int i = 0; i < set->nfont && chain.size() < kMaxChain; ++i) {
        TFaceEntry* entry = Entry(set->fonts[i]);
        if (entry && std::find(chain.begin(), chain.end(), entry) == chain.end()) chain.push_back(entry);
      }
      FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
  }
  return m_chains.emplace(std::move(key), std::move(chain)).first->second;
}

bool CFontEngine::Load(TFaceEntry& entry) {
  if (entry.tried) return entry.face != nullptr;
  entry.tried = true;
  if (!m_library) return false;
  FT_Face face = nullptr;
  if (FT_New_Face(m_library, entry.file.c_str(), entry.index, &face) != 0) return false;
  if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
    FT_Done_Face(face);
    return false;
  }
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  double ascent = 0, descent = 0;
  if (os2 && os2->version != 0xFFFFu && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else if (face->ascender - face->descender > 0) {
    ascent = face->ascender;
    descent = -face->descender;
  } else {
    ascent = face->units_per_EM * 0.8;
    descent = face->units_per_EM * 0.2;
  }
  entry.face = face;
  entry.cellUnits = ascent + descent;
  entry.ascentUnits = ascent;
  return true;
}

FT_UInt CFontEngine::VerticalForm(TFaceEntry& entry, char32_t c, FT_UInt g, hb_language_t lang) {
  if (!m_buffer || !entry.face) return g;
  if (!entry.hb) {
    hb_face_t* face = hb_ft_face_create_referenced(entry.face);
    entry.hb = hb_font_create(face);
    hb_face_destroy(face);
  }
  hb_buffer_clear_contents(m_buffer);
  const uint32_t text = uint32_t(c);
  hb_buffer_add_utf32(m_buffer, &text, 1, 0, 1);
  // Top to bottom: the shaper applies the 'vert' and 'vrt2' substitutions.
  hb_buffer_set_direction(m_buffer, HB_DIRECTION_TTB);
  hb_buffer_set_language(m_buffer, lang);
  hb_buffer_guess_segment_properties(m_buffer);
  // Without the language's local forms: a regional face (a Chinese one
  // named with the Japanese character set) keeps its own character forms
  // in a column, as its character map gives them in a line.
  static const hb_feature_t kNoLocalForms = {HB_TAG('l', 'o', 'c', 'l'), 0, HB_FEATURE_GLOBAL_START,
                                              HB_FEATURE_GLOBAL_END};
  hb_shape(entry.hb, m_buffer, &kNoLocalForms, 1);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(m_buffer, &count);
  return count == 1 && info[0].codepoint != 0 ? FT_UInt(info[0].codepoint) : g;
}

// Characters that stand upright in a vertical column whatever their
// advance: the East Asian wide and full-width classes (kana, Han, Hangul,
// CJK punctuation and brackets, full-width forms), which proportional faces
// give far less than an em (brackets, small kana, 、), and the marks and
// symbols of comic balloons that are set upright between them (‼ ⁉, ①,
// ● ○ ■, ★ ♪ ♥, dingbats), which many faces draw narrower.
bool WideInColumns(char32_t c) {
  static constexpr struct {
    char32_t first, last;
  } kRanges[] = {
      {0x1100, 0x115F}, {0x203C, 0x203C}, {0x2047, 0x2049}, {0x2460, 0x24FF}, {0x25A0, 0x27BF},
      {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xA000, 0xA4CF},
      {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19}, {0xFE30, 0xFE6F},
      {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F200, 0x1F2FF}, {0x20000, 0x3FFFD},
  };
  for (const auto& range : kRanges)
    if (c >= range.first && c <= range.last) return true;
  return false;
}

// Rounds 26.6 fixed point to whole pixels (halves up, negative values too).
int RoundPixels(FT_Pos v) { return int((v + 32) >> 6); }

// Coverage of a rendered glyph bitmap as bytes 0..255, `turned` 90 degrees
// counter-clockwise: new (X, Y) = old (w − 1 − Y, X).
void BitmapCoverage(const FT_Bitmap& bitmap, bool turned, std::vector<uint8_t>& out, int& w, int& h) {
  const int bw = int(bitmap.width), bh = int(bitmap.rows);
  w = turned ? bh : bw;
  h = turned ? bw : bh;
  out.assign(size_t(bw) * size_t(bh), 0);
  const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
  for (int y = 0; y < bh; ++y) {
    const unsigned char* row = bitmap.buffer + ptrdiff_t(y) * bitmap.pitch;
    for (int x = 0; x < bw; ++x) {
      const uint8_t v = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
      if (turned)
        out[size_t(bw - 1 - x) * size_t(w) + size_t(y)] = v;
      else
        out[size_t(y) * size_t(w) + size_t(x)] = v;
    }
  }
}

}  // namespace

// ---- The font

struct CTextFont::Impl {
  struct TSizedFace {
    TFaceEntry* entry = nullptr;
    FT_Size size = nullptr;
    bool ready = false;
    bool failed = false;
    bool embolden = false;
    bool oblique = false;
    double scale = 0;  // pixels per font unit
  };
  // The glyph chosen for one character.
  struct TPick {
    TSizedFace* face = nullptr;
    FT_UInt glyph = 0;
    bool turned = false;
  };

  std::vector<TSizedFace> faces;
  std::string lang;
  int cell = 12;
  int ascent = 10;
  bool vertical = false;
  bool antialias = true;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int underlineTop = 0, underlineSize = 1;  // rows below the baseline
  int strikeTop = 0, strikeSize = 1;        // rows above the baseline
  std::unordered_map<uint64_t, int> advances;

  ~Impl() {
    for (TSizedFace& f : faces)
      if (f.size) FT_Done_Size(f.size);
  }

  // Sizes a face for this font; caller holds the engine lock.
  bool Prepare(TSizedFace& f) {
    if (f.ready) return true;
    if (f.failed || !CFontEngine::Get().Load(*f.entry)) {
      f.failed = true;
      return false;
    }
    FT_Face face = f.entry->face;
    const double upem = face->units_per_EM;
    const double ppem = cell * upem / f.entry->cellUnits;
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_NOMINAL;
    request.height = std::max<FT_Long>(1, FT_Long(std::lround(ppem * 64.0)));
    if (FT_New_Size(face, &f.size) != 0 || FT_Activate_Size(f.size) != 0 || FT_Request_Size(face, &request) != 0) {
      if (f.size) FT_Done_Size(f.size);
      f.size = nullptr;
      f.failed = true;
      return false;
    }
    f.scale = ppem / upem;
    f.embolden = bold && f.entry->weight < FC_WEIGHT_DEMIBOLD;
    f.oblique = italic && f.entry->slant == FC_SLANT_ROMAN;
    f.ready = true;
    return true;
  }

  TPick Pick(char32_t c, char32_t selector) {
    TPick pick;
    // A selector alone has nothing to draw (fonts do not map it), nor have
    // control characters (a pasted CR, an escape): fonts map them to nothing
    // or to a box. A tab is white space and stands as wide as a space.
    if (IsVariationSelector(c)) return pick;
    if (c == U'\t') c = U' ';
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return pick;
    FT_UInt plain = 0;  // the glyph without the selector's variant
    for (TSizedFace& f : faces) {
      if (!FcCharSetHasChar(f.entry->coverage, FcChar32(c)) || !Prepare(f)) continue;
      const FT_UInt g = FT_Get_Char_Index(f.entry->face, FT_ULong(c));
      if (g != 0) {
        pick.face = &f;
        pick.glyph = plain = g;
        if (selector != 0)
          if (const FT_UInt v = FT_Face_GetCharVariantIndex(f.entry->face, FT_ULong(c), FT_ULong(selector)))
            pick.glyph = v;
        break;
      }
    }
    if (!pick.face) {
      // Nobody has it: the first face's replacement glyph.
      for (TSizedFace& f : faces)
        if (Prepare(f)) {
          pick.face = &f;
          break;
        }
      if (!pick.face) return pick;
    }
    if (vertical && c >= 0x1100) {
      FT_Face face = pick.face->entry->face;
      FT_Fixed advance = 0;
      // Marks without an advance (a combining sound mark) stay on the
      // character before them.
      if (FT_Get_Advance(face, pick.glyph, FT_LOAD_NO_SCALE, &advance) == 0 && advance > 0 &&
          (WideInColumns(c) || double(advance) >= 0.9 * face->units_per_EM)) {
        pick.turned = true;
        // A vertical form replaces the glyph; a variant of a character
        // without one (an ideograph) stays.
        const FT_UInt vertical = CFontEngine::Get().VerticalForm(*pick.face->entry, c, plain,
                                                                 hb_language_from_string(lang.c_str(), -1));
        if (vertical != plain || plain == 0) pick.glyph = vertical;
      }
    }
    return pick;
  }

  // Loads the picked glyph at this font's size with the synthetic styles.
  FT_GlyphSlot Load(const TPick& pick, bool mono) {
    FT_Face face = pick.face->entry->face;
    FT_Activate_Size(pick.face->size);
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, pick.glyph, flags) != 0 &&
        FT_Load_Glyph(face, pick.glyph, flags | FT_LOAD_NO_HINTING) != 0)
      return nullptr;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    if (pick.face->embolden) {
      FT_BBox plain;
      FT_Outline_Get_CBox(&slot->outline, &plain);
      FT_GlyphSlot_Embolden(slot);
      if (!pick.turned) KeepBoldInCell(slot, plain);
    }
    if (pick.face->oblique) {
      if (!pick.turned) {
        FT_GlyphSlot_Oblique(slot);
      } else {
        // A glyph stood upright in a column leans along the column, as the
        // words of a horizontal line lean along the line: sheared across
        // its own width, it would lean out of the column and lose its edge.
        const FT_Matrix shear = {0x10000, 0, -0x0366A, 0x10000};
        FT_Outline_Transform(&slot->outline, &shear);
      }
    }
    return slot;
  }

  // Emboldening grows a glyph upwards and to the right. A face whose glyphs
  // reach the top of the cell (box drawing, some kana) would lose the grown
  // rows above the line: such a glyph moves down by what crossed the top, as
  // far as the room below it in the cell allows.
  void KeepBoldInCell(FT_GlyphSlot slot, const FT_BBox& plain) const {
    FT_BBox bold;
    FT_Outline_Get_CBox(&slot->outline, &bold);
    const FT_Pos top = std::max<FT_Pos>(FT_Pos(ascent) * 64, plain.yMax);
    const FT_Pos bottom = -FT_Pos(cell - ascent) * 64;
    const FT_Pos crossed = std::min(bold.yMax - top, bold.yMax - plain.yMax);
    if (crossed <= 0) return;
    // Whole pixels keep the hinted stems on the grid.
    const FT_Pos shift = std::min((crossed + 63) & ~FT_Pos(63), bold.yMin - bottom);
    if (shift > 0) FT_Outline_Translate(&slot->outline, 0, -shift);
  }

  static int AdvanceOf(FT_GlyphSlot slot, bool turned) {
    return std::max(0, RoundPixels(turned ? slot->metrics.vertAdvance : slot->metrics.horiAdvance));
  }

  int Advance(char32_t c, bool mono, char32_t selector) {
    const uint64_t key = uint64_t(selector) << 32 | uint64_t(c) << 1 | (mono ? 1u : 0u);
    auto found = advances.find(key);
    if (found != advances.end()) return found->second;
    const TPick pick = Pick(c, selector);
    FT_GlyphSlot slot = pick.face ? Load(pick, mono) : nullptr;
    const int advance = slot ? AdvanceOf(slot, pick.turned) : 0;
    if (advances.size() >= 4096) advances.clear();
    advances.emplace(key, advance);
    return advance;
  }

  // Surface position of the top-left of a bitmap `width` wide whose corner
  // lies (left, top) from the glyph's horizontal origin (y up), for a cell
  // at (x, y). A turned glyph is laid out upright in its column (X across
  // the cell, from the cell's bottom edge on the surface; Y along the pen)
  // with its vertical origin in the middle of the cell; its horizontal origin
  // follows from the metrics.
  // The upright frame's horizontal origin of a turned glyph (26.6): across
  // the cell from its bottom edge on the surface, and along the pen.
  struct TOrigin {
    FT_Pos across = 0, along = 0;
  };
  TOrigin UprightOrigin(FT_GlyphSlot slot) const {
    const FT_Pos middle = FT_Pos(cell) * 32;
    return {middle + slot->metrics.vertBearingX - slot->metrics.horiBearingX,
            slot->metrics.vertBearingY + slot->metrics.horiBearingY};
  }

  void Place(FT_GlyphSlot slot, bool turned, int x, int y, int64_t left, int64_t top, int64_t width,
             int64_t& outX, int64_t& outY, const TOrigin* origin = nullptr) const {
    if (!turned) {
      outX = int64_t(x) + left;
      outY = int64_t(y) + ascent - top;
      return;
    }
    const TOrigin o = origin ? *origin : UprightOrigin(slot);
    const int64_t hx = RoundPixels(o.across), hy = RoundPixels(o.along);
    outX = int64_t(x) + hy - top;
    outY = int64_t(y) + cell - (hx + left) - width;
  }

  int Draw(CTextSurface& surface, char32_t c, int x, int y, TBpp32 colour, char32_t selector, char32_t on) {
    const bool mono = !antialias || surface.Monochrome();
    TPick pick = Pick(c, selector);
    // A mark on an upright character of a column: placed in that
    // character's upright frame after its horizontal advance, as a line
    // places it after the character, and turned with it.
    TOrigin markOrigin;
    bool onUpright = false;
    int baseAdvance = 0;
    if (on != 0 && vertical && pick.face && !pick.turned) {
      const TPick base = Pick(on, 0);
      if (FT_GlyphSlot b = base.face && base.turned ? Load(base, mono) : nullptr) {
        markOrigin = UprightOrigin(b);
        markOrigin.across += b->metrics.horiAdvance;
        baseAdvance = AdvanceOf(b, true);
        x -= baseAdvance;
        onUpright = true;
      }
    }
    FT_GlyphSlot slot = pick.face ? Load(pick, mono) : nullptr;
    if (!slot) return 0;
    if (onUpright && slot->metrics.horiAdvance == 0) {
      pick.turned = true;
    } else if (onUpright) {
      onUpright = false;
      x += baseAdvance;
    }
    const int advance = onUpright ? 0 : AdvanceOf(slot, pick.turned);
    const TOrigin* origin = onUpright ? &markOrigin : nullptr;

    // Where the glyph's bitmap lands, first estimated from its outline box so
    // that glyphs wholly off the surface (or absurdly large) are never
    // rasterised, then exactly from the rendered bitmap.
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    const int64_t boxW = (int64_t(box.xMax) - box.xMin) / 64 + 2, boxH = (int64_t(box.yMax) - box.yMin) / 64 + 2;
    int64_t left = 0, top = 0;
    Place(slot, pick.turned, x, y, box.xMin >> 6, (box.yMax + 63) >> 6, boxW, left, top, origin);
    const int64_t w = pick.turned ? boxH : boxW, h = pick.turned ? boxW : boxH;
    const bool visible = left < surface.Width() && top < surface.Height() && left + w > 0 && top + h > 0;
    if (visible && boxW < 65536 && boxH < 65536 &&
        FT_Render_Glyph(slot, mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0) {
      std::vector<uint8_t> coverage;
      int cw = 0, ch = 0;
      BitmapCoverage(slot->bitmap, pick.turned, coverage, cw, ch);
      Place(slot, pick.turned, x, y, slot->bitmap_left, slot->bitmap_top, slot->bitmap.width, left, top, origin);
      if (cw > 0 && ch > 0 && left > INT32_MIN && top > INT32_MIN && left < INT32_MAX && top < INT32_MAX)
        surface.DrawCoverage(int(left), int(top), cw, ch, coverage.data(), cw, colour);
    }
    if ((underline || strikeOut) && advance > 0) {
      const std::vector<uint8_t> bar(size_t(advance), 255);
      int underRow = y + ascent + underlineTop, strikeRow = y + ascent - strikeTop;
      if (vertical) {
        // The line is turned clockwise into a column afterwards: the cell's
        // top becomes the column's right side, where a column's side line
        // belongs (mirrored from the underline's place below the baseline),
        // and upright glyphs stand centred across the cell, where the
        // strike-out must cross them.
        underRow = y + std::max(0, cell - ascent - underlineTop - underlineSize);
        strikeRow = y + (cell - strikeSize) / 2;
      }
      if (underline) surface.DrawCoverage(x, underRow, advance, underlineSize, bar.data(), 0, colour);
      if (strikeOut) surface.DrawCoverage(x, strikeRow, advance, strikeSize, bar.data(), 0, colour);
    }
    return advance;
  }
};

CTextFont::CTextFont(const CTextFontSpec& request) : m(std::make_unique<Impl>()) {
  std::wstring name = request.face;
  if (!name.empty() && name[0] == L'@') {
    m->vertical = true;
    name.erase(0, 1);
  }
  const int64_t height = request.height;
  int emPixels = 0;  // > 0 when the em size was asked for instead of the cell
  if (height > 0) m->cell = int(std::min<int64_t>(height, kMaxCell));
  if (height < 0) emPixels = int(std::min<int64_t>(-height, kMaxCell));
  m->antialias = request.antialias;
  m->bold = request.bold;
  m->italic = request.italic;
  m->underline = request.underline;
  m->strikeOut = request.strikeOut;
  m->lang = LanguageOf(request.charset);

  CFontEngine& engine = CFontEngine::Get();
  std::lock_guard<std::mutex> hold(engine.lock);
  const std::string family = FamilyFor(unicode_to_utf8(name), request.charset);
  for (TFaceEntry* entry : engine.Chain(family, m->lang.c_str(), request.bold, request.italic))
    m->faces.push_back(Impl::TSizedFace{entry});
  // The first face that opens sets the metrics.
  TFaceEntry* first = nullptr;
  for (Impl::TSizedFace& f : m->faces)
    if (engine.Load(*f.entry)) {
      first = f.entry;
      break;
    }
  if (!first) {
    if (emPixels > 0) m->cell = emPixels;
    m->ascent = m->cell * 4 / 5;
    return;
  }
  FT_Face face = first->face;
  // Every face of the chain is scaled by the cell, also when the em size was
  // asked for: the fallbacks then share the first face's line.
  if (emPixels > 0)
    m->cell = std::clamp(int(std::lround(first->cellUnits * emPixels / face->units_per_EM)), 1, kMaxCell);
  const double s = m->cell / first->cellUnits;
  m->ascent = std::clamp(int(std::lround(first->ascentUnits * s)), 0, m->cell);
  const double upem = face->units_per_EM;
  const double lineUnits = face->underline_thickness > 0 ? face->underline_thickness : upem / 20;
  m->underlineSize = std::max(1, int(std::lround(lineUnits * s)));
  m->underlineTop = std::max(1, int(std::lround(-double(face->underline_position) * s)));
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFFu && os2->yStrikeoutSize > 0) {
    m->strikeSize = std::max(1, int(std::lround(os2->yStrikeoutSize * s)));
    m->strikeTop = int(std::lround(os2->yStrikeoutPosition * s));
  } else {
    m->strikeSize = m->underlineSize;
    m->strikeTop = int(std::lround(upem * 0.3 * s));
  }
}

CTextFont::~CTextFont() {
  std::lock_guard<std::mutex> hold(CFontEngine::Get().lock);
  m.reset();
}

std::shared_ptr<const CTextFont> CTextFont::Create(const CTextFontSpec& request) {
  // Renderers make a font for every string they draw: the last few fonts are
  // kept so that their sized faces and advances are made once.
  struct TRecent {
    CTextFontSpec request;
    std::shared_ptr<const CTextFont> font;
  };
  static std::mutex recentLock;
  static std::vector<TRecent> recent;
  const auto same = [&request](const TRecent& r) {
    const CTextFontSpec& o = r.request;
    return o.face == request.face && o.charset == request.charset && o.height == request.height && o.bold == request.bold &&
           o.italic == request.italic && o.underline == request.underline && o.strikeOut == request.strikeOut &&
           o.antialias == request.antialias;
  };
  {
    std::lock_guard<std::mutex> hold(recentLock);
    auto found = std::find_if(recent.begin(), recent.end(), same);
    if (found != recent.end()) {
      std::rotate(recent.begin(), found, found + 1);
      return recent.front().font;
    }
  }
  auto font = std::make_shared<const CTextFont>(request);
  std::lock_guard<std::mutex> hold(recentLock);
  if (recent.size() >= 8) recent.pop_back();
  recent.insert(recent.begin(), TRecent{request, font});
  return font;
}

std::shared_ptr<const CTextFont> CTextFont::Stock(int kind) {
  static const std::shared_ptr<const CTextFont> gui = [] {
    CTextFontSpec request;
    request.height = 12;
    return Create(request);
  }();
  static const std::shared_ptr<const CTextFont> system = [] {
    CTextFontSpec request;
    request.height = 16;
    return Create(request);
  }();
  return kind == 0 ? gui : system;
}

int CTextFont::CellHeight() const { return m->cell; }
int CTextFont::Ascent() const { return m->ascent; }
bool CTextFont::Vertical() const { return m->vertical; }

double CTextFont::Scale() const {
  std::lock_guard<std::mutex> hold(CFontEngine::Get().lock);
  for (Impl::TSizedFace& f : m->faces)
    if (m->Prepare(f)) return f.scale;
  return 0;
}

std::string CTextFont::FacePath() const {
  std::lock_guard<std::mutex> hold(CFontEngine::Get().lock);
  for (Impl::TSizedFace& f : m->faces)
    if (m->Prepare(f)) return f.entry->file;
  return {};
}

int CTextFont::FaceIndex() const {
  std::lock_guard<std::mutex> hold(CFontEngine::Get().lock);
  for (Impl::TSizedFace& f : m->faces)
    if (m->Prepare(f)) return f.entry->index;
  return 0;
}

int CTextFont::Advance(char32_t c, bool monochrome, char32_t selector) const {
  std::lock_guard<std::mutex> hold(CFontEngine::Get().lock);
  return m->Advance(c, monochrome || !m->antialias, selector);
}

int CTextFont::Draw(CTextSurface& surface, char32_t c, int x, int y, TBpp32 colour, char32_t selector,
                    char32_t on) const {
  std::lock_guard<std::mutex> hold(CFontEngine::Get().lock);
  return m->Draw(surface, c, x, y, colour, selector, on);
}

char32_t CTextFont::Composed(char32_t base, char32_t mark) const {
  hb_codepoint_t composed = 0;
  if (!hb_unicode_compose(hb_unicode_funcs_get_default(), base, mark, &composed) || composed == 0) return 0;
  std::lock_guard<std::mutex> hold(CFontEngine::Get().lock);
  for (Impl::TSizedFace& f : m->faces)
    if (FcCharSetHasChar(f.entry->coverage, FcChar32(composed)) && m->Prepare(f) &&
        FT_Get_Char_Index(f.entry->face, FT_ULong(composed)) != 0)
      return char32_t(composed);
  return 0;
}

bool IsCombiningMark(char32_t c) {
  const hb_unicode_general_category_t category = hb_unicode_general_category(hb_unicode_funcs_get_default(), c);
  return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
         category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK;
}

bool IsVariationSelector(char32_t c) {
  return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF) || (c >= 0x180B && c <= 0x180D) ||
         c == 0x180F;
}

}  // namespace neet

namespace neet {

std::string FontFamilyFor(const std::wstring& face, int32_t charset) {
  const std::wstring name = !face.empty() && face[0] == L'@' ? face.substr(1) : face;
  return FamilyFor(unicode_to_utf8(name), charset);
}

}  // namespace neet
