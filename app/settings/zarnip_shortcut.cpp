/*
 * Keeps the list of commands with their key combinations, and reads and writes those as XML. The
 * constructor lays out one entry per known id and then fills in the default keys; from then on
 * most changes find an entry by id and alter it in place, so the list keeps its order and its
 * translated names. Open gathers a file's keys apart and replaces the current ones only once the
 * file is accepted, while Save writes just the entries that have a key. KeyName settles the one
 * spelling of a key, which the exact comparison in IsDuplicate relies on.
 */
#include "app/settings/zarnip_shortcut.h"

#include <tinyxml2.h>

#include <algorithm>

#include "engine/base/file_access.h"
#include "engine/base/text_encoding.h"
#include "engine/base/xml_helpers.h"

namespace {

// Table order; the category of an id is its leading word.
constexpr const wchar_t* kIds[] = {
    L"FileNew", L"FileNewProject", L"FileNewClip", L"FileOpen", L"FileSave", L"FileSaveAs", L"FileClose",
    L"FileRasterNew", L"FileRasterClip", L"FilePrint", L"FileEnv",
    L"EditUndo", L"EditRedo", L"EditCut", L"EditCopy", L"EditPaste", L"EditFill", L"EditFillPat", L"EditClear",
    L"EditCrop", L"EditResolution", L"EditResize", L"EditRotLeft", L"EditRotRight", L"EditRot180",
    L"EditRotMirror", L"EditRotUpside", L"EditLayerMerge", L"EditDeleteDraft",
    L"SelectAll", L"SelectDeselect", L"SelectInverse", L"SelectExpand", L"SelectContract", L"SelectGauss",
    L"SelectRectize", L"SelectTransform", L"SelectDrawBorder",
    L"FilterLast", L"FilterColorLevel", L"FilterColorTone", L"FilterColorChannel", L"FilterColorARGB",
    L"FilterColorHue", L"FilterColorBalance", L"FilterColorMonoY", L"FilterColorMonoRGB", L"FilterColorPoster",
    L"FilterBlurGauss", L"FilterBlurMotion", L"FilterBlurRadial", L"FilterPixelMosaic", L"FilterPixelNoise",
    L"FilterDrawConcent", L"FilterDrawRyusen", L"FilterDrawUni", L"FilterDrawCloud", L"FilterDrawSand",
    L"ViewZoomIn", L"ViewZoomOut", L"ViewZoomAdjust", L"ViewZoom100", L"ViewLeft", L"ViewFlipInit", L"ViewRight",
    L"ViewFlip", L"ViewRuler", L"ViewGrid", L"ViewPixelGrid", L"ViewTransparentBG", L"ViewBGColor", L"ViewOnion",
    L"SnapOff", L"SnapParallel", L"SnapCrisscross", L"SnapFour", L"SnapRadial", L"SnapCircle", L"SnapCurve",
    L"Snap3D", L"SnapGrid", L"SnapCm", L"SnapMm", L"SnapDraw", L"SnapDrawIri", L"SnapSave",
    L"ColorInit", L"ColorSwap", L"ColorForeBG", L"ColorTrans", L"ColorToggle",
    L"ToolBrush", L"ToolEraser", L"ToolDotBrush", L"ToolStamp", L"ToolFillRect", L"ToolFillEllipse",
    L"ToolFillPolygon", L"ToolFillLine", L"ToolFillFrame", L"ToolFillFrameRect", L"ToolObject", L"ToolDivide",
    L"ToolBucket", L"ToolGradient", L"ToolText", L"ToolMove", L"ToolSelectRect", L"ToolSelectEllipse",
    L"ToolSelectPolygon", L"ToolLasso", L"ToolWand", L"ToolSelectPen", L"ToolSpoit", L"ToolRuler", L"ToolHand",
    L"ToolHandRot",
    L"LayerAdd1", L"LayerAdd8", L"LayerAdd32", L"LayerAddVector", L"LayerAddFolder", L"LayerDup", L"LayerRaster",
    L"LayerMask", L"LayerMaskInv", L"LayerMergeDown", L"LayerMergeFolder", L"LayerFore2Layer", L"LayerLayer2Fore",
    L"LayerProtectAlpha", L"LayerClipping", L"LayerLock", L"LayerProperty",
    L"BrushPrev", L"BrushNext", L"BrushSizeLarge", L"BrushSizeSmall",
};

struct Default {
  const wchar_t* id;
  bool ctrl, shift, alt;
  const wchar_t* key;
};

// Shorthand for the three flag columns below, in the order ctrl, shift, alt: C, _, C with "I" is
// Ctrl+Alt+I.
constexpr bool C = true, _ = false;

// These keys go into the table without passing through KeyName, so they must be spelled as it
// returns them ("Ins", not "INS"). An id without a row here, such as FileNewProject, starts with
// no key.
constexpr Default kDefaults[] = {
    {L"FileNew", C, _, _, L"N"}, {L"FileOpen", C, _, _, L"O"}, {L"FileSave", C, _, _, L"S"},
    {L"FileClose", C, _, _, L"W"}, {L"FilePrint", C, _, _, L"P"}, {L"FileEnv", C, _, _, L"K"},
    {L"EditUndo", C, _, _, L"Z"}, {L"EditRedo", C, _, _, L"Y"}, {L"EditCut", C, _, _, L"X"},
    {L"EditCopy", C, _, _, L"C"}, {L"EditPaste", C, _, _, L"V"}, {L"SelectAll", C, _, _, L"A"},
    {L"SelectDeselect", C, _, _, L"D"}, {L"SelectTransform", C, _, _, L"T"}, {L"SelectDrawBorder", C, _, _, L"B"},
    {L"FilterLast", C, _, _, L"F"}, {L"FilterColorLevel", C, _, _, L"L"}, {L"FilterColorHue", C, _, _, L"U"},
    {L"ViewZoomIn", C, _, _, L";"}, {L"ViewZoomOut", C, _, _, L"-"}, {L"ViewZoomAdjust", C, _, _, L"0"},
    {L"ViewGrid", C, _, _, L"G"},
    {L"FileNewClip", C, C, _, L"N"}, {L"FileSaveAs", C, C, _, L"S"}, {L"SelectInverse", C, C, _, L"I"},
    {L"LayerAdd1", C, C, _, L"1"}, {L"LayerAdd8", C, C, _, L"2"}, {L"LayerAdd32", C, C, _, L"3"},
    {L"LayerAddVector", C, C, _, L"4"}, {L"LayerAddFolder", C, C, _, L"5"},
    {L"EditResolution", C, _, C, L"I"}, {L"EditResize", C, _, C, L"C"},
    {L"EditFillPat", _, C, _, L"Ins"}, {L"ToolDotBrush", _, C, _, L"B"}, {L"ToolDivide", _, C, _, L"O"},
    {L"ToolGradient", _, C, _, L"G"},
    {L"EditFill", _, _, _, L"Ins"}, {L"EditClear", _, _, _, L"Del"}, {L"ViewLeft", _, _, _, L"Left"},
    {L"ViewFlipInit", _, _, _, L"Up"}, {L"ViewRight", _, _, _, L"Right"}, {L"ViewFlip", _, _, _, L"Down"},
    {L"SnapOff", _, _, _, L"1"}, {L"SnapParallel", _, _, _, L"2"}, {L"SnapCrisscross", _, _, _, L"3"},
    {L"SnapFour", _, _, _, L"4"}, {L"SnapRadial", _, _, _, L"5"}, {L"SnapCircle", _, _, _, L"6"},
    {L"SnapCurve", _, _, _, L"7"}, {L"Snap3D", _, _, _, L"8"}, {L"SnapGrid", _, _, _, L"F1"},
    {L"SnapCm", _, _, _, L"F2"}, {L"SnapMm", _, _, _, L"F3"}, {L"ColorInit", _, _, _, L"D"},
    {L"ColorSwap", _, _, _, L"X"}, {L"ToolBrush", _, _, _, L"B"}, {L"ToolEraser", _, _, _, L"E"},
    {L"ToolFillRect", _, _, _, L"N"}, {L"ToolObject", _, _, _, L"O"}, {L"ToolBucket", _, _, _, L"G"},
    {L"ToolText", _, _, _, L"T"}, {L"ToolMove", _, _, _, L"V"}, {L"ToolSelectRect", _, _, _, L"M"},
    {L"ToolLasso", _, _, _, L"L"}, {L"ToolWand", _, _, _, L"W"}, {L"ToolSelectPen", _, _, _, L"S"},
    {L"ToolSpoit", _, _, _, L"I"}, {L"ToolHand", _, _, _, L"H"}, {L"ToolHandRot", _, _, _, L"R"},
    {L"BrushPrev", _, _, _, L"["}, {L"BrushNext", _, _, _, L"]"}, {L"BrushSizeLarge", _, _, _, L"@"},
    {L"BrushSizeSmall", _, _, _, L":"},
};

// Only the key combination goes; the id, name and category stay, so the command is still listed
// and can be given a new key.
void ClearPattern(CShortcutPattern& entry) {
  entry.key.clear();
  entry.ctrl = entry.shift = entry.alt = false;
}

// The first entry with that id, or null.
template <class Table>
auto* FindId(Table& table, const std::wstring& id) {
  const auto it =
      std::find_if(table.begin(), table.end(), [&](const CShortcutPattern& entry) { return entry.id == id; });
  // The pointer leads into the vector itself and is good only until entries are added or the table
  // is rebuilt. The template lets const and non-const methods share the search.
  return it == table.end() ? nullptr : &*it;
}

// Name and category are left out on purpose: a pattern built from defaults or a file carries its
// id as name, and copying that would undo Translate.
void SetKeys(CShortcutPattern& entry, const CShortcutPattern& from) {
  entry.key = from.key;
  entry.ctrl = from.ctrl;
  entry.shift = from.shift;
  entry.alt = from.alt;
}

}  // namespace

