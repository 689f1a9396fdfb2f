#pragma once
// A main window with its export dialog, scripted file dialogs and recorded
// message boxes, for the tests of saving and exporting documents. Each test
// gets its own settings folder and scratch folder.
#include "app/shell/mdi_child.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/image/tiled_image.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/registry/window_registry.h"
#include "app/shell/main_form.h"
#include "app/windows/form_export.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/track_bar.h"
#include "tests/shell/recording_services.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/language_scope.h"

class SaveFixture : public ::testing::Test {
 protected:
  SaveFixture() {
    qputenv("XDG_CONFIG_HOME", home_.path().toUtf8());
    form.FormCreate(nullptr);
    form.System().rulerShow = false;
    form.show();
    FormExport = &exportForm;
    // The export dialog is answered with what the test asks and counted.
    platform::ModalDialog::SetModalAnswer([this](platform::ModalDialog& dialog) {
      if (&dialog != &exportForm) return otherResult;
      ++exportShown;
      alphaOffered = exportForm.CheckBoxAlpha->isEnabled();
      alphaTicked = exportForm.CheckBoxAlpha->isChecked();
      qualityShown = exportForm.TrackBarJpeg->isEnabled() ? exportForm.TrackBarJpeg->Position() : 0;
      if (exportAnswer) exportAnswer(exportForm);
      return exportResult;
    });
  }
  ~SaveFixture() override {
    platform::ModalDialog::SetModalAnswer({});
    FormExport = nullptr;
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
  std::wstring Temp(const std::string& name) const { return (tmp_.path() + "/" + name.c_str()).toStdWString(); }
  std::string TempUtf8(const std::string& name) const { return (tmp_.path() + "/" + name.c_str()).toStdString(); }

  // A new document of one layer of the type over a transparent background.
  TMDIChild* NewDocument(int w, int h, neet::TLayerType type, bool opaque = false) {
    TMDIChild* child = form.CreateDocument(w, h, 600, type, opaque, neet::Bpp32(0xffffffffu), -1);
    if (child) form.SetChildViewSetting(child);
    return child;
  }
  // Marks the document edited with one undo step, as drawing would.
  static void Touch(TMDIChild* child) {
    neet::CMangaLayer* layer = child->Core()->ActiveLayer();
    child->Undo()->PushUndoLayer(layer, child->Core()->ActiveIndex(), "Test");
    child->Core()->SetEdited(true);
  }

  QTemporaryDir home_;
  QTemporaryDir tmp_;
  neet::LanguageScope english_{1};
  RecordingServices services;
  testing_support::FakeFileDialogs dialogs;
  TMainForm form;
  TFormExport exportForm{&form};

  int exportShown = 0;
  bool alphaOffered = false;
  bool alphaTicked = false;
  int qualityShown = 0;
  int exportResult = platform::kModalOk;
  // The answer of every other dialog.
  int otherResult = platform::kModalCancel;
  std::function<void(TFormExport&)> exportAnswer;
};
