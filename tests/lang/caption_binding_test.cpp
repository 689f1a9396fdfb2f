// Every caption table against its window: each row names a component the
// window has, sets the text, and (for Chinese written here) follows the
// layout's accelerator and ellipsis.
#include "tests/lang/caption_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/lang/caption_apply.h"
#include "app/lang/caption_table.h"
#include "platform/qt/modal_dialog.h"
#include "platform/qt/up_down.h"
#include "tests/support/language_scope.h"

namespace {

using lang::CaptionProp;
using lang::CaptionRow;
using lang::WindowCaptions;

std::vector<std::string> TranslatorNames() {
  std::vector<std::string> names;
  for (const WindowCaptions& table : lang::CaptionTables()) names.emplace_back(table.translator);
  return names;
}

// The accelerator letter of a layout caption: "(&X)"; empty without one.
QString Accelerator(const QString& text) {
  static const QRegularExpression re(QStringLiteral("\\(&(.)\\)"));
  const QRegularExpressionMatch m = re.match(text);
  return m.hasMatch() ? m.captured(1) : QString();
}

bool HasEllipsis(QString text) { return text.trimmed().endsWith(QStringLiteral("...")); }

class CaptionBinding : public ::testing::TestWithParam<std::string> {
 protected:
  caption_test::Environment environment;
};

TEST_P(CaptionBinding, EveryRowLandsInBothLanguages) {
  const WindowCaptions* table = lang::FindCaptions(GetParam().c_str());
  ASSERT_NE(table, nullptr);
  const auto translator = caption_test::Translators().find(GetParam());
  ASSERT_NE(translator, caption_test::Translators().end()) << "no translator function";
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP() << table->window << " is not built yet";

  const std::set<std::string>& gaps = caption_test::NotYetInWindow(GetParam());
  auto checked = [&gaps](const CaptionRow& row) { return !gaps.count(row.component); };
  for (const std::string& gap : gaps) std::printf("not in the window yet: %s\n", gap.c_str());

  neet::LanguageScope japanese(0);
  auto built = caption_test::Build(GetParam());
  ASSERT_NE(built->window, nullptr);

  // The layout's own texts: every translated component shows one.
  std::vector<QString> layout(table->count);
  for (size_t i = 0; i < table->count; ++i) {
    const CaptionRow& row = table->rows[i];
    if (!checked(row)) continue;
    QObject* component = lang::FindComponent(built->window, *table, row.component);
    ASSERT_NE(component, nullptr) << row.component;
    layout[i] = lang::ComponentText(component, row.prop);
    if (row.ja) continue;
    EXPECT_FALSE(layout[i].isEmpty()) << row.component << " has no layout text";
    // A row exists because the layout's text is Japanese: a layout already
    // in English would greet a Japanese user in English (rows that read the
    // same in every language aside). Cancel buttons show the stock Japanese
    // caption.
    const QString english = QString::fromUtf8(lang::RowText(row, 1));
    if (english != QString::fromUtf8(lang::RowText(row, 2))) {
      EXPECT_NE(layout[i], english) << row.component << " reads \"" << english.toStdString() << "\" in Japanese";
    }
    if (std::strcmp(row.component, "BitBtnCancel") == 0 && GetParam() != "TranslateProgress") {
      EXPECT_EQ(layout[i], QStringLiteral("キャンセル")) << "Cancel in Japanese";
    }
  }

  for (int language : {1, 2}) {
    neet::LanguageScope scope(language);
    // The translator alone, as the program runs it: a window whose header or
    // instance the translators miss is left in Japanese and shows here.
    translator->second();
    for (size_t i = 0; i < table->count; ++i) {
      const CaptionRow& row = table->rows[i];
      if (!checked(row)) continue;
      QObject* component = lang::FindComponent(built->window, *table, row.component);
      EXPECT_EQ(lang::ComponentText(component, row.prop), QString::fromUtf8(lang::RowText(row, language)))
          << row.component << " in language " << language;
    }
    for (const QString& name : lang::ApplyCaptions(built->window, *table, language))
      EXPECT_TRUE(gaps.count(name.toStdString())) << "unresolved: " << name.toStdString();
  }

  // Chinese written here keeps the layout's accelerator as "(&X)" before any
  // "...", and has "..." exactly where the layout has it.
  for (size_t i = 0; i < table->count; ++i) {
    const CaptionRow& row = table->rows[i];
    if (!row.zhInvented || row.prop != CaptionProp::Caption || !checked(row)) continue;
    const QString zh = QString::fromUtf8(row.zh).trimmed();
    EXPECT_EQ(HasEllipsis(zh), HasEllipsis(layout[i])) << row.component << ": " << layout[i].toStdString();
    const QString key = Accelerator(layout[i]);
    QString stem = zh;
    if (stem.endsWith(QStringLiteral("..."))) stem.chop(3);
    if (key.isEmpty())
      EXPECT_FALSE(stem.contains(QLatin1Char('&'))) << row.component;
    else
      EXPECT_TRUE(stem.endsWith(QStringLiteral("(&") + key + QLatin1Char(')')))
          << row.component << ": " << layout[i].toStdString() << " -> " << zh.toStdString();
  }
}

// Where a translated caption's text lies in its parent; empty for a control
// whose text does not grow (or that a layout places once the window shows).
QRect GrownText(QWidget* control) {
  QWidget* parent = control->parentWidget();
  if (control->isHidden() || parent->layout()) return {};
  if (auto* label = qobject_cast<QLabel*>(control)) {
    if (label->wordWrap()) return {};
    const QRect room = label->contentsRect();
    return QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                               label->sizeHint().boundedTo(room.size()), room)
        .translated(label->pos());
  }
  if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)) {
    // One line of text, centred in the box's height.
    const int line = control->fontMetrics().height();
    return QRect(control->x(), control->y() + (control->height() - line) / 2, control->sizeHint().width(), line);
  }
  return {};
}

