// The new-canvas dialog driven as a user drives it: keys into the edits,
// items chosen from the lists, OK through the modal answer.
#include "engine/document/manga_engine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/project/qt/form_new.h"
#include "engine/base/config_file.h"
#include "engine/base/messages/messages_window.h"
#include "engine/files/canvas_presets.h"
#include "engine/files/zri_single_file.h"
#include "platform/qt/image_display_widget.h"
#include "tests/project/qt/dialog_driving.h"
#include "tests/support/language_scope.h"
#include "tests/support/private_qt_settings.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wide.h"

namespace {

using platform::ModalDialog;
using testing_support::Choose;
using testing_support::TypeInto;

using testing_support::W;

class FormNewTest : public ::testing::Test {
 protected:
  FormNewTest() : folder(W(dir.path().string()) + L"/") {}

  // A dialog as the program makes it at start, from the store.
  void Create() {
    form = std::make_unique<TFormNew>();
    form->FormCreate(store, folder);
  }

  // File > New with the answer run inside the dialog; a refused OK asks
  // the answer again, which then cancels, so that refusals can be counted.
  int Run(const std::function<void(TFormNew&)>& fill, int* attempts = nullptr) {
    int calls = 0;
    ModalDialog::SetModalAnswer([&](ModalDialog&) {
      if (calls++ > 0) return platform::kModalCancel;
      fill(*form);
      return platform::kModalOk;
    });
    const int result = form->Execute();
    if (attempts) *attempts = calls;
    return result;
  }

  // OK with the dialog as it stands, and the canvas that File > New takes.
  bool CreateCanvas(TNewCanvas& canvas) {
    if (Run([](TFormNew&) {}) != platform::kModalOk) return false;
    return form->SizePage() && form->TakeCanvas(canvas);
  }

  QString Status() const { return form->StatusText(); }

  testing_support::TempDir dir;
  testing_support::PrivateQtSettings qtSettings;
  testing_support::RecordingServices services;
  testing_support::ModalAnswerScope answerScope;
  std::wstring folder;
  neet::CConfigFile store;
  std::unique_ptr<TFormNew> form;
};

TEST_F(FormNewTest, FirstStartAndThePaperPresets) {
  neet::LanguageScope english(neet::ML_ENGLISH);
  Create();
  form->show();
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("2000"));
  EXPECT_EQ(form->EditHeight->text(), QStringLiteral("2000"));
  EXPECT_EQ(form->ComboBoxX->currentIndex(), 0);
  EXPECT_EQ(form->ComboBoxY->currentIndex(), 0);
  EXPECT_EQ(form->ComboBoxDpi->currentText(), QStringLiteral("600"));
  EXPECT_EQ(form->ComboBoxLayer->currentText(), QStringLiteral("32bpp (Color)"));
  EXPECT_EQ(form->ComboBoxAlpha->currentText(), QStringLiteral("Transparent"));
  EXPECT_EQ(form->ComboBoxType->count(), 23);
  EXPECT_EQ(form->ComboBoxType->itemText(0), QStringLiteral("Pro Manga"));
  EXPECT_EQ(form->ComboBoxType->itemText(18), QStringLiteral("B4 ( 25.7 x 36.4 cm )"));
  EXPECT_EQ(form->ComboBoxType->currentIndex(), -1);
  EXPECT_EQ(Status(), QStringLiteral("2000 * 2000 pixel"));