// The id serves as the name until Translate supplies one.
CShortcutPattern::CShortcutPattern(const std::wstring& id) : id(id), name(id) {}

CShortcutPattern::CShortcutPattern(const std::wstring& id, bool ctrl, bool shift, bool alt, const std::wstring& key)
    : id(id), name(id), ctrl(ctrl), shift(shift), alt(alt), key(key) {}

// The flags always come in the order Ctrl, Shift, Alt, so equal combinations give equal texts:
// ctrl and shift with "N" read "Ctrl+Shift+N". With no flag and no key the text is empty.
std::wstring CShortcutPattern::Text() const {
  std::wstring text;
  if (ctrl) CZarnipShortcut::AddString(text, L"Ctrl");
  if (shift) CZarnipShortcut::AddString(text, L"Shift");
  if (alt) CZarnipShortcut::AddString(text, L"Alt");
  // The key goes on even when empty: a flag without key reads "Ctrl+".
  CZarnipShortcut::AddString(text, key);
  return text;
}

// The list must exist before the defaults are set, because Overwrite skips ids it does not find.
CZarnipShortcut::CZarnipShortcut() {
  PrepareList();
  SetDefault();
}

// Starts afresh, so entries put in by Add, all keys and all translated names are lost.
void CZarnipShortcut::PrepareList() {
  table.clear();
  table.reserve(std::size(kIds));
  for (const wchar_t* id : kIds) table.emplace_back(id);
}

