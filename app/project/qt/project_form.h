#pragma once
// TFormProject: the floating window of the open multi-page project. It owns
// the one CMangaProjectView, shows its page grid (facing thumbnails, one
// sheet a row) and through its menus opens and creates pages, reorders them
// by dragging, inserts, removes and clears pages, marks spreads and sets
// the page-number placement. Every change is written to the project file at
// once; a failed write says so (one message per failed save), and the book
// keeps the change until a later save or the user lets it go.
//
// The window reaches the main window's documents through ProjectFormHost,
// which the shell implements: the project library does not know the shell.
//
// While a page is being opened or created, or a page command asks its
// question (dialogs and document opening run event loops), the book and
// the page indices in hand must stay valid: a busy flag then refuses every
// change of the page list, every grid drag and every other book.
#include <memory>
#include <string>
#include <vector>

#include "app/project/manga_project_view.h"
#include "engine/3d/pointer_button.h"
#include "platform/qt/form_input.h"
#include "platform/qt/tool_window.h"

class DocumentWindow;
class QAction;
class QPrinter;
class QMenu;
class QMenuBar;
struct TPageAdd;
namespace neet {
class CConfigFile;
class CMangaEngine;
class CPrintOutInfo;
struct TProjectExportOptions;
}
namespace platform {
class PanelWidget;
}

// What the project window asks of the main window.
class ProjectFormHost {
 public:
  virtual ~ProjectFormHost() = default;
  // A document window holds path.
  virtual bool AlreadyOpened(const std::wstring& path) = 0;
  // Opens path in a new document window (messages on failure); the new
  // window, or null.
  virtual DocumentWindow* OpenDocument(const std::wstring& path) = 0;
  // A new document of the add page dialog's "new" tab; null on failure.
  virtual DocumentWindow* CreateDocument(const TPageAdd& setup) = 0;
  // Saves the window's document to path without touching the recent
  // lists; false when it was not written.
  virtual bool SaveDocument(DocumentWindow* window, const std::wstring& path) = 0;
  virtual void FocusDocument(DocumentWindow* window) = 0;
  // The folder of page templates, with its closing '/'.
  virtual std::wstring TemplateFolder() const = 0;
  // The highest top a tool window may take.
  virtual int MaxTop(int y) const = 0;
  // A file opened for this window is no longer held by it (its book closed
  // or replaced, a template whose copy could not be saved): whatever the
  // program holds on the file for it, such as one hold on its lock, goes.
  virtual void FileLeft(const std::wstring& path) { (void)path; }

  // What the page exports use. A fresh document with the program's snap
  // state and settings.
  virtual std::unique_ptr<neet::CMangaEngine> NewDocument();
  // The folder the pages go to, ending in '/'; "" when the user cancels.
  virtual std::wstring ChooseFolder(QWidget* owner);
  // The program's printer; null, or missing (it would print nowhere), when
  // there is none to print on.
  virtual QPrinter* Printer() { return nullptr; }
  virtual bool PrinterMissing() { return true; }
  // A flattened page printed; false when it did not print.
  virtual bool PrintPage(neet::CMangaEngine& page, const neet::CPrintOutInfo& info, int placement) {
    (void)page, (void)info, (void)placement;
    return false;
  }
  // After the last page: the pages printed into one file are finished.
  virtual void EndPrinting() {}
};

class TFormProject : public platform::ToolWindow {
  Q_OBJECT
 public:
  static constexpr int kClientWidth = 192;
  static constexpr int kClientHeight = 320;
  static constexpr int kDefaultWidth = 230;
  static constexpr int kDefaultHeight = 360;
  static constexpr int kScrollWidth = 17;
  // The thumbnail sizes of the view items, largest first.
  static constexpr int kViewSizes[5] = {256, 200, 150, 110, 70};

  explicit TFormProject(QWidget* mainWindow);
  ~TFormProject() override;

  void SetHost(ProjectFormHost* host) { host_ = host; }

  void FormCreate(const neet::CConfigFile& store);
  void InitWindowPos();
  void SaveConfig(neet::CConfigFile& store) const;

  neet::CMangaProjectView& Project() { return *project_; }
  // Opens the project file and shows the window; false, with the open
  // project and the window as they were, when the file cannot be read.
  // When a page's document is gone the user is asked first: pages that
  // open blank lose their link at the next save. Declining closes the
  // project (*declined set, false returned; nothing was written). An open
  // project with a change its file lacks goes through SaveBeforeClose
  // first; when the user keeps it, *declined is set and nothing changes.
  // A file that cannot be read is reported here, saying what is wrong with
  // it, and *declined is set as well: the caller has nothing to add.
  bool OpenProjectFile(const std::wstring& path, bool* declined = nullptr);
  // Opens a project just written by File > New Project, whose pages are to
  // start with layerType (the project file does not keep it); no page is
  // current until the user picks one.
  bool OpenNewProject(const std::wstring& path, neet::TLayerType layerType);
  // Shows the window for a project just made or opened.
  void ShowProject();

  void FormResize();
  void UpdateView();

