// The export settings dialog: what Prepare enables, the quality label and
// the size caption.
#include "tests/windows/shell_fixture.h"

#include <gtest/gtest.h>

#include "app/windows/form_export.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>

#include "platform/qt/track_bar.h"

namespace {

using window_test::FakeDocument;
using window_test::FakeServices;
using window_test::FakeShell;

TEST(FormExport, QualityLabelFollowsTheTrackBarAndTurnsRedBelow80) {
  TFormExport form;
  const QColor normal = form.palette().color(QPalette::WindowText);
  struct Case {
    int position;
    const char* text;
    bool red;
  };
  const Case cases[] = {{80, "80%", false}, {79, "79%", true}, {5, "5%", true}, {95, "95%", false},
                        {1, "5%", true},    {200, "95%", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    // Set by code: the change event still rewrites the label.
    form.TrackBarJpeg->SetPosition(c.position);
    EXPECT_EQ(form.LabelJpegValue->text(), QString::fromLatin1(c.text));
    const QColor colour = form.LabelJpegValue->palette().color(QPalette::WindowText);
    EXPECT_EQ(colour, c.red ? QColor(Qt::red) : normal);
  }
}

TEST(FormExport, PrepareEnablesWhatIsAskedAndShowsTheCanvasSize) {
  FakeShell shell;
  FakeServices services;
  window_test::Installed installed(shell, services);
  FakeDocument document;
  document.engine.Initialize(1000, 700);
  shell.document = &document;

  // The document written need not be the active one (closing the program
  // asks about each in turn): its own size is shown.
  FakeDocument written;
  written.engine.Initialize(320, 240);

  TFormExport form;
  form.Prepare(document.engine, true, true, 0);
  EXPECT_TRUE(form.CheckBoxAlpha->isEnabled());
  EXPECT_TRUE(form.CheckBoxAlpha->isChecked());
  EXPECT_FALSE(form.TrackBarJpeg->isEnabled());
  EXPECT_FALSE(form.LabelJpeg->isEnabled());
  EXPECT_FALSE(form.LabelJpegValue->isEnabled());

  form.Prepare(written.engine, false, false, 60);
  EXPECT_FALSE(form.CheckBoxAlpha->isEnabled());
  EXPECT_FALSE(form.CheckBoxAlpha->isChecked());
  EXPECT_TRUE(form.TrackBarJpeg->isEnabled());
  EXPECT_EQ(form.TrackBarJpeg->Position(), 60);
  EXPECT_EQ(form.LabelJpegValue->text(), QStringLiteral("60%"));
  EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("320 * 240 (32bpp)"));

  // Showing it, also without an active document, keeps the size of the
  // document written; a form never prepared keeps its text without one.
  shell.document = nullptr;
  form.UpdateCaption();
  EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("320 * 240 (32bpp)"));
  TFormExport fresh;
  fresh.UpdateCaption();
  EXPECT_TRUE(fresh.StatusBar->currentMessage().isEmpty());
}

TEST(FormExport, OkAndCancelGiveTheirResults) {
  TFormExport form;
  platform::ModalDialog::SetModalAnswer([&form](platform::ModalDialog&) {
    form.BitBtnCancel()->click();
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalCancel);
  platform::ModalDialog::SetModalAnswer([&form](platform::ModalDialog&) {
    form.BitBtnOk()->click();
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
  platform::ModalDialog::SetModalAnswer({});
}

}  // namespace
