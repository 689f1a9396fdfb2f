// The text editor driven headless: the preview clock through the timer,
// input-method composition in the memo, the style transfer to and from
// text objects and text layers, the OK check and the closing rules.
// Engine headers before Qt's: Qt defines `slots` as a word of its own.
#include "engine/base/config_file.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_vector.h"
#include "engine/document/text/font_list.h"
#include "engine/brush/manga_control.h"
#include "engine/view/manga_view.h"

#include <gtest/gtest.h>


#include <cmath>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTextCursor>
#include <QTest>
#include <QTimer>
#include <QMenu>

#include "app/objects/form_object_text.h"
#include "tests/support/stub_document_window.h"
#include "app/registry/shell_host.h"
#include "app/settings/main_config.h"
#include "tests/support/fake_shell.h"
#include "platform/qt/memo_text.h"
#include "platform/os/window_services.h"
#include "platform/qt/up_down.h"
#include "tests/document/flatten_support.h"
#include "tests/support/fake_clock.h"

namespace {

using neet::CMangaVector;

// The document the editor previews into: 400 by 300 with one active vector layer. The inherited
// redraws counter is what the tests read as the number of previews drawn.
class FakeDocument : public StubDocumentWindow {
 public:
  FakeDocument() {
    // EXPECT rather than ASSERT, because a gtest ASSERT returns a value from the function, which a
    // constructor cannot do.
    EXPECT_TRUE(doc.Initialize(400, 300));
    layer = neet::testing_flatten::Append(doc, neet::layerTypeVector, 1);
    doc.SetActive(0);
    view.Initialize(&doc);
  }
  neet::CMangaEngine* Engine() override { return &doc; }
  neet::CMangaView* View() override { return &view; }

  // A text object "old" at the end of the layer, current and alone selected.
  CMangaVector* AddText(const wchar_t* line) {
    CMangaVector* o = doc.AddVector(layer, -1);
    o->SetText(line);
    o->balloon.AddLine(line);
    return o;
  }

  // Declared in order of use: doc holds the address of system and view is given that of doc.
  // Destruction runs the other way, so neither pointer outlives its target.
  neet::CMangaSystem system;
  neet::CMangaEngine doc{nullptr, &system};
  neet::CMangaView view;
  neet::CMangaLayer* layer = nullptr;
};

// One editor over a fake shell, a fake clock and three fonts, with no event loop running. Tests
// push time on through Run, composition through Ime, and answer the modal loop with a lambda.
class FormObjectTextTest : public ::testing::Test {
 protected:
  FormObjectTextTest() {
    // Members are built before this body runs, so the form already exists here. The global must be
    // set before FormCreate and the calls after it, which may look for the shell and its document.
    MainForm = &shell;
    shell.document = &document;
    // The order matters: tests choose by index, with 0 for Alpha, 1 for @Alpha and 2 for Beta. The
    // charset given here is what SetStyle must later write beside the face name.
    for (const wchar_t* name : {L"Alpha", L"@Alpha", L"Beta"}) {
      neet::CFontRecord record;
      record.faceName = name;
      record.charset = 128;
      fonts.AddFont(name, record);
    }
    form.SetFontList(&fonts);
    form.FormCreate(neet::CConfigFile{});
    form.UpdateFontList();
  }
  ~FormObjectTextTest() override {
    // The answer and the hook are static and hold lambdas that capture locals of a test by
    // reference. Left installed, they would reach the next test with dangling references.
    platform::ModalDialog::SetModalAnswer(nullptr);
    platform::MemoText::SetCommitHook(nullptr);
    MainForm = nullptr;
  }
  // Timer steps of 100 ms over ms milliseconds of the fake clock.
  void Run(int ms) {
    // The clock moves before each handler call, so the form sees the new time at once. A length
    // that is no multiple of 100 is rounded up: Run(250) makes three steps and advances 300 ms.
    for (int t = 0; t < ms; t += 100) {
      clock.Advance(100);
      form.TimerTimer();
    }
  }
  void Ime(const QString& preedit, const QString& commit = QString()) {
    QInputMethodEvent event(preedit, {});
    // A null string means no commit, an empty one that is not null would still be set as a commit.
    // Ime(QString()) therefore sends an empty preedit alone, which is how a cancelled composition
    // arrives.
    if (!commit.isNull()) event.setCommitString(commit);
    QApplication::sendEvent(form.Memo(), &event);
  }

