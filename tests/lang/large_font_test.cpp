// Every window under a desktop font larger than the one it was designed
// with (a 12-point desktop font, or a font resolution of 120 dpi), in the
// three languages: once shown, no label, check box or button cuts its text,
// neither in itself nor at the edge of a panel, group or window around it.
#include "tests/lang/caption_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "app/lang/caption_table.h"
#include "tests/support/language_scope.h"

namespace {

std::vector<std::string> LargeFontWindows() {
  std::vector<std::string> names;
  for (const lang::WindowCaptions& table : lang::CaptionTables())
    if (caption_test::Buildable(table.translator)) names.emplace_back(table.translator);
  return names;
}

// The application font a third larger for one test.
class LargerFont {
 public:
  LargerFont() : saved_(QApplication::font()) {
    QFont font = saved_;
    font.setPointSizeF(saved_.pointSizeF() * 4 / 3);
    QApplication::setFont(font);
  }
  ~LargerFont() { QApplication::setFont(saved_); }
  LargerFont(const LargerFont&) = delete;
  LargerFont& operator=(const LargerFont&) = delete;

 private:
  QFont saved_;
};

// What a control's text needs across: labels, check boxes and radio
// buttons their size hint; push buttons their text inside a 3-pixel bevel
// (their size hint adds the style's least button width). 0 for a control
// with no text to cut.
int NeededWidth(const QWidget* control) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    if (label->wordWrap() || label->text().trimmed().isEmpty() || !label->pixmap().isNull()) return 0;
    return label->sizeHint().width();
  }
  if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control))
    return static_cast<const QAbstractButton*>(control)->text().isEmpty() ? 0 : control->sizeHint().width();
  if (const auto* button = qobject_cast<const QPushButton*>(control)) {
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    if (text.trimmed().isEmpty()) return 0;
    int needed = button->fontMetrics().horizontalAdvance(text) + 6;
    if (!button->icon().isNull()) needed += button->iconSize().width() + 4;
    return needed;
  }
  return 0;
}

// Where the text's right end lies: a label's text follows its alignment.
int TextRight(const QWidget* control, int needed) {
  if (const auto* label = qobject_cast<const QLabel*>(control)) {
    const Qt::Alignment h = label->alignment() & Qt::AlignHorizontal_Mask;
    if (h & Qt::AlignRight) return control->width() - 1;
    if (h & Qt::AlignHCenter) return (control->width() + needed) / 2 - 1;
  }
  return std::min(needed, control->width()) - 1;
}

class LargeFont : public ::testing::TestWithParam<std::string> {
 protected:
  caption_test::Environment environment;
  LargerFont font;
};

TEST_P(LargeFont, NoCaptionIsCutOnceTheWindowShows) {
  const auto translator = caption_test::Translators().find(GetParam());
  ASSERT_NE(translator, caption_test::Translators().end());
  for (int language : {0, 1, 2}) {
    SCOPED_TRACE("language " + std::to_string(language));
    neet::LanguageScope japanese(0);
    auto built = caption_test::Build(GetParam());
    neet::LanguageScope scope(language);
    if (language != 0) translator->second();
    QWidget* window = built->window;
    window->show();
    QApplication::processEvents();
    const auto check = [window] {
      for (QWidget* control : window->findChildren<QWidget*>()) {
        if (control->window() != window || !control->isVisible()) continue;
        const int needed = NeededWidth(control);
        if (needed == 0) continue;
        const std::string what = control->objectName().toStdString() + " \"" +
                                 (qobject_cast<QLabel*>(control) ? static_cast<QLabel*>(control)->text()
                                                                 : static_cast<QAbstractButton*>(control)->text())
                                     .toStdString() +
                                 "\"";
        EXPECT_LE(needed, control->width()) << what << " is cut by its own width";
        // The text's end seen from each widget around it.
        const int right = TextRight(control, needed);
        for (QWidget* around = control->parentWidget(); around; around = around->parentWidget()) {
          const QPoint end = control->mapTo(around, QPoint(right, control->height() / 2));
          EXPECT_LT(end.x(), around->width()) << what << " runs past the edge of " << around->objectName().toStdString();
          if (around == window) break;
        }
      }
    };
    check();
    // Every page of every tab widget in turn.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
      const int shown = tabs->currentIndex();
      for (int page = 0; page < tabs->count(); ++page) {
        if (page == shown) continue;
        SCOPED_TRACE("page " + std::to_string(page) + " of " + tabs->objectName().toStdString());
        tabs->setCurrentIndex(page);
        QApplication::processEvents();
        check();
      }
      tabs->setCurrentIndex(shown);
    }
    window->hide();
  }
}

INSTANTIATE_TEST_SUITE_P(, LargeFont, ::testing::ValuesIn(LargeFontWindows()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
