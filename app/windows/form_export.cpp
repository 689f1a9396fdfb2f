/*
 * Builds the export dialog and keeps its texts in step with its state. The constructor creates the
 * controls and lays them out from their measured text. Prepare then loads one document's size and
 * choices, and each move of the track bar runs TrackBarJpegChange to rewrite the percentage. The
 * answers are read straight from the public controls.
 */
#include "engine/document/manga_engine.h"

#include "app/windows/form_export.h"

#include <QCheckBox>
#include <QLabel>
#include <QPalette>
#include <QStatusBar>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "platform/qt/change_events.h"
#include "platform/qt/track_bar.h"

TFormExport::TFormExport(QWidget* parent) : ValueDialog(parent, false) {
  setObjectName(QStringLiteral("FormExport"));
  setWindowTitle(QStringLiteral("エクスポート設定"));
  setMinimumSize(kClientWidth, kClientHeight);

  CheckBoxAlpha = new QCheckBox(QStringLiteral("透明度を保存する (PNG/TGA)"), this);
  CheckBoxAlpha->setObjectName(QStringLiteral("CheckBoxAlpha"));
  CheckBoxAlpha->move(8, 15);
  CheckBoxAlpha->setMinimumWidth(189);
  CheckBoxAlpha->adjustSize();
  LabelJpeg = Caption(this, "LabelJpeg", QStringLiteral("Jpeg品質"), 12, 44);
  LabelJpeg->adjustSize();
  TrackBarJpeg = new platform::TrackBar(this);
  TrackBarJpeg->setObjectName(QStringLiteral("TrackBarJpeg"));
  TrackBarJpeg->SetMin(kQualityMin);
  TrackBarJpeg->SetMax(kQualityMax);
  TrackBarJpeg->SetFrequency(10);
  LabelJpegValue = Caption(this, "LabelJpegValue", QString(), 184, 44);
  platform::OnChange(TrackBarJpeg, [this] { TrackBarJpegChange(); });
  TrackBarJpeg->SetPosition(kQualityWarn);
  // Called directly so that the label has its text whether or not setting the position raised a
  // change.
  TrackBarJpegChange();
  PlaceButtons(24, 75);

  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName(QStringLiteral("StatusBar"));
  StatusBar->setSizeGripEnabled(false);

  // The track bar starts after the label, which may be longer in another
  // language; the window grows with the check box's and the label's text.
  const int trackX = std::max(88, LabelJpeg->x() + LabelJpeg->width() + 6);
  TrackBarJpeg->setGeometry(trackX, 40, 90, 25);
  LabelJpegValue->move(trackX + 96, 44);
  // With trackX at its least, 88, the last term is 88 + 96 + 40 = 224, so even short texts give a
  // window wider than kClientWidth.
  const int width = std::max({kClientWidth, CheckBoxAlpha->x() + CheckBoxAlpha->width() + 8, trackX + 96 + 40});
  const int statusHeight = StatusBar->sizeHint().height();
  setFixedSize(width, std::max(kClientHeight, 75 + 25 + 4 + statusHeight));
  // height() is read after setFixedSize, so the bar sits on the bottom edge of the final window.
  StatusBar->setGeometry(0, height() - statusHeight, width, statusHeight);
}

void TFormExport::Prepare(const neet::CMangaEngine& document, bool alphaEnabled, bool alpha, int quality) {
  preparedSize_ = QSize(document.Width(), document.Height());
  CheckBoxAlpha->setChecked(alpha);
  CheckBoxAlpha->setEnabled(alphaEnabled);
  // A quality of 0 greys the three quality controls and leaves the track bar where it was.
  const bool hasQuality = quality != 0;
  LabelJpeg->setEnabled(hasQuality);
  LabelJpegValue->setEnabled(hasQuality);
  TrackBarJpeg->setEnabled(hasQuality);
  if (hasQuality) {
    TrackBarJpeg->SetPosition(quality);
    UpdateCaption();
  }
}

void TFormExport::UpdateCaption() {
  QSize size;
  // Once Prepare has run, its size wins over the active document; nothing here clears it.
  if (preparedSize_) {
    size = *preparedSize_;
  } else {
    DocumentWindow* document = MainForm ? MainForm->AC() : nullptr;
    if (!document || !document->Engine()) return;
    size = QSize(document->Engine()->Width(), document->Engine()->Height());
  }
  StatusBar->showMessage(QStringLiteral("%1 * %2 (32bpp)").arg(size.width()).arg(size.height()));
}

void TFormExport::TrackBarJpegChange() {
  const int position = TrackBarJpeg->Position();
  LabelJpegValue->setText(QStringLiteral("%1%").arg(position));
  LabelJpegValue->adjustSize();
  QPalette palette = LabelJpegValue->palette();
  // The normal colour comes from the dialog, because the label's own palette may still hold the
  // red of an earlier position: 79 is red, 80 is normal again.
  const QColor text = position < kQualityWarn ? QColor(Qt::red) : this->palette().color(QPalette::WindowText);
  palette.setColor(QPalette::WindowText, text);
  LabelJpegValue->setPalette(palette);
}