  // The clock, shell, document and fonts stand before the form so that they are built first and
  // destroyed last. The form keeps using them by pointer or through globals.
  testing_support::FakeClock clock;
  FakeShell shell;
  FakeDocument document;
  neet::CFontList fonts;
  TFormObjectText form;
};

TEST_F(FormObjectTextTest, SizeWarningAtTheDocumentsResolution) {
  document.doc.SetDpi(350);
  struct Case {
    const char* size;
    bool warns;
  } cases[] = {{"106", true}, {"105", false}};
  for (const Case& c : cases) {
    form.ComboBoxSize()->setEditText(QString::fromLatin1(c.size));
    form.UpdateMemoStyle();
    EXPECT_EQ(!form.StatusBar()->currentMessage().isEmpty(), c.warns) << c.size;
  }
  // The last case left the status bar empty, so a message now must come from this call. At 300
  // dpi, 123 points make 512.5 pixels, just over the limit; at 72 or 96 dpi they would be far
  // below it.
  shell.document = nullptr;
  form.ComboBoxSize()->setEditText(QStringLiteral("123"));
  form.UpdateMemoStyle();
  EXPECT_FALSE(form.StatusBar()->currentMessage().isEmpty()) << "300 dpi without a document";
}

TEST_F(FormObjectTextTest, ArrowsStepTheBoxes) {
  form.ComboBoxSize()->setEditText(QStringLiteral("0.7"));
  form.UpDownSize()->Step(platform::UpDown::Button::Prev);
  EXPECT_EQ(form.ComboBoxSize()->currentText(), QStringLiteral("0.5"));
  // The second step down stays at 0.5, which is the smallest size the arrows reach. The character
  // spacing below has no such floor at zero and goes to -0.5.
  form.UpDownSize()->Step(platform::UpDown::Button::Prev);
  EXPECT_EQ(form.ComboBoxSize()->currentText(), QStringLiteral("0.5"));
  form.UpDownCM()->Step(platform::UpDown::Button::Prev);
  EXPECT_EQ(form.ComboBoxCharMargin()->currentText(), QStringLiteral("-0.5"));
  form.ComboBoxLineMargin()->setEditText(QStringLiteral("x"));
  // Text that is no number gives the arrow nothing to count from, so it is left as typed rather
  // than replaced by a default.
  form.UpDownLM()->Step(platform::UpDown::Button::Next);
  EXPECT_EQ(form.ComboBoxLineMargin()->currentText(), QStringLiteral("x"));
}

// A value typed into a box and confirmed with Enter is the text's, not a
// new choice in the box's list for every later text.
TEST_F(FormObjectTextTest, EnterInABoxKeepsItsListAsItWas) {
  CMangaVector* object = document.AddText(L"x");
  form.GetStyle(object);
  for (QComboBox* box : {form.ComboBoxSize(), form.ComboBoxCharMargin(), form.ComboBoxLineMargin()}) {
    // Counted afresh for each box before its dialog opens. An editable QComboBox by default adds
    // the text to its list on Enter, which would raise the count by one.
    const int items = box->count();
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      box->lineEdit()->setFocus();
      box->lineEdit()->selectAll();
      QTest::keyClicks(box->lineEdit(), QStringLiteral("13"));
      QTest::keyClick(box->lineEdit(), Qt::Key_Return);
      return platform::kModalOk;
    });
    form.ShowModal();
    EXPECT_EQ(box->count(), items) << box->itemText(0).toStdString() << "…";
    EXPECT_EQ(box->currentText(), QStringLiteral("13"));
  }
  // One write after the loop is enough, since all three boxes still hold 13 from their own rounds.
  form.SetStyle(object, true);
  EXPECT_EQ(object->balloon.size, 13);
  EXPECT_EQ(object->balloon.charMargin, 13);
  EXPECT_EQ(object->balloon.lineMargin, 13);
}