// A control that takes a value: a field, list, spin box or slider.
bool IsField(QWidget* w) {
  return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
         qobject_cast<QAbstractSlider*>(w);
}

// Builds the window in Japanese and translates it into English (1), then
// anew into Chinese (2); look sees each build before its translation,
// check the translated window.
void ForEachTranslation(const std::string& name, const std::function<void(QWidget*)>& look,
                        const std::function<void(QWidget*, int)>& check) {
  const auto translator = caption_test::Translators().find(name);
  ASSERT_NE(translator, caption_test::Translators().end());
  for (int language : {1, 2}) {
    neet::LanguageScope japanese(0);
    auto built = caption_test::Build(name);
    look(built->window);
    neet::LanguageScope scope(language);
    translator->second();
    check(built->window, language);
  }
}

// A translated label's or check box's text, grown with its caption, runs
// under no field, list or check box beside it: "Destination" and "Color
// Depth" used to cover the lists they name, "Clockwise" the "Filtering" box.
TEST_P(CaptionBinding, NoTranslatedCaptionRunsUnderTheControlBesideIt) {
  const WindowCaptions* table = lang::FindCaptions(GetParam().c_str());
  ASSERT_NE(table, nullptr);
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  ForEachTranslation(GetParam(), [](QWidget*) {}, [&](QWidget* window, int language) {
    for (size_t i = 0; i < table->count; ++i) {
      auto* control = qobject_cast<QWidget*>(lang::FindComponent(window, *table, table->rows[i].component));
      if (!control || control == window || table->rows[i].prop != CaptionProp::Caption) continue;
      const QRect text = GrownText(control);
      if (text.isEmpty()) continue;
      for (QObject* object : control->parentWidget()->children()) {
        auto* other = qobject_cast<QWidget*>(object);
        if (!other || other == control || other->isHidden() ||
            !(IsField(other) || qobject_cast<QCheckBox*>(other) || qobject_cast<QRadioButton*>(other)))
          continue;
        const QRect room = GrownText(other);
        EXPECT_FALSE(text.intersects(room.isEmpty() ? other->geometry() : room))
            << control->objectName().toStdString() << " \"" << lang::ComponentText(control, CaptionProp::Caption).toStdString()
            << "\" runs under " << other->objectName().toStdString() << " in language " << language;
      }
    }
  });
}

// Fields and sliders that stand in one column in Japanese still do after a
// translation has moved some of them to make room for a longer label.
TEST_P(CaptionBinding, ColumnsStayStraightWhenALabelMakesRoom) {
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  std::vector<std::pair<QWidget*, int>> fields;
  const auto look = [&](QWidget* window) {
    fields.clear();
    for (QWidget* w : window->findChildren<QWidget*>())
      if (!w->isHidden() && !w->parentWidget()->layout() && IsField(w))
        fields.emplace_back(w, w->x());
  };
  ForEachTranslation(GetParam(), look, [&](QWidget*, int language) {
    for (size_t i = 0; i < fields.size(); ++i)
      for (size_t k = i + 1; k < fields.size(); ++k) {
        QWidget* a = fields[i].first;
        QWidget* b = fields[k].first;
        if (a->parentWidget() != b->parentWidget() || fields[i].second != fields[k].second) continue;
        EXPECT_EQ(a->x(), b->x()) << a->objectName().toStdString() << " and " << b->objectName().toStdString()
                                  << " left their column in language " << language;
      }
  });
}

