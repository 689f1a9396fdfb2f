#pragma once
// The project window's host in the main window (main_form_project.cpp).
#include "app/project/qt/project_form.h"

#include <memory>

class PrintSeries;

class TMainForm;

class MainProjectHost : public ProjectFormHost {
 public:
  explicit MainProjectHost(TMainForm& main);
  bool AlreadyOpened(const std::wstring& path) override;
  DocumentWindow* OpenDocument(const std::wstring& path) override;
  DocumentWindow* CreateDocument(const TPageAdd& setup) override;
  bool SaveDocument(DocumentWindow* window, const std::wstring& path) override;
  void FocusDocument(DocumentWindow* window) override;
  std::wstring TemplateFolder() const override;
  int MaxTop(int y) const override;
  // Its lock goes, as a document's does when its window closes.
  void FileLeft(const std::wstring& path) override;
  std::unique_ptr<neet::CMangaEngine> NewDocument() override;
  QPrinter* Printer() override;
  bool PrinterMissing() override;
  bool PrintPage(neet::CMangaEngine& page, const neet::CPrintOutInfo& info, int placement) override;
  void EndPrinting() override;
  ~MainProjectHost() override;

 private:
  TMainForm& main_;
  std::unique_ptr<PrintSeries> printing_;  // the pages printed since the last EndPrinting
};

// Makes form the program's project window (FormProject), served by host,
// and reads its settings.
void ConnectProjectWindow(TMainForm& main, TFormProject& form, MainProjectHost& host);
