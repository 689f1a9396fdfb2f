#pragma once
// A main window (main_window_fixture.h) with its export dialog and scripted
// file dialogs, for the tests of saving and exporting documents.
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
#include "tests/shell/main_window_fixture.h"
#include "tests/support/fake_file_dialogs.h"

class SaveFixture : public MainWindowFixture {
 protected:
  SaveFixture() {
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
  }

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

  // Save As of child onto path through the save dialog, refused because
  // another window shows that file: one message naming it, the user's stop
  // reported, the document still without a file.
  void ExpectSaveAsRefusedAsAnotherWindowsFile(TMDIChild* child, const std::wstring& path) {
    services.messages.clear();
    dialogs.answers.push_back({true, {path}, 0});
    bool cancelled = false;
    EXPECT_FALSE(child->SaveProject(&cancelled));
    EXPECT_TRUE(cancelled);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], path + L"\n\nThis file is open in another window. Close that window first, "
                                           L"or save under another name.");
    EXPECT_EQ(child->Core()->Title(), L"Untitled");
  }

  testing_support::FakeFileDialogs dialogs;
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
