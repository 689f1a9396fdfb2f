#pragma once
// TFormBrush: the brush palette. The brush page lists the user's brushes in
// named groups (CMangaBrushListView on a panel host) under a preview stroke
// of the active brush; the entry the user picks becomes the drawing state's
// current brush. The "Brush" menu and the group pop-up menu add, duplicate,
// delete and edit brushes (through the design dialog) and manage groups;
// scripts and pictures become brushes from the menu or by dropping. The
// pattern page shows the pattern library (pattern_library.h) by group, with
// its "Pattern" and "View" menus; the page follows the current tool.
//
// The list holds its entries by shared pointer and the drawing state draws
// with the active entry itself (not a copy), so the brush-control sliders
// and the design dialog act on the current brush at once. Every operation
// that adds, removes or moves entries calls SetCurrentBrush afterwards; the
// entry the stroke definition points at is kept alive by the window until
// the definition has been pointed elsewhere, so an erased entry is never
// drawn with after it is freed.
//
// Settings section "BrushWindow": Left, Top, Width, Height (outer frame),
// Visible, BrushPreview, PatternViewMode, PatternPreview.
#include "engine/base/file_access.h"
#include "engine/panels/brush_list_view.h"
#include "engine/panels/texture_view.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/brushlayer/bitmap_brush_tips.h"
#include "app/brushlayer/brush_list_files.h"
#include "app/brushlayer/pattern_library.h"
#include "platform/qt/form_input.h"
#include "platform/qt/tool_window.h"

class BrushSizeFile;
class TFormBrushSizeList;
class QAction;
class QMenu;
class QMenuBar;
class QComboBox;
class QScrollBar;
class TFormBrushDesign;
class CHookMessage;
class TFormMoveItem;
class TFormTextureName;
class TFormControl;
class TFormTextureProperty;
class PatternData;

namespace neet {
class CConfigFile;
class CMangaBrush;
class CStrokeMaterialMulti;
}  // namespace neet
namespace platform {
class ImageDisplayWidget;
class PanelWidget;
}  // namespace platform

class TFormBrush : public platform::ToolWindow {
  Q_OBJECT
 public:
  explicit TFormBrush(QWidget* mainWindow);
  ~TFormBrush() override;

  // Reads the settings section (or takes the default place), creates the
  // script and bitmap folders under settingsFolder, reads brush.xml (or the
  // built-in brushes) and the active index, and lays the window out. The
  // brush is made current later by SetCurrentBrush, once every window
  // exists.
  void FormCreate(const neet::CConfigFile& store, const std::wstring& settingsFolder);
  void SaveConfig(neet::CConfigFile& store) const;
  // brush.xml, written atomically (brush_list_files.h).
  bool SaveBrushFile();
  // 212 × 220 above the object window's place, shown.
  void InitWindowPos();

  void FormResize();
  void UpdateView();
  void UpdateControl();
  void UpdateCaption();
  void UpdateBrushPanel();
  // Page for the current tool: selection tools and the stamp show the
  // pattern page (unless the selection pen is in use), brush tools the brush
  // page; other tools keep the page.
  void ChangeMode();
  void ChangeMode(int page);
  // Makes the active entry the drawing state's current brush (the drawing
  // state's own default brush without one), loads a bitmap kind's tip and a
  // script's parameters, and forgets the snap mark.
  void SetCurrentBrush();
  // The active entry, or null.
  neet::CBrushInfo* CurrentBrush();
  // Timer hooks: scroll by a row while a drag is held above or below the
  // list; clear the hover when the pointer has left the list.
  void AutoScroll();
  void CheckCursorInside();
  // Files dropped on the window: on the brush page only the first; ".bs" in
  // any letter case goes to DropBrushScript, anything else to
  // DropBitmapBrush.
  void DropFiles(const std::vector<std::wstring>& paths);
  static bool IsBrushScriptFile(const std::wstring& path);

  // ---- Brush and group commands (form_brush_commands.cpp) ----

