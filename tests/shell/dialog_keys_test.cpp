// The main window's dialogs closed from the keyboard: Escape leaves the
// document, its undo history and the settings as they were; Enter, also
// with the focus in the changed control, does what a click on OK does.
#include "app/shell/dialog_makers.h"

#include "app/project/qt/form_new.h"
#include "app/registry/window_registry.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <functional>

#include "engine/document/manga_select.h"
#include "engine/edit/manga_undo.h"
#include "engine/edit/select_edit.h"
#include "platform/qt/modal_dialog.h"
#include "tests/shell/main_window_fixture.h"

namespace {

using platform::ModalDialog;

// One change the user makes in a dialog: the index of the control among the
// dialog's widgets and what it is set to, chosen at the first opening so
// that every opening makes the same change.
struct KeyChange {
  // Stays -1 when the dialog offers no control to change; MakeKeyChange then does nothing and
  // returns an empty name.
  int index = -1;
  int value = 0;
};

// The index counts through findChildren<QWidget*>(), the same call MakeKeyChange makes, so it
// names the same control only while each opening builds its widgets in the same order.
KeyChange ChooseKeyChange(ModalDialog& dialog) {
  const QList<QWidget*> all = dialog.findChildren<QWidget*>();
  // A typed choice list first: its text is taken on Enter.
  for (int i = 0; i < all.size(); ++i)
    if (auto* c = qobject_cast<QComboBox*>(all[i]->parentWidget());
        c && c->isEditable() && c->isVisible() && c->isEnabled() && qobject_cast<QLineEdit*>(all[i]))
      return {i, 300};
  // The first visible, enabled widget that passes one of these casts wins. A spin box passes none
  // of them itself but is reached through the line edit inside it.
  for (int i = 0; i < all.size(); ++i) {
    QWidget* w = all[i];
    if (!w->isVisible() || !w->isEnabled()) continue;
    if (auto* s = qobject_cast<QSlider*>(w)) return {i, s->minimum() + (s->maximum() - s->minimum()) * 3 / 4};
    // Here the value is the entry to end on, 0 or 1, whichever is not current, so the list needs
    // at least two entries.
    if (auto* c = qobject_cast<QComboBox*>(w); c && !c->isEditable() && c->count() > 1)
      return {i, c->currentIndex() == 0 ? 1 : 0};
    // The number must differ from the one shown: a field reading 40 or 40.0 gets 30, any other
    // text gets 40.
    if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->isReadOnly())
      return {i, e->text().toDouble() == 40 ? 30 : 40};
    if (auto* b = qobject_cast<QCheckBox*>(w)) return {i, b->isChecked() ? 0 : 1};
  }
  return {};
}

// Makes the change with the focus in the control; its name.
std::string MakeKeyChange(ModalDialog& dialog, const KeyChange& change) {
  if (change.index < 0) return "";
  // value() gives null for an index past the end, so a dialog with fewer widgets is left
  // unchanged.
  QWidget* w = dialog.findChildren<QWidget*>().value(change.index);
  if (!w) return "";
  // The test sends Escape or Return to the dialog's focus widget, so the focus set here decides
  // which control receives the key.
  w->setFocus();
  if (auto* s = qobject_cast<QSlider*>(w)) s->setValue(change.value);
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    // Starts from the other entry so that the arrow key makes the final move: for value 0 it
    // selects entry 1 and presses Up, for value 1 it selects entry 0 and presses Down.
    c->setCurrentIndex(change.value == 0 ? 1 : 0);
    QTest::keyClick(c, change.value == 0 ? Qt::Key_Up : Qt::Key_Down);
  }
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // Typing replaces the selected text; without the selection, 40 typed into a field holding 100
    // would be added to it. No Return follows, so the text is still being edited when the closing
    // key arrives.
    e->selectAll();
    QTest::keyClicks(e, QString::number(change.value));
  }
  if (auto* b = qobject_cast<QCheckBox*>(w)) b->setChecked(change.value != 0);
  return std::string(w->metaObject()->className()) + " " + w->objectName().toStdString() + " in " +
         (w->parentWidget() ? w->parentWidget()->objectName().toStdString() : "");
}

class DialogKeysTest : public MainWindowFixture {
 protected:
  // The answer function refers to locals of the test body, so it must not outlive the test, even
  // one that ends early.
  ~DialogKeysTest() override { ModalDialog::SetModalAnswer({}); }

