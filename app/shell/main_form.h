#pragma once
// TMainForm: the main window. A frame of document windows (a QMdiArea) with
// a status bar of two panels; it owns the engine-wide settings, the drawing
// state, the recent lists, the font list, the document locks and the main
// settings, and is the ShellHost every window reaches through MainForm.
//
// Start-up runs in two steps after construction: FormCreate (settings
// folder, settings files, language, recent lists, cursors, pen tablet, the
// window's own placement) and, once every other window exists, TFormLast
// (form_last.h), which checks the placement against the screens and starts
// the timers. No timer runs before.
#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <string>

#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "app/settings/zarnip_shortcut.h"
#include "engine/base/document_lock.h"
#include "engine/base/mru.h"
#include "engine/document/text/font_list.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_layer_kind.h"
#include "engine/image/pixel.h"

class QAction;
class QLabel;
class QMdiArea;
class CTablet;
class TMDIChild;
namespace neet {
class CMangaAlign;
class CMangaControl;
class CMangaEngine;
class CImage1;
class CImage32;
class CImage8;
// As tiled_image.h names them, without the template's definition.
template <class TImage, int TileSize, class TPixel, class TMipPixel>
class CImageTile;
using CImageTile32 = CImageTile<CImage32, 128, TBpp32, TBpp32>;
using CImageTile8 = CImageTile<CImage8, 128, TBpp8, TBpp8>;
using CImageTile1 = CImageTile<CImage1, 128, TBpp1, TBpp8>;
}
namespace platform {
class KeyStateFilter;
}

// The title of the program, with the suffix of this build's word size.
QString ProgramTitle();
// The program's own icon, 16 to 256 px.
QIcon ProgramIcon();

class TMainForm : public QMainWindow, public ShellHost, private FormUpdateTarget {
  Q_OBJECT
 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Start-up of the main window. keyFilter (may be null) gets the main
  // window's hook. False when there is no settings folder: the caller
  // then ends the program once start-up is through.
  bool FormCreate(platform::KeyStateFilter* keyFilter);

  // ---- ShellHost ----
  DocumentWindow* AC() const override;
  DocumentWindow* ACI() const override;
  void FormUpdate(int flags) override;
  void RefreshAll() override;
  std::wstring Str(int n) const override;
  neet::CMangaSystem& System() override { return MangaSystem; }
  neet::CMangaControl& Control() override { return *MangaControl; }
  CMainConfig& Config() override { return MainConfig; }

  QString NStr(int n) const;

  // The language items: a new index is stored and the program ends for it
  // to take effect (ExitLanguage); the index in force changes nothing.
  void ChooseLanguage(int langIndex);
  // Tells the user that the program ends for the new language, then closes.
  void ExitLanguage();

  // Developer items: scroll caches off while checked; clearing the cache.
  void HelpDevViewItemClick();
  void HelpDevSCItemClick();

  // ---- Opening files (main_form_open.cpp) ----

  // Every way a file comes in ends here: a new active document window (or
  // the brush palette for brush scripts), the recent lists when asked and
  // the lock. False, with a message and nothing changed, when the file is
  // missing, refused by the user or cannot be read. third has no effect.
  bool OpenProject(const std::wstring& path, bool addToRecent, bool third);
  // True when a document window holds the path (".zribin" taken as its
  // ".zri"), compared exactly.
  bool AlreadyOpened(std::wstring path);
  // Finishes a freshly opened window: view settings, panels, recent lists,
  // the document's path. Nothing for a null window.
  void AfterOpenProject(TMDIChild* child, const std::wstring& path, bool addToRecent);
  // One message listing the fonts the document uses that are not installed.
  void FontCaution(neet::CMangaEngine& document);
  // True when the document uses a font that is not installed; no message.
  bool LackFont(neet::CMangaEngine& document);
  // The open dialog, several files, each opened in turn; true when the last
  // one opened. folder (may be empty) is where the dialog starts.
  bool OpenProjectDialog(const std::wstring& folder);

  // The window's own keys of section "MainWindow".
  void LoadConfig();
  void SaveConfig();
  // Puts the window at (0, 0) with the available size of its screen.
  void PlaceFullScreenClient();

  // Status panel 0's text.
  QString StatusText() const;
  void SetStatusText(const QString& text);