  // Enables the items of the "Brush" menu as it opens.
  void BrushItemClick();
  void BrushAddItemClick();
  void BrushCopyItemClick();
  void BrushDeleteItemClick();
  void BrushPropertyItemClick() { PropPopupBrush(); }
  // Edits the current brush in the design dialog; true after OK.
  bool PropPopupBrush();
  // Lets the user finish a candidate in the design dialog and appends it
  // (no group) after OK; true when it was added.
  bool NewBrushDialog(neet::CBrushInfo& candidate);
  void OnNextBrush();
  void OnPrevBrush();
  void BrushAddGroupItemClick();
  void RenameGroupItemClick();
  void DeleteGroupItemClick();
  void UpperGroupItemClick();
  void LowerGroupItemClick();
  // Exchanges group t with the group-menu target, brushes included.
  void InsertGroup(int t, int shiftT, int shiftG);

  // ---- Script and bitmap brushes (form_brush_imports.cpp) ----

  // "Add (Script)...": a script chosen in the file dialog, tried first.
  void AddBrushScript();
  // A script dropped on the brush page or opened through File > Open.
  void DropBrushScript(const std::wstring& path);
  // The script's error: the message, the name as given and the engine's
  // error text.
  void ShowErrorBS(const neet::CMangaBrush& engine, const std::wstring& name);
  // "Add (Bitmap Brush)...".
  void AddBrushBitmap();
  // Makes a bitmap brush from an image or packed document: checks it,
  // imports a copy into the bitmap folder (copy receives its path, empty
  // when nothing was imported) and offers the brush in the design dialog.
  // True when the brush was added.
  bool AddBrushBitmap(const std::wstring& path, std::wstring& copy);
  // AddBrushBitmap(path, copy), the copy deleted unless the brush was added.
  void DropBitmapBrush(const std::wstring& path);
  // Fills the shared tip set from the file (see bitmap_brush_tips.h); true
  // when at least one tip was loaded. Reports nothing.
  bool LoadBitmapBrush(const std::wstring& path);

  // ---- Pattern page (form_brush_patterns.cpp) ----

  // The groups, with the default ones on a first start; the combo follows.
  void ListUpTextureFolder(bool defaults);
  // The patterns of group g (or of the group chosen in the combo), pattern
  // 0 active.
  void ListUpTexture(int g);
  void ListUpTexture();
  std::wstring TextureFolder(int g) const;
  void ComboBoxPatternSelect();
  // Remembers the active pattern and scroll position of the shown group.
  void UpdatePatternListState();
  void UpdateTextureCursor();
  // The pattern list's answer to a press: 1 a new active pattern, 2 the
  // active one pressed again.
  void FormUpdate2(int code);

  // ---- Pattern paste (form_brush_paste.cpp) ----

  // The paste dialog with the active pattern, previewed live on the active
  // document; OK fills the active layer as one undo step.
  void PropPopupTexture();
  // Loads the active pattern into the paste data unless it is loaded.
  void UpdateCurrentTexture();
  // A pattern of the shown group is active: there is something to paste.
  bool PatternChosen() const;
  // Makes the tool options' pattern stamp take the active pattern, loaded as
  // for a paste, at the depth it was read; the hook goes with this window.
  void ConnectStamp(TFormControl& control);
  // Draws the preview into the active document's filter work images.
  void UpdateChildTexture(bool fast);
  TFormTextureProperty* TextureProperty();
  PatternData& Pattern();
  void UpdatePatternPanel();
  void PatternItemClick();
  void TextureAddDialog();
  void PatternAddDocumentItemClick();
  void PatternMoveItemClick();
  void MoveTexture(int group);
  void PatternNameItemClick();
  void PatternFolderOpenItemClick();
  void PatternFolderCreateItemClick();
  void PatternDeleteItemClick();
  // Adds a decoded picture's file to the shown group; false, with the
  // reason shown, when it is not added.
  bool AddTexture(const neet::CImage32& image, const std::wstring& path);
  // Pictures dropped on the pattern page.
  void DropPatterns(const std::vector<std::wstring>& paths);
  // A pattern file was added, renamed or moved to path: when the paste
  // holds the picture it loaded from there, it reads the file again.
  void PatternFileArrived(const std::wstring& path);