  struct Case {
    int row;
    const char* width;
    const char* height;
    const char* status;
  };
  const Case cases[] = {
      {9, "21", "29.7", "4961 * 7016 pixel"},    // A4: 4960.63 and 7015.75 rounded
      {1, "21", "29.8", "4961 * 7039 pixel"},    // doujin, not A4
      {14, "103", "145.6", "24331 * 34394 pixel"},  // JIS B0
      {18, "25.7", "36.4", "6071 * 8598 pixel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Choose(form->ComboBoxX, 2);  // inch, before the preset switches to cm
    Choose(form->ComboBoxType, c.row);
    EXPECT_EQ(form->ComboBoxX->currentIndex(), 1);
    EXPECT_EQ(form->ComboBoxY->currentIndex(), 1);
    EXPECT_EQ(form->EditWidth->text(), QString::fromLatin1(c.width));
    EXPECT_EQ(form->EditHeight->text(), QString::fromLatin1(c.height));
    EXPECT_EQ(Status(), QString::fromLatin1(c.status));
    EXPECT_EQ(form->ComboBoxType->currentIndex(), c.row);
  }
  TNewCanvas canvas;
  ASSERT_TRUE(CreateCanvas(canvas));
  EXPECT_EQ(canvas.width, 6071);
  EXPECT_EQ(canvas.height, 8598);
  EXPECT_EQ(canvas.dpi, 600);
  EXPECT_EQ(canvas.layerType, neet::layerType32);
  EXPECT_FALSE(canvas.filled);
  // Execute clears the preset before showing: File > New starts without one.
  EXPECT_EQ(canvas.preset, -1);
}

TEST_F(FormNewTest, TypingADpiChangeOrAStyleClearThePresetAndRefreshTheStatus) {
  Create();
  form->show();
  // A style to choose.
  TNewCanvas canvas;
  TypeInto(form->EditWidth, QStringLiteral("640"));
  ASSERT_TRUE(CreateCanvas(canvas));
  form->UpdateStyle();

  const std::function<void()> actions[] = {
      [&] { TypeInto(form->EditWidth, QStringLiteral("1234")); },
      [&] { QTest::keyClicks(form->EditHeight, QStringLiteral("5")); },
      [&] { TypeInto(form->ComboBoxDpi, QStringLiteral("300")); },
      [&] { Choose(form->ComboBoxDpi, 0); },
      [&] {
        form->ListBoxStyle->setCurrentRow(0);
        form->ListBoxStyle->itemClicked(form->ListBoxStyle->item(0));
      },
  };
  int step = 0;
  for (const auto& action : actions) {
    SCOPED_TRACE(step++);
    form->show();
    Choose(form->ComboBoxType, 9);
    ASSERT_EQ(form->ComboBoxType->currentIndex(), 9);
    action();
    EXPECT_EQ(form->ComboBoxType->currentIndex(), -1);
  }
  // Every key-up shows the size at once: the style's 640 × 2000 at 600 dpi.
  EXPECT_EQ(Status(), QStringLiteral("640 * 2000 pixel"));
  TypeInto(form->EditWidth, QStringLiteral("12"));
  EXPECT_EQ(Status(), QStringLiteral("12 * 2000 pixel"));
  QTest::keyClicks(form->EditWidth, QStringLiteral("3"));
  EXPECT_EQ(Status(), QStringLiteral("123 * 2000 pixel"));
}

TEST_F(FormNewTest, ADpiChangeKeepsCentimetresButPixels) {
  Create();
  form->show();
  // Both axes in cm: the texts stay, the pixels halve.
  Choose(form->ComboBoxType, 9);
  TypeInto(form->ComboBoxDpi, QStringLiteral("300"));
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("21"));
  EXPECT_EQ(form->EditHeight->text(), QStringLiteral("29.7"));
  EXPECT_EQ(Status(), QStringLiteral("2480 * 3508 pixel"));
  // Both in pixels: the pixel texts and sizes stay.
  Choose(form->ComboBoxX, 0);
  Choose(form->ComboBoxY, 0);
  TypeInto(form->EditWidth, QStringLiteral("1000"));
  TypeInto(form->EditHeight, QStringLiteral("800"));
  Choose(form->ComboBoxDpi, 2);  // 600
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("1000"));
  EXPECT_EQ(Status(), QStringLiteral("1000 * 800 pixel"));
  // A unit switch truncates: 1000 px at 600 dpi is 4.2333 cm.
  Choose(form->ComboBoxX, 1);
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("4.23"));
  Choose(form->ComboBoxX, 0);
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("1000"));
  // A dpi text that is not an integer changes nothing, also not the units.
  TypeInto(form->ComboBoxDpi, QStringLiteral("6x"));
  Choose(form->ComboBoxX, 2);
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("1000"));
  EXPECT_EQ(Status(), QStringLiteral("1000 * 800 pixel"));
}

