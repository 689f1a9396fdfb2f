#pragma once
// The files of the brush window in the settings folder:
//   brush.xml      the brush list, its groups and the selected brush
//                  (engine/files/brush_list_file.h);
//   brush_script/  brush scripts; a script brush names its script by bare
//                  file name (or by full path for a script added from
//                  elsewhere); also the root of bare script names;
//   brush_bitmap/  the tip images of the bitmap kinds, by bare file name.
// The list is read once when the window is built and written once at
// shutdown. When no list can be read, the built-in one takes its place:
// nine ordinary brushes, then ten script brushes whose scripts are compiled
// into the program (resources/brush_script) and written out afresh each time
// the built-in list is built, replacing edited copies.
//
// A brush.xml that exists but cannot be read is never written over: it is
// first renamed "brush.xml.broken-YYYYMMDDhhmmss" (local time), and the user
// is told once. One whose brushes are not all read whole is used, and a copy
// of it kept under that name, since shutdown writes the list over it. No Qt,
// so that the tests run without a display.
#include <string>
#include <vector>

#include "engine/brush/brush_info.h"
#include "engine/files/brush_list_file.h"

class BrushListFiles {
 public:
  // settingsFolder: the folder the three names are joined to with '/'
  // (platform::SettingsFolder for the user's own).
  explicit BrushListFiles(std::wstring settingsFolder);

  std::wstring BrushFileName() const;      // settings folder + "brush.xml"
  std::wstring BrushScriptFolder() const;  // settings folder + "brush_script/"
  std::wstring BitmapBrushFolder() const;  // settings folder + "brush_bitmap/"

  // The brush window's start: creates the two folders when missing, makes
  // the script folder the root of bare script names, then reads brush.xml
  // (OpenBrushFile) or, when that gives no brush, builds the built-in list:
  // list replaced, groups of a list without brushes kept (other groups
  // cleared), *active 0. A damaged file, or one read only partly, is kept
  // aside and reported in one message box.
  void LoadBrushList(neet::BrushList& list, std::vector<neet::CBrushListGroup>& groups, int* active);

  // Reads brush.xml (neet::OpenBrush); true when a brush was read: list and
  // groups are then the file's and *active its index. A damaged file is
  // renamed aside at once, a partly read one copied aside (KeptFileName()
  // tells where). *outcome (may be null) tells why nothing, or not all, was
  // read.
  bool OpenBrushFile(neet::BrushList& list, std::vector<neet::CBrushListGroup>& groups, int* active,
                     neet::TBrushListRead* outcome = nullptr);

  // Writes brush.xml atomically; an empty list deletes it instead, so the
  // next start builds the built-in list. False when the file could not be
  // written or deleted, and when a damaged brush.xml that could not be
  // renamed aside is still in the way (it is then left as it is).
  bool SaveBrushFile(const neet::BrushList& list, const std::vector<neet::CBrushListGroup>& groups, int active);

  // Appends the built-in brushes: the nine ordinary ones, then AddBs for the
  // ten scripts. A script that cannot be written is left out with its brush.
  void InitBrush(std::vector<neet::CBrushInfo>& list);

  // Writes the compiled-in file resource (a name under resources/, e.g.
  // "brush_script/marker.bs") into the script folder as file (a temporary
  // file renamed into place), then appends its script brush: size follows
  // pressure, opacity 1, the given name, file as the script, parameters,
  // diameter and minimum width from the script (CBrushScript::SetParam).
  // False, with nothing appended, when the resource is missing or the file
  // cannot be written.
  bool AddBs(std::vector<neet::CBrushInfo>& list, const char* resource, const std::wstring& file,
             const std::wstring& name);

  // Copies the image source into the bitmap folder under a fresh name: its
  // base name, "_", the seconds since 1970 and its extension ("leaf.png" ->
  // "leaf_1765500000.png"), with "_2", "_3", ... added when that name is
  // taken, so two imports never share a file. fileName receives the bare
  // name, path the full path of the copy. False, with nothing left behind,
  // when the copy fails.
  bool ImportBrushMaterial(const std::wstring& source, std::wstring& fileName, std::wstring& path);

  // Before the brush at index is erased from list: deletes its script (a
  // script brush) and its tip image (a bitmap-file kind) unless another
  // brush of the list names the same file. Only bare names are deleted, the
  // script from the script root (CBrushScript::GetRoot) and the image from
  // the bitmap folder: a full path or a name leading out of the folder, as a
  // shared brush.xml may hold, deletes nothing. Failures are ignored.
  void RemoveMaterialAndScript(const neet::BrushList& list, int index);

  // Where the last damaged brush.xml was kept; empty when none was.
  const std::wstring& KeptFileName() const { return keptFile_; }

 private:
  // Renames a damaged brush.xml aside; true once it is out of the way.
  bool KeepDamagedFile();
  // Copies brush.xml aside; false when no copy could be made.
  bool KeepCopy();

  std::wstring folder_;  // ends with '/'
  // A brush.xml that must not be written over is not yet renamed aside.
  bool damagedInPlace_ = false;
  std::wstring keptFile_;
};
