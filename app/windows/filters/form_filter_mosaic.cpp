/*
 * Turns the active colour or grey layer into a mosaic of rectangular blocks, with a timed preview
 * on the canvas. Typing, pasting and the arrow buttons all lead to SizeChanged, which notes the
 * time and copies the size to the linked side; a timer then asks the throttle whether a preview is
 * due. Run builds the closure for both the preview and the final filter, scaling the blocks only
 * for the preview. Each run reads from a partial copy of the layer and writes into the layer
 * itself. BlockReach sets the extent of that copy and of the area reported by Filter.
 */
#include "engine/base/messages/messages_window.h"
#include "engine/base/system_services.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/draw/filter_info.h"
#include "engine/draw/mosaic.h"
#include "engine/edit/edit_scopes.h"
#include "engine/edit/filter_area.h"

#include "app/windows/filters/form_filter_mosaic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "app/registry/document_window.h"
#include "app/registry/shell_host.h"
#include "app/windows/filters/filter_buttons.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/up_down.h"

namespace {

// A block of one pixel would change nothing, so 2 is the smallest the user can set. The scaled
// preview may still go down to 1.
constexpr int kMinBlock = 2;
constexpr int kMaxBlock = 255;

// Serves both CopySource overloads. It fails on a block side below 1 or when the source cannot be
// sized; an area that misses the layer still succeeds, just with no tiles copied.
template <class Tile>
bool CopyAlignedTiles(const neet::CFilterInfo& info, int cw, int ch, const Tile& layer, Tile* source) {
  if (cw < 1 || ch < 1 || !source->Resize(layer.Width(), layer.Height())) return false;
  const neet::NRECT area = TFormFilterMosaic::BlockReach(info.rect, cw, ch, layer.Width(), layer.Height());
  if (!area.IsNull()) source->Sync(layer, &area);
  return true;
}

}  // namespace

TFormFilterMosaic::TFormFilterMosaic(QWidget* parent) : platform::ModalDialog(parent) {
  setObjectName(QStringLiteral("FormFilterMosaic"));
  setWindowTitle(QStringLiteral("モザイク"));
  // No title-bar buttons: OK, Cancel or Escape close the dialog.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(209, 183);

  // Builds one row and hands its label, edit and up-down back through the pointers. The labels sit
  // 4 pixels below y to line up with the text in the edit.
  auto sizeRow = [this](const char* name, const QString& caption, int y, QLabel** label, QLineEdit** edit,
                        platform::UpDown** upDown) {
    *label = new QLabel(caption, this);
    (*label)->setObjectName(QString::fromLatin1(name));
    (*label)->move(10, y + 4);
    (*label)->adjustSize();
    *edit = new QLineEdit(this);
    (*edit)->setGeometry(70, y, 50, 21);
    // Whole numbers only: no input-method composition.
    (*edit)->setAttribute(Qt::WA_InputMethodEnabled, false);
    (*edit)->installEventFilter(this);
    *upDown = new platform::UpDown(this);
    (*upDown)->setGeometry(120, y, 16, 21);
    (*upDown)->SetMin(kMinBlock);
    (*upDown)->SetMax(kMaxBlock);
    (*upDown)->SetBuddy(*edit);
    (*upDown)->SetPosition(kMinBlock);
    // 300 typed is the largest block, not the 30 typed on the way.
    (*upDown)->SetLimitsTyped(true);
    auto* unit = new QLabel(QStringLiteral("pixel"), this);
    unit->move(142, y + 4);
    unit->adjustSize();
  };
  // Both rows must exist before the handlers below are attached, as these calls fill in the
  // pointers used there.
  sizeRow("LabelWidth", QStringLiteral("幅"), 10, &labelWidth_, &editX_, &upDownX_);
  sizeRow("LabelHeight", QStringLiteral("高さ"), 38, &labelHeight_, &editY_, &upDownY_);
  editX_->setObjectName(QStringLiteral("EditX"));
  editY_->setObjectName(QStringLiteral("EditY"));
  // The changed side is passed first: it is the one copied from when the sizes are linked.
  upDownX_->OnClick = [this](platform::UpDown::Button) { SizeChanged(upDownX_, upDownY_); };
  upDownY_->OnClick = [this](platform::UpDown::Button) { SizeChanged(upDownY_, upDownX_); };
  // Sizes pasted or dropped into an edit, without a key, are linked too.
  connect(editX_, &QLineEdit::textEdited, this, [this] { SizeChanged(upDownX_, upDownY_); });
  // Qt sends textEdited for edits by the user and not for setText, so a text set by the program
  // does not come back through here.
  connect(editY_, &QLineEdit::textEdited, this, [this] { SizeChanged(upDownY_, upDownX_); });

  checkBoxSync_ = new QCheckBox(QStringLiteral("幅と高さを一致"), this);
  checkBoxSync_->setObjectName(QStringLiteral("CheckBoxSync"));
  checkBoxSync_->move(10, 66);
  checkBoxSync_->adjustSize();
  checkBoxSync_->setChecked(true);

  labelShape_ = new QLabel(QStringLiteral("形状"), this);
  labelShape_->setObjectName(QStringLiteral("LabelShape"));
  labelShape_->move(10, 96);
  labelShape_->adjustSize();
  comboBoxType_ = new QComboBox(this);
  comboBoxType_->setObjectName(QStringLiteral("ComboBoxType"));
  comboBoxType_->setGeometry(58, 92, 145, 22);
  comboBoxType_->clear();
  comboBoxType_->addItem(NStr(0));
  comboBoxType_->addItem(NStr(1));
  // The order of the items matters: Run hands the chosen index unchanged to neet::Mosaic as the
  // shape.
  comboBoxType_->setCurrentIndex(1);

  checkBoxPreview_ = new QCheckBox(QStringLiteral("プレビュー"), this);
  checkBoxPreview_->setObjectName(QStringLiteral("CheckBoxPreview"));
  checkBoxPreview_->move(10, 122);
  checkBoxPreview_->adjustSize();
  checkBoxPreview_->setChecked(true);

  const FilterButtons buttons = AddFilterButtons(this, 40, 150);
  bitBtnOk_ = buttons.ok;
  bitBtnCancel_ = buttons.cancel;

  // Runs for the whole life of the dialog; each tick does nothing while the
  // dialog is hidden.
  timerUpdate_ = new QTimer(this);
  timerUpdate_->setInterval(100);
  connect(timerUpdate_, &QTimer::timeout, this, [this] { TimerUpdateTimer(); });
  timerUpdate_->start();
}