TEST_F(FormObjectTextTest, PreviewComesHalfASecondAfterTheLastChange) {
  CMangaVector* object = document.AddText(L"old");
  form.GetStyle(object);
  form.show();
  // Filling a text edit leaves its cursor at the start. Without this move the letters would go in
  // before "old" and the expected "oldaaaaa" would not come out.
  form.Memo()->moveCursor(QTextCursor::End);
  // Each change comes 400 ms after the one before, so 2000 ms pass in all without a preview. A
  // clock started only by the first change would have fired by the second round.
  for (int i = 0; i < 5; ++i) {
    form.Memo()->insertPlainText(QStringLiteral("a"));
    Run(400);
  }
  EXPECT_EQ(document.redraws, 0) << "changes 400 ms apart";
  // This brings the wait to exactly 500 ms and still nothing is drawn: the wait must be exceeded,
  // not just reached. The next 100 ms step draws.
  Run(100);
  EXPECT_EQ(document.redraws, 0) << "500 ms after the last change";
  Run(100);
  EXPECT_EQ(document.redraws, 1) << "600 ms after";
  EXPECT_EQ(object->balloon.FirstLine(), L"oldaaaaa");
  Run(1000);
  EXPECT_EQ(document.redraws, 1) << "once";

  // While the dialog is being filled nothing is pending.
  form.GetStyle(object);
  EXPECT_FALSE(form.PreviewPending());
}

TEST_F(FormObjectTextTest, InputMethodComposition) {
  CMangaVector* object = document.AddText(L"x");
  form.Memo()->SetLines({});
  form.show();
  Ime(QString::fromUtf8("にほ"));
  Ime(QString::fromUtf8("日本"));
  // Qt keeps the preedit apart from the document text, so the memo has no lines yet and the wait
  // has not begun.
  EXPECT_FALSE(form.PreviewPending()) << "a preedit is no change";
  EXPECT_TRUE(form.Memo()->Lines().empty());
  Run(600);
  EXPECT_EQ(document.redraws, 0);

  Ime(QString(), QString::fromUtf8("日本語"));
  EXPECT_TRUE(form.PreviewPending());
  Run(600);
  EXPECT_EQ(document.redraws, 1);
  EXPECT_EQ(object->balloon.LineNum(), 1);
  EXPECT_EQ(object->balloon.FirstLine(), L"日本語");

  Ime(QString::fromUtf8("か"));
  Ime(QString());  // cancelled
  // The preview at the 600 ms run used up the earlier change, so a pending one here could only
  // come from the cancelled composition.
  EXPECT_FALSE(form.PreviewPending());
  EXPECT_EQ(form.Memo()->Lines(), std::vector<std::wstring>{L"日本語"});
}

// Blank lines at the end of a text are part of it: the editor shows them,
// and OK must write them back as they were, however often it is opened. So
// must every character: no-break spaces, characters beyond 16 bits.
TEST_F(FormObjectTextTest, TheMemoGivesBackTheLinesItWasGiven) {
  // No lines and one empty line are separate cases, although a Qt text document holds one empty
  // block in both. Qt's plain text also turns no-break spaces into ordinary ones, and each
  // character beyond 16 bits takes two QChars.
  const std::vector<std::vector<std::wstring>> cases = {
      {}, {L""}, {L"a"}, {L"a", L""}, {L"a", L"", L""}, {L"", L"a"}, {L"a", L"", L"b", L""},
      {L"Mr.\u00a0Smith", L"\u3042\u00a0\u00a0\u3044"}, {L"\U00020BB7\u91ce\u5bb6\U0001F600"}};
  for (const auto& lines : cases) {
    form.Memo()->SetLines(lines);
    EXPECT_EQ(form.Memo()->Lines(), lines) << lines.size();
    // The memo's own output goes back in, so an error that adds or drops one blank line per
    // opening shows up here.
    form.Memo()->SetLines(form.Memo()->Lines());
    EXPECT_EQ(form.Memo()->Lines(), lines) << lines.size();
  }
}

TEST_F(FormObjectTextTest, TypingRenewsTheClock) {
  document.AddText(L"x");
  form.show();
  form.Memo()->insertPlainText(QStringLiteral("a"));
  Run(400);
  // Composition: no key press arrives, but every key release does.
  Ime(QString::fromUtf8("に"));
  Run(400);
  EXPECT_EQ(document.redraws, 0) << "the preedit renewed the wait";
  // The change is 800 ms old by now, but the preedit at 400 ms started the wait again. These 200
  // ms bring it to 600 after the preedit, and the preview comes. Composition prolongs a pending
  // wait but, as InputMethodComposition shows, does not begin one.
  Run(200);
  EXPECT_EQ(document.redraws, 1);
}