// A translated push button shows its whole text: "Init Random" was cut at
// both ends in a button sized for the Japanese words.
TEST_P(CaptionBinding, TranslatedButtonsShowTheirWholeText) {
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  ForEachTranslation(GetParam(), [](QWidget*) {}, [](QWidget* window, int language) {
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
      if (button->isHidden() || button->text().isEmpty() || button->parentWidget()->layout()) continue;
      QString text = button->text();
      text.remove(QLatin1Char('&'));
      const int needed = button->fontMetrics().horizontalAdvance(text) + 8;
      EXPECT_LE(needed, button->width()) << button->objectName().toStdString() << " \"" << text.toStdString()
                                         << "\" in language " << language;
    }
  });
}

// A window that a translation widened keeps its OK and Cancel where they
// stood against its edges: a row at the right edge stays as far from it, a
// centred row stays centred (the PSD options ended 4 pixels from the edge,
// the item move dialog's buttons off to one side).
TEST_P(CaptionBinding, OkAndCancelKeepTheirPlaceWhenTheWindowWidens) {
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  int width = 0, leftGap = 0, rightGap = 0;
  auto gaps = [](QWidget* window, int& left, int& right) {
    auto* ok = window->findChild<QPushButton*>(QStringLiteral("BitBtnOk"), Qt::FindDirectChildrenOnly);
    auto* cancel = window->findChild<QPushButton*>(QStringLiteral("BitBtnCancel"), Qt::FindDirectChildrenOnly);
    if (!ok || !cancel || window->layout() || ok->y() != cancel->y()) return false;
    left = std::min(ok->x(), cancel->x());
    right = window->width() - 1 - std::max(ok->geometry().right(), cancel->geometry().right());
    return true;
  };
  bool row = false;
  const auto look = [&](QWidget* window) {
    width = window->width();
    row = gaps(window, leftGap, rightGap);
  };
  ForEachTranslation(GetParam(), look, [&](QWidget* window, int language) {
    int left = 0, right = 0;
    if (!row || window->width() == width || !gaps(window, left, right)) return;
    SCOPED_TRACE("language " + std::to_string(language));
    if (std::abs(leftGap - rightGap) <= 8)
      EXPECT_LE(std::abs((left - right) - (leftGap - rightGap)), 1) << "no longer centred";
    else if (rightGap < leftGap)
      EXPECT_EQ(right, rightGap) << "no longer at the right edge";
    else
      EXPECT_EQ(left, leftGap);
  });
}

// No label's text runs under a push button beside it, in Japanese nor
// translated: the grid dialog's Reset button covered the "pixel" after
// the width and height fields in every language.
TEST_P(CaptionBinding, NoLabelRunsUnderAButton) {
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  const auto check = [](QWidget* window, int language) {
    for (QLabel* label : window->findChildren<QLabel*>()) {
      const QRect text = GrownText(label);
      if (text.isEmpty() || label->text().isEmpty()) continue;
      for (QPushButton* button : label->parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(button->isHidden() || !text.intersects(button->geometry()))
            << label->objectName().toStdString() << " \"" << label->text().toStdString() << "\" runs under "
            << button->objectName().toStdString() << " in language " << language;
    }
  };
  ForEachTranslation(GetParam(), [&](QWidget* window) { check(window, 0); }, check);
}

// A control that a longer caption moved right stays whole inside its tab
// page once the dialog shows: the polygon dialog's preview ran 12 pixels
// past the page in English, the page being sized by its tab widget.
TEST_P(CaptionBinding, MovedControlsStayInsideTheirTabPage) {
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  ForEachTranslation(GetParam(), [](QWidget*) {}, [](QWidget* window, int language) {
    window->show();
    QApplication::processEvents();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
      for (int t = 0; t < tabs->count(); ++t) {
        QWidget* page = tabs->widget(t);
        if (page->layout()) continue;
        for (QWidget* control : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
          if (!control->isHidden()) {
            EXPECT_LE(control->geometry().right() + 1, page->width())
                << control->objectName().toStdString() << " on " << page->objectName().toStdString()
                << " in language " << language;
          }
      }
    window->hide();
  });
}

// The access key of a caption: the character after a single "&", upper
// case; null without one.
QChar AccessKey(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != QLatin1Char('&')) continue;
    if (text[i + 1] != QLatin1Char('&')) return text[i + 1].toUpper();
    ++i;
  }
  return {};
}