  // Opens page i, focuses its window, or asks how to create it.
  void EditPage(int i);
  // n with leading zeros to four digits.
  static std::wstring PageString(int n);
  // Every document window of the project.
  void FindChildren(std::vector<DocumentWindow*>& list) const;
  // The document window of the current page, or null.
  DocumentWindow* FindChild() const;
  void UpdateNombre(DocumentWindow* window);
  // The numbers of every open page again: they follow the page order, the
  // spreads and the style, which the project window changes. Open
  // documents that are no page of the book (any more) lose theirs.
  void UpdateAllNombre();
  // Reloads the thumbnails of the pages stored at path (a document was
  // saved there); redraws when any. The windows of path get the numbers
  // the page now asks for, or none when path is no page.
  void UpdateThumb(const std::wstring& path);
  void UpdateNombrePos();
  void ResizeProjectThumb(int size);
  // The document at path is a page of the open project.
  bool PageIncluded(const std::wstring& path) const;

  // Writes the project file; one exclamation when it fails.
  bool SaveProjectFile();
  // Before the open project is closed or replaced: a change whose save
  // failed is written again (with always, the project is written anyway).
  // When the file still cannot be written the user chooses between going
  // on without saving (true: the change is dropped) and keeping the
  // project open to make room and save again (false).
  bool SaveBeforeClose(bool always = false);
  // SaveBeforeClose for a command that replaces the book only when its own
  // next step succeeds; *letGo tells that the user let an unwritten change
  // go. When the book stays after all, KeepUnsaved(*letGo) marks that
  // change again, so that closing still asks about it.
  bool SaveBeforeReplace(bool* letGo);
  void KeepUnsaved(bool letGo) {
    if (letGo) unsaved_ = true;
  }
  // A change of the book is not in its file: its last save failed.
  bool Unsaved() const { return unsaved_; }

  // Refreshes the menus' enabled and checked states (their aboutToShow).
  void ManageItemClick();
  void PageItemClick();

  // Page and project commands of the menus.
  void PageCreateItemClick();
  void PageSpreadItemClick();
  void PageNombrePosClick(int pos);  // -1: default placement
  void PageNombreDisableItemClick();
  void PageInsertItemClick();
  void PageRemoveItemClick();
  void PageClearItemClick();
  void ManagePropertyItemClick();
  void ManageViewClick(int size);
  void ManageFolderItemClick();
  void ManageCloseItemClick();
  // Every page flattened into PSD files, web pictures or the printer.
  void ManageExportPSDItemClick();
  void ManageExportWebItemClick();
  void ManageExportPrintItemClick();
  // The page-number style dialog; the current page's number shift dialog.
  void ManageNombreItemClick();
  void PageNombrePageAdjustItemClick();

  // While a page is opened or created (or an export runs): page-list
  // changes and drags are refused.
  bool Busy() const { return busy_ > 0; }
  class BusyScope {
   public:
    explicit BusyScope(TFormProject& form) : form_(form) { ++form_.busy_; }
    ~BusyScope() { --form_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    TFormProject& form_;
  };

  QAction* Item(const char* name) const;
  platform::PanelWidget* Grid() const { return grid_; }
  bool ExportEmpty() const;
  // The window had a place in the settings or was shown for a project.
  bool Restore() const { return restore_; }
  // Saves that failed since creation.
  int FailedSaves() const { return failedSaves_; }

 protected:
  // The captions of the interface language, before the window first shows.
  void OnFirstShow() override;

 private:
  void BuildMenus();
  // Writes the project file and keeps count: true when written, else the
  // book's change is marked unsaved. Says nothing; the callers word it.
  bool WriteBook();
  // The window goes with its closed project and stays hidden on restore.
  void HideProject();
  // Gives back the hold on the lock of the book left (see lockedBook_).
  void LeaveLockedBook();
  void FormMouseDown(int x, int y, neet::TButtonType button);
  void FormMouseMove(int x, int y);
  void FormMouseUp();
  void FormDblClick(int x, int y);
  // Scrolls by a quarter row per whole wheel step (signed, away from the
  // user upward).
  void FormMouseWheel(int steps);
  // The page numbers of one open document: those of its page, or none
  // when it is no page of the book.
  void RenumberWindow(DocumentWindow* window);
  // Page change after a command: save, renumber the open pages, refit,
  // redraw.
  void Changed(bool resize);
  void CreatePage(int i, const TPageAdd& setup);
  void AfterOpen(int i, DocumentWindow* window);
  // False when an export name of any page is taken in the folder and the
  // user does not want it overwritten.
  bool MayOverwrite(const std::wstring& folder, bool web, int message);
  // Runs one export loop under the progress window; one message naming the
  // pages that were not written (or printed).
  void RunExport(int kind, const neet::TProjectExportOptions& options);

  ProjectFormHost* host_ = nullptr;
  std::unique_ptr<neet::CMangaProjectView> project_;
  QMenuBar* mainMenu_ = nullptr;
  QMenu* manageItem_ = nullptr;
  QMenu* pageItem_ = nullptr;
  platform::PanelWidget* grid_ = nullptr;
  bool restore_ = false;
  int button_ = 1;
  // Touchpads send a notch in many small deltas, sideways swipes none.
  platform::WheelSteps wheel_;
  int busy_ = 0;
  int failedSaves_ = 0;
  bool unsaved_ = false;
  // The book file whose lock the open of the book shown took (the opener
  // locks it once OpenProjectFile succeeds); empty when none is held. A
  // book of no pages holds its lock as well.
  std::wstring lockedBook_;
};