TEST_F(FormObjectTextTest, OkCommitsTheCompositionAndWritesOnlyCommittedText) {
  CMangaVector* object = document.AddText(L"x");
  form.Memo()->SetLines({L"abc"});
  int commits = 0;
  // The hook counts how often OK asks the input method to finish. It delivers no text itself, so
  // the open preedit must not turn up in the object.
  platform::MemoText::SetCommitHook([&] { ++commits; });
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    Ime(QString::fromUtf8("にほ"));
    form.BitBtnOk()->click();
    // Zero leaves the result to the dialog: the kModalOk expected below has to come from the
    // button's own handler, not from this lambda.
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
  EXPECT_EQ(commits, 1);
  form.SetStyle(object, true);
  EXPECT_EQ(object->balloon.FirstLine(), L"abc");
  EXPECT_EQ(object->prop.name, L"abc");
}

TEST_F(FormObjectTextTest, OkNeedsTextAtClickTime) {
  form.Memo()->SetLines({L"abc"});
  int attempts = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    // The answer is asked again for as long as the dialog stays open, so the count tells whether
    // an OK was refused. Two means the first click did not close it and the second did.
    ++attempts;
    if (attempts == 1) {
      // Emptied after the timer's last check: the button is still enabled.
      form.Memo()->clear();
      EXPECT_TRUE(form.BitBtnOk()->isEnabled());
    } else {
      form.Memo()->insertPlainText(QStringLiteral("z"));
      // click() does nothing on a disabled button. No timer step runs inside this answer, so the
      // button is enabled by hand in case the refusal left it disabled.
      form.BitBtnOk()->setEnabled(true);
    }
    form.BitBtnOk()->click();
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
  EXPECT_EQ(attempts, 2) << "the first OK did not close";

  // A hidden memo (several objects) needs no text.
  form.Memo()->clear();
  form.Memo()->hide();
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    form.BitBtnOk()->click();
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
}

// Message boxes written down instead of shown.
class NotedBoxes : public platform::WindowServices {
 public:
  // Installed for the object's lifetime. As a local of the test it is removed before the fixture's
  // form is destroyed.
  NotedBoxes() { platform::InstallWindowServices(this); }
  ~NotedBoxes() override { platform::InstallWindowServices(nullptr); }
  void ProcessMessages() override {}
  int BeginWaitCursor() override { return 0; }
  void EndWaitCursor(int) override {}
  platform::MessageResult ShowMessageBox(platform::WindowHandle, const std::wstring&, const std::wstring& text,
                                         platform::MessageIcon, platform::MessageButtons) override {
    texts.push_back(text);
    // Answering Ok at once lets the calling code go on without anyone to close the box.
    return platform::MessageResult::Ok;
  }
  std::wstring ClipboardText() override { return {}; }
  void SetClipboardText(const std::wstring&) override {}
  std::vector<std::wstring> texts;
};

TEST_F(FormObjectTextTest, TextTooLargeToDrawIsRefusedAndTheUserTold) {
  NotedBoxes boxes;
  // A line of 3000 characters at 10 pt is far wider than any picture.
  const std::wstring huge(3000, L'\u3042');
  CMangaVector* object = document.AddText(L"old");
  object->prop.aa = true;
  // Drawing once gives the rectangle a measured width. Without it the later check that the width
  // did not change would have nothing real to compare.
  ASSERT_TRUE(neet::UpdateText(object, object->balloon));
  const int width = object->rect.w;
  form.GetStyle(object);
  form.show();
  const auto type = [&](const std::wstring& text) {
    form.Memo()->clear();
    form.Memo()->insertPlainText(QString::fromStdWString(text));
  };

  // The preview leaves the object's text and picture and says why.
  type(huge);
  Run(600);
  EXPECT_EQ(document.redraws, 0);
  // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both texts, and one of
  // them may be 3000 characters long.
  EXPECT_TRUE(object->balloon.FirstLine() == L"old");
  EXPECT_EQ(object->rect.w, width);
  EXPECT_FALSE(form.StatusBar()->currentMessage().isEmpty());
  // Short enough again: previewed, and the message goes.
  type(L"new");
  Run(600);
  EXPECT_EQ(document.redraws, 1);
  EXPECT_EQ(object->balloon.FirstLine(), L"new");
  EXPECT_TRUE(form.StatusBar()->currentMessage().isEmpty());

  // OK with such a text keeps the dialog open with the text as typed.
  int attempts = 0;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    if (++attempts == 1) {
      form.Memo()->SetLines({huge});
    } else {
      EXPECT_TRUE(form.Memo()->Lines() == std::vector<std::wstring>{huge});
      form.Memo()->SetLines({L"fits"});
    }
    form.BitBtnOk()->setEnabled(true);
    form.BitBtnOk()->click();
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalOk);
  EXPECT_EQ(attempts, 2) << "the first OK did not close";
  // Exactly one box over the whole test: the preview reports its refusal in the status bar alone,
  // and only the refused OK opens a box.
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], TFormObjectText::Str(3));
}