// A size typed while the resolution is being retyped: one in pixels needs
// no resolution and is the size at once, one in cm waits for the resolution
// typed next; neither gives way to the size from before.
TEST_F(FormNewTest, ASizeTypedWithoutAResolutionIsKept) {
  const struct {
    int unit;
    const char* typed;
    int width;
  } cases[] = {{0, "1200", 1200}, {1, "10", 1378}};  // 10 cm at 350 dpi
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Create();
    form->show();
    Choose(form->ComboBoxX, c.unit);
    TypeInto(form->ComboBoxDpi, QString());
    TypeInto(form->EditWidth, QString::fromLatin1(c.typed));
    if (c.unit == 0) {
      EXPECT_TRUE(Status().startsWith(QStringLiteral("1200 * "))) << Status().toStdString();
    }
    TypeInto(form->ComboBoxDpi, QStringLiteral("350"));
    EXPECT_EQ(form->EditWidth->text(), QString::fromLatin1(c.typed));
    TNewCanvas canvas;
    ASSERT_TRUE(CreateCanvas(canvas));
    EXPECT_EQ(canvas.width, c.width);
    EXPECT_EQ(canvas.dpi, 350);
  }
}

// 4093 px at 600 dpi shows as 17.33 cm, which is 4093.7 px: a key that
// moves the caret, or the same resolution picked again, must not turn the
// canvas into 4094 px.
TEST_F(FormNewTest, ASizeShownInCentimetresStaysThroughKeysAndTheSameResolution) {
  Create();
  form->show();
  Choose(form->ComboBoxDpi, 2);  // 600
  Choose(form->ComboBoxX, 0);
  TypeInto(form->EditWidth, QStringLiteral("4093"));
  Choose(form->ComboBoxX, 1);
  ASSERT_EQ(form->EditWidth->text(), QStringLiteral("17.33"));
  QTest::keyClick(form->EditWidth, Qt::Key_Left);
  EXPECT_TRUE(Status().startsWith(QStringLiteral("4093 * "))) << Status().toStdString();
  Choose(form->ComboBoxDpi, 2);
  EXPECT_TRUE(Status().startsWith(QStringLiteral("4093 * "))) << Status().toStdString();
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("17.33"));
  TNewCanvas canvas;
  ASSERT_TRUE(CreateCanvas(canvas));
  EXPECT_EQ(canvas.width, 4093);
}

