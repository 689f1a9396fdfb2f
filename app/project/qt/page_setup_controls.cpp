/*
 * Lays out the size, resolution, paper and layer controls and carries values between them and a
 * CUnitSizeManager. The resolution is read afresh from its list's text at each unit choice, typed
 * size or preset, so a half-typed number is met here and not in the manager. The manager must
 * already hold its edits and unit lists when a preset or a project is shown, since both write
 * through those pointers.
 */
#include "app/project/qt/page_setup_controls.h"

#include <QComboBox>
#include <QLabel>
#include <QStringList>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

#include "app/project/manga_project_view.h"
#include "app/project/paper_presets.h"
#include "app/project/qt/dialog_frame.h"
#include "engine/base/number_strings.h"
#include "engine/panels/qt/unit_size_manager.h"
#include "engine/panels/unit_size.h"

namespace {

constexpr int kRowStep = 26;
constexpr int kEditWidth = 66;
constexpr int kUnitWidth = 62;
constexpr int kRowHeight = 21;

QComboBox* UnitList(QWidget* parent, int x, int y) {
  auto* list = new QComboBox(parent);
  list->setGeometry(x, y, kUnitWidth, kRowHeight);
  // The order is a rule: the row index is used as the manager's unit number elsewhere here, as in
  // setCurrentIndex(kUnitCm).
  for (const char* unit : {"pixel", "cm", "inch"}) list->addItem(QString::fromLatin1(unit));
  list->setCurrentIndex(0);
  return list;
}

QLineEdit* SizeEdit(QWidget* parent, int x, int y) {
  auto* edit = new QLineEdit(parent);
  edit->setGeometry(x, y, kEditWidth, kRowHeight);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

}  // namespace

SizeControls MakeSizeControls(QWidget* parent, int x, int y) {
  SizeControls c;
  c.width = SizeEdit(parent, x, y);
  c.unitX = UnitList(parent, x + kEditWidth + 4, y);
  c.height = SizeEdit(parent, x, y + kRowStep);
  c.unitY = UnitList(parent, x + kEditWidth + 4, y + kRowStep);
  return c;
}

PageSetupGroup MakePageSetupGroup(QWidget* group, const QStringList& types, const QStringList& layers, int listWidth) {
  // Labels start 4 below the top of their control: row 2 has its label at y 76 and its list at y
  // 72.
  auto label = [group](const char* text, int row) { return MakeLabel(group, text, 8, 24 + row * kRowStep); };
  auto list = [group, listWidth](const QStringList& items, int row) {
    auto* l = new QComboBox(group);
    l->setGeometry(78, 20 + row * kRowStep, listWidth, kRowHeight);
    l->addItems(items);
    return l;
  };
  PageSetupGroup g;
  g.labelWidth = label("幅", 0);
  g.labelHeight = label("高さ", 1);
  g.labelType = label("規格", 2);
  g.labelReso = label("解像度", 3);
  g.labelLayer = label("レイヤー", 4);
  // Takes rows 0 and 1 (y 20 and 46), so the paper list starts at row 2.
  g.size = MakeSizeControls(group, 78, 20);
  g.type = list(types, 2);
  // Qt selects the first item added to an empty combo box, which would show a preset nobody chose.
  g.type->setCurrentIndex(-1);
  g.dpi = MakeDpiCombo(group, 78, 20 + 3 * kRowStep);
  g.layer = list(layers, 4);
  g.layer->setCurrentIndex(0);
  return g;
}

QComboBox* MakeDpiCombo(QWidget* parent, int x, int y) {
  return MakeEditableList(parent, x, y, kEditWidth, {"1200", "720", "600", "350", "300", "150", "96"},
                          QStringLiteral("600"));
}

bool ComboInt(const QComboBox* list, int& value) { return neet::ParseTypedInt32(list->currentText().toStdString(), value); }

bool SelectSizeUnit(neet::CUnitSizeManager& usm, const QComboBox* dpiList, bool width) {
  int dpi = 0;
  if (ComboInt(dpiList, dpi)) {
    if (width)
      usm.OnSelectUnitX(dpi);
    else
      usm.OnSelectUnitY(dpi);
    return true;
  }
  // A list left at the new unit would have the number read in it on OK.
  QComboBox* list = width ? usm.widthUnitCombo : usm.heightUnitCombo;
  if (!list) return false;
  // Without the blocker, putting the old unit back would signal like a new choice.
  const QSignalBlocker blocker(list);
  list->setCurrentIndex(width ? usm.widthUnit : usm.heightUnit);
  return false;
}

bool TakeTypedSize(neet::CUnitSizeManager& usm, const QComboBox* dpiList, bool width) {
  int dpi = 0;
  if (!ComboInt(dpiList, dpi)) {
    // The unit comes from the manager, not from the list. Only cm and inch need a resolution to
    // become pixels.
    const int unit = width ? usm.widthUnit : usm.heightUnit;
    if (unit == neet::kUnitCm || unit == neet::kUnitInch) return false;
    dpi = 0;  // not read for pixels or percent
  }
  if (width)
    usm.OnWidthKeyUp(dpi);
  else
    usm.OnHeightKeyUp(dpi);
  return true;
}

void UpdateUSM(neet::CUnitSizeManager& usm, const QComboBox* dpiList, const QString& width, const QString& height) {
  int dpi = 0;
  double w = 0, h = 0;
  // All three texts are parsed before either axis is set, so a bad height cannot leave the width
  // changed alone.
  if (!ComboInt(dpiList, dpi) || !neet::ParseTypedDouble(width.toStdString(), w) ||
      !neet::ParseTypedDouble(height.toStdString(), h))
    return;
  usm.SetX(neet::kUnitCm, w, dpi);
  usm.SetY(neet::kUnitCm, h, dpi);
}

void ApplyPaperPreset(neet::CUnitSizeManager& usm, const QComboBox* dpi, int row, int rows, bool textsLast) {
  // The manager's units follow the lists even when the resolution does not
  // parse: what the edits show is then read in the unit shown.
  usm.widthUnit = usm.heightUnit = neet::kUnitCm;
  usm.widthUnitCombo->setCurrentIndex(neet::kUnitCm);
  usm.heightUnitCombo->setCurrentIndex(neet::kUnitCm);
  std::string w = "10.0", h = "10.0";
  if (row < rows) neet::GetTemplateSize(w, h, row);
  const QString width = QString::fromStdString(w), height = QString::fromStdString(h);
  if (!textsLast) {
    usm.widthEdit->setText(width);
    usm.heightEdit->setText(height);
  }
  // Reads the two strings, not the edits, so both orders give the manager the same size. When the
  // resolution does not parse this does nothing, and the edits keep the preset's texts.
  UpdateUSM(usm, dpi, width, height);
  if (textsLast) {
    usm.widthEdit->setText(width);
    usm.heightEdit->setText(height);
  }
}

void ShowPageSetup(neet::CUnitSizeManager& usm, QComboBox* dpi, QComboBox* type, QComboBox* layer,
                   const neet::CMangaProjectView& project) {
  // The lists have no row for a unit outside this range, so such a value goes to the nearer end.
  const int unitX = std::clamp(project.unitx, int(neet::kUnitPixel), int(neet::kUnitInch));
  const int unitY = std::clamp(project.unity, int(neet::kUnitPixel), int(neet::kUnitInch));
  usm.widthUnitCombo->setCurrentIndex(unitX);
  usm.heightUnitCombo->setCurrentIndex(unitY);
  auto sizeText = [](double value, int unit) {
    if (unit != neet::kUnitPixel) return QString::fromStdString(neet::DoubleToString(value, 4));
    // 1234.9 shows as "1234" and 5e9 as "2147483647"; infinity and NaN show as "0". Clamping comes
    // before the cast, which is undefined for a double that qint64 cannot hold.
    const double whole = std::trunc(value);
    return QString::number(std::isfinite(whole) ? qint64(std::clamp(whole, -2147483648.0, 2147483647.0)) : 0);
  };
  usm.widthEdit->setText(sizeText(project.width, unitX));
  usm.heightEdit->setText(sizeText(project.height, unitY));
  dpi->setEditText(QString::number(project.dpi));
  type->setCurrentIndex(project.type >= 0 && project.type < type->count() ? project.type : -1);
  // The list must hold at least one item, as std::clamp needs an upper bound no lower than 0.
  layer->setCurrentIndex(std::clamp(int(project.layerType), 0, layer->count() - 1));
  // Passes the project's own numbers, so the digits cut from the edit texts above are not lost to
  // the manager.
  usm.Set(unitX, unitY, project.width, project.height, project.dpi);
}