TEST_F(FormObjectTextTest, StyleBoxesPreviewAtOnce) {
  CMangaVector* object = document.AddText(L"one");
  form.GetStyle(object);
  form.show();
  form.CheckBoxBold()->click();
  // No time has been run, so this redraw did not wait for the half second that typing needs.
  EXPECT_EQ(document.redraws, 1);
  EXPECT_TRUE(object->balloon.bold);
  // Two selected objects: no preview.
  document.layer->Vectors().set_selected(0, true);
  document.AddText(L"two");
  // Adding the second object leaves it alone selected, so the first has to be selected again to
  // make two.
  document.layer->Vectors().set_selected(0, true);
  form.CheckBoxItalic()->click();
  EXPECT_EQ(document.redraws, 1);
  // Preview off: nothing; switched on again: at once.
  document.layer->Vectors().set_selected(0, false);
  form.CheckBoxPreview()->click();
  form.CheckBoxUnder()->click();
  EXPECT_EQ(document.redraws, 1);
  // The underline clicked while the preview was off is still unshown, so switching it on draws at
  // once and the count goes from 1 to 2.
  form.CheckBoxPreview()->click();
  EXPECT_EQ(document.redraws, 2);
}

// Without the preview the dialog itself writes nothing: what a Cancel must
// undo is only the preview, which the commands restore from their copy.
TEST_F(FormObjectTextTest, CancelWithoutPreviewLeavesTheObjectAlone) {
  CMangaVector* a = document.AddText(L"one");
  CMangaVector* b = document.AddText(L"two");
  form.GetStyle(b);
  form.CheckBoxPreview()->setChecked(false);
  const double size = b->balloon.size;
  platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
    form.ComboBoxSize()->setEditText(QStringLiteral("77"));
    form.Memo()->insertPlainText(QStringLiteral("changed"));
    // Inverted instead of set to a fixed value, so that it is a real change whatever style the
    // object brought along.
    form.CheckBoxBold()->setChecked(!form.CheckBoxBold()->isChecked());
    form.BitBtnCancel()->click();
    return 0;
  });
  EXPECT_EQ(form.ShowModal(), platform::kModalCancel);
  EXPECT_EQ(b->balloon.size, size);
  EXPECT_EQ(b->balloon.FirstLine(), L"two");
  EXPECT_EQ(a->balloon.FirstLine(), L"one");
  EXPECT_EQ(document.layer->Vectors().current(), 1);
  EXPECT_FALSE(document.layer->Vectors().selected(0));
  EXPECT_EQ(document.redraws, 0);
}

TEST_F(FormObjectTextTest, EveryCloseStopsTheTimer) {
  for (QPushButton* button : {form.BitBtnOk(), form.BitBtnCancel()}) {
    // OK refuses to close on an empty memo, so the text is needed for that round.
    form.Memo()->SetLines({L"abc"});
    // Started by hand so that finding it stopped afterwards can only be the work of the closing.
    form.Timer()->start();
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      button->click();
      return 0;
    });
    form.ShowModal();
    EXPECT_FALSE(form.Timer()->isActive());
  }
}