  std::vector<neet::CTextureInfo>& Textures() { return textures_; }
  neet::CMangaTextureView& TextureView() { return textureView_; }
  PatternLibrary* Patterns() { return patterns_.get(); }
  QComboBox* ComboBoxPattern() const { return comboBoxPattern_; }
  platform::ImageDisplayWidget* PaintBoxPattern() const { return paintBoxPattern_; }
  QMenu* PatternMenu() const { return patternItem_; }
  QMenu* ViewPatternMenu() const { return viewPatternItem_; }
  TFormTextureName* TextureNameDialog();
  TFormMoveItem* MoveItemDialog();
  // The pattern dialogs if made yet (null before their first use).
  TFormTextureName* MadeTextureNameDialog() const { return textureName_.get(); }
  TFormTextureProperty* MadeTextureProperty() const { return textureProperty_.get(); }
  TFormMoveItem* MadeMoveItemDialog() const { return moveItem_.get(); }
  struct PatternSlot {
    int32_t active = 0;
    int32_t scroll = 0;
  };
  static constexpr int kPatternSlots = 64;
  const PatternSlot& Slot(int g) const { return slots_[size_t(g)]; }

  // The design dialog, made on first use and kept.
  TFormBrushDesign* BrushDesign();
  TFormBrushDesign* MadeBrushDesign() const { return design_.get(); }
  neet::CStrokeMaterialMulti* Stamps() const { return stamps_.get(); }

  // ---- Brush sizes (form_brush_sizes.cpp) ----
  // The candidates become the 30 built-in sizes.
  void InitSizeList();
  static void InitSizeList(std::vector<double>& list);
  // settings folder + "brush_size.xml".
  std::wstring BrushSizeFileName() const;
  // Reads the candidates; an unreadable file is put aside with one message
  // and the built-in sizes stay.
  void OpenBrushSizeFile();
  // Writes the candidates; false when they could not be written.
  bool SaveBrushSizeFile();
  int NearestBrushSizeIndex(double size) const;
  // The working diameter of the brush the current tool draws with (the
  // list's current brush for the brush tools, the eraser's or the stamp's
  // own otherwise) one candidate larger or smaller, in list order; nothing
  // without that brush or candidates.
  void OnLargeSize();
  void OnSmallSize();
  // The candidates editor ("Diameter List...").
  void BrushSizeListItemClick();
  std::vector<double>& SizeList() { return sizeList_; }
  TFormBrushSizeList* SizeListEditor();
  TFormBrushSizeList* MadeSizeListEditor() const { return sizeListEditor_; }


  int Page() const { return page_; }
  int GroupMenuTarget() const { return groupMenuTarget_; }
  bool BrushPreviewOn() const { return brushPreview_; }
  neet::BrushList& Brushes() { return brushes_; }
  neet::CMangaBrushListView& ListView() { return list_; }
  BrushListFiles* Files() { return files_.get(); }
  platform::PanelWidget* ListHost() const { return listHost_; }
  platform::ImageDisplayWidget* PaintBoxBrush() const { return paintBoxBrush_; }
  QMenu* PopupMenuBrush() const { return popupMenuBrush_; }
  QMenu* BrushMenu() const { return brushItem_; }
  QAction* ViewBrushPreviewItem() const { return viewBrushPreviewItem_; }

 protected:
  void OnFirstShow() override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void ListMouseDown(int x, int y, neet::TButtonType button);
  void ListMouseMove(int x, int y);
  void ListMouseUp(int x, int y, neet::TButtonType button);
  void ListDoubleClick();
  // After a press or release that made another brush active.
  void TakeActiveBrush();
  void ShowGroupMenu();
  // Loads the entry's tip into the shared stamp set; the tip is left out of
  // use when it names no file of the bitmap folder or cannot be loaded, and
  // the user is told why once per choice of the brush, not at every size
  // step that sets the same brush again.
  void LoadCurrentTips(const std::shared_ptr<neet::CBrushInfo>& entry);
  // Fills the shared tip set from the file; the set is left as it was
  // unless the result is ok. Reports nothing: each caller words its own.
  bitmap_brush_tips::TipRead LoadTips(const std::wstring& path);
  // A name from the name dialog, proposed as name; false when cancelled.
  bool AskName(std::wstring& name);
  // After adding, removing or moving entries.
  void AfterListChange();
  // A brush chosen by a command (or at start) is scrolled into view at the
  // next redraw of the shown brush list; a brush the user scrolled away
  // from by hand stays where it is. A brush of a closed group has no row.
  void RevealActive() { revealActive_ = true; }
  void ShowActiveRow();
  // The active brush's display row (−1 without one), and whether the list
  // as last laid out shows all of it.
  int ActiveRow();
  bool ActiveRowShown();
  // The previous/next brush and size items run the main window's actions,
  // so that they show the keys the user bound to those actions.
  void LinkMainActions();
  void UpdateBrushCursor();
  bool Dim() const;

