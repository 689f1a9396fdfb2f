#pragma once
// A main window for the tests that work on documents: made as the program
// makes it (FormCreate, shown, rulers off), with a settings folder of its
// own, message boxes recorded and answered by `services`, and the
// interface language the test asks for. Afterwards every document window
// is closed without a question and the settings folder forgotten.
//
// A fixture adds the dialogs it drives as its own members; they are made
// after the main window and gone before it.
#include "app/shell/mdi_child.h"

#include "engine/base/messages/messages_engine.h"
#include "engine/document/manga_engine.h"
#include "engine/view/manga_view.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/shell/main_form.h"
#include "tests/shell/recording_services.h"
#include "tests/support/language_scope.h"

// What a document window shows now, as a copy.
inline neet::CImage32 ShownView(TMDIChild* child) { return neet::CImage32(*child->View()->viewImage); }

// How many pixels two pictures differ in; -1 when their sizes differ.
inline int DifferingPixels(const neet::CImage32& a, const neet::CImage32& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
  int count = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) count += a.PixelGet(x, y).Value() != b.PixelGet(x, y).Value();
  return count;
}

class MainWindowFixture : public ::testing::Test {
 protected:
  // language: 0 Japanese, 1 English, 2 Chinese.
  explicit MainWindowFixture(int language = 1) : language_(language) {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.System().rulerShow = false;
    form.show();
  }
  ~MainWindowFixture() override {
    for (TMDIChild* child : Children()) child->Core()->SetEdited(false);
    form.MdiArea->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    qunsetenv("XDG_CONFIG_HOME");
  }

  std::vector<TMDIChild*> Children() const {
    std::vector<TMDIChild*> out;
    for (QMdiSubWindow* sub : form.MdiArea->subWindowList())
      if (auto* child = dynamic_cast<TMDIChild*>(sub->widget())) out.push_back(child);
    return out;
  }
  TMDIChild* Active() const { return dynamic_cast<TMDIChild*>(form.AC()); }
  // A file name in the test's scratch folder.
  std::wstring Temp(const std::string& name) const { return (tmp_.path() + "/" + name.c_str()).toStdWString(); }

  QTemporaryDir home_;
  QTemporaryDir tmp_;
  neet::LanguageScope language_;
  RecordingServices services;
  TMainForm form;
};