TEST_F(FormObjectTextTest, TransferOfAnObject) {
  CMangaVector* object = document.AddText(L"x");
  neet::CTextBalloon& b = object->balloon;
  b.ClearLines();
  b.AddLine(L"first");
  b.AddLine(L"second");
  // Half a radian is 28.65 degrees, and the box shows 28: the fraction is dropped, not rounded.
  // Confirming then stores exactly 28 degrees, as checked further down.
  b.rotation = 0.5;
  b.edgePixel = 0;
  b.size = 12.25;
  b.charMargin = 1.5;
  b.unit = 1;
  b.align = 2;
  b.bold = true;
  b.vertical = true;
  b.face = L"Beta";
  object->prop.aa = true;
  object->prop.color = neet::Bpp32(0xff123456u);
  form.GetStyle(object);
  EXPECT_FALSE(form.CheckBoxEdge()->isChecked());
  // With the edge off the pixel box still shows 1, its least width, while the check box carries
  // the "off". SetStyle must therefore go by the check box and write 0, not the 1 on show.
  EXPECT_EQ(form.UpDownEdge()->Position(), 1);
  EXPECT_EQ(form.UpDownRot()->Position(), 28);
  EXPECT_EQ(form.ComboBoxSize()->currentText(), QStringLiteral("12.25"));
  EXPECT_EQ(form.ComboBoxCharMargin()->currentText(), QStringLiteral("1.5"));
  EXPECT_EQ(form.ComboBoxUnit()->currentIndex(), 1);
  EXPECT_EQ(form.ComboBoxAlign()->currentIndex(), 2);
  EXPECT_TRUE(form.CheckBoxBold()->isChecked());
  EXPECT_TRUE(form.CheckBoxColumn()->isChecked());
  EXPECT_TRUE(form.CheckBoxAA()->isChecked());
  EXPECT_EQ(form.ComboBoxFont()->currentText(), QStringLiteral("Beta"));
  EXPECT_EQ(form.TextColor(), neet::Bpp32(0xff123456u));
  EXPECT_EQ(form.Memo()->Lines(), (std::vector<std::wstring>{L"first", L"second"}));
  EXPECT_FALSE(form.PreviewPending());

  form.SetStyle(object, true);
  EXPECT_EQ(b.edgePixel, 0);
  EXPECT_NEAR(b.rotation, 28 * M_PI / 180, 1e-12);
  EXPECT_EQ(object->prop.name, L"first");
  EXPECT_EQ(b.face, L"Beta");
  EXPECT_EQ(b.charset, 128);
  form.CheckBoxEdge()->setChecked(true);
  form.UpDownEdge()->SetPosition(7);
  form.SetStyle(object, true);
  EXPECT_EQ(b.edgePixel, 7);

  // A turn set in the editor survives being opened and confirmed again.
  form.UpDownRot()->SetPosition(13);
  form.SetStyle(object, true);
  const double turned = b.rotation;
  // Turning 13 degrees into radians and back can land a hair below 13, and plain truncation would
  // then show 12. Several rounds catch a text that loses a degree each time it is opened.
  for (int i = 0; i < 3; ++i) {
    form.GetStyle(object);
    EXPECT_EQ(form.UpDownRot()->Position(), 13);
    form.SetStyle(object, true);
  }
  EXPECT_EQ(b.rotation, turned);
}

TEST_F(FormObjectTextTest, TextTurnedPastHalfATurnKeepsItsAngle) {
  CMangaVector* object = document.AddText(L"x");
  neet::CTextBalloon& b = object->balloon;
  // Angles a file may hold, and what the editor shows for them: the same
  // direction, brought into its range by whole turns.
  const struct {
    double stored;
    int shown;
  } cases[] = {{270, -90}, {-270, 90}, {540, 180}, {-540, -180}, {765, 45}, {-200, 160}, {180, 180}, {-180, -180}};
  // Whole turns are added or taken off: 765 - 720 = 45, -200 + 360 = 160, 540 - 360 = 180. Both
  // 180 and -180 stay as they are, so the range includes both ends.
  for (const auto& c : cases) {
    b.rotation = c.stored * M_PI / 180;
    form.GetStyle(object);
    EXPECT_EQ(form.UpDownRot()->Position(), c.shown) << c.stored;
    form.SetStyle(object, true);
    // The remainder by a full turn ignores whole turns: 270 stored and -90 written differ by 360
    // degrees, which counts as 0.
    EXPECT_NEAR(std::remainder(b.rotation - c.stored * M_PI / 180, 2 * M_PI), 0, 1e-9)
        << c.stored << "° drawn turned after OK";
  }
}