  neet::BrushList brushes_;
  neet::CMangaBrushListView list_;
  // The tips of the bitmap brush made current last; every entry points at it.
  std::unique_ptr<neet::CStrokeMaterialMulti> stamps_;
  // The file those tips were read from, as it was then.
  std::wstring tipsPath_;
  neet::TFileVersion tipsVersion_;
  std::unique_ptr<BrushListFiles> files_;
  std::unique_ptr<TFormBrushDesign> design_;
  std::unique_ptr<PatternLibrary> patterns_;
  std::vector<neet::CTextureInfo> textures_;
  neet::CMangaTextureView textureView_;
  std::array<PatternSlot, kPatternSlots> slots_{};
  std::unique_ptr<TFormTextureName> textureName_;
  std::unique_ptr<TFormTextureProperty> textureProperty_;
  std::unique_ptr<PatternData> pattern_;
  // The last pattern read was refused for its size (not its format).
  bool patternTooLarge_ = false;
  std::unique_ptr<TFormMoveItem> moveItem_;
  CHookMessage* patternHook_;
  platform::WheelSteps wheel_;  // the turn over this window, in notches to the document
  std::vector<double> sizeList_;
  std::unique_ptr<BrushSizeFile> sizeFile_;
  TFormBrushSizeList* sizeListEditor_ = nullptr;  // made at first use, a child
  // The brush the size commands step, or none.
  neet::CBrushInfo* SizedBrush();
  // Applies a new working diameter to that brush.
  void SetCurrentSize(neet::CBrushInfo& brush, double size);
  // The entries the stroke definition may still point at (the current one
  // and, while a stroke runs, the one it started with).
  std::vector<std::shared_ptr<neet::CBrushInfo>> strokeEntries_;
  // The current brush whose tip file the user was last told of, and that
  // file; forgotten when another brush becomes current.
  std::weak_ptr<neet::CBrushInfo> tipToldEntry_;
  std::wstring tipToldFile_;

  int page_ = 0;
  int savedScroll_ = 0;
  bool revealActive_ = true;
  bool switching_ = false;
  int groupMenuTarget_ = -1;
  bool brushPreview_ = true;
  bool patternPreview_ = true;
  int patternViewMode_ = 0;
  int pressedKind_ = 1;
  bool cursorInside_ = false;

  QMenuBar* mainMenuBrush_;
  QMenu* brushItem_;
  QAction* brushDeleteItem_;
  QAction* brushCopyItem_;
  QAction* brushPropertyItem_;
  QAction* brushPrevItem_;
  QAction* brushNextItem_;
  QAction* brushLargeItem_;
  QAction* brushSmallItem_;
  bool mainActionsLinked_ = false;
  QMenu* patternItem_;
  QMenu* viewBrushItem_;
  QMenu* viewPatternItem_;
  QAction* viewBrushPreviewItem_;
  QWidget* panelBrush_;
  platform::ImageDisplayWidget* paintBoxBrush_;
  QWidget* panelPattern_;
  QComboBox* comboBoxPattern_;
  platform::ImageDisplayWidget* paintBoxPattern_;
  QAction* patternDeleteItem_;
  QAction* patternNameItem_;
  QAction* patternMoveItem_;
  QAction* patternAddDocumentItem_;
  QAction* viewPatternModeItems_[3];
  QAction* viewPatternPreviewItem_;
  platform::PanelWidget* listHost_;
  QMenu* popupMenuBrush_;
  QAction* renameGroupItem_;
  QAction* deleteGroupItem_;
  QAction* upperGroupItem_;
  QAction* lowerGroupItem_;
};