// Clearing first takes the keys off commands that have no default; otherwise a key the user gave
// such a command would outlive the reset.
void CZarnipShortcut::SetDefault() {
  ClearKey();
  for (const Default& d : kDefaults) Overwrite(CShortcutPattern(d.id, d.ctrl, d.shift, d.alt, d.key));
}

void CZarnipShortcut::ClearKey() {
  for (CShortcutPattern& entry : table) ClearPattern(entry);
}

// Does not look for an entry with the same id. With two of them, lookups by id reach only the
// first.
void CZarnipShortcut::Add(const CShortcutPattern& pattern) { table.push_back(pattern); }

void CZarnipShortcut::Overwrite(const CShortcutPattern& pattern) {
  if (CShortcutPattern* entry = FindId(table, pattern.id)) SetKeys(*entry, pattern);
}

// Empties every entry with the id, where Overwrite changes the first alone. No entry is removed
// from the list.
void CZarnipShortcut::Delete(const CShortcutPattern& pattern) {
  for (CShortcutPattern& entry : table)
    if (entry.id == pattern.id) ClearPattern(entry);
}

void CZarnipShortcut::Translate(const std::wstring& id, const std::wstring& name, const std::wstring& category) {
  if (CShortcutPattern* entry = FindId(table, id)) {
    entry->name = name;
    entry->category = category;
  }
}