TEST_F(FormObjectTextTest, SeveralObjectsKeepTheirText) {
  CMangaVector* a = document.AddText(L"one");
  CMangaVector* b = document.AddText(L"two");
  form.Memo()->SetLines({});
  form.Memo()->hide();
  form.ComboBoxSize()->setEditText(QStringLiteral("30"));
  form.CheckBoxItalic()->setChecked(true);
  // False asks for the style alone, so the empty memo neither blanks the texts nor stops the size
  // from being written.
  for (CMangaVector* o : {a, b}) form.SetStyle(o, false);
  EXPECT_EQ(a->balloon.FirstLine(), L"one");
  EXPECT_EQ(b->balloon.FirstLine(), L"two");
  EXPECT_EQ(a->balloon.size, 30);
  EXPECT_TRUE(b->balloon.italic);
  // With text asked for and no lines nothing is written.
  form.Memo()->show();
  form.ComboBoxSize()->setEditText(QStringLiteral("40"));
  // The size box says 40, yet the object stays at 30: with text wanted and none there, SetStyle
  // gives up before it writes anything.
  form.SetStyle(a, true);
  EXPECT_EQ(a->balloon.size, 30);
}

TEST_F(FormObjectTextTest, BadSpacingWritesOnlySizeAndFont) {
  CMangaVector* o = document.AddText(L"x");
  o->balloon.charMargin = 2;
  o->balloon.lineMargin = 3;
  o->balloon.face = L"Old";
  form.Memo()->SetLines({L"t"});
  form.ComboBoxFont()->setCurrentIndex(0);
  form.ComboBoxSize()->setEditText(QStringLiteral("20"));
  form.ComboBoxCharMargin()->setEditText(QStringLiteral("wide"));
  // A valid number, but it is not written either: one unreadable spacing holds back both, so the
  // object never gets half of the pair. Size and face are stored regardless.
  form.ComboBoxLineMargin()->setEditText(QStringLiteral("9"));
  form.SetStyle(o, true);
  EXPECT_EQ(o->balloon.size, 20);
  EXPECT_EQ(o->balloon.charMargin, 2);
  EXPECT_EQ(o->balloon.lineMargin, 3);
  EXPECT_EQ(o->balloon.face, L"Alpha");
}

// Sizes and spacings typed with an input method on reach the text.
TEST_F(FormObjectTextTest, FullWidthNumbersAreWritten) {
  CMangaVector* o = document.AddText(L"x");
  form.Memo()->SetLines({L"t"});
  // Between them the three boxes cover full-width digits, the full-width point and the full-width
  // minus.
  form.ComboBoxSize()->setEditText(QString::fromUtf8("２４"));
  form.ComboBoxCharMargin()->setEditText(QString::fromUtf8("１．５"));
  form.ComboBoxLineMargin()->setEditText(QString::fromUtf8("－１"));
  form.SetStyle(o, true);
  EXPECT_EQ(o->balloon.size, 24);
  EXPECT_EQ(o->balloon.charMargin, 1.5);
  EXPECT_EQ(o->balloon.lineMargin, -1);
}

TEST_F(FormObjectTextTest, TextLayer) {
  // The same two calls also take a layer. Its smoothing and colour lie in the layer's text, not in
  // separate properties as for a vector object, and the first line becomes the layer's name.
  neet::CMangaLayer* layer = neet::testing_flatten::Append(document.doc, neet::layerTypeText, 5);
  layer->Text().AddLine(L"L");
  layer->Text().aa = false;
  layer->Text().color = neet::Bpp32(0xff00ff00u);
  form.GetStyle(layer);
  EXPECT_FALSE(form.CheckBoxAA()->isChecked());
  EXPECT_EQ(form.TextColor(), neet::Bpp32(0xff00ff00u));
  form.Memo()->SetLines({L"new", L"two"});
  form.CheckBoxAA()->setChecked(true);
  form.SetStyle(layer, true);
  EXPECT_EQ(layer->Name(), L"new");
  EXPECT_TRUE(layer->Text().aa);
  EXPECT_EQ(layer->Text().LineNum(), 2);
}