// Where a control lies in its window.
QRect InWindow(QWidget* control) {
  return QRect(control->mapTo(control->window(), QPoint(0, 0)), control->size());
}

// Whether Tab going from a to b goes back in reading order: to the left
// on the same line, or up without moving to a column further right.
bool GoesBack(const QRect& a, const QRect& b) {
  const bool sameLine = b.top() < a.bottom() && a.top() < b.bottom();
  if (sameLine) return b.right() < a.left();
  return b.bottom() < a.top() && b.left() <= a.center().x();
}

// A control as a failure names it: its name, class and place.
std::string Named(QWidget* control) {
  if (!control) return "none";
  const QRect r = InWindow(control);
  return control->objectName().toStdString() + "(" + control->metaObject()->className() + " " +
         std::to_string(r.x()) + "," + std::to_string(r.y()) + ")";
}

// The controls Tab (or Shift+Tab) visits from the focused one until the
// focus comes back to it; a failure where it sticks or leaves the round.
std::vector<QWidget*> FocusRound(QWidget* window, bool forward, int language) {
  QWidget* first = window->focusWidget();
  std::vector<QWidget*> round{first};
  for (int i = 0; i < 300; ++i) {
    QWidget* at = window->focusWidget();
    QTest::keyClick(at, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
    QWidget* next = window->focusWidget();
    if (next == first) return round;
    if (!next || next == at || std::count(round.begin(), round.end(), next)) {
      ADD_FAILURE() << (forward ? "Tab" : "Shift+Tab") << " stuck at " << Named(at) << " in language " << language;
      return round;
    }
    round.push_back(next);
  }
  ADD_FAILURE() << "no way round in language " << language;
  return round;
}

// Controls that their layouts keep out of the Tab round: the mouse
// reaches them (window/control).
bool OutOfTheRoundByDesign(QWidget* control) {
  static const std::set<QString> kept = {
      QStringLiteral("FormEnv/CheckBoxThumb"),        QStringLiteral("FormEnv/CheckBoxThumbFolder"),
      QStringLiteral("FormEnv/EditFolderThumb"),      QStringLiteral("FormEnv/ComboBoxLong"),
      QStringLiteral("FormEnv/EditFolderBackup"),     QStringLiteral("FormObject3DProperty/EditName"),
      QStringLiteral("FormObject3D/CheckBoxDefaultCamera"),
  };
  return kept.count(control->window()->objectName() + QLatin1Char('/') + control->objectName()) != 0;
}

// Whether a control is the dialog's OK or Cancel: those may close the
// round wherever they stand.
bool ClosesTheDialog(QWidget* control) {
  return control->objectName() == QLatin1String("BitBtnOk") || control->objectName() == QLatin1String("BitBtnCancel");
}

// Shows the window as the program does (a dialog through its modal loop,
// so that it is activated anew each time), runs look while it is up, and
// hides it again.
void WhileShown(QWidget* window, const std::function<void()>& look) {
  if (auto* dialog = qobject_cast<platform::ModalDialog*>(window)) {
    bool looked = false;
    platform::ModalDialog::SetModalAnswer([&](platform::ModalDialog&) {
      if (!std::exchange(looked, true)) look();
      return platform::kModalNone;
    });
    dialog->ShowModal();
    platform::ModalDialog::SetModalAnswer({});
    return;
  }
  window->show();
  window->activateWindow();
  QApplication::processEvents();
  look();
  window->hide();
}

// Puts the focus where Tab goes round from: where the window put it, or
// the next control Tab reaches from there (a field kept out of the round
// may take the focus first), or the first control of a tool window, which
// leaves the focus on the canvas until clicked. False without any.
bool StartRound(QWidget* window) {
  QWidget* first = window->focusWidget();
  if (first && !(first->focusPolicy() & Qt::TabFocus)) {
    QTest::keyClick(first, Qt::Key_Tab);
    return window->focusWidget() != first;
  }
  for (QWidget* w = window->nextInFocusChain(); w != window && !first; w = w->nextInFocusChain())
    if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) first = w;
  if (first) first->setFocus(Qt::TabFocusReason);
  return first != nullptr;
}

