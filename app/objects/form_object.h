#pragma once
// TFormObject: the object window. For the active document it shows the
// objects of the active vector layer (newest on top; click to select, drag
// to reorder) or the information of the active bitmap layer, both drawn by
// the panel CMangaViewObject on a panel host. Its Object and Select menus
// reach the vector-object commands; a right click over a 1-bit layer pops
// up the screen-line counts of the pattern dither.
//
// The vector clipboard (object_clipboard.cpp) and the ".rvl" import and
// export (object_rvl.cpp) are members too: the main window's copy, cut and
// paste call them.
//
// Settings section "ObjectWindow": Left (gates the rest), Top, Width,
// Height (outer frame) and Visible.
#include "engine/base/class_array.h"
#include "engine/image/image32.h"
#include "engine/panels/object_list_view.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/qt/form_input.h"
#include "platform/qt/tool_window.h"

class DocumentWindow;
class QAction;
class QMenu;
class QMenuBar;

namespace neet {
class CConfigFile;
class CMangaEngine;
class CMangaLayer;
class CMangaVector;
struct TClipboardHeader;
}  // namespace neet
namespace platform {
class PanelWidget;
}  // namespace platform

class TFormObject : public platform::ToolWindow {
  Q_OBJECT
 public:
  using Objects = neet::class_array_sel<neet::CMangaVector, 1024>;

  // Design client size and the default outer size.
  static constexpr int kClientWidth = 204;
  static constexpr int kClientHeight = 350;
  static constexpr int kDefaultWidth = 212;
  static constexpr int kDefaultHeight = 225;
  static constexpr int kScrollWidth = 17;
  // Pixels the list scrolls per watch tick while a row is dragged past it.
  static constexpr int kAutoScrollStep = 20;
  // The screen-line counts of the pop-up, in its order.
  static constexpr std::array<int, 8> kHalftoneLines = {80, 70, 60, 50, 40, 30, 20, 10};

  explicit TFormObject(QWidget* mainWindow);
  ~TFormObject() override;

  // Reads the settings (or takes the default place), loads the kind icons
  // and puts an empty record on the clipboard.
  void FormCreate(const neet::CConfigFile& store);
  void SaveConfig(neet::CConfigFile& store) const;
  // 212 × 225 to the left of the layer window, above the main window's
  // status bar; shown.
  void InitWindowPos();

  void UpdateView();
  void FormResize();
  // Caption and the two menus' enabling from what the panel drew last.
  void UpdateControl();
  // The active layer's objects; null without a document or when the active
  // layer is not a vector layer.
  Objects* ActiveVector();
  // The refresh after an object edit of layer in child.
  void Refresh(DocumentWindow* child, neet::CMangaLayer* layer);
  // Records a font name in the main window's recent fonts.
  void UpdateRecentFont(const std::wstring& name);
  // Tablet timer: the hover mark goes when the pointer has left the panel.
  void CheckCursorInside();
  // Watch timer: scrolls while a row is dragged above or below the list.
  void AutoScroll();
  // The main window's watch timer (50 ms): the panel follows another
  // document, another active layer or a changed object count, which come
  // without an update word (with a cut on the clipboard the cut marks are
  // rebuilt then too); then AutoScroll.
  void WatchTick();
  // The pattern dither's halftone screen at lines per inch.
  void SetHalftoneLine(int lines);

  // ---- Menus ----
  void ObjectItemClick();
  void SelectItemClick();
  void SelectAllItemClick();
  void SelectInverseItemClick();

  // ---- Vector clipboard (object_clipboard.cpp) ----