// Appends copies to out without emptying it, so a caller can collect several categories. An empty
// prefix would match every id and is therefore answered with nothing.
void CZarnipShortcut::GetCategory(std::vector<CShortcutPattern>& out, const std::wstring& prefix) const {
  if (prefix.empty()) return;
  for (const CShortcutPattern& entry : table)
    if (entry.id.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
}

// Compares the key and all three flags exactly and reports the first match in table order. The
// pattern's own entry counts as a match too, and a pattern with neither key nor flags matches the
// first unbound entry, so the caller has to tell these cases apart by found.id.
bool CZarnipShortcut::IsDuplicate(const CShortcutPattern& pattern, CShortcutPattern& found) const {
  for (const CShortcutPattern& entry : table)
    if (entry.key == pattern.key && entry.ctrl == pattern.ctrl && entry.shift == pattern.shift &&
        entry.alt == pattern.alt) {
      found = entry;
      return true;
    }
  return false;
}

std::wstring CZarnipShortcut::GetShortcut(const std::wstring& id) const {
  const CShortcutPattern* entry = FindId(table, id);
  return entry ? entry->Text() : std::wstring();
}

void CZarnipShortcut::AddString(std::wstring& text, const std::wstring& part) {
  if (text.empty())
    text = part;
  else
    text += L"+" + part;
}

const wchar_t* CZarnipShortcut::BoolStr(bool value) { return value ? L"true" : L"false"; }

// Gives the table's spelling of a key name, or an empty text when it is not a known key: "pgup"
// becomes "PgUp", "f5" becomes "F5", and "F13" or "Space" gives nothing.
std::wstring CZarnipShortcut::KeyName(const std::wstring& text) {
  static const wchar_t* const kNamed[] = {L"BkSp", L"PgUp", L"PgDn", L"End", L"Home", L"Left", L"Up", L"Right",
                                          L"Down", L"Ins", L"Del", L":", L";", L",", L".", L"@", L"[", L"\\",
                                          L"]", L"-"};
  // Only a to z are raised, so the result does not depend on the locale.
  auto upper = [](std::wstring s) {
    for (wchar_t& c : s)
      if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return s;
  };
  const std::wstring wanted = upper(text);
  if (wanted.size() == 1 && ((wanted[0] >= L'0' && wanted[0] <= L'9') || (wanted[0] >= L'A' && wanted[0] <= L'Z')))
    return wanted;
  for (int f = 1; f <= 12; ++f)
    if (wanted == L"F" + std::to_wstring(f)) return wanted;
  // The names are compared in capitals but returned in their mixed-case spelling from the list.
  for (const wchar_t* name : kNamed)
    if (upper(name) == wanted) return name;
  return {};
}

// On false the table is as it was, since nothing in it is touched before the last check has
// passed.
bool CZarnipShortcut::Open(const std::wstring& path) {
  if (!neet::IsFileExists(path) || neet::GetFileSize(path) > kMaxFileSize) return false;
  tinyxml2::XMLDocument doc;
  if (!neet::LoadXmlFile(doc, path)) return false;
  const tinyxml2::XMLElement* root = doc.RootElement();
  if (!root || std::string(root->Name()) != "Shortcut") return false;
  // The same word Save writes. The comparison is exact, so "True" or "1" in a file counts as
  // false.
  const std::string yes = neet::unicode_to_utf8(BoolStr(true));
  std::vector<CShortcutPattern> read;
  for (const tinyxml2::XMLElement* action = root->FirstChildElement("Action"); action;
       action = action->NextSiblingElement("Action")) {
    CShortcutPattern pattern(neet::utf8_to_unicode(neet::Attribute(action, "id")),
                             neet::Attribute(action, "ctrl") == yes, neet::Attribute(action, "shift") == yes,
                             neet::Attribute(action, "alt") == yes,
                             neet::utf8_to_unicode(neet::Attribute(action, "key")));
    // A text that names no key (a hand-edited "Space") would show in the
    // shortcut list as a shortcut that runs nothing: the entry has none. A
    // name in another letter case ("pgup") is the key meant.
    if (!pattern.key.empty()) {
      pattern.key = KeyName(pattern.key);
      if (pattern.key.empty()) pattern.ctrl = pattern.shift = pattern.alt = false;
    }
    // Ids the table does not know are dropped here, so they do not count when the check below asks
    // whether the file held any action of ours.
    if (FindId(table, pattern.id)) read.push_back(std::move(pattern));
  }
  // A root holding elements but no action of ours is another program's
  // file: taking it would drop every key, and the close would write over it.
  // An empty root is ours, written after the user cleared every key.
  if (read.empty() && root->FirstChildElement()) return false;
  // A command the file does not mention ends up without a key, not with its default, because Save
  // leaves out the entries whose key was cleared. If the file names an id twice, the later one
  // wins, as each Overwrite replaces the one before.
  ClearKey();
  for (const CShortcutPattern& pattern : read) Overwrite(pattern);
  return true;
}

bool CZarnipShortcut::Save(const std::wstring& path) const {
  tinyxml2::XMLDocument doc;
  tinyxml2::XMLElement* root = neet::NewXmlRoot(doc, "Shortcut");
  for (const CShortcutPattern& entry : table) {
    // Leaving the entry out is enough to record that it has no key, as Open clears them all first.
    // When no entry has a key, the file is a bare root, which Open accepts.
    if (entry.key.empty()) continue;
    tinyxml2::XMLElement* action = root->InsertNewChildElement("Action");
    // The converted text is a temporary, which is fine here because tinyxml2 copies an attribute's
    // value.
    action->SetAttribute("id", neet::unicode_to_utf8(entry.id).c_str());
    action->SetAttribute("key", neet::unicode_to_utf8(entry.key).c_str());
    action->SetAttribute("ctrl", neet::unicode_to_utf8(BoolStr(entry.ctrl)).c_str());
    action->SetAttribute("shift", neet::unicode_to_utf8(BoolStr(entry.shift)).c_str());
    action->SetAttribute("alt", neet::unicode_to_utf8(BoolStr(entry.alt)).c_str());
  }
  return neet::SaveXmlFile(doc, path);
}