// Checks the round Tab makes from the focused control: in reading order,
// top left to bottom right (OK and Cancel may come last), over visible and
// enabled controls only, reaching every field and button that takes the
// focus, and the same round backwards with Shift+Tab.
void CheckRound(QWidget* window, int language) {
  const std::vector<QWidget*> round = FocusRound(window, true, language);
  std::string order;
  std::vector<QWidget*> reading;
  for (QWidget* control : round) {
    EXPECT_TRUE(control->isVisibleTo(window) && control->isEnabled()) << Named(control) << " in language " << language;
    order += Named(control) + " ";
    if (!ClosesTheDialog(control)) reading.push_back(control);
  }
  // Once round, the step from the last control back to the first goes back.
  int back = 0;
  for (size_t i = 0; i < reading.size() && reading.size() > 1; ++i)
    back += GoesBack(InWindow(reading[i]), InWindow(reading[(i + 1) % reading.size()]));
  EXPECT_LE(back, 1) << "language " << language << ": " << order;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    // A spin box's or list's own edit is reached through its owner.
    if (!(IsField(w) || qobject_cast<QAbstractButton*>(w)) || IsField(w->parentWidget()) || !w->isVisibleTo(window) ||
        !w->isEnabled() || w->focusPolicy() == Qt::NoFocus || OutOfTheRoundByDesign(w))
      continue;
    QWidget* taker = w->focusProxy() ? w->focusProxy() : w;
    EXPECT_TRUE(std::count(round.begin(), round.end(), taker))
        << Named(w) << " is out of the round in language " << language << ": " << order;
  }
  std::vector<QWidget*> backwards = FocusRound(window, false, language);
  std::reverse(backwards.begin() + 1, backwards.end());
  EXPECT_EQ(backwards, round) << "Shift+Tab in language " << language;
}

// Runs look on the page shown, then on every other page of each tab
// widget with the focus on its tabs, and shows the first pages again.
void ForEachPage(QWidget* window, const std::function<void()>& look) {
  look();
  for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
    if (!tabs->isVisibleTo(window)) continue;
    const int shown = tabs->currentIndex();
    for (int t = 0; t < tabs->count(); ++t) {
      if (t == shown || !tabs->isTabEnabled(t)) continue;
      SCOPED_TRACE("page " + tabs->tabText(t).toStdString());
      tabs->setCurrentIndex(t);
      tabs->tabBar()->setFocus(Qt::TabFocusReason);
      look();
    }
    tabs->setCurrentIndex(shown);
  }
}

// Within one window as it shows, in Japanese and translated, no two
// controls share an access key (Alt+key would reach only one of them), a
// label's key has a control to go to, and Alt+key does reach it: the
// label's control takes the focus, a check box toggles.
TEST_P(CaptionBinding, AccessKeysReachOneControlEach) {
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  const auto check = [](QWidget* window, int language) {
    WhileShown(window, [&] {
      std::map<QChar, QString> owners;
      std::vector<std::pair<QChar, QWidget*>> reached;
      const auto take = [&](QWidget* control, const QString& text) {
        const QChar key = AccessKey(text);
        if (key.isNull() || !control->isVisibleTo(window)) return;
        const QString name = control->objectName() + QStringLiteral(" \"") + text + QLatin1Char('"');
        const auto [it, fresh] = owners.emplace(key, name);
        EXPECT_TRUE(fresh) << "Alt+" << QString(key).toStdString() << ": " << it->second.toStdString() << " and "
                           << name.toStdString() << " in language " << language;
        if (fresh && control->isEnabled() && (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)))
          reached.emplace_back(key, control);
      };
      for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) take(button, button->text());
      for (QGroupBox* box : window->findChildren<QGroupBox*>())
        if (box->isCheckable()) take(box, box->title());
      for (QLabel* label : window->findChildren<QLabel*>()) {
        if (label->textFormat() == Qt::RichText || AccessKey(label->text()).isNull()) continue;
        take(label, label->text());
        EXPECT_TRUE(label->buddy()) << label->objectName().toStdString() << " \"" << label->text().toStdString()
                                    << "\" has an access key and no control in language " << language;
      }
      for (QTabWidget* tabs : window->findChildren<QTabWidget*>())
        for (int t = 0; t < tabs->count(); ++t) take(tabs, tabs->tabText(t));
      for (const auto& [key, control] : reached) {
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, Qt::Key(key.unicode()), Qt::AltModifier);
        // A button is pressed at once and clicks a moment later.
        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* label = qobject_cast<QLabel*>(control);
        QWidget* goal = label && label->buddy() ? label->buddy() : control;
        if (goal->focusProxy()) goal = goal->focusProxy();
        EXPECT_EQ(window->focusWidget(), goal) << "Alt+" << QString(key).toStdString() << " in language " << language;
        if (button) {
          EXPECT_TRUE(button->isDown()) << "Alt+" << QString(key).toStdString() << " in language " << language;
        }
      }
    });
  };
  ForEachTranslation(GetParam(), [&](QWidget* window) { check(window, 0); }, check);
}

