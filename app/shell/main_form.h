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
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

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
class QKeyEvent;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMoveEvent;
class QResizeEvent;
class AppEventHook;
class CTablet;
class MainMenu;
class ShortcutDispatcher;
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
class TAction;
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
  std::vector<DocumentWindow*> Documents() const override;
  neet::CFontList* Fonts() override { return &FontList; }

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
  // A file handed over by a later start of the program: opened now, or
  // once HandOverMustWait no longer holds.
  void OpenHandedOver(const std::wstring& path);
  // A save or export pumps events, the project window is in a dialog or a
  // page open, or any dialog is open: a file opened now would start a
  // second operation or change what they work on.
  bool HandOverMustWait() const;
  // Brings the window to the front after a hand-over; a minimised one
  // comes back as it was before (maximised stays maximised).
  void RaiseHandedOver();

  // The window's own keys of section "MainWindow"; SaveConfig also writes
  // the shortcut file and is false when that failed.
  void LoadConfig();
  bool SaveConfig();
  // Gives every action of the shortcut table its key (main_shortcuts.cpp).
  void ApplyShortcuts();
  // Runs the actions of key presses; fed by AppMessage.
  std::unique_ptr<ShortcutDispatcher> Dispatcher;
  // Puts the window at (0, 0) with the available size of its screen.
  void PlaceFullScreenClient();
  // Every tool window back to its default place, and new document windows
  // to the default placement.
  void InitWindowPositions();

  // Status panel 0's text.
  QString StatusText() const;
  void SetStatusText(const QString& text);

  // Members, in construction order.
  neet::CMangaSystem MangaSystem;
  std::unique_ptr<neet::CMangaControl> MangaControl;  // made by FormCreate
  neet::CMRU MRUFiles;                // 16 recent files
  neet::CMRU MRUFolders;              // 8 recent folders
  // The pen-tablet reader; null while no tablet reader exists (the mouse
  // drives, pressure options are off).
  CTablet* Tablet = nullptr;
  bool FirstActivation = true;
  // What the command line names, absolute; opened at the first activation.
  std::wstring CommandLineFile;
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
  // Takes one hold on this user's lock of the document path, and releases
  // one (both nothing while locking is off or without a settings folder).
  void LockAdd(const std::wstring& path);
  void LockRelease(const std::wstring& path);
  // While locking is on and the file at path has a lock file, warns that
  // another user has it open (naming them) and tells whether the user went
  // on; true at once otherwise. Opening and saving onto a file ask alike.
  bool ConfirmLockedFile(QWidget* owner, const std::wstring& path);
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
  // comic page template on a vector layer "Background" below it. Null,
  // after the out-of-memory message, for a canvas this process cannot
  // address (memory_refusal.h).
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

  // ---- Main menu and actions (main_menu.h, main_actions.cpp) ----

  // The ten action lists and the menu bar; made by the constructor.
  std::unique_ptr<MainMenu> Menu;
  // The action or menu item of that name; null for an unknown name.
  platform::TAction* Action(const QString& name) const;
  QAction* MenuItem(const QString& name) const;
  // Number of the filter last chosen from the Filter menu (1..19), 0 none.
  int LastFilter = 0;
  // Runs the entry of filter number (1..19) with its menu arguments.
  void RunFilter(int number);
  // The end of most commands: the active document window forgets the keys
  // held while the menu had the focus and redraws; the navigator's and the
  // undo window's buttons follow.
  void AfterSelectMenu();
  // Every open document drawn again: for settings that all of them draw
  // with (the grid), not only the active one.
  void RedrawDocuments();
  // Called first by every AfterSelectMenu (tests count refreshes with it).
  std::function<void()> OnAfterSelectMenu;
  // The drop-down handlers of the top menus: enable, disable and check
  // their items just before they show.
  void FileItemClick();
  void EditItemClick();
  void SelectItemClick();
  void FilterItemClick();
  void ViewItemClick();
  void SnapItemClick();
  void ColorItemClick();
  void ToolItemClick();
  void WindowItemClick();
  void HelpItemClick();
  // Chooses the interface language by the Help > Language items: 0 auto,
  // 1 Japanese, 2 English, 3 Chinese.
  void HelpLangItemClick(int langIndex);

  // ---- Commands on the active document (main_commands.cpp) ----
  // Each does nothing without an active document window.
  // 0 undo, 1 redo: nothing while Space is held, a hand mode or a press is
  // in progress, the edit lock is held or a long operation runs.
  void UndoRedo(int kind) override;
  // 0 select all, 1 clear, 2 invert.
  void DoSelect(int kind);
  // 0 mirror, 2 reset rotation and mirror, 3 turn back, 4 turn forward.
  void SetView(int kind) override;
  // Lifts the active layer (or its selected part) into a free transform
  // and shows the document window's transform panel.
  void BeginTransforming();
  // Settles a pending transform, asking whether to apply a changed one;
  // false when the user cancelled (the transform stays pending).
  bool EndTransforming() override;
  // The same for the given document window.
  bool EndTransforming(TMDIChild* child);
  // Window menu document item index (0..4): activates that window.
  void MDIChildItemClick(int index);
  // Makes a document window the active one with the keyboard focus; a
  // minimised one is shown again first.
  void FocusChild(QMdiSubWindow* sub);
  // The document windows, the active one first, then by last activation.
  std::vector<TMDIChild*> ChildrenByActivation() const;
  // The lowest top edge a tool window may take: below the main window's
  // title bar and menu bar.
  int MaxTop(int y) const;

  // ---- Recent files and folders (main_recent.cpp) ----
  // Opens recent file index (an unsupported extension is reported and
  // stays listed); false when nothing opened.
  bool OpenMRUFile(int index);
  // The open dialog in recent folder index.
  bool OpenMRUFolder(int index);
  // The active document saved under a new name, the dialog starting in
  // recent folder index, through SaveIntoFolder.
  bool SaveMRUFolder(int index);
  // Saving the active document into a folder; unset, the document
  // window's own save flow does it (tests put a recorder here).
  std::function<bool(const std::wstring& folder)> SaveIntoFolder;

  // The execute handler of each action, named after it. A handler whose
  // command is not built yet does nothing.
  // File
  void ActionFileNewExecute(QObject* sender);
  void ActionFileProjectExecute(QObject* sender);
  void ActionFileClipboardExecute(QObject* sender);
  void ActionFileOpenExecute(QObject* sender);
  void ActionFileCloseExecute(QObject* sender);
  void ActionFileSaveExecute(QObject* sender);
  void ActionFileSaveAsExecute(QObject* sender);
  void ActionFileRasterizeNewExecute(QObject* sender);
  void ActionFileRasterizeClipExecute(QObject* sender);
  void ActionFileSerialExecute(QObject* sender);
  void ActionFilePrintExecute(QObject* sender);
  // Prints the active document through the print options dialog.
  void PrintDocument();
  void ActionFilePrintSettingsExecute(QObject* sender);
  void ActionFileTabletInitExecute(QObject* sender);
  void ActionFileTabletStdExecute(QObject* sender);
  void ActionFileTabletPrimaryExecute(QObject* sender);
  void ActionFileTabletMouseExecute(QObject* sender);
  void ActionFileEnvExecute(QObject* sender);
  void ActionFileShortcutExecute(QObject* sender);
  void ActionFileQuitExecute(QObject* sender);
  // Edit
  void ActionEditUndoExecute(QObject* sender);
  void ActionEditRedoExecute(QObject* sender);
  void ActionEditCutExecute(QObject* sender);
  void ActionEditCopyExecute(QObject* sender);
  void ActionEditCopyMergedExecute(QObject* sender);
  void ActionEditPasteExecute(QObject* sender);
  void ActionEditFillExecute(QObject* sender);
  void ActionEditFillPatExecute(QObject* sender);
  void ActionEditClearExecute(QObject* sender);
  void ActionEditCropExecute(QObject* sender);
  void ActionEditResampleExecute(QObject* sender);
  void ActionEditResizeExecute(QObject* sender);
  void ActionEditRotateRightExecute(QObject* sender);
  void ActionEditRotateLeftExecute(QObject* sender);
  void ActionEditRotate180Execute(QObject* sender);
  void ActionEditRotateMirrorExecute(QObject* sender);
  void ActionEditRotateUpsideExecute(QObject* sender);
  void ActionEditLayerMergeExecute(QObject* sender);
  void ActionEditDeleteDraftExecute(QObject* sender);
  // Select
  void ActionSelectAllExecute(QObject* sender);
  void ActionSelectClearExecute(QObject* sender);
  void ActionSelectInverseExecute(QObject* sender);
  void ActionSelectExpandExecute(QObject* sender);
  void ActionSelectContractExecute(QObject* sender);
  void ActionSelectGaussExecute(QObject* sender);
  void ActionSelectRectExecute(QObject* sender);
  void ActionSelectConvertExecute(QObject* sender);
  void ActionSelectConvertAddExecute(QObject* sender);
  void ActionSelectForeExecute(QObject* sender);
  void ActionSelectTransformExecute(QObject* sender);
  void ActionSelectBorderExecute(QObject* sender);
  void ActionSelectAntsExecute(QObject* sender);
  void ActionSelectColorExecute(QObject* sender);
  void ActionSelectSettingsExecute(QObject* sender);
  // Filter
  void ActionFilterRetryExecute(QObject* sender);
  void ActionFilterColorLevelExecute(QObject* sender);
  void ActionFilterColorTonecurveExecute(QObject* sender);
  void ActionFilterColorChannelExecute(QObject* sender);
  void ActionFilterColorARGBExecute(QObject* sender);
  void ActionFilterColorHSVExecute(QObject* sender);
  void ActionFilterColorBalanceExecute(QObject* sender);
  void ActionFilterColorMonoYExecute(QObject* sender);
  void ActionFilterColorMonoRGBExecute(QObject* sender);
  void ActionFilterColorPosterExecute(QObject* sender);
  void ActionFilterBlurGaussExecute(QObject* sender);
  void ActionFilterBlurMotionExecute(QObject* sender);
  void ActionFilterBlurRadialExecute(QObject* sender);
  void ActionFilterPixelMosaicExecute(QObject* sender);
  void ActionFilterPixelNoiseExecute(QObject* sender);
  void ActionFilterDrawConcentExecute(QObject* sender);
  void ActionFilterDrawRyusenExecute(QObject* sender);
  void ActionFilterDrawUniExecute(QObject* sender);
  void ActionFilterDrawCloudExecute(QObject* sender);
  void ActionFilterDrawSandExecute(QObject* sender);
  // View
  void ActionViewZoomInExecute(QObject* sender);
  void ActionViewZoomOutExecute(QObject* sender);
  void ActionViewFitExecute(QObject* sender);
  void ActionViewConst100Execute(QObject* sender);
  void ActionViewConst12Execute(QObject* sender);
  void ActionViewConst25Execute(QObject* sender);
  void ActionViewConst33Execute(QObject* sender);
  void ActionViewConst50Execute(QObject* sender);
  void ActionViewConst66Execute(QObject* sender);
  void ActionViewConst150Execute(QObject* sender);
  void ActionViewConst200Execute(QObject* sender);
  void ActionViewConst300Execute(QObject* sender);
  void ActionViewOpenFitExecute(QObject* sender);
  void ActionViewLeftExecute(QObject* sender);
  void ActionViewFlipInitExecute(QObject* sender);
  void ActionViewRightExecute(QObject* sender);
  void ActionViewFlipExecute(QObject* sender);
  void ActionViewRulerExecute(QObject* sender);
  void ActionViewGridExecute(QObject* sender);
  void ActionViewPixelGridExecute(QObject* sender);
  void ActionViewGridSettingsExecute(QObject* sender);
  void ActionViewBrushSizeExecute(QObject* sender);
  void ActionViewLayerPreviewExecute(QObject* sender);
  void ActionViewTransBGExecute(QObject* sender);
  void ActionViewBGColorExecute(QObject* sender);
  void ActionViewOnionExecute(QObject* sender);
  void ActionViewMTExecute(QObject* sender);
  // Snap
  void ActionSnapOffExecute(QObject* sender);
  void ActionSnapBrushParaExecute(QObject* sender);
  void ActionSnapBrushXYExecute(QObject* sender);
  void ActionSnapBrushVanishExecute(QObject* sender);
  void ActionSnapBrushRadialExecute(QObject* sender);
  void ActionSnapBrushCircleExecute(QObject* sender);
  void ActionSnapBrushCurveExecute(QObject* sender);
  void ActionSnapBrush3DExecute(QObject* sender);
  void ActionSnapShapeGridExecute(QObject* sender);
  void ActionSnapShapeCmExecute(QObject* sender);
  void ActionSnapShapeMmExecute(QObject* sender);
  void ActionSnapDrawExecute(QObject* sender);
  void ActionSnapDrawIriExecute(QObject* sender);
  void ActionSnapSaveExecute(QObject* sender);
  // Color
  void ActionColorInitExecute(QObject* sender);
  void ActionColorSwapExecute(QObject* sender);
  void ActionColorForeBgExecute(QObject* sender);
  void ActionColorTransExecute(QObject* sender);
  void ActionColorToggleExecute(QObject* sender);
  void ActionColorBarExecute(QObject* sender);
  void ActionColorWheelExecute(QObject* sender);
  void ActionColorLockPaletteExecute(QObject* sender);
  // Tool
  void ActionToolBrushExecute(QObject* sender);
  void ActionToolEraserExecute(QObject* sender);
  void ActionToolDotExecute(QObject* sender);
  void ActionToolStampExecute(QObject* sender);
  void ActionToolFillRectExecute(QObject* sender);
  void ActionToolFillEllipseExecute(QObject* sender);
  void ActionToolFillPolygonExecute(QObject* sender);
  void ActionToolLineExecute(QObject* sender);
  void ActionToolFrameExecute(QObject* sender);
  void ActionToolFrameRectExecute(QObject* sender);
  void ActionToolObjectExecute(QObject* sender);
  void ActionToolDivideExecute(QObject* sender);
  void ActionToolBucketExecute(QObject* sender);
  void ActionToolGradExecute(QObject* sender);
  void ActionToolTextExecute(QObject* sender);
  void ActionToolMoveExecute(QObject* sender);
  void ActionToolSelectRectExecute(QObject* sender);
  void ActionToolSelectEllipseExecute(QObject* sender);
  void ActionToolSelectPolygonExecute(QObject* sender);
  void ActionToolSelectLassoExecute(QObject* sender);
  void ActionToolSelectMagicExecute(QObject* sender);
  void ActionToolSelectPenExecute(QObject* sender);
  void ActionToolSpoitExecute(QObject* sender);
  void ActionToolRulerExecute(QObject* sender);
  void ActionToolHandMoveExecute(QObject* sender);
  void ActionToolHandRotExecute(QObject* sender);
  // Window
  void ActionWindowNaviExecute(QObject* sender);
  void ActionWindowLayerExecute(QObject* sender);
  void ActionWindowLayerInfoExecute(QObject* sender);
  void ActionWindowBrushExecute(QObject* sender);
  void ActionWindowBrushControlExecute(QObject* sender);
  void ActionWindowColorExecute(QObject* sender);
  void ActionWindowPaletteExecute(QObject* sender);
  void ActionWindowUndoExecute(QObject* sender);
  void ActionWindowTabExecute(QObject* sender);
  void ActionWindowTabSettingsExecute(QObject* sender);
  void ActionWindowInitExecute(QObject* sender);
  void ActionWindowCanvasFixExecute(QObject* sender);
  // Help, layer and brush
  void ActionHelpVersionExecute(QObject* sender);
  void ActionHelpDevBenchExecute(QObject* sender);
  void ActionHelpDevTestExecute(QObject* sender);
  void ActionHelpDebugExecute(QObject* sender);
  void ActionHelpFolderExecute(QObject* sender);
  void ActionLayerAdd1Execute(QObject* sender);
  void ActionLayerAdd8Execute(QObject* sender);
  void ActionLayerAdd32Execute(QObject* sender);
  void ActionLayerAddVectorExecute(QObject* sender);
  void ActionLayerAddFolderExecute(QObject* sender);
  void ActionLayerProtectAlphaExecute(QObject* sender);
  void ActionLayerClippingExecute(QObject* sender);
  void ActionLayerLockExecute(QObject* sender);
  void ActionLayerDupExecute(QObject* sender);
  void ActionLayerRasterExecute(QObject* sender);
  void ActionLayerMaskExecute(QObject* sender);
  void ActionLayerMaskInvExecute(QObject* sender);
  void ActionLayerPropExecute(QObject* sender);
  void ActionLayerMergeDownExecute(QObject* sender);
  void ActionLayerMergeFolderExecute(QObject* sender);
  void ActionLayerFore2LayerExecute(QObject* sender);
  void ActionLayerLayer2ForeExecute(QObject* sender);
  void ActionBrushPrevExecute(QObject* sender);
  void ActionBrushNextExecute(QObject* sender);
  void ActionBrushLargeExecute(QObject* sender);
  void ActionBrushSmallExecute(QObject* sender);

  // ---- Timers (main_form_timers.cpp) ----
  // Watch (50 ms): a change of the active document window refreshes every
  // tool window for it; histograms and the selection mark once an edit has
  // rested; list drags scroll.
  void TimerWatchTimer();
  // Tablet (100 ms): hover states end, and the canvas scrolls while a drag
  // is held past the document window's edge.
  void TimerTabletTimer();
  // Ants (200..1500 ms): the selection outline marches; the interval
  // follows the time the drawing took.
  void TimerAntTimer();
  // The ants interval after a drawing that took ms milliseconds.
  static int AntsInterval(uint32_t ms);
  // The automatic scroll of one axis for the pointer at pos in a client
  // side of size: +40 before the first 3 pixels, −40 within the last 2.
  static int AutoScrollStep(int pos, int size);
  // Full refreshes made by the watch since start (the tests count them).
  int WatchRefreshes = 0;
  // Grows by one at every outline drawing; wraps.
  uint32_t AntsPhase = 0;
  // The pointer on the screen and the millisecond clock the timers read;
  // tests set their own (offscreen has no pointer to move).
  std::function<QPoint()> PointerPos;
  std::function<uint32_t()> TimerClock;

  // ---- Shutdown (main_form_close.cpp) ----
  // Every document window is asked first; true when none refused.
  bool CloseQueryAll();
  // The close steps once every document agreed: each window's settings,
  // the settings files and lists, the locks, the tool windows hidden. One
  // message names the files that could not be written.
  void FormClose();
  // Each window's settings into the store, then the settings files and
  // lists to disk; the paths that could not be written.
  std::vector<std::wstring> WriteSettings();
  // Each window's settings into store. With failed, the windows with files
  // of their own (brush lists, palettes, page styles) write them too, and
  // the paths that could not be written are appended; without, no file is
  // touched and the palette, which writes its settings only with its files,
  // is left out.
  void SaveAllWindows(neet::CConfigFile& store, std::vector<std::wstring>* failed);
  // Once every window has read its settings at start: a settings store
  // that had no file then takes, as what the close compares with, the text
  // it would be written as now (settings_files::TakeBaseline).
  void TakeSettingsBaseline();

  // Ends that do not come through Quit. Every one runs Quit's own road, so
  // that the user is asked the same questions and the same things are kept.
  //
  // A request to end from outside (a kill, the terminal closed, Ctrl+C):
  // the close runs as Quit does, each modified document asked, Cancel
  // keeping the program running. It waits while a save or another long
  // operation, a dialog, a menu or a held button is under way (a close
  // would cut them off), and runs once they are over. A request that comes
  // while one waits or is being answered is the same request.
  void RequestEnd();
  // The desktop session is ending (log-out, shut-down) and asks first. With
  // mayAsk the close runs at once as Quit does; false when it did not (the
  // user cancelled, or something is under way that a close would cut
  // off): the session should then not end. Without mayAsk nothing can be
  // asked: only the settings are written, the documents stay open.
  bool SessionEnding(bool mayAsk);
  // The process is ending without the close (the display connection was
  // lost and the toolkit ends the process): the settings are written and
  // the locks released, without a word. Nothing once the close has run.
  void EndWithoutClose();
  // The application's request to quit (the session manager's last word at
  // a log-out, sent whatever was answered before) goes the way of
  // RequestEnd while the close has not run: the toolkit's own handling
  // would close every window in turn, tool windows before the main window
  // perhaps, so that a Cancel left them closed and their closed state was
  // written as the user's choice.
  void TakeQuitRequests();
  // The main window whose EndWithoutClose runs when the process ends
  // without returning from main; null when none.
  static void KeepAtExit(TMainForm* form);
  // The Window menu's hide command: hides the tool windows chosen by the
  // Tab settings, or shows every one again by its own shown flag.
  void ChangeTabState();
  // True while the tool windows are not hidden by ChangeTabState.
  bool WindowsShown = true;

  // ---- Input routing (app_event_hook.cpp) ----
  // A key pressed or released in any window, handed to the active
  // document's hub (nothing without one).
  void OnWheneverKeydown(uint16_t key);
  void OnWheneverKeyup(uint16_t key);
  // The application came back from minimised: the tablet is reopened and
  // the active hub forgets held buttons, the stroke and held keys.
  void AppRestore();
  // Reopens the tablet reader; false without one or during a stroke.
  bool ResetTablet();
  // The first activation's work (the file named on the command line);
  // true when it ran, which happens once.
  bool FormActivate();
  // The file named first after the program on its command line
  // (handover::CommandLinePath), when it exists; false when nothing opened.
  bool OpenCommandLineFile(const std::wstring& path);
  // A double click on the empty workspace: the open dialog in the folder of
  // the file opened last.
  void FormDblClick();
  // The pen's eraser end made the tool the eraser.
  bool EraserSwitched() const;

  // ---- Clipboard, colour and image commands (main_edit_commands.cpp) ----
  // Each but DoColor and UpdateIriNuki does nothing without an active
  // document window. Cut, copy and paste take vector objects through the
  // object window on a vector layer, pixels otherwise; a locked layer
  // refuses a cut with a message.
  void DoCut();
  void DoCopy();
  void DoPaste();
  // Greys the active colour layer (or its selected part), one undo step:
  // kind 0 by luminance, 1 by the mean of red, green and blue.
  void FilterMono(int kind);
  // Toggles the checkerboard background; one undo step.
  void DoTransBG();
  // The background-colour dialog; OK is one undo step.
  void DoBGColor();
  // 0 black on white again, 1 the drawing colours swapped, 2 the brush
  // paints with the drawing colours, 3 with the transparent colour, 4 the
  // one of those two it does not; nothing while a stroke is being drawn.
  void DoColor(int kind);
  // The stroke's taper switches from the current brush (before a press).
  void UpdateIriNuki();

  // ---- Snap commands and presets (main_snap_commands.cpp) ----
  // The parallel snap (mode 1): with a document a direction pick from the
  // last pointer position starts, or the pick under way ends.
  void DoSnapBrush(int mode);
  // Stores the shared snap state as a named preset of the active document
  // (newest first, at most kSnapPresets).
  void SaveSnap();
  // Writes preset index into the shared snap state and moves it first.
  void LoadSnap(int index);
  static constexpr int kSnapPresets = 10;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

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
  // The application hook (AppEventHook) hands every event here: shortcut
  // dispatch first, then the hook's own routing.
  friend class AppEventHook;
  bool AppMessage(QObject* target, QEvent* event);
  // Makes the tablet reader and the application hook.
  void InstallAppHook(platform::KeyStateFilter* keyFilter);
  void OpenSettingsFolder();
  // Puts back the document window a running long operation started on.
  void KeepActiveDuringLongOperation(QMdiSubWindow* activated);
  // Ends the presses still held in the document windows other than the one
  // just made active.
  void EndInputLeftBehind(QMdiSubWindow* activated);

  // The outer frame a maximised window returns to when it is restored.
  // Started maximised, the window is placed with the settings' frame only
  // once it is first restored (a maximised window is not resized), and
  // until then that frame is what the close writes back. Afterwards the
  // close writes Qt's normal geometry with the frame margins last seen in
  // the normal state.
  QRect restoreOuter_;
  bool restorePending_ = false;
  QMargins normalMargins_;
  void NoteNormalFrame();

  // The document window last made active outside a long operation.
  QPointer<QMdiSubWindow> settledActive_;
  // The close has run (its steps are not repeated at the process's end).
  bool closed_ = false;
  // A request to end from outside is waiting or being answered.
  bool endRequested_ = false;
  void TryRequestedEnd();

  // The document window the watch saw last: none yet before the first
  // tick; a window that was destroyed since counts as a change.
  QPointer<QMdiSubWindow> lastWatched_;
  bool watchedOnce_ = false;
  bool lastWatchedWindow_ = false;
  // The snap state while no snap bar exists (SharedAlign).
  std::unique_ptr<neet::CMangaAlign> ownAlign_;
  std::unique_ptr<CTablet> ownTablet_;
  // Last: gone first, so no event reaches the hook while the rest goes.
  std::unique_ptr<AppEventHook> appHook_;
};
