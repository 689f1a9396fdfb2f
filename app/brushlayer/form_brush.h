#pragma once
// TFormBrush: the brush palette. The brush page lists the user's brushes in
// named groups (CMangaBrushListView on a panel host) under a preview stroke
// of the active brush; the entry the user picks becomes the drawing state's
// current brush. The pattern page belongs to the pattern library and shows
// nothing of its own yet; the page follows the current tool.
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
// Visible, BrushPreview (PatternViewMode and PatternPreview are the pattern
// library's and are kept as read).
#include "engine/panels/brush_list_view.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/brushlayer/brush_list_files.h"
#include "platform/qt/tool_window.h"

class BrushSizeFile;
class TFormBrushSizeList;
class QAction;
class QMenu;
class QMenuBar;
class QScrollBar;

namespace neet {
class CConfigFile;
class CStrokeMaterialMulti;
}  // namespace neet
namespace platform {
class ImageDisplayWidget;
class PanelWidget;
}  // namespace platform

class TFormBrush : public platform::ToolWindow {
  Q_OBJECT
 public:
  // Tip images larger than this on either side are refused.
  static constexpr int kMaxTipSide = 2048;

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
  // any letter case goes to DropBrushScript, anything else to AddBrushBitmap.
  void DropFiles(const std::vector<std::wstring>& paths);
  static bool IsBrushScriptFile(const std::wstring& path);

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
  // The current brush's working diameter one candidate larger or smaller,
  // in list order; nothing without a current brush or candidates.
  void OnLargeSize();
  void OnSmallSize();
  // The candidates editor ("Diameter List...").
  void BrushSizeListItemClick();
  std::vector<double>& SizeList() { return sizeList_; }
  TFormBrushSizeList* SizeListEditor();

  // The script and bitmap brush paths of the window, installed when those
  // are built; null entries do nothing.
  std::function<void(const std::wstring& path)> DropBrushScript;
  std::function<void(const std::wstring& path)> AddBrushBitmap;
  // The design dialog for the active brush (double click, preview press).
  std::function<bool()> PropPopupBrush;

  int Page() const { return page_; }
  int GroupMenuTarget() const { return groupMenuTarget_; }
  bool BrushPreviewOn() const { return brushPreview_; }
  neet::BrushList& Brushes() { return brushes_; }
  neet::CMangaBrushListView& ListView() { return list_; }
  BrushListFiles* Files() { return files_.get(); }
  platform::PanelWidget* ListHost() const { return listHost_; }
  platform::ImageDisplayWidget* PaintBoxBrush() const { return paintBoxBrush_; }
  QMenu* PopupMenuBrush() const { return popupMenuBrush_; }
  QAction* ViewBrushPreviewItem() const { return viewBrushPreviewItem_; }

 protected:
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
  void ForwardWheel(int delta, QPoint global);
  // Loads the bitmap kind's tip into the shared stamp set; false (tip left
  // out of use) when it cannot be read or is larger than kMaxTipSide.
  bool LoadBitmapBrush(neet::CBrushInfo& brush);
  void UpdateBrushCursor();
  bool Dim() const;

  neet::BrushList brushes_;
  neet::CMangaBrushListView list_;
  // The tips of the bitmap brush made current last; every entry points at it.
  std::unique_ptr<neet::CStrokeMaterialMulti> stamps_;
  std::unique_ptr<BrushListFiles> files_;
  std::vector<double> sizeList_;
  std::unique_ptr<BrushSizeFile> sizeFile_;
  TFormBrushSizeList* sizeListEditor_ = nullptr;  // made at first use, a child
  // Applies a new working diameter to the current brush.
  void SetCurrentSize(double size);
  // The entries the stroke definition may still point at (the current one
  // and, while a stroke runs, the one it started with).
  std::vector<std::shared_ptr<neet::CBrushInfo>> strokeEntries_;

  int page_ = 0;
  int savedScroll_ = 0;
  bool switching_ = false;
  int groupMenuTarget_ = -1;
  bool brushPreview_ = true;
  bool patternPreview_ = true;
  int patternViewMode_ = 0;
  int pressedKind_ = 1;
  bool cursorInside_ = false;

  QMenuBar* mainMenuBrush_;
  QMenu* brushItem_;
  QMenu* patternItem_;
  QMenu* viewBrushItem_;
  QMenu* viewPatternItem_;
  QAction* viewBrushPreviewItem_;
  QWidget* panelBrush_;
  platform::ImageDisplayWidget* paintBoxBrush_;
  QWidget* panelPattern_;
  platform::PanelWidget* listHost_;
  QMenu* popupMenuBrush_;
  QAction* renameGroupItem_;
  QAction* deleteGroupItem_;
  QAction* upperGroupItem_;
  QAction* lowerGroupItem_;
  QAction* brushSizeListItem_;
};