// In a shown window the focus starts on a control, the same one in every
// language, and Tab goes round as CheckRound asks, on every page of every
// tab widget.
TEST_P(CaptionBinding, TabGoesRoundTheControlsInReadingOrder) {
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  std::set<std::string> firsts;
  const auto check = [&firsts](QWidget* window, int language) {
    WhileShown(window, [&] {
      QWidget* first = window->focusWidget();
      if (first) firsts.insert(first->objectName().toStdString() + " " + first->metaObject()->className());
      if (StartRound(window)) ForEachPage(window, [&] { CheckRound(window, language); });
    });
  };
  ForEachTranslation(GetParam(), [&](QWidget* window) { check(window, 0); }, check);
  EXPECT_LE(firsts.size(), 1u) << "the focus starts on different controls in different languages";
}

// What the keys do to each control the Tab round reaches: Space toggles a
// check box, the arrows step a slider and the up-down beside a field,
// Enter in a multi-line text makes a new line (and does not close the
// dialog).
void CheckKeys(QWidget* window, int language) {
  const std::vector<QWidget*> round = FocusRound(window, true, language);
  for (platform::UpDown* arrows : window->findChildren<platform::UpDown*>()) {
    QLineEdit* field = arrows->Buddy();
    if (!arrows->isEnabled() || !field || !std::count(round.begin(), round.end(), field)) continue;
    field->setFocus(Qt::TabFocusReason);
    const int was = arrows->Position();
    const bool up = was < arrows->Max();
    QTest::keyClick(field, up ? Qt::Key_Up : Qt::Key_Down);
    EXPECT_NE(arrows->Position(), was) << "arrow in " << Named(field) << " in language " << language;
    QTest::keyClick(field, up ? Qt::Key_Down : Qt::Key_Up);
  }
  for (QWidget* control : round) {
    control->setFocus(Qt::TabFocusReason);
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
      const bool was = box->isChecked();
      QTest::keyClick(box, Qt::Key_Space);
      EXPECT_NE(box->isChecked(), was) << "Space on " << Named(box) << " in language " << language;
      QTest::keyClick(box, Qt::Key_Space);
    } else if (auto* slider = qobject_cast<QAbstractSlider*>(control)) {
      const int was = slider->value();
      const bool up = was < slider->maximum();
      QTest::keyClick(slider, up ? Qt::Key_Up : Qt::Key_Down);
      EXPECT_NE(slider->value(), was) << "arrow on " << Named(slider) << " in language " << language;
      QTest::keyClick(slider, up ? Qt::Key_Down : Qt::Key_Up);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control); text && !text->isReadOnly()) {
      const int lines = text->blockCount();
      QTest::keyClick(text, Qt::Key_Return);
      EXPECT_EQ(text->blockCount(), lines + 1) << "Enter in " << Named(text) << " in language " << language;
      EXPECT_TRUE(window->isVisible()) << "Enter in " << Named(text) << " closed the window";
      QTest::keyClick(text, Qt::Key_Backspace);
    }
  }
}

TEST_P(CaptionBinding, KeysActOnTheFocusedControl) {
  if (!caption_test::Buildable(GetParam())) GTEST_SKIP();
  const auto check = [](QWidget* window, int language) {
    WhileShown(window, [&] {
      if (StartRound(window)) ForEachPage(window, [&] { CheckKeys(window, language); });
    });
  };
  ForEachTranslation(GetParam(), [&](QWidget* window) { check(window, 0); }, check);
}

INSTANTIATE_TEST_SUITE_P(, CaptionBinding, ::testing::ValuesIn(TranslatorNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param.substr(std::strlen("Translate"));
                         });

}  // namespace
