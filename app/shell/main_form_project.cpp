// The main window's side of the project window: what the project window may
// ask of the documents, and its creation and wiring.
#include "app/project/qt/project_form.h"
#include "app/project/qt/form_page_add.h"
#include "engine/document/manga_engine.h"
#include "engine/image/pixel.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_project.h"
#include "app/shell/main_printer.h"
#include "app/shell/print_document.h"
#include "app/shell/mdi_child.h"

namespace {

// Gives null for a null window and for one that is no TMDIChild, so callers must allow for null.
TMDIChild* AsChild(DocumentWindow* window) { return dynamic_cast<TMDIChild*>(window); }

}  // namespace

MainProjectHost::MainProjectHost(TMainForm& main) : main_(main) {}

bool MainProjectHost::AlreadyOpened(const std::wstring& path) { return main_.AlreadyOpened(path); }

// Passing false for addToRecent leaves the recent lists and lastOpenFile alone. OpenProject
// returns only success, so the window is fetched afterwards as the active one.
DocumentWindow* MainProjectHost::OpenDocument(const std::wstring& path) {
  if (!main_.OpenProject(path, false, true)) return nullptr;
  return main_.AC();
}

DocumentWindow* MainProjectHost::CreateDocument(const TPageAdd& setup) {
  return main_.CreateDocument(setup.width, setup.height, setup.dpi, setup.layerType, false,
                              neet::Bpp32(0xffffffffu), setup.preset);
}

// The false is what File > Save passes for a project-managed window too.
bool MainProjectHost::SaveDocument(DocumentWindow* window, const std::wstring& path) {
  TMDIChild* child = AsChild(window);
  return child && child->SaveProject(path.c_str(), false);
}

// FocusChild takes the MDI subwindow, not the document widget inside it, hence the search; without
// a match the focus stays.
void MainProjectHost::FocusDocument(DocumentWindow* window) {
  // A page window the artist minimised comes back, as from the Window menu.
  for (QMdiSubWindow* sub : main_.MdiArea->subWindowList())
    if (sub->widget() == AsChild(window)) {
      main_.FocusChild(sub);
      return;
    }
}

std::wstring MainProjectHost::TemplateFolder() const { return main_.TemplateFolder; }

int MainProjectHost::MaxTop(int y) const { return main_.MaxTop(y); }

// Counterpart of the LockAdd that ends a successful OpenProject.
void MainProjectHost::FileLeft(const std::wstring& path) { main_.LockRelease(path); }

std::unique_ptr<neet::CMangaEngine> MainProjectHost::NewDocument() {
  return std::make_unique<neet::CMangaEngine>(main_.SharedAlign(), &main_.System());
}

QPrinter* MainProjectHost::Printer() { return &MainPrinter(); }

// Without the leading :: the name would find this member, which takes no argument.
bool MainProjectHost::PrinterMissing() { return ::PrinterMissing(MainPrinter()); }

// Defined here because the header only forward-declares PrintSeries, and unique_ptr needs the
// complete type to delete it.
MainProjectHost::~MainProjectHost() = default;

// The first page starts the series and later ones join it: three calls, then EndPrinting, make one
// series.
bool MainProjectHost::PrintPage(neet::CMangaEngine& page, const neet::CPrintOutInfo& info, int placement) {
  MainPrinter().setCopyCount(1);
  if (!printing_) printing_ = std::make_unique<PrintSeries>(MainPrinter());
  return printing_->Print(page, info, placement);
}

// Does nothing if no page was printed; after the reset the next PrintPage starts a new series.
void MainProjectHost::EndPrinting() {
  if (printing_) printing_->Finish();
  printing_.reset();
}

void ConnectProjectWindow(TMainForm& main, TFormProject& form, MainProjectHost& host) {
  form.SetHost(&host);
  // While FormProject is null, OpenProject reports a .zrps file as unread.
  FormProject = &form;
  form.FormCreate(main.MainConfig.config);
}
