// The benchmark dialog driven headless: buttons fill the memo, the
// view-update tests need a document and leave the main settings as they
// found them, the stroke test leaves the user's tool selected.
// The engine view headers come before any Qt header.
#include "tests/dev/dev_window_fixture.h"

#include "app/dev/form_dev_bench.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <regex>

#include "app/dev/memory_probe.h"
#include "engine/base/text_encoding.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_merged.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_vector.h"
#include "engine/files/zri_single_file.h"
#include "engine/image/image32.h"
#include "tests/support/fake_file_dialogs.h"
#include "tests/support/private_qt_settings.h"
#include "tests/support/temp_dir.h"

namespace {

using dev_testing::FakeShell;
using dev_testing::MobileDocument;

// An empty memo gives an empty list here: splitting empty text yields one empty string, which
// would otherwise count as a line. A memo holding one blank line therefore reads as empty too.
QStringList MemoLines(const TFormDevBench& form) {
  QStringList lines = form.Memo->toPlainText().split('\n');
  if (lines == QStringList{QString()}) lines.clear();
  return lines;
}

// Every label of `labels` starts its line, in order, followed by the time.
void ExpectLabels(const QStringList& lines, const QStringList& labels) {
  // The size check comes first because the loop indexes both lists by the same i. A failed ASSERT
  // leaves only this helper, so the calling test still runs its later checks.
  ASSERT_EQ(lines.size(), labels.size()) << lines.join('|').toStdString();
  // The whole rest of the line must match, so "Line T: 12 ms" passes with "12 ms" left after its
  // label, while "12 ms x" or a missing number fails. A minus sign is accepted.
  static const std::regex timed("-?[0-9]+ ms");
  for (int i = 0; i < lines.size(); ++i) {
    // Headings such as "Single Thread" and blank separators carry no time, so they must equal the
    // line exactly.
    if (labels[i].isEmpty() || !labels[i].endsWith(QStringLiteral(": "))) {
      EXPECT_EQ(lines[i], labels[i]);
      continue;
    }
    ASSERT_TRUE(lines[i].startsWith(labels[i])) << lines[i].toStdString();
    EXPECT_TRUE(std::regex_match(lines[i].mid(labels[i].size()).toStdString(), timed)) << lines[i].toStdString();
  }
}

// Refuses every block while reporting an unlimited budget, so a probe run against it can only be
// stopped by the failed allocation, not by the budget.
class NoMemory : public neet::ProbeMemory {
 public:
  void* Commit(size_t, uint8_t) override { return nullptr; }
  void Release(void*) override {}
  uint64_t Budget() override { return UINT64_MAX; }
};

// Members are built in this order and destroyed in reverse, so the private settings, the shell and
// the tool keeper are in place before the form exists and outlast it.
struct FormDevBenchTest : ::testing::Test {
  FormDevBenchTest() { form.SetBenchSize(64); }
  testing_support::PrivateQtSettings qtSettings;
  FakeShell shell;
  dev_testing::ToolKeeper tool;
  TFormDevBench form;
};

TEST_F(FormDevBenchTest, LayoutAndSystemReport) {
  EXPECT_EQ(form.size(), QSize(428, 331));
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Dev Bench"));
  // Designed places; a button grows only where its caption needs it.
  EXPECT_EQ(form.ButtonUV2->pos(), QPoint(207, 299));
  EXPECT_EQ(form.ButtonUV2->height(), 25);
  EXPECT_GE(form.ButtonUV2->width(), 97);
  EXPECT_GE(form.ButtonUV2->width(), form.ButtonUV2->fontMetrics().horizontalAdvance(form.ButtonUV2->text()));
  EXPECT_EQ(form.ButtonRot->geometry(), QRect(111, 268, 90, 25));
  EXPECT_EQ(form.ButtonStroke->text(), QStringLiteral("Stroke"));
  form.FormCreate();
  const QStringList lines = MemoLines(form);
  // Only the fixed words of the seven lines are checked, as the figures depend on the machine
  // running the test.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" Processor(s)")));
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" ppi")));
  EXPECT_EQ(lines[2], QString());
  EXPECT_TRUE(lines[3].startsWith(QStringLiteral("TotalPhys: ")) && lines[3].endsWith(QStringLiteral(" MB")));
  EXPECT_TRUE(lines[6].startsWith(QStringLiteral("AvailVirtual: ")));
}