  // What the user could see change: the document's picture, size, layers,
  // undo steps and edited mark, and the settings as they would be written.
  std::string State() {
    // The document's summary stays on one line, with the settings after the first line break,
    // because the test cuts there to compare the document alone. Without an active document that
    // line is empty.
    std::string out;
    if (TMDIChild* child = Active()) {
      const neet::CMangaEngine& doc = *child->Core();
      out += std::to_string(doc.Width()) + "x" + std::to_string(doc.Height()) + " layers " +
             std::to_string(doc.LayerNum()) + " steps " + std::to_string(child->Undo()->Count()) + " edited " +
             std::to_string(doc.Edited());
      // One hash runs through the layers in order, so swapping two different layers changes it as
      // well as altering a pixel does.
      QCryptographicHash hash(QCryptographicHash::Md5);
      for (int i = 0; i < doc.LayerNum(); ++i) {
        const neet::CImageTile32& image = doc.LayerAt(i)->Image32();
        for (int y = 0; y < image.Height(); ++y)
          for (int x = 0; x < image.Width(); ++x) {
            const uint32_t v = image.PixelGet(x, y).Value();
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
          }
      }
      out += " pixels " + hash.result().toHex().toStdString();
    }
    // Everything the settings file would hold, written aside.
    form.SaveConfig();
    form.MainConfig.SaveConfig(&form.MangaSystem);
    // This has to come before Save, which writes out what the config has gathered by then.
    if (FormNew.Made()) FormNew->SaveConfig(form.MainConfig.config);
    form.MainConfig.config.Save(Temp("settings.ini"));
    QFile settings(QString::fromStdWString(Temp("settings.ini")));
    if (settings.open(QIODevice::ReadOnly)) out += "\n" + settings.readAll().toStdString();
    // Files under the settings folder count by path and content, which shows a dialog that writes
    // to disk directly.
    QDirIterator it(home_.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      if (file.open(QIODevice::ReadOnly))
        out += "\n" + file.fileName().toStdString() + " " +
               QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5).toHex().toStdString();
    }
    return out;
  }

  // As a member of the derived class it is built after the form it refers to and destroyed before
  // it.
  DialogMakers makers{form};
};

TEST_F(DialogKeysTest, EscapeLeavesAllAndEnterDoesWhatOkDoes) {
  const struct {
    const char* name;
    std::function<void(TMainForm&)> open;
  } dialogs[] = {
      {"resample", [](TMainForm& f) { f.ActionEditResampleExecute(nullptr); }},
      {"resize", [](TMainForm& f) { f.ActionEditResizeExecute(nullptr); }},
      {"select settings", [](TMainForm& f) { f.ActionSelectSettingsExecute(nullptr); }},
      {"tab settings", [](TMainForm& f) { f.ActionWindowTabSettingsExecute(nullptr); }},
      {"grid settings", [](TMainForm& f) { f.ActionViewGridSettingsExecute(nullptr); }},
      {"environment", [](TMainForm& f) { f.ActionFileEnvExecute(nullptr); }},
      {"selection border", [](TMainForm& f) { f.ActionSelectBorderExecute(nullptr); }},
      {"selection expand", [](TMainForm& f) { f.ActionSelectExpandExecute(nullptr); }},
      {"selection contract", [](TMainForm& f) { f.ActionSelectContractExecute(nullptr); }},
      {"background colour", [](TMainForm& f) { f.ActionViewBGColorExecute(nullptr); }},
      {"new document", [](TMainForm& f) { f.ActionFileNewExecute(nullptr); }},
  };
  enum How { kCancel, kEscape, kEnter, kOk };
  for (const auto& dialog : dialogs) {
    // Kept outside the loop over the four ways: the Cancel run fills it in and the other three
    // repeat it.
    KeyChange change;
    std::string after[4], before[4];
    // The order matters: Cancel chooses the change, Escape is compared with Cancel's result, and
    // OK, coming last, with Enter's.
    for (How how : {kCancel, kEscape, kEnter, kOk}) {
      SCOPED_TRACE(testing::Message() << dialog.name << " how " << int(how));
      for (TMDIChild* child : Children()) child->Core()->SetEdited(false);
      form.MdiArea->closeAllSubWindows();
      // Windows queued for deletion go only when these events are delivered, so the previous run's
      // document is gone before the next is created.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      TMDIChild* child = form.CreateDocument(120, 90, 600, neet::layerType32, true, neet::Bpp32(0xffffffffu), -1);
      ASSERT_NE(child, nullptr);
      form.SetChildViewSetting(child);
      neet::EventSelectRect(child->Hub(), 10, 10, 40, 40, 40, 40, neet::selectOpNew);
      before[how] = State();
      std::string control;
      int shown = 0;
      ModalDialog::SetModalAnswer([&](ModalDialog& d) {
        // A further dialog is cancelled at once instead of waiting for input, and the count
        // checked below then reports it.
        if (shown++) return platform::kModalCancel;
        if (how == kCancel) change = ChooseKeyChange(d);
        control = MakeKeyChange(d, change);
        QWidget* focus = d.focusWidget() ? d.focusWidget() : &d;
        if (how == kEscape) QTest::keyClick(focus, Qt::Key_Escape);
        if (how == kEnter) QTest::keyClick(focus, Qt::Key_Return);
        for (QPushButton* button : d.findChildren<QPushButton*>())
          if ((how == kOk && button->text() == QStringLiteral("OK")) ||
              (how == kCancel && button->objectName() == QStringLiteral("BitBtnCancel")))
            QTest::mouseClick(button, Qt::LeftButton);
        return platform::kModalNone;
      });
      dialog.open(form);
      // The function captured this run's locals by reference and has to be dropped before they go
      // out of scope.
      ModalDialog::SetModalAnswer({});
      SCOPED_TRACE(control);
      EXPECT_EQ(shown, 1);
      after[how] = State();
      if (how == kEscape) {
        // Compared with Cancel over the whole state, settings included; the next check holds only
        // the document's line against the state before opening.
        EXPECT_EQ(after[kEscape], after[kCancel]);
        EXPECT_EQ(after[how].substr(0, after[how].find('\n')), before[how].substr(0, before[how].find('\n')));
      }
      if (how == kOk) {
        EXPECT_EQ(after[kEnter], after[kOk]);
      }
    }
  }
}

}  // namespace