// Text that reaches an edit without a key coming up before OK: pasted,
// or typed by a hand still on the last key when Enter goes down.
TEST_F(FormNewTest, SizesAndResolutionsThatNoKeyUpFollowsReachTheCanvas) {
  struct Case {
    const char* what;
    std::function<void(TFormNew&)> enter;
    int width, height, dpi;
  };
  const Case cases[] = {
      {"pasted width",
       [](TFormNew& f) {
         f.EditWidth->selectAll();
         f.EditWidth->insert(QStringLiteral("1234"));
       },
       1234, 2000, 600},
      {"last resolution key still held",
       [](TFormNew& f) {
         Choose(f.ComboBoxType, 9);  // A4, in cm
         TypeInto(f.ComboBoxDpi, QStringLiteral("30"));
         QTest::keyPress(f.ComboBoxDpi->lineEdit(), Qt::Key_0);
       },
       2480, 3508, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Create();
    form->show();
    c.enter(*form);
    EXPECT_EQ(Status(), QStringLiteral("%1 * %2 pixel").arg(c.width).arg(c.height));
    TNewCanvas canvas;
    ASSERT_TRUE(CreateCanvas(canvas));
    EXPECT_EQ(canvas.width, c.width);
    EXPECT_EQ(canvas.height, c.height);
    EXPECT_EQ(canvas.dpi, c.dpi);
  }
}

TEST_F(FormNewTest, RecentSizesAreStoredMovedDroppedAndDeleted) {
  Create();
  form->show();
  Choose(form->ComboBoxType, 0);
  TNewCanvas canvas;
  ASSERT_TRUE(CreateCanvas(canvas));
  ASSERT_TRUE(form->SaveConfig(store));
  neet::CMangaStyles read;
  ASSERT_TRUE(read.Open(folder + L"style.xml"));
  ASSERT_EQ(read.Styles().size(), 1u);
  EXPECT_DOUBLE_EQ(read.Styles()[0].width, 25.8);
  EXPECT_DOUBLE_EQ(read.Styles()[0].height, 36.4);
  EXPECT_EQ(read.Styles()[0].widthUnit, 1);
  EXPECT_EQ(read.Styles()[0].dpi, 600);
  form->UpdateStyle();
  EXPECT_EQ(form->ListBoxStyle->item(0)->text(), QStringLiteral("25.80 cm * 36.40 cm (600 dpi)"));

  // 33 different pixel sizes: the oldest (the cm style) drops out.
  Choose(form->ComboBoxX, 0);
  Choose(form->ComboBoxY, 0);
  for (int i = 1; i <= 32; ++i) {
    TypeInto(form->EditWidth, QString::number(100 + i));
    ASSERT_TRUE(CreateCanvas(canvas));
  }
  form->UpdateStyle();
  ASSERT_EQ(form->ListBoxStyle->count(), 32);
  EXPECT_EQ(form->ListBoxStyle->item(0)->text(), QStringLiteral("132 pixel * 8598 pixel (600 dpi)"));
  EXPECT_EQ(form->ListBoxStyle->item(31)->text(), QStringLiteral("101 pixel * 8598 pixel (600 dpi)"));
  // The same size again moves to the front.
  TypeInto(form->EditWidth, QStringLiteral("101"));
  ASSERT_TRUE(CreateCanvas(canvas));
  form->UpdateStyle();
  EXPECT_EQ(form->ListBoxStyle->count(), 32);
  EXPECT_EQ(form->ListBoxStyle->item(0)->text(), QStringLiteral("101 pixel * 8598 pixel (600 dpi)"));
  EXPECT_EQ(form->ListBoxStyle->item(1)->text(), QStringLiteral("132 pixel * 8598 pixel (600 dpi)"));

  // Delete removes the selected row; choosing a row enables the button.
  form->ListBoxStyle->setFocus();
  form->ListBoxStyle->setCurrentRow(1);
  EXPECT_TRUE(form->ButtonDelete->isEnabled());
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("132"));
  QTest::keyClick(form->ListBoxStyle, Qt::Key_Delete);
  EXPECT_EQ(form->ListBoxStyle->count(), 31);
  EXPECT_EQ(form->ListBoxStyle->item(1)->text(), QStringLiteral("131 pixel * 8598 pixel (600 dpi)"));
  EXPECT_FALSE(form->ButtonDelete->isEnabled());
  QTest::keyClick(form->ListBoxStyle, Qt::Key_Backspace);  // other keys remove nothing
  EXPECT_EQ(form->ListBoxStyle->count(), 31);
  form->ListBoxStyle->setCurrentRow(0);
  QTest::mouseClick(form->ButtonDelete, Qt::LeftButton);
  EXPECT_EQ(form->ListBoxStyle->count(), 30);
  EXPECT_EQ(form->ListBoxStyle->item(0)->text(), QStringLiteral("131 pixel * 8598 pixel (600 dpi)"));
}

// The recent sizes are written back at close: a file they could not be
// read from is kept aside and named before this run's sizes replace it.
TEST_F(FormNewTest, AnUnreadableRecentSizesFileIsKeptAsideAndNamed) {
  const std::string cut = "<Styles><Style width=\"21\" height=\"29.7\" widthUnit=\"cm\" heightUnit=\"cm\" dp";
  std::ofstream(dir.file("style.xml"), std::ios::binary) << cut;
  Create();
  EXPECT_TRUE(form->Styles().Styles().empty());
  ASSERT_EQ(services.messages.size(), 1u);
  std::filesystem::path aside;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("style.xml.broken-", 0) == 0) aside = entry.path();
  ASSERT_FALSE(aside.empty());
  EXPECT_NE(services.messages[0].find(W(aside.string())), std::wstring::npos);

  // This run's size goes into a new file; the old one stays as it was.
  form->show();
  Choose(form->ComboBoxType, 0);
  TNewCanvas canvas;
  ASSERT_TRUE(CreateCanvas(canvas));
  ASSERT_TRUE(form->SaveConfig(store));
  std::ifstream in(aside, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), cut);
  neet::CMangaStyles read;
  ASSERT_TRUE(read.Open(folder + L"style.xml"));
  EXPECT_EQ(read.Styles().size(), 1u);

  // A good file and an empty one are read in place, without a word.
  services.messages.clear();
  Create();
  std::ofstream(dir.file("style.xml"), std::ios::trunc);
  Create();
  EXPECT_TRUE(services.messages.empty());
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "style.xml"));
}