  // Members, in construction order.
  neet::CMangaSystem MangaSystem;
  std::unique_ptr<neet::CMangaControl> MangaControl;  // made by FormCreate
  const void* LastWatched = nullptr;  // the document window the watch timer saw last
  neet::CMRU MRUFiles;                // 16 recent files
  neet::CMRU MRUFolders;              // 8 recent folders
  // The pen-tablet reader; null while no tablet reader exists (the mouse
  // drives, pressure options are off).
  CTablet* Tablet = nullptr;
  bool FirstActivation = true;
  std::wstring SettingsFolder;  // with the closing '/'
  std::wstring TemplateFolder;  // with the closing '/'
  neet::CFontList FontList;
  neet::CLockInfo LockInfo;
  CMainConfig MainConfig;
  CZarnipShortcut Shortcut;

  QMdiArea* MdiArea = nullptr;
  QLabel* StatusPanel0 = nullptr;  // 250 px
  QLabel* StatusPanel1 = nullptr;  // 200 px
  QAction* FileTabletItem = nullptr;
  QAction* TabletMouseItem = nullptr;     // draw with mouse coordinates
  QAction* SelectConvertItem = nullptr;
  QAction* SelectConvertAddItem = nullptr;
  QAction* HelpDevViewItem = nullptr;
  QTimer TimerWatch;   // 50 ms
  QTimer TimerTablet;  // 100 ms
  QTimer TimerAnt;     // 200 ms

  // ---- Document windows (main_form_child.cpp) ----

  // The snap state every new document is built with: the snap bar's, or
  // the main window's own while there is no snap bar.
  neet::CMangaAlign* SharedAlign();
  // Releases this user's lock on the document path (nothing while locking
  // is off or without a settings folder).
  void LockRelease(const std::wstring& path);
  // A new, active document window holding a copy of the given image (the
  // first given of 32, 8 and 1 bit is used; later ones replace it) at dpi
  // (0 or less: 600), fitted and centred. Null, with no window made and the
  // active one untouched, when no image is given, a side lies outside
  // 1..32760 or the document cannot be built; the caller reports that.
  TMDIChild* CreateNewChild(const neet::CImageTile32* image32, const neet::CImageTile8* image8,
                            const neet::CImageTile1* image1, int dpi);
  TMDIChild* CreateNewChild(const neet::CImage32* image32, const neet::CImage8* image8,
                            const neet::CImage1* image1, int dpi);
  // A new canvas (sides clamped into 1..32760) with one layer of the type,
  // an opaque background of colour when asked, and for templates 0..3 a
  // comic page template on a vector layer "Background" below it.
  TMDIChild* CreateDocument(int width, int height, int dpi, neet::TLayerType layerType, bool opaque,
                            neet::TBpp32 colour, int comicTemplate);
  // Fits (with FitZoom, documents larger than the canvas only) and centres
  // the view, then marks the window's view settings applied.
  void SetChildViewSetting(TMDIChild* child);
  // Clears the selected pixels of the active layer (the whole layer when
  // nothing is selected); on a vector layer the object window deletes the
  // selected objects.
  void LayerClear();
  // Mode 0 fills the selection with the drawing colour; mode 1 opens the
  // pattern paste of the brush palette.
  void LayerFill(int mode);

 private:
  // FormUpdateTarget: the refreshes of the update broadcast.
  void BrushListRefresh() override;
  void BrushControlRefresh() override;
  void ChildUpdateView() override;
  void ChildFormResize() override;
  void ChildScrollBars() override;
  void ChildLayerPreview() override;
  void LayerShowActiveTop() override;
  void ColorUpdateView() override;
  void ColorOnSpoit() override;
  void LayerUpdateView() override;
  void LayerFormResize() override;
  void ObjectUpdateView() override;
  void ObjectFormResize() override;
  void NaviUpdateView() override;
  void NaviFormResize() override;
  void AlignUpdateControl() override;
  void ControlUpdateView() override;
  void ToolbarUpdateView() override;
  void ToolbarSetActiveTool() override;

  void closeEvent(QCloseEvent* event) override;
  // Files dropped on the main window's own area (document windows take
  // their own drops): each opened in turn, a refused one does not stop the
  // rest.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool AppMessage(QObject* target, QEvent* event);
  void OpenSettingsFolder();

  // The snap state while no snap bar exists (SharedAlign).
  std::unique_ptr<neet::CMangaAlign> ownAlign_;
};