TEST_F(FormObjectTextTest, FontsAndRecentFonts) {
  EXPECT_EQ(form.ComboBoxFont()->count(), 3);
  form.ComboBoxFont()->setCurrentIndex(1);
  form.UpdateColumnCheck();
  EXPECT_TRUE(form.CheckBoxColumn()->isChecked()) << "an @ face writes vertically";
  form.UpDownFont()->Step(platform::UpDown::Button::Prev);  // the next font
  EXPECT_EQ(form.ComboBoxFont()->currentText(), QStringLiteral("Beta"));
  EXPECT_FALSE(form.CheckBoxColumn()->isChecked());
  EXPECT_EQ(form.LastFontIndex(), 2);

  EXPECT_FALSE(TFormObjectText::EnabledRecentFont());
  // Slot 2 is left empty between filled ones and slot 3 names a font that is not in the list. The
  // menu must hide the first, and choosing the second must change nothing.
  shell.config.recentFonts[0] = L"Alpha";
  shell.config.recentFonts[1] = L"Beta";
  shell.config.recentFonts[3] = L"Gone";
  EXPECT_TRUE(TFormObjectText::EnabledRecentFont());
  form.FillRecentFontMenu();
  EXPECT_TRUE(form.RecentFontItem(0)->isVisible());
  EXPECT_TRUE(form.RecentFontItem(0)->isEnabled());
  EXPECT_FALSE(form.RecentFontItem(1)->isEnabled()) << "the current font";
  EXPECT_FALSE(form.RecentFontItem(2)->isVisible());
  // The menu shows every name as it is, one with '&' too.
  shell.config.recentFonts[4] = L"Fish & Chips";
  form.FillRecentFontMenu();
  // Qt derives the icon text by stripping mnemonic marks, so a lone '&' in the action's text would
  // vanish here. It survives only if it was escaped.
  EXPECT_EQ(form.RecentFontItem(4)->iconText(), QStringLiteral("Fish & Chips"));
  EXPECT_EQ(form.RecentFontItem(0)->iconText(), QStringLiteral("Alpha"));
  form.SelectRecentFont(3);
  EXPECT_EQ(form.ComboBoxFont()->currentText(), QStringLiteral("Beta")) << "not installed";
  form.SelectRecentFont(0);
  EXPECT_EQ(form.ComboBoxFont()->currentText(), QStringLiteral("Alpha"));
  // Nothing is checked afterwards: a slot this high only has to be harmless to ask for.
  form.SelectRecentFont(10);
}

TEST_F(FormObjectTextTest, Settings) {
  neet::CConfigFile store;
  form.resize(600, 400);
  form.ComboBoxUnit()->setCurrentIndex(1);
  form.ComboBoxFont()->setCurrentIndex(2);
  // Setting the index from code does not emit activated, which Qt sends only for a user's choice.
  // It is emitted by hand so that the form treats the font as chosen.
  form.ComboBoxFont()->activated(2);
  form.SaveConfig(store);
  TFormObjectText other;
  other.SetFontList(&fonts);
  other.FormCreate(store);
  other.UpdateFontList();
  EXPECT_EQ(other.width(), 600);
  EXPECT_EQ(other.ComboBoxUnit()->currentIndex(), 1);
  EXPECT_EQ(other.ComboBoxFont()->currentIndex(), 2);

  // Only three fonts exist, so a stored index of 99 fits none. The box must then show no selection
  // rather than the nearest font.
  neet::ConfigSetNum(store, "ObjectTextWindow", "LastFontIndex", 99);
  TFormObjectText beyond;
  beyond.SetFontList(&fonts);
  beyond.FormCreate(store);
  beyond.UpdateFontList();
  EXPECT_EQ(beyond.ComboBoxFont()->currentIndex(), -1) << "no selection";

  // Kept on a screen larger than this one: the window fits on this one.
  neet::ConfigSetNum(store, "ObjectTextWindow", "ClientWidth", 1900);
  neet::ConfigSetNum(store, "ObjectTextWindow", "ClientHeight", 1100);
  TFormObjectText larger;
  larger.FormCreate(store);
  ASSERT_NE(larger.screen(), nullptr);
  const QSize screen = larger.screen()->availableGeometry().size();
  // On a screen 1900 or wider the stored width would fit unchanged and the checks below would
  // prove nothing, so the test stops here instead.
  ASSERT_LT(screen.width(), 1900);
  EXPECT_LE(larger.width(), screen.width());
  EXPECT_LE(larger.height(), screen.height());
}

}  // namespace