// A recent size reads whole in its list in every language: the list, and
// the dialog with it, widen for the longest row a document can be made of
// and keep their designed widths while every row fits. A row no document
// could have been made of (a hand-edited file) widens them no further.
TEST_F(FormNewTest, EveryRecentSizeReadsWholeInItsList) {
  const neet::TMangaStyle small{640, 480, 0, 0, 96};
  const neet::TMangaStyle cm{25.8, 36.4, 1, 1, 600};
  const neet::TMangaStyle pixels{5000, 3000, 0, 0, 600};
  const neet::TMangaStyle widest{83210.4, 83210.4, 1, 1, 9600};  // 32760 pixels at 1 dpi
  const neet::TMangaStyle unmakeable{1e30, 1e30, 1, 1, 600};
  std::vector<neet::TMangaStyle> many(neet::CMangaStyles::kMaxStyles - 1, pixels);
  for (size_t i = 0; i < many.size(); ++i) many[i].width = double(100 + i);
  many.push_back(widest);
  const struct Case {
    const char* what;
    std::vector<neet::TMangaStyle> styles;
    bool whole;
    bool designedWidth;
  } cases[] = {
      {"a size that fits", {small}, true, true},
      {"centimetres", {cm}, true, false},
      {"pixels", {cm, pixels}, true, false},
      {"a full list", many, true, false},
      {"a size no document has", {unmakeable}, false, false},
  };
  for (int language : {neet::ML_JAPANESE, neet::ML_ENGLISH, neet::ML_CHINESE}) {
    neet::LanguageScope scope(language);
    int widestDialog = 0;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(language) + " " + c.what);
      neet::CMangaStyles styles;
      for (auto it = c.styles.rbegin(); it != c.styles.rend(); ++it) styles.Add(*it);
      ASSERT_TRUE(styles.Save(folder + L"style.xml"));
      Create();
      Run([&](TFormNew& shown) {
        QApplication::processEvents();
        QListWidget* list = shown.ListBoxStyle;
        ASSERT_EQ(list->count(), int(c.styles.size()));
        if (c.whole) {
          EXPECT_FALSE(list->horizontalScrollBar()->isVisible());
          EXPECT_GE(list->viewport()->width(), list->sizeHintForColumn(0));
        }
        if (c.designedWidth) {
          EXPECT_EQ(list->width(), 189);
        }
        if (c.styles.size() == neet::CMangaStyles::kMaxStyles) widestDialog = shown.width();
        if (!c.whole) {
          EXPECT_LE(shown.width(), widestDialog);
        }
        // Everything stays inside the dialog, the buttons at its right.
        const QRect page(list->parentWidget()->mapTo(&shown, QPoint()), list->parentWidget()->size());
        EXPECT_TRUE(page.contains(QRect(list->mapTo(&shown, QPoint()), list->size())));
        EXPECT_TRUE(shown.rect().contains(shown.PageControl->geometry()));
        EXPECT_EQ(shown.width() - 1 - shown.BitBtnCancel->geometry().right(), 8);
        EXPECT_EQ(shown.StatusBar->width(), shown.width());
      });
    }
  }
}