  // Writes the record naming the selected objects of the active layer
  // (mode kClipVectorCopy or kClipVectorCut), replacing the clipboard.
  void SetClipboard(int mode);
  void SetClipboardCopy();
  void SetClipboardCut();
  // A copy or cut record with a payload is on the clipboard.
  bool ClipboardIsVector();
  // Reads and checks the record against the open documents: its source
  // window, layer (a vector layer still holding the recorded count; for
  // this window's own record the very layer copied from, wherever it now
  // stands, and *layerIndex its index now) and objects (in the record's
  // order). False when anything does not hold.
  bool GetClipVector(neet::TClipboardHeader& header, DocumentWindow** child, std::vector<int>& indices,
                     std::vector<neet::CMangaVector*>& objects, int* layerIndex);
  // Clears every cut mark, then marks the objects of a cut record.
  void ChangeCutState();
  // The empty record, added to what this program has on the clipboard.
  void ClearVectorClipboard();
  // Copies the recorded objects into the active vector layer (a cut also
  // removes the pasted ones from their source).
  void PasteClipboard();

  // ---- ".rvl" files (object_rvl.cpp) ----
  void ObjectImportFileItemClick();
  // Reads the file into the active (empty) vector layer as one undo step;
  // false, with a message and layer and history untouched, when the file
  // cannot be read.
  bool ImportRVL(const std::wstring& path);
  void ObjectExportItemClick();
  // The save dialog, then the file; false when cancelled or not written.
  bool ExportRVL();
  // Writes every object of the active layer; false, with a message, when
  // the file could not be written.
  bool ExportRVL(const std::wstring& path);

  // ---- Object commands (object_commands.cpp) ----
  // Each acts on the active vector layer of the active document and does
  // nothing unless the rule that enables its menu item holds now, so a
  // stale menu or another caller cannot edit a locked layer. Adds check
  // for a full object list before they ask anything.
  void ObjectAddRectItemClick();
  void ObjectAddEllipseItemClick();
  void ObjectAddFrameRectItemClick();
  void ObjectAddFrameItemClick();
  void ObjectAddPolygonItemClick();
  void ObjectAddTextItemClick();
  // The text editor for a new text object with its top-left at (x, y)
  // (canvas pixels); also the text tool's release on a vector layer.
  void AddText(int x, int y);
  void ObjectAddImageItemClick();
  // The picture file as a new image object, one undo step; false (with a
  // message when the file cannot be read) when nothing was added.
  bool AddImageFile(const std::wstring& path);
  void ObjectAddComicItemClick();
  void ObjectAdd3DItemClick();
  void ObjectCopyItemClick();
  void ObjectDeleteItemClick();
  void ObjectConvertPolygonItemClick();
  void ObjectConvertFrameItemClick();
  void ObjectConvertFrameRectItemClick();
  void ObjectConvertImageItemClick();
  void ObjectMirrorItemClick();
  void ObjectUpsideItemClick();
  void ObjectCenterItemClick();
  void ObjectMoveItemClick();
  void ObjectStretchItemClick();
  void ObjectStretchFixedItemClick();
  // Scales the selected objects by the percentages of the zoom dialog,
  // about the canvas origin or (fixed) each about its own top-left.
  void Zoom(bool fixed);
  // The refresh after a move of child's objects.
  void AfterMoveObject(DocumentWindow* child);

  // ---- Property dialogs (object_property_dispatch.cpp) ----
  // The dialog of object index of the active vector layer (-1: none), or
  // on a bitmap layer the dialog of the information band last under the
  // pointer. Changes made while it is open are undone on Cancel; OK
  // records one undo step.
  void PopupProp(int index);
  void ObjectPropertyItemClick();

  // ---- The panel; positions are panel pixels ----
  void FormMouseDown(int x, int y, neet::TButtonType button);
  void FormMouseMove(int x, int y);
  void FormMouseUp(int x, int y, neet::TButtonType button);
  void FormDblClick();

  neet::CMangaViewObject& ListView() { return list_; }
  platform::PanelWidget* ListHost() const { return listHost_; }
  QMenuBar* MainMenu() const { return mainMenu_; }
  QMenu* PopupMenu() const { return popupMenu_; }
  QMenu* ObjectMenu() const { return objectItem_; }
  QMenu* SelectMenu() const { return selectItem_; }
  // A menu action by its object name; null when there is none.
  QAction* Item(const char* name) const;