std::wstring TFormFilterMosaic::Str(int id) { return FilterMosaicStr(id); }
QString TFormFilterMosaic::NStr(int id) { return neet::ToQString(Str(id)); }

neet::NRECT TFormFilterMosaic::BlockReach(const neet::NRECT& r, int cw, int ch, int width, int height) {
  if (cw < 1 || ch < 1) return neet::NRECT();
  // The cells as mosaic.h visits them.
  const long long x0 = std::max<long long>(0, r.x - r.x % cw), y0 = std::max<long long>(0, r.y - r.y % ch);
  // With an area at x 25, 30 wide, and blocks of 10 on a layer 60 wide, x0 is 25 - 5 = 20 and x1
  // is min(60, 25 + 30 + 20) = 60, a reach of 40. The sums are 64-bit so that large coordinates
  // cannot overflow int.
  const long long x1 = std::min<long long>(width, (long long)r.x + r.w + 2LL * cw);
  const long long y1 = std::min<long long>(height, (long long)r.y + r.h + 2LL * ch);
  // An area starting at x 100 on a layer 60 wide has x0 = 100 and x1 = 60; it becomes a null
  // rectangle, not one of negative width.
  if (x1 <= x0 || y1 <= y0) return neet::NRECT();
  return neet::NRECT(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}

// The product is cut, not rounded: 9 at scale 0.25 gives 2. A block of 2 at that scale would give
// 0, which CopySource refuses, hence the lower limit of 1.
int TFormFilterMosaic::PreviewBlock(int size, double scale) { return std::max(1, int(size * scale)); }

bool TFormFilterMosaic::CopySource(const neet::CFilterInfo& info, int blockWidth, int blockHeight,
                                   const neet::CImageTile32& layer, neet::CImageTile32* source) {
  return CopyAlignedTiles(info, blockWidth, blockHeight, layer, source);
}
bool TFormFilterMosaic::CopySource(const neet::CFilterInfo& info, int blockWidth, int blockHeight,
                                   const neet::CImageTile8& layer, neet::CImageTile8* source) {
  return CopyAlignedTiles(info, blockWidth, blockHeight, layer, source);
}

int TFormFilterMosaic::BlockWidth() const { return upDownX_->TypedLimited(); }
int TFormFilterMosaic::BlockHeight() const { return upDownY_->TypedLimited(); }

// Disabling the list does not change its index, so Run still passes the last shape when nothing is
// selected.
void TFormFilterMosaic::Prepare() {
  DocumentWindow* child = ActDocument();
  const bool selected = child && child->Engine() && neet::FilterSelectionMask(child->Engine());
  labelShape_->setEnabled(selected);
  comboBoxType_->setEnabled(selected);
}

// The time is noted for unlinked sides too. One keystroke can arrive twice, as textEdited and as a
// key release; the second call just renews the time and copies the same size.
void TFormFilterMosaic::SizeChanged(platform::UpDown* from, platform::UpDown* to) {
  throttle_.Changed(neet::NTick());
  if (checkBoxSync_->isChecked()) to->SetPosition(from->TypedLimited());
}

bool TFormFilterMosaic::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyRelease) {
    if (watched == editX_) SizeChanged(upDownX_, upDownY_);
    if (watched == editY_) SizeChanged(upDownY_, upDownX_);
  }
  return platform::ModalDialog::eventFilter(watched, event);
}