// The preset and layer lists show their choice whole in every language
// ("Doujin Manga (2-Page Spread)", "1bpp (Monochrome)" are longer than
// the designed lists): they widen, and the preview and the recent sizes
// move right, clear of them, with the dialog growing to hold them.
TEST_F(FormNewTest, EveryListShowsItsChoiceWholeInEachLanguage) {
  for (int language : {neet::ML_JAPANESE, neet::ML_ENGLISH, neet::ML_CHINESE}) {
    SCOPED_TRACE(language);
    neet::LanguageScope scope(language);
    Create();
    Run([](TFormNew& shown) {
      QApplication::processEvents();
      for (QComboBox* list : {shown.ComboBoxType, shown.ComboBoxLayer, shown.ComboBoxAlpha}) {
        EXPECT_GE(list->width(), list->sizeHint().width()) << list->itemText(0).toStdString();
        EXPECT_LT(list->geometry().right(), shown.PaintBoxPreview->x()) << list->itemText(0).toStdString();
      }
      EXPECT_LT(shown.ComboBoxAlpha->geometry().right(), shown.PaintBoxColor->x());
      EXPECT_LT(shown.PaintBoxColor->geometry().right(), shown.PaintBoxPreview->x());
      EXPECT_LT(shown.PaintBoxPreview->geometry().right(), shown.ListBoxStyle->x());
      QWidget* page = shown.TabSheetSize;
      EXPECT_TRUE(page->rect().contains(shown.ButtonDelete->geometry()));
      EXPECT_TRUE(shown.rect().contains(shown.PageControl->geometry()));
      EXPECT_EQ(shown.width() - 1 - shown.BitBtnCancel->geometry().right(), 8);
      EXPECT_EQ(shown.StatusBar->width(), shown.width());
    });
  }
}

TEST_F(FormNewTest, OkIsRefusedForSizesAndResolutionsTheDocumentCannotTake) {
  Create();
  struct Case {
    const char* width;
    const char* dpi;
    bool refused;
  };
  const Case cases[] = {
      {"0", "600", true},      {"-5", "600", true},    {"40000", "600", true}, {"abc", "600", true},
      {"1000", "0", true},     {"1000", "10000", true}, {"1000", "6x", true},  {"1", "600", false},
      {"32760", "9600", false}, {"32761", "600", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " at " << c.dpi);
    services.messages.clear();
    const size_t stylesBefore = form->Styles().Styles().size();
    int attempts = 0;
    const int result = Run(
        [&](TFormNew& f) {
          TypeInto(f.EditWidth, QStringLiteral("1000"));
          TypeInto(f.ComboBoxDpi, QString::fromLatin1(c.dpi));
          TypeInto(f.EditWidth, QString::fromLatin1(c.width));
        },
        &attempts);
    EXPECT_EQ(result, c.refused ? platform::kModalCancel : platform::kModalOk);
    EXPECT_EQ(attempts, c.refused ? 2 : 1);  // a refused OK leaves the dialog open
    EXPECT_EQ(services.messages.size(), c.refused ? 1u : 0u);
    EXPECT_EQ(form->Styles().Styles().size(), stylesBefore);
  }
}

TEST_F(FormNewTest, SettingsRoundTripAndHostileValuesAreClamped) {
  // Values no dialog writes: each is brought into its range.
  for (const auto& [key, value] : std::initializer_list<std::pair<const char*, int>>{
           {"UnitX", 7}, {"UnitY", -1}, {"Width", -5}, {"Height", 99999999}, {"Dpi", 0},
           {"Layer", 9}, {"Alpha", -3}, {"ColorR", 300}, {"ColorG", -20}, {"ColorB", 17}})
    neet::ConfigSetNum(store, TFormNew::kSection, key, value);
  Create();
  EXPECT_EQ(form->ComboBoxX->currentIndex(), 2);
  EXPECT_EQ(form->ComboBoxY->currentIndex(), 0);
  EXPECT_EQ(form->SizeManager().widthPixels, 1);
  EXPECT_EQ(form->SizeManager().heightPixels, 32760);
  EXPECT_EQ(form->ComboBoxDpi->currentText(), QStringLiteral("1"));
  EXPECT_EQ(form->ComboBoxLayer->currentIndex(), 3);
  EXPECT_EQ(form->ComboBoxAlpha->currentIndex(), 0);
  EXPECT_EQ(form->Colour(), (neet::TBpp32{17, 0, 255, 255}));

  // What a use leaves is what the next start shows.
  form->show();
  Choose(form->ComboBoxType, 18);  // B4 in cm at 1 dpi
  TypeInto(form->ComboBoxDpi, QStringLiteral("350"));
  Choose(form->ComboBoxLayer, 1);
  Choose(form->ComboBoxAlpha, 1);
  ASSERT_TRUE(form->SaveConfig(store));
  int32_t width = 0;
  ASSERT_TRUE(neet::ConfigGetNum(store, TFormNew::kSection, "Width", width));
  EXPECT_EQ(width, 3541);  // 25.7 cm at 350 dpi is 3541.3 px, written truncated
  Create();
  EXPECT_EQ(form->ComboBoxX->currentIndex(), 1);
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("25.70"));  // 3541 px is 25.698 cm
  EXPECT_EQ(form->ComboBoxDpi->currentText(), QStringLiteral("350"));
  EXPECT_EQ(form->ComboBoxLayer->currentIndex(), 1);
  EXPECT_EQ(form->ComboBoxAlpha->currentIndex(), 1);
  EXPECT_EQ(form->Colour(), (neet::TBpp32{17, 0, 255, 255}));
}