TEST_F(FormDevBenchTest, EachPressReplacesTheMemoWithItsLines) {
  form.FormCreate();
  // The first press has to clear the seven report lines and the second its own four: appending
  // would give eleven lines, then more.
  for (int press = 0; press < 2; ++press) {
    QTest::mouseClick(form.ButtonLine, Qt::LeftButton);
    ExpectLabels(MemoLines(form), {"Line T: ", "Line P: ", "Line T (A): ", "Line P (A): "});
  }
  NoMemory memory;
  form.SetProbeMemory(&memory);
  QTest::mouseClick(form.ButtonMemory, Qt::LeftButton);
  const QStringList lines = MemoLines(form);
  ASSERT_EQ(lines.size(), 6);
  // No block was ever granted, so the total in front of the label has to be 0.
  EXPECT_TRUE(lines[5].startsWith(QStringLiteral("0 [MB] (malloc/1024MB) "))) << lines[5].toStdString();
  for (QPushButton* button : form.findChildren<QPushButton*>()) EXPECT_TRUE(button->isEnabled());
}

TEST_F(FormDevBenchTest, ViewUpdatesWithoutADocumentSayNoActiveChild) {
  for (QPushButton* button : {form.ButtonUV, form.ButtonUV2}) {
    // The old text shows that the message replaces the memo; appended to it, there would be two
    // lines.
    form.Memo->setPlainText(QStringLiteral("old"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(MemoLines(form), QStringList{"No Active Child"});
  }
}

TEST_F(FormDevBenchTest, StrokeRunsWithThePenAndLeavesTheUsersTool) {
  // The rope is a tool other than the pen used for the strokes, so a missing restore shows up.
  neet::MangaTool().SetSelectRope();
  QTest::mouseClick(form.ButtonStroke, Qt::LeftButton);
  EXPECT_TRUE(neet::MangaTool().IsSelectRope());
  const QStringList lines = MemoLines(form);
  ASSERT_EQ(lines.size(), 12);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Stroke (Pen): ")));
  EXPECT_TRUE(lines[11].startsWith(QStringLiteral("UI Stroke (1bpp / 33% / S): ")));
  for (QPushButton* button : form.findChildren<QPushButton*>()) EXPECT_TRUE(button->isEnabled());
}

TEST_F(FormDevBenchTest, UpdateViewSwitchesAndRestoresTheMainSettings) {
  MobileDocument document;
  shell.document = &document;
  neet::CMangaEngineMerged& merged = document.mobile.engine->Merged();
  // Both starting values are needed: code that simply left the settings off, or on, at the end
  // would pass one round and fail the other.
  for (bool before : {false, true}) {
    SCOPED_TRACE(before);
    shell.system.multiThread = before;
    shell.system.scrollCache = before;
    merged.SetEnabled(before);

    document.seenMultiThread.clear();
    QTest::mouseClick(form.ButtonUV, Qt::LeftButton);
    ExpectLabels(MemoLines(form), {"merged: ", "no cache: ", "cached: ", "no cache (MT): ", "cached (MT): "});
    // The first four entries pair with the two single-threaded and two (MT) lines. The fifth holds
    // the user's own value, so the last pass recorded comes after the setting is put back.
    EXPECT_EQ(document.seenMultiThread, (std::vector<bool>{false, false, true, true, before}));
    EXPECT_EQ(shell.system.multiThread, before);
    EXPECT_EQ(merged.Enabled(), before);

    document.seenMultiThread.clear();
    document.seenScrollCache.clear();
    QTest::mouseClick(form.ButtonUV2, Qt::LeftButton);
    ExpectLabels(MemoLines(form), {"Single Thread", "No SC: ", "SC: ", "SC: ", "SC Disabled: ", "", "Multi Thread",
                                   "No SC: ", "SC: ", "SC: ", "SC Disabled: "});
    // Eight entries for eight timed lines: the two headings and the blank line add none, and no
    // extra pass follows the restore.
    EXPECT_EQ(document.seenMultiThread, (std::vector<bool>{false, false, false, false, true, true, true, true}));
    // Only the fourth pass of each half, "SC Disabled", forces the cache off. The others run with
    // the user's value, so with before false all eight entries are false.
    EXPECT_EQ(document.seenScrollCache, (std::vector<bool>{before, before, before, false, before, before, before, false}));
    // A cache the user had switched off stays off.
    EXPECT_EQ(shell.system.scrollCache, before);
    EXPECT_EQ(shell.system.multiThread, before);
  }
}

// The merged image built for the test is of the document as it was: with
// the cache back off, edits no longer mark its tiles out of date, so it
// must not outlive the test (a later press would time and show it stale).
TEST_F(FormDevBenchTest, UpdateViewLeavesNoMergedImageOfAnOlderDocument) {
  MobileDocument document;
  shell.document = &document;
  neet::CMangaEngineMerged& merged = document.mobile.engine->Merged();
  neet::CMangaLayer& layer = *document.mobile.engine->ActiveLayer();
  layer.Image32().PixelSet(3, 3, neet::Bpp32(0xffff0000u));
  document.mobile.view->AddDirty();
  // The cache has to start off, so that the press is what switches it on and must then drop what
  // it built.
  ASSERT_FALSE(merged.Enabled());
  QTest::mouseClick(form.ButtonUV, Qt::LeftButton);
  EXPECT_FALSE(merged.Enabled());
  // Being disabled is not enough; the size of 0 shows the tiles themselves were released.
  EXPECT_EQ(merged.Size(), 0);
  // The pixel turns from red to blue while the cache is off. A merged image kept from the press
  // would still hold the red one, and switching the cache on again would report it ready.
  layer.Image32().PixelSet(3, 3, neet::Bpp32(0xff0000ffu));
  document.mobile.view->AddDirty(3, 3, 1, 1);
  merged.SetEnabled(true);
  EXPECT_FALSE(merged.MergedReady());
}

TEST_F(FormDevBenchTest, ScrollCacheTestRefusesDocumentsWithVisibleObjects) {
  MobileDocument document;
  shell.document = &document;
  neet::CMangaEngine& engine = *document.mobile.engine;
  int index = 0;
  neet::CMangaLayer* layer = engine.AddLayerVector(&index, false);
  ASSERT_NE(layer, nullptr);
  engine.AddVector(layer, 0)->SetRect(4, 4, 20, 10);
  // Starts as true because the test's first half runs single-threaded: a refusal that came after
  // that switch without undoing it would leave false here.
  shell.system.multiThread = true;
  QTest::mouseClick(form.ButtonUV2, Qt::LeftButton);
  EXPECT_EQ(MemoLines(form), QStringList{"Bad Test Data"});
  // The refusal has to come before anything is drawn, not after a first timed pass.
  EXPECT_EQ(document.redraws, 0);
  EXPECT_TRUE(shell.system.multiThread);
}

TEST_F(FormDevBenchTest, TestExportWritesASingleFileDocumentWhereChosen) {
  MobileDocument document;
  testing_support::FakeFileDialogs dialogs;
  testing_support::TempDir dir;
  const std::wstring path = neet::utf8_to_unicode(dir.file("export.zrp"));
  // One answer per TestExport call, in order: a usable path, a cancelled dialog, and a path inside
  // a folder that is never created.
  dialogs.answers = {{true, {path}}, {false, {}}, {true, {neet::utf8_to_unicode(dir.file("missing/x.zrp"))}}};
  EXPECT_TRUE(form.TestExport(document.Engine()));
  ASSERT_EQ(dialogs.saved.size(), 1u);
  EXPECT_EQ(dialogs.saved[0].filter, L"test export (*.zrp)|*.zrp");
  EXPECT_EQ(dialogs.saved[0].defaultExt, L"zrp");
  EXPECT_TRUE(dialogs.saved[0].overwritePrompt);
  neet::CImage32 thumb;
  int w = 0, h = 0;
  // Reading the file back proves it was written in a form the loader accepts; w and h start at 0,
  // so 64 and 48 can only come from the file.
  ASSERT_TRUE(neet::OpenZRPThumb(&thumb, path, &w, &h));
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 48);
  EXPECT_TRUE(form.TestExport(document.Engine()));   // cancelled: nothing to report
  EXPECT_FALSE(form.TestExport(document.Engine()));  // a folder that does not exist
  // The cancelled call and the failed one each opened a dialog too, so three calls leave three
  // records.
  EXPECT_EQ(dialogs.saved.size(), 3u);
}

}  // namespace
