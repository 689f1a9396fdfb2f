#include "engine/files/brush_list_file.h"

#include <algorithm>
#include <new>

#include <tinyxml2.h>

#include "engine/base/file_access.h"
#include "engine/base/number_strings.h"
#include "engine/base/xml_helpers.h"
#include "engine/brush/brush_script.h"

namespace neet {
namespace {

using tinyxml2::XMLElement;

// The range of the pressure exponent that the brush editor can set: below 1
// the stroke thickens quickly with pressure, above it slowly.
constexpr double kMinControl = 0.01;
constexpr double kMaxControl = 4.0;

// An attribute's double; empty text gives 0. False for text that is not a
// finite number.
bool ReadDouble(const XMLElement* e, const char* name, double& value) {
  const std::string text = Attribute(e, name);
  value = 0.0;
  return text.empty() || ParseDouble(text, value);
}

// The attributes after the kind and the pressure flags, in file order; false
// at the first number that cannot be read, keeping what was read before it.
bool ReadFields(const XMLElement* e, CBrushInfo& info) {
  const std::string group = Attribute(e, "group");
  info.group = -1;
  if (!group.empty() && !ParseInt32(group, info.group)) return false;

  double value = 0.0;
  if (!ReadDouble(e, "R", value)) return false;
  info.R = info.curR = std::clamp(value, CBrushInfo::kMinDiameter, CBrushInfo::kMaxDiameter);
  if (!ReadDouble(e, "minR", value)) return false;
  info.SetRMin(value);
  if (!ReadDouble(e, "control", value)) return false;
  info.control = std::clamp(value, kMinControl, kMaxControl);
  if (!ReadDouble(e, "alpha", value)) return false;
  info.alpha = std::clamp(value, 0.0, 1.0);

  if (info.SoftEdgeEnabled()) info.softEdge = ToBool(Attribute(e, "softEdge"), info.type == brushWC);
  if (info.type == brushPen) info.iriNuki = ToBool(Attribute(e, "iriNuki"));

  for (int i = 0; i < CBrushProperty::kSlots; ++i) {
    const std::string text = Attribute(e, ("option" + std::to_string(i)).c_str());
    if (!text.empty() && !ParseInt32(text, info.prop.values[i])) return false;
  }
  return true;
}

// Slots stored in the earliest layout, moved into the present order.
void ConvertVersion0(CBrushInfo& info) {
  switch (info.type) {
    case brushBitmap: ConvertBrushPropBitmap(&info.prop); break;
    case brushBitmapWC: ConvertBrushPropBitmapWc(&info.prop); break;
    case brushScatter: ConvertBrushPropScatter(&info.prop); break;
    case brushScatterWC: ConvertBrushPropScatterWc(&info.prop); break;
    default: break;
  }
}

// One "Brush"; false when a number could not be read.
bool ReadBrush(const XMLElement* e, int32_t version, CBrushInfo& info) {
  info.name = AttributeNstring(e, "name");
  TBrushType kind = brushPen;  // also for unknown words
  BrushTypeFromKeyword(Attribute(e, "type"), &kind);
  info.SetType(kind);
  if (kind == brushProgram) {
    info.scriptFile = AttributeNstring(e, "file");
    CBrushScript::SetParam(&info, false);
  } else if (info.UseBitmapFile()) {
    info.bitmapFile = AttributeNstring(e, "file");
  }
  info.pressWidth = ToBool(Attribute(e, "pressWidth"));
  info.pressTrans = ToBool(Attribute(e, "pressTrans"));

  const bool complete = ReadFields(e, info);
  if (complete && version == 0) ConvertVersion0(info);
  info.prop.ForceValue();
  return complete;
}

TBrushListRead ReadBrushList(const std::wstring& path, std::vector<CBrushInfo>& brushes,
                             std::vector<CBrushListGroup>& groups, int32_t& active) {
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(doc, path)) return IsFileExists(path) ? TBrushListRead::damaged : TBrushListRead::missing;
  const XMLElement* root = doc.FirstChildElement("Root");
  if (root == nullptr) return TBrushListRead::damaged;
  // A "Root" holding neither list is another file of that root name (the
  // size list's, for one): nothing of it may be taken for an empty list.
  if (root->FirstChildElement("Brushes") == nullptr && root->FirstChildElement("Groups") == nullptr)
    return TBrushListRead::damaged;

  int32_t version = 0;
  if (!ParseInt32(Attribute(root->FirstChildElement("Version"), "ver"), version)) version = 0;

  bool any = false;
  bool incomplete = false;
  std::vector<CBrushInfo> readBrushes;
  const XMLElement* list = root->FirstChildElement("Brushes");
  if (list != nullptr) {
    for (const XMLElement* e = list->FirstChildElement("Brush"); e != nullptr;
         e = e->NextSiblingElement("Brush")) {
      readBrushes.emplace_back();
      if (ReadBrush(e, version, readBrushes.back()))
        any = true;
      else
        incomplete = true;
    }
  }
  std::vector<CBrushListGroup> readGroups;
  const XMLElement* groupList = root->FirstChildElement("Groups");
  if (groupList != nullptr) {
    for (const XMLElement* e = groupList->FirstChildElement("Group"); e != nullptr;
         e = e->NextSiblingElement("Group")) {
      readGroups.push_back({ToBool(Attribute(e, "expand")), AttributeNstring(e, "name")});
    }
  }
  if (const XMLElement* a = root->FirstChildElement("Active")) {
    const std::string index = Attribute(a, "index");
    if (index.empty()) {
      active = -1;
    } else if (!ParseInt32(index, active)) {
      active = 0;
    }
  }