TEST_F(FormNewTest, PreviewDrawsOneGridLinePerCentimetreOnlyWhileTheyCanBeSeen) {
  Create();
  form->show();
  auto grab = [&] { return form->PaintBoxPreview->grab().toImage(); };
  // A4 is 4960.63 px wide, drawn as 4960 (20.997 cm): lines at 0, 1, … 20 cm.
  Choose(form->ComboBoxType, 9);
  EXPECT_EQ(testing_support::BlueColumns(grab()), 21);
  Choose(form->ComboBoxX, 0);
  TypeInto(form->EditWidth, QStringLiteral("1000000000"));
  EXPECT_EQ(testing_support::BlueColumns(grab()), 0);
  EXPECT_EQ(Status(), QStringLiteral("1000000000 * 7016 pixel"));
  // Without a resolution the page has no grid, from the key that took it.
  Choose(form->ComboBoxType, 9);
  TypeInto(form->ComboBoxDpi, QStringLiteral("x"));
  EXPECT_EQ(testing_support::BlueColumns(grab()), 0);
  QTest::keyClick(form->ComboBoxDpi->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(form->ComboBoxDpi->lineEdit(), QStringLiteral("300"));
  EXPECT_EQ(testing_support::BlueColumns(grab()), 21);
}

TEST_F(FormNewTest, TheSwatchPicksTheBackgroundColour) {
  Create();
  form->show();
  QTimer::singleShot(0, [] {
    if (auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget())) {
      chooser->setCurrentColor(QColor(10, 20, 30));
      chooser->accept();
    }
  });
  QTest::mouseClick(form->PaintBoxColor, Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(form->Colour(), (neet::TBpp32{30, 20, 10, 255}));
  EXPECT_EQ(form->ComboBoxAlpha->currentIndex(), 1);
  const QImage swatch = form->PaintBoxColor->grab().toImage();
  EXPECT_EQ(swatch.pixel(10, 10), qRgb(10, 20, 30));
  // Transparent keeps the colour for a later switch back.
  Choose(form->ComboBoxAlpha, 0);
  EXPECT_NE(form->PaintBoxColor->grab().toImage().pixel(10, 10), qRgb(10, 20, 30));
  TNewCanvas canvas;
  Choose(form->ComboBoxAlpha, 1);
  ASSERT_TRUE(CreateCanvas(canvas));
  EXPECT_TRUE(canvas.filled);
  EXPECT_EQ(canvas.colour, (neet::TBpp32{30, 20, 10, 255}));
}

TEST_F(FormNewTest, TemplatePageListsReadsAndOpensTemplates) {
  const std::filesystem::path templates = dir.path() / "template";
  std::filesystem::create_directories(templates);
  {
    neet::CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(640, 480, neet::layerType32));
    ASSERT_TRUE(neet::SaveZRPProject(&doc, W((templates / "page.zrp").string()), true, nullptr));
  }
  std::FILE* other = std::fopen((templates / "notes.txt").c_str(), "w");
  ASSERT_NE(other, nullptr);
  std::fclose(other);
  Create();
  std::wstring chosen;
  QString statusBefore, statusAfter;
  bool okBefore = true;
  ModalDialog::SetModalAnswer([&](ModalDialog&) {
    form->PageControl->setCurrentIndex(1);
    EXPECT_EQ(form->ListBoxTemplate->count(), 1);  // only ".zrp" files
    okBefore = form->BitBtnOk->isEnabled();
    statusBefore = Status();
    form->ListBoxTemplate->setCurrentRow(0);
    statusAfter = Status();
    // A double click closes with OK.
    form->ListBoxTemplate->itemDoubleClicked(form->ListBoxTemplate->item(0));
    return platform::kModalNone;
  });
  EXPECT_EQ(form->Execute(), platform::kModalOk);
  EXPECT_FALSE(okBefore);
  EXPECT_EQ(statusBefore, QString::fromStdWString(NewStr(6)));
  EXPECT_EQ(statusAfter, QStringLiteral("640 * 480 pixel"));
  EXPECT_TRUE(form->BitBtnOk->isEnabled());
  EXPECT_FALSE(form->SizePage());
  EXPECT_EQ(form->TemplateFilename(), W((templates / "page.zrp").string()));
  // The thumbnail fills the template preview: 121 × 91 for 640 × 480,
  // centred on grey.
  const QImage preview = form->PaintBoxPreview2->grab().toImage();
  EXPECT_EQ(preview.pixel(60, 10), qRgb(112, 112, 112));
  EXPECT_NE(preview.pixel(60, 76), qRgb(112, 112, 112));
  // A template removed before OK gives no file to open.
  std::filesystem::remove(templates / "page.zrp");
  EXPECT_EQ(form->TemplateFilename(), std::wstring());
}