void TFormFilterMosaic::OnShow() {
  // Gives the throttle the sizes this opening preview uses, so later ticks have something to
  // compare with.
  throttle_.Previewed({BlockWidth(), BlockHeight()});
  UpdateChild();
}

void TFormFilterMosaic::OnActivate() {
  if (bitBtnOk_->isEnabled()) bitBtnOk_->setFocus();
}

void TFormFilterMosaic::TimerUpdateTimer() {
  if (!throttle_.Due(neet::NTick(), isVisible(), checkBoxPreview_->isChecked(), {BlockWidth(), BlockHeight()}))
    return;
  // Created only after the test, so idle ticks leave the cursor alone.
  neet::CWaitCursorScope wait;
  UpdateChild();
}

// Sizes, shape and flag are read now and copied into the closure, which calls only static
// functions and so needs nothing from the dialog when it runs.
FilterRun TFormFilterMosaic::Run(bool scaled) const {
  const int w = BlockWidth(), h = BlockHeight(), shape = comboBoxType_->currentIndex();
  return [=](const neet::CFilterInfo& info, const FilterTarget& target, double scale) {
    // At scale 0.25 a block of 40 is previewed as 10; the final filter keeps 40 whatever scale it
    // is given.
    const int bw = scaled ? PreviewBlock(w, scale) : w, bh = scaled ? PreviewBlock(h, scale) : h;
    if (target.image32) {
      neet::CImageTile32 source;
      if (CopySource(info, bw, bh, *target.image32, &source))
        neet::Mosaic(&info, &source, target.image32, bw, bh, shape);
    }
    if (target.image8) {
      neet::CImageTile8 source;
      if (CopySource(info, bw, bh, *target.image8, &source))
        neet::Mosaic(&info, &source, target.image8, bw, bh, shape);
    }
  };
}

void TFormFilterMosaic::UpdateChild() { RunCanvasPreview(ActDocument(), Kinds(), true, Run(true)); }

void TFormFilterMosaic::Filter() {
  // These must be the same unscaled sizes that Run(false) reads, or the area reported below would
  // not fit the blocks drawn. The layer is looked up here because the reach is clipped to its
  // width and height.
  const int w = BlockWidth(), h = BlockHeight();
  DocumentWindow* child = ActDocument();
  const neet::CMangaLayer* layer = child && child->Engine() ? child->Engine()->ActiveLayer() : nullptr;
  if (!layer) return;
  const int width = layer->Width(), height = layer->Height();
  // "Keep the Square" replaces a block the selection touches whole, also
  // past the area's edge: the undo step must hold those pixels too.
  ApplyLayerFilter(child, "Filter (Mosaic)", Kinds(), Run(false),
                   [=](const neet::NRECT& area) { return BlockReach(area, w, h, width, height); });
}