  const bool heldBrushes = !readBrushes.empty();
  if (list != nullptr) brushes = std::move(readBrushes);
  if (groupList != nullptr) groups = std::move(readGroups);
  const auto groupCount = static_cast<int64_t>(groups.size());
  for (CBrushInfo& info : brushes) {
    if (info.group < -1 || info.group >= groupCount) info.group = -1;
  }
  if (any) return incomplete ? TBrushListRead::readPartly : TBrushListRead::read;
  return heldBrushes ? TBrushListRead::damaged : TBrushListRead::noBrush;
}

}  // namespace

bool SaveBrush(const std::wstring& path, const std::vector<CBrushInfo>& brushes,
               const std::vector<CBrushListGroup>& groups, int32_t active) {
  tinyxml2::XMLDocument doc;
  XMLElement* root = NewXmlRoot(doc, "Root");

  XMLElement* list = doc.NewElement("Brushes");
  root->InsertEndChild(list);
  for (const CBrushInfo& info : brushes) {
    XMLElement* e = doc.NewElement("Brush");
    const std::string_view keyword = BrushTypeKeyword(info.type);
    // Kinds that a list never holds (the stamp and dot tools' own) read back
    // as pens.
    const bool pen = keyword.empty() || info.type == brushPen;
    e->SetAttribute("type", pen ? "pen" : std::string(keyword).c_str());
    SetAttributeNstring(e, "name", info.name);
    e->SetAttribute("group", IntToString(info.group).c_str());
    e->SetAttribute("R", DoubleToString(info.R).c_str());
    e->SetAttribute("minR", DoubleToString(info.minR).c_str());
    e->SetAttribute("control", DoubleToString(info.control).c_str());
    e->SetAttribute("alpha", DoubleToString(info.alpha).c_str());
    e->SetAttribute("pressWidth", BoolToString(info.pressWidth).c_str());
    e->SetAttribute("pressTrans", BoolToString(info.pressTrans).c_str());
    if (info.type == brushProgram) {
      SetAttributeNstring(e, "file", info.scriptFile);
    } else if (info.UseBitmapFile()) {
      SetAttributeNstring(e, "file", info.bitmapFile);
    }
    if (info.SoftEdgeEnabled()) e->SetAttribute("softEdge", BoolToString(info.softEdge).c_str());
    if (pen) e->SetAttribute("iriNuki", BoolToString(info.iriNuki).c_str());
    // A script brush keeps every slot: its script may be missing or broken
    // while the list is written, and describe the slots again later.
    const int32_t slots = info.type == brushProgram ? CBrushProperty::kSlots
                                                    : std::clamp<int32_t>(info.prop.count, 0, CBrushProperty::kSlots);
    for (int32_t i = 0; i < slots; ++i) {
      e->SetAttribute(("option" + std::to_string(i)).c_str(), IntToString(info.prop.values[i]).c_str());
    }
    list->InsertEndChild(e);
  }

  XMLElement* groupList = doc.NewElement("Groups");
  root->InsertEndChild(groupList);
  for (const CBrushListGroup& group : groups) {
    XMLElement* e = doc.NewElement("Group");
    SetAttributeNstring(e, "name", group.name);
    e->SetAttribute("expand", BoolToString(group.expand).c_str());
    groupList->InsertEndChild(e);
  }

  XMLElement* a = doc.NewElement("Active");
  a->SetAttribute("index", IntToString(active).c_str());
  root->InsertEndChild(a);
  XMLElement* v = doc.NewElement("Version");
  v->SetAttribute("ver", "1");
  root->InsertEndChild(v);
  return SaveXmlFile(doc, path);
}

bool OpenBrush(const std::wstring& path, std::vector<CBrushInfo>& brushes,
               std::vector<CBrushListGroup>& groups, int32_t* active, TBrushListRead* outcome) {
  int32_t index = 0;
  TBrushListRead read = TBrushListRead::damaged;
  // A file too large to hold in memory is refused like a damaged one.
  try {
    read = ReadBrushList(path, brushes, groups, index);
  } catch (const std::bad_alloc&) {
    read = TBrushListRead::damaged;
    index = 0;
  }
  if (outcome != nullptr) *outcome = read;
  const auto count = static_cast<int64_t>(brushes.size());
  if (count == 0) {
    index = -1;
  } else if (index < 0 || index >= count) {
    index = 0;
  }
  if (active != nullptr) *active = index;
  return read == TBrushListRead::read || read == TBrushListRead::readPartly;
}

BrushList MakeBrushList(const std::vector<CBrushInfo>& brushes) {
  BrushList list;
  list.reserve(brushes.size());
  for (const CBrushInfo& info : brushes) list.push_back(std::make_shared<CBrushInfo>(info));
  return list;
}

std::vector<CBrushInfo> BrushValues(const BrushList& list) {
  std::vector<CBrushInfo> brushes;
  brushes.reserve(list.size());
  for (const auto& entry : list)
    if (entry) brushes.push_back(*entry);
  return brushes;
}

}  // namespace neet