TEST_F(FormNewTest, ADamagedTemplateShowsNeitherThePictureNorTheSizeOfAnother) {
  const std::filesystem::path templates = dir.path() / "template";
  std::filesystem::create_directories(templates);
  {
    neet::CMangaEngine doc(nullptr, nullptr);
    ASSERT_TRUE(doc.Initialize(640, 480, neet::layerType32));
    ASSERT_TRUE(neet::SaveZRPProject(&doc, W((templates / "page.zrp").string()), true, nullptr));
  }
  std::ofstream(templates / "damaged.zrp") << "not a document";
  Create();
  form->show();
  form->PageControl->setCurrentIndex(1);
  form->UpdateTemplateList();
  ASSERT_EQ(form->ListBoxTemplate->count(), 2);
  const auto rowOf = [&](const char* name) {
    const auto found = form->ListBoxTemplate->findItems(QString::fromLatin1(name), Qt::MatchExactly);
    return found.isEmpty() ? -1 : form->ListBoxTemplate->row(found.front());
  };
  form->ListBoxTemplate->setCurrentRow(rowOf("page.zrp"));
  ASSERT_EQ(Status(), QStringLiteral("640 * 480 pixel"));
  form->ListBoxTemplate->setCurrentRow(rowOf("damaged.zrp"));
  EXPECT_EQ(Status(), QString::fromStdWString(NewStr(6)));
  // Only the backdrop: no picture of page.zrp where the thumbnail goes.
  const QImage preview = form->PaintBoxPreview2->grab().toImage();
  EXPECT_EQ(preview.pixel(60, 76), qRgb(112, 112, 112));
  // Choosing the sound template again shows it again.
  form->ListBoxTemplate->setCurrentRow(rowOf("page.zrp"));
  EXPECT_EQ(Status(), QStringLiteral("640 * 480 pixel"));
  EXPECT_NE(form->PaintBoxPreview2->grab().toImage().pixel(60, 76), qRgb(112, 112, 112));
  // A template removed since the list was made is no longer shown either.
  std::filesystem::copy_file(templates / "page.zrp", templates / "gone.zrp");
  form->UpdateTemplateList();
  form->ListBoxTemplate->setCurrentRow(rowOf("page.zrp"));
  ASSERT_EQ(Status(), QStringLiteral("640 * 480 pixel"));
  std::filesystem::remove(templates / "gone.zrp");
  form->ListBoxTemplate->setCurrentRow(rowOf("gone.zrp"));
  EXPECT_EQ(Status(), QString::fromStdWString(NewStr(6)));
  EXPECT_EQ(form->PaintBoxPreview2->grab().toImage().pixel(60, 76), qRgb(112, 112, 112));
}

}  // namespace