 protected:
  // The captions in the interface language, once, before the window first
  // shows (through the registry's ObjectWindowTranslator).
  void OnFirstShow() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  void BuildMenus();
  void LoadIcons();
  void ShowHalftonePopup(neet::TButtonType button);
  static DocumentWindow* Document();
  // A save or a filter pumps events while it runs, and a long edit holds
  // the edit lock: presses and commands here then wait, as they would
  // change the document under the operation.
  static bool Waiting();
  // The active layer of document and its index; null when there is none.
  static neet::CMangaLayer* ActiveLayerOf(DocumentWindow* document, int* index);
  // Both refreshes after a selection command.
  void AfterSelect(DocumentWindow* document);

  // What a command works on: the active document and its active vector
  // layer, taken once at the command's start.
  struct VectorTarget {
    DocumentWindow* document = nullptr;
    neet::CMangaEngine* engine = nullptr;
    neet::CMangaLayer* layer = nullptr;
    int layerIndex = -1;
    Objects* objects = nullptr;
  };
  // False without an active document whose active layer is a vector layer,
  // and while Waiting().
  static bool ActiveTarget(VectorTarget& t);
  // After a modal dialog: the document is still open and the layer still
  // at its index (the dialog's loop may have run anything).
  static bool StillThere(const VectorTarget& t);
  // The object at index when it is still object.
  static bool StillThere(const VectorTarget& t, int index, const neet::CMangaVector* object);
  void AddShape(int kind);
  void Convert(int kind);
  void Flip(bool horizontal);
  // The property branches of PopupProp.
  void PopupRasterBand(DocumentWindow* document, neet::CMangaLayer* layer, int layerIndex);
  void ShowObject(DocumentWindow* document, neet::CMangaVector* object);
  void PopupImage(const VectorTarget& t, int index, neet::CMangaVector* object);
  void PopupText(const VectorTarget& t, int index, neet::CMangaVector* object, bool multi);
  void PopupComic(const VectorTarget& t, int index, neet::CMangaVector* object);
  void Popup3D(const VectorTarget& t, int index, neet::CMangaVector* object);
  // The scene editor's scene into object, then thumbnails and refreshes.
  void StoreScene(const VectorTarget& t, neet::CMangaVector* object);
  void PopupShape(const VectorTarget& t, int index, neet::CMangaVector* object);
  // Connects the Object menu's command items.
  void ConnectCommands();

  neet::CMangaViewObject list_;
  std::array<neet::CImage32, neet::CMangaViewObject::kIconSlots> icons_;
  platform::WheelSteps wheel_;
  bool created_ = false;
  bool cursorInside_ = false;
  neet::TButtonType pressedButton_ = neet::btnLeft;
  // What the panel showed at the last watch tick.
  const void* watchedDocument_ = nullptr;
  const void* watchedLayer_ = nullptr;
  int watchedCount_ = -1;
  // The last ChangeCutState read a cut record: it names its objects by
  // index, so it may stop or start to hold when a list changes.
  bool cutOnClipboard_ = false;
  // The last record this window wrote and the layer it came from. The
  // record names the layer by its position only (other running copies read
  // the same bytes), and layers added or removed below it move it; while
  // that record is on the clipboard the layer is found by this instead, and
  // its objects by their serials (the layer's, by index at copy time), so
  // that rows dragged since still paste what was copied.
  struct ClipSource {
    int32_t kind = 0;
    std::string payload;
    uintptr_t layer = 0;  // compared with live layers, never followed
    int layerId = -1;
    std::vector<uint64_t> serials;
  } clipSource_;

  QMenuBar* mainMenu_;
  platform::PanelWidget* listHost_;
  QMenu* objectItem_ = nullptr;
  QMenu* selectItem_ = nullptr;
  QMenu* popupMenu_ = nullptr;
  std::array<QAction*, 8> lineItems_{};
};
