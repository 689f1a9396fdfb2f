#include "engine/base/number_strings.h"
#include "engine/document/manga_system.h"

#include "app/windows/form_grid_set.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "app/settings/main_config.h"
#include "app/windows/small_dialog_values.h"
#include "platform/qt/up_down.h"

namespace {

QLineEdit* PageEdit(QWidget* page, const char* name, int y) {
  auto* edit = new QLineEdit(page);
  edit->setObjectName(QString::fromLatin1(name));
  edit->setGeometry(60, y, 60, 21);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  return edit;
}

constexpr int kGridDialogWidth = 250;

std::string Text(const QLineEdit* edit) { return edit->text().trimmed().toStdString(); }

}  // namespace

TFormGridSet::TFormGridSet(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormGridSet"));
  setWindowTitle(QStringLiteral("グリッド設定"));
  // Wide enough that Reset stands clear of the unit after the fields.
  setFixedSize(kGridDialogWidth, 171);

  pageControl_ = new QTabWidget(this);
  pageControl_->setObjectName(QStringLiteral("PageControl"));
  pageControl_->setGeometry(8, 8, kGridDialogWidth - 16, 92);
  tabSheetPixel_ = new QWidget;
  tabSheetPixel_->setObjectName(QStringLiteral("TabSheetPixel"));
  tabSheetCm_ = new QWidget;
  tabSheetCm_->setObjectName(QStringLiteral("TabSheetCm"));
  pageControl_->addTab(tabSheetPixel_, QStringLiteral("Pixel"));
  pageControl_->addTab(tabSheetCm_, QStringLiteral("cm"));

  struct Page {
    QWidget* sheet;
    QLineEdit** width;
    QLineEdit** height;
    QPushButton** reset;
    const char *widthName, *heightName, *resetName, *unit, *resetText;
  };
  const Page pages[] = {
      {tabSheetPixel_, &editWidthPixel_, &editHeightPixel_, &buttonResetPixel_, "EditWidthPixel",
       "EditHeightPixel", "ButtonResetPixel", "pixel", "100"},
      {tabSheetCm_, &editWidthCm_, &editHeightCm_, &buttonResetCm_, "EditWidthCm", "EditHeightCm",
       "ButtonResetCm", "cm", "1.0"},
  };
  for (const Page& p : pages) {
    // The cm page's labels have names of their own (the translations
    // address each page's labels).
    const bool pixel = p.sheet == tabSheetPixel_;
    Caption(p.sheet, pixel ? "LabelWidth" : "LabelWidth2", QStringLiteral("幅"), 8, 10);
    Caption(p.sheet, pixel ? "LabelHeight" : "LabelHeight2", QStringLiteral("高さ"), 8, 36);
    *p.width = PageEdit(p.sheet, p.widthName, 8);
    *p.height = PageEdit(p.sheet, p.heightName, 34);
    (*p.width)->setText(QString::fromLatin1(p.resetText));
    (*p.height)->setText(QString::fromLatin1(p.resetText));
    Caption(p.sheet, "LabelUnit", QString::fromLatin1(p.unit), 124, 10);
    Caption(p.sheet, "LabelUnit2", QString::fromLatin1(p.unit), 124, 36);
    *p.reset = new QPushButton(QStringLiteral("リセット"), p.sheet);
    (*p.reset)->setObjectName(QString::fromLatin1(p.resetName));
    (*p.reset)->setGeometry(162, 20, 62, 25);
    // Reset only rewrites the page's edits; nothing is stored before OK.
    QLineEdit* w = *p.width;
    QLineEdit* h = *p.height;
    const QString text = QString::fromLatin1(p.resetText);
    connect(*p.reset, &QPushButton::clicked, this, [w, h, text] {
      w->setText(text);
      h->setText(text);
      // A change the user asked for, like a typed one.
      w->setModified(true);
      h->setModified(true);
    });
  }

  Caption(this, "LabelZoom", QStringLiteral("拡大時の強調単位"), 8, 108);
  editZoom_ = NumberEdit(120, 105, 40, 21);
  editZoom_->setObjectName(QStringLiteral("EditZoom"));
  upDownZoom_ = new platform::UpDown(this);
  upDownZoom_->setObjectName(QStringLiteral("UpDownZoom"));
  upDownZoom_->setGeometry(160, 105, 16, 21);
  upDownZoom_->SetBuddy(editZoom_);
  upDownZoom_->SetMin(CMainConfig::kGridZoomMin);
  upDownZoom_->SetMax(CMainConfig::kGridZoomMax);
  upDownZoom_->SetPosition(8);
  // 300 typed is the largest unit, not the 30 typed on the way.
  upDownZoom_->SetLimitsTyped(true);
  Caption(this, "LabelPx", QStringLiteral("px"), 180, 108);

  PlaceButtons((kGridDialogWidth - 158) / 2, 130);
  statusBar_ = new QStatusBar(this);
  statusBar_->setSizeGripEnabled(false);
  statusBar_->setGeometry(0, 171 - 10, kGridDialogWidth, 10);
}

void TFormGridSet::OnActivate() {
  FocusAll(pageControl_->currentIndex() == 1 ? editWidthCm_ : editWidthPixel_);
}

int TFormGridSet::Execute(neet::CMangaSystem& system) {
  upDownZoom_->SetPosition(system.gridZoom);
  editWidthPixel_->setText(QString::number(system.grid.pixelX));
  editHeightPixel_->setText(QString::number(system.grid.pixelY));
  editWidthCm_->setText(QString::number(system.grid.cmX, 'f', 2));
  editHeightCm_->setText(QString::number(system.grid.cmY, 'f', 2));
  pageControl_->setCurrentIndex(system.grid.unit == 1 ? 1 : 0);
  const int result = ShowModal();
  if (result != platform::kModalOk) return result;

  // The page shown is the unit; a page whose texts cannot both be read
  // keeps the sizes and the unit as they were.
  if (pageControl_->currentIndex() == 1) {
    // The edits show two decimals: one the user did not change keeps the
    // size as stored, so that a finer one is not rounded by this OK.
    double w = system.grid.cmX, h = system.grid.cmY;
    if ((!editWidthCm_->isModified() || neet::ParseTypedDouble(Text(editWidthCm_), w)) &&
        (!editHeightCm_->isModified() || neet::ParseTypedDouble(Text(editHeightCm_), h)))
      system.SetGridCm(w, h);
  } else {
    int32_t w = 0, h = 0;
    if (dialog_values::ParseWholeSaturated(Text(editWidthPixel_), w) &&
        dialog_values::ParseWholeSaturated(Text(editHeightPixel_), h))
      system.SetGridPixel(w, h);
  }
  system.gridZoom = upDownZoom_->TakeTyped();
  return result;
}
