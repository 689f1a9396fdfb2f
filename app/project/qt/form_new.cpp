/*
 * Collects the settings for a new canvas in a dialog with a size page and a template page, and
 * keeps them between uses. The constructor builds the controls and binds the size edits to usm_,
 * after which FormCreate restores the stored values. Typed sizes, units, presets, recent sizes and
 * the resolution flow into usm_, whose pixel values feed the status line, the preview, the check
 * on OK and the finished canvas. Execute shows the dialog; after OK the caller asks SizePage and
 * then reads TakeCanvas or TemplateFilename. SaveConfig writes the state back under the keys that
 * FormCreate reads.
 */
#include "app/project/qt/form_new.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QUrl>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

#include "app/project/new_canvas_preview.h"
#include "app/project/page_setup_check.h"
#include "app/project/paper_presets.h"
#include "app/project/qt/dialog_frame.h"
#include "app/project/qt/list_selection.h"
#include "app/project/qt/page_setup_controls.h"
#include "app/project/qt/typed_text.h"
#include "app/settings/settings_files.h"
#include "engine/base/config_file.h"
#include "engine/base/dialog.h"
#include "engine/base/file_access.h"
#include "engine/base/file_names.h"
#include "engine/base/folder_listing.h"
#include "engine/base/messages/messages_window.h"
#include "engine/base/number_strings.h"
#include "engine/edit/edit_scopes.h"
#include "engine/panels/unit_size.h"
#include "platform/qt/caption.h"
#include "platform/qt/change_events.h"
#include "platform/qt/color_dialog.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/key_handlers.h"
#include "platform/qt/local_file_url.h"
#include "platform/qt/qt_strings.h"

namespace {

constexpr int kNewClientWidth = 597;
constexpr int kNewClientHeight = 270;
constexpr int kNewLayerItems = 4;       // NewStr 0-3, the index is the layer kind
constexpr int kAlphaItems = 2;       // NewStr 4-5
constexpr int kAlphaEntry = 4;
constexpr int kTemplateHintEntry = 6;
constexpr int kTypeRowsVisible = 25;
// The designed gaps after the background list (to the swatch) and after
// the preset list (to the preview).
constexpr int kSwatchGap = 6;
constexpr int kPreviewGap = 10;
// The recent sizes, in the settings folder.
constexpr const wchar_t* kStyleFile = L"style.xml";
// Used for the unit conversion when the settings hold no resolution; ComboBoxDpi then keeps the
// text that it was made with.
constexpr int kNewDefaultDpi = 600;
constexpr int kDefaultLayer = neet::layerType32;
// The key code of Delete as the OnKeyDown handler receives it.
constexpr uint16_t kVkDelete = 46;

QString Q(const std::wstring& text) { return neet::ToQString(text); }
std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// A style row's size: pixels as their integer part, cm and inch with
// exactly two decimals ("C" locale, whatever the user's locale).
std::string StyleSide(double value, int unit) {
  // A side of 25.8 with the cm unit reads "25.80 cm".
  if (unit == neet::kUnitCm || unit == neet::kUnitInch) {
    char buffer[64];
    // to_chars ignores the locale, so the decimal sign stays a point. A number too long for the
    // buffer, such as 1e70, makes it fail and the row shows 0.00.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    const std::string number = result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string("0.00");
    return number + (unit == neet::kUnitCm ? " cm" : " inch");
  }
  // The range is tested before the cast, because casting a double outside the int range is
  // undefined. 2894.9 gives 2894, 1e12 gives INT32_MAX, and NaN or infinity gives 0.
  const double whole = std::trunc(value);
  const int integer = !std::isfinite(whole) ? 0 : whole >= INT32_MAX ? INT32_MAX : whole <= INT32_MIN ? INT32_MIN : int(whole);
  return neet::IntToString(integer) + " pixel";
}

// For example "25.80 cm * 36.40 cm (600 dpi)".
QString StyleRow(const neet::TMangaStyle& style) {
  return QString::fromStdString(StyleSide(style.width, style.widthUnit) + " * " +
                                StyleSide(style.height, style.heightUnit) + " (" + neet::IntToString(style.dpi) +
                                " dpi)");
}

// The widest rows a document can be made of: the largest side in pixels,
// and in centimetres and inches at the lowest resolution, at the highest.
std::vector<QString> WidestStyleRows() {
  // The sides are computed at the lowest resolution, where a pixel count is the most centimetres,
  // while the text prints the highest resolution, which has the most digits. With 32760 pixels at
  // 1 dpi the centimetre side is 83210.40.
  std::vector<QString> rows;
  const double pixels = neet::kMaxPageSide;
  const double dpi = neet::kMinPageDpi;
  for (const auto& [side, unit] : {std::pair{pixels, neet::kUnitPixel}, std::pair{pixels * 2.54 / dpi, neet::kUnitCm},
                                   std::pair{pixels / dpi, neet::kUnitInch}})
    rows.push_back(StyleRow(neet::TMangaStyle{side, side, unit, unit, neet::kMaxPageDpi}));
  return rows;
}

}  // namespace

// The order matters: the pages come first, then the buttons and the status bar, then the fitting
// that may move them, and the handlers last, so that filling the lists sets off none of them.
TFormNew::TFormNew(QWidget* parent) : platform::ModalDialog(parent) {
  SetUpDialog(this, QStringLiteral("新規作成"), kNewClientWidth, kNewClientHeight);

  PageControl = new QTabWidget(this);
  PageControl->setGeometry(4, 4, kNewClientWidth - 8, 212);
  TabSheetSize = new QWidget;
  TabSheetTemplate = new QWidget;
  PageControl->addTab(TabSheetSize, QStringLiteral("サイズ指定"));
  PageControl->addTab(TabSheetTemplate, QStringLiteral("テンプレートから"));
  BuildSizePage();
  BuildTemplatePage();

  MakeOkCancel(this, kNewClientWidth - 176, 222, 80, 88, BitBtnOk, BitBtnCancel);
  statusLabel_ = MakeStatusBar(this, StatusBar);
  // Needs the buttons and the status bar to exist, because GrowFor moves them when the dialog
  // widens.
  FitSizeColumn();

  // The page is bound first; the units and sizes come with FormCreate.
  usm_.Init(EditWidth, ComboBoxX, EditHeight, ComboBoxY);
  // The pixel and reference values are set as pairs here and again in FormCreate, so that both
  // start from the same size.
  usm_.widthPixels = usm_.heightPixels = kDefaultSide;
  usm_.widthReference = usm_.heightReference = kDefaultSide;

  OnTyped(EditWidth, [this] { EditWidthKeyUp(); });
  OnTyped(EditHeight, [this] { EditHeightKeyUp(); });
  // The resolution can be typed or picked from the list, and both ways end in UpdateDpi.
  OnTyped(ComboBoxDpi->lineEdit(), [this] { UpdateDpi(); });
  platform::OnSelect(ComboBoxDpi, [this] { UpdateDpi(); });
  platform::OnSelect(ComboBoxX, [this] { ComboBoxXSelect(); });
  platform::OnSelect(ComboBoxY, [this] { ComboBoxYSelect(); });
  platform::OnSelect(ComboBoxType, [this] { ComboBoxTypeSelect(); });
  // ComboBoxLayer gets no handler: neither the preview nor the status line depends on the layer
  // kind, and TakeCanvas reads it when needed.
  platform::OnSelect(ComboBoxAlpha, [this] { UpdateView(); });
  platform::OnKeyDown(ListBoxStyle, [this](uint16_t key, Qt::KeyboardModifiers) {
    if (key == kVkDelete) RemoveStyle();
  });
  // A click on the selected row applies it again; a row selected by mouse
  // or keys applies at once. The current row alone, which a list takes on
  // when it gets the focus, is no choice.
  connect(ListBoxStyle, &QListWidget::itemClicked, this, [this] { ListBoxStyleClick(); });
  // A click that also moves the selection fires both signals, so ListBoxStyleClick must bear
  // running twice for one row.
  connect(ListBoxStyle, &QListWidget::itemSelectionChanged, this, [this] { ListBoxStyleClick(); });
  platform::OnClick(ButtonDelete, [this] { RemoveStyle(); });
  connect(ListBoxTemplate, &QListWidget::itemClicked, this, [this] { ListBoxTemplateClick(); });
  connect(ListBoxTemplate, &QListWidget::itemSelectionChanged, this, [this] { ListBoxTemplateClick(); });
  connect(ListBoxTemplate, &QListWidget::itemDoubleClicked, this, [this] { ListBoxTemplateDblClick(); });
  platform::OnClick(ButtonTemplate, [this] { ButtonTemplateClick(); });
  // Each page has its own OK rule, status text and preview, so a tab switch has to refresh all
  // three.
  connect(PageControl, &QTabWidget::currentChanged, this, [this] {
    FocusAndOkRule();
    UpdateStatusCaption();
    UpdateView();
  });
  // Presses on the swatch arrive through eventFilter, which opens the colour dialog.
  PaintBoxColor->installEventFilter(this);
  // The names the caption translations address.
  NameControls({NAMED(TabSheetSize), NAMED(TabSheetTemplate), NAMED(LabelWidth), NAMED(LabelHeight), NAMED(LabelType), NAMED(LabelReso), NAMED(LabelLayer), NAMED(LabelBG), NAMED(LabelPreview), NAMED(LabelStyle), NAMED(LabelPreview2), NAMED(LabelTemplateFile), NAMED(ButtonDelete), NAMED(ButtonTemplate), NAMED(BitBtnOk), NAMED(BitBtnCancel)});
}

// Places the controls at their designed positions. FitSizeColumn later widens the lists and shifts
// what stands to their right, so a position given here can be a starting point rather than the
// final one.
void TFormNew::BuildSizePage() {
  QWidget* page = TabSheetSize;
  auto label = [page](const char* text, int x, int y) { return MakeLabel(page, text, x, y); };
  // Left column: labels at 8, controls at 84, rows 26 apart.
  LabelWidth = label("幅", 8, 12);
  LabelHeight = label("高さ", 8, 38);
  LabelType = label("規格", 8, 64);
  LabelReso = label("解像度", 8, 90);
  LabelLayer = label("レイヤー", 8, 116);
  LabelBG = label("背景", 8, 142);
  SizeControls controls = MakeSizeControls(page, 84, 8);
  EditWidth = controls.width;
  EditHeight = controls.height;
  ComboBoxX = controls.unitX;
  ComboBoxY = controls.unitY;

  ComboBoxType = new QComboBox(page);
  ComboBoxType->setGeometry(84, 60, 168, 21);
  ComboBoxType->setMaxVisibleItems(kTypeRowsVisible);
  // The row number is the preset number: ComboBoxTypeSelect hands it to ApplyPaperPreset and
  // TakeCanvas stores it in the canvas.
  for (int row = 0; row < neet::kPaperPresetCount; ++row) ComboBoxType->addItem(Q(neet::PaperPresetName(row)));
  // A combo box selects its first item when it is filled, so the selection is cleared afterwards;
  // otherwise a preset would seem chosen.
  ComboBoxType->setCurrentIndex(-1);

  ComboBoxDpi = MakeDpiCombo(page, 84, 86);

  ComboBoxLayer = new QComboBox(page);
  ComboBoxLayer->setGeometry(84, 112, 140, 21);
  for (int i = 0; i < kNewLayerItems; ++i) ComboBoxLayer->addItem(Q(NewStr(i)));
  ComboBoxLayer->setCurrentIndex(kDefaultLayer);

  ComboBoxAlpha = new QComboBox(page);
  ComboBoxAlpha->setGeometry(84, 138, 104, 21);
  for (int i = 0; i < kAlphaItems; ++i) ComboBoxAlpha->addItem(Q(NewStr(kAlphaEntry + i)));
  ComboBoxAlpha->setCurrentIndex(0);

  PaintBoxColor = new platform::ImageDisplayWidget(page);
  // 84 + 104 + kSwatchGap = 194, the place FitSizeColumn computes again when the background list
  // is wider.
  PaintBoxColor->setGeometry(194, 138, kSwatchWidth, kSwatchHeight);
  PaintBoxColor->setToolTip(QStringLiteral("クリックで色指定"));
  PaintBoxColor->setCursor(Qt::PointingHandCursor);

  LabelPreview = label("プレビュー", 262, 4);
  PaintBoxPreview = new platform::ImageDisplayWidget(page);
  // 84 + 168 + kPreviewGap = 262, so at the designed widths FitSizeColumn has nothing to shift.
  PaintBoxPreview->setGeometry(262, 22, kPreviewWidth, kPreviewHeight);

  LabelStyle = label("最近使ったサイズ", 392, 4);
  ListBoxStyle = new QListWidget(page);
  ListBoxStyle->setGeometry(392, 22, 189, 124);
  ButtonDelete = new QPushButton(QStringLiteral("スタイルの削除"), page);
  ButtonDelete->setGeometry(392, 152, 189, 23);
  // Enabled by ListBoxStyleClick once a row is applied, and disabled again by RemoveStyle and
  // Execute.
  ButtonDelete->setEnabled(false);
}

// The template list stays empty here; UpdateTemplateList fills it when the dialog is activated, by
// which time FormCreate can have set the folder.
void TFormNew::BuildTemplatePage() {
  QWidget* page = TabSheetTemplate;
  LabelTemplateFile = new QLabel(QStringLiteral("テンプレートファイル"), page);
  LabelTemplateFile->move(8, 4);
  LabelTemplateFile->adjustSize();
  ListBoxTemplate = new QListWidget(page);
  ListBoxTemplate->setGeometry(8, 22, 246, 124);
  ButtonTemplate = new QPushButton(QStringLiteral("テンプレートフォルダを開く"), page);
  ButtonTemplate->setGeometry(8, 152, 246, 23);
  LabelPreview2 = new QLabel(QStringLiteral("プレビュー"), page);
  LabelPreview2->move(262, 4);
  LabelPreview2->adjustSize();
  PaintBoxPreview2 = new platform::ImageDisplayWidget(page);
  PaintBoxPreview2->setGeometry(262, 22, kPreviewWidth, kPreviewHeight);
}

// Restores the state in dependent steps: folders, stored numbers, clamping, controls, then pixel
// sizes before units. The list, the status line and the preview come last because they show the
// result.
void TFormNew::FormCreate(const neet::CConfigFile& store, const std::wstring& settingsFolder) {
  settingsFolder_ = settingsFolder.empty() ? std::wstring() : neet::AddFolderDelimiter(settingsFolder);
  templateFolder_ = settingsFolder_.empty() ? std::wstring() : settingsFolder_ + L"template/";

  // Each variable gets its default before the read, because the result of the read is checked for
  // the resolution alone.
  int32_t unitX = neet::kUnitPixel, unitY = neet::kUnitPixel;
  int32_t width = kDefaultSide, height = kDefaultSide;
  int32_t dpi = kNewDefaultDpi, layer = kDefaultLayer, alpha = 0;
  int32_t red = 255, green = 255, blue = 255;
  neet::ConfigGetNum(store, kSection, "UnitX", unitX);
  neet::ConfigGetNum(store, kSection, "UnitY", unitY);
  neet::ConfigGetNum(store, kSection, "Width", width);
  neet::ConfigGetNum(store, kSection, "Height", height);
  const bool haveDpi = neet::ConfigGetNum(store, kSection, "Dpi", dpi);
  neet::ConfigGetNum(store, kSection, "Layer", layer);
  neet::ConfigGetNum(store, kSection, "Alpha", alpha);
  neet::ConfigGetNum(store, kSection, "ColorR", red);
  neet::ConfigGetNum(store, kSection, "ColorG", green);
  neet::ConfigGetNum(store, kSection, "ColorB", blue);
  // A settings file edited by hand or left by another build must not put
  // the dialog in a state that its lists or the document cannot take.
  auto channel = [](int32_t v) { return uint8_t(std::clamp(v, 0, 255)); };
  // The members are given in the order blue, green, red, alpha.
  colour_ = neet::TBpp32{channel(blue), channel(green), channel(red), 255};
  ComboBoxLayer->setCurrentIndex(std::clamp(layer, 0, kNewLayerItems - 1));
  ComboBoxAlpha->setCurrentIndex(std::clamp(alpha, 0, kAlphaItems - 1));
  // Clamped before use, because both SetUnit calls below convert with it.
  dpi = std::clamp(dpi, neet::kMinPageDpi, neet::kMaxPageDpi);
  if (haveDpi) ComboBoxDpi->setEditText(QString::number(dpi));
  // The pixels must be in place before the units are set, because a unit switch shows the size
  // from them.
  usm_.widthPixels = usm_.widthReference = std::clamp(width, neet::kMinPageSide, neet::kMaxPageSide);
  usm_.heightPixels = usm_.heightReference = std::clamp(height, neet::kMinPageSide, neet::kMaxPageSide);
  usm_.SetUnitX(std::clamp(unitX, int32_t(neet::kUnitPixel), int32_t(neet::kUnitInch)), dpi);
  usm_.SetUnitY(std::clamp(unitY, int32_t(neet::kUnitPixel), int32_t(neet::kUnitInch)), dpi);

  // The recent sizes are written back at close: a file they could not be
  // read from would be replaced by this run's sizes alone, so it is moved
  // aside first and the user told where it went.
  if (!settingsFolder_.empty() && neet::IsFileExists(settingsFolder_ + kStyleFile) &&
      !styles_.Open(settingsFolder_ + kStyleFile)) {
    std::vector<std::wstring> kept;
    settings_files::KeepUnreadable(settingsFolder_, kStyleFile, kept);
    if (!kept.empty()) neet::ShowDialog(nullptr, settings_files::KeptFilesMessage(kept), neet::DT_EXCLAMATION, neet::DB_OK);
  }
  UpdateStyle();
  UpdateStatusCaption();
  UpdateView();
}

// Writes the sizes in pixels whatever the unit, so the units can be restored separately. The keys
// must stay the same as in FormCreate.
bool TFormNew::SaveConfig(neet::CConfigFile& store) const {
  neet::ConfigSetNum(store, kSection, "UnitX", usm_.widthUnit);
  neet::ConfigSetNum(store, kSection, "UnitY", usm_.heightUnit);
  // Cuts the fraction, so 2894.9 is stored as 2894. The clamp keeps the cast inside the int32_t
  // range.
  auto truncated = [](double v) { return int32_t(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); };
  neet::ConfigSetNum(store, kSection, "Width", truncated(usm_.widthPixels));
  neet::ConfigSetNum(store, kSection, "Height", truncated(usm_.heightPixels));
  int dpi = 0;
  // A text that is not a number is not stored, and the resolution already in the store stays.
  if (Dpi(dpi)) neet::ConfigSetNum(store, kSection, "Dpi", dpi);
  neet::ConfigSetNum(store, kSection, "Layer", ComboBoxLayer->currentIndex());
  neet::ConfigSetNum(store, kSection, "Alpha", ComboBoxAlpha->currentIndex());
  neet::ConfigSetNum(store, kSection, "ColorR", colour_.r);
  neet::ConfigSetNum(store, kSection, "ColorG", colour_.g);
  neet::ConfigSetNum(store, kSection, "ColorB", colour_.b);
  // Without a settings folder there is no file to write, which counts as success.
  if (settingsFolder_.empty()) return true;
  return styles_.Save(settingsFolder_ + kStyleFile);
}

// The list is refilled because TakeCanvas adds to styles_ without touching ListBoxStyle. The
// sizes, the units and the resolution stay as they were last left.
int TFormNew::Execute() {
  UpdateStyle();
  ComboBoxType->setCurrentIndex(-1);
  ButtonDelete->setEnabled(false);
  return ShowModal();
}

// Goes by the current tab, which closing does not change, so the caller can still ask after
// Execute has returned.
bool TFormNew::SizePage() const { return PageControl->currentWidget() == TabSheetSize; }

bool TFormNew::Dpi(int& dpi) const { return ComboInt(ComboBoxDpi, dpi); }

// Works from two sources: the recent size keeps the typed numbers and their units, while the
// canvas takes the pixels of usm_, rounded. With widthPixels at 6094.49 the canvas is 6094 wide,
// while the recent size can still read "25.80 cm".
bool TFormNew::TakeCanvas(TNewCanvas& canvas) {
  int dpi = 0;
  neet::TMangaStyle style;
  // All three texts are parsed before styles_.Add, so a bad text leaves the recent sizes
  // untouched.
  if (!Dpi(dpi) || !neet::ParseTypedDouble(Text(EditWidth), style.width) || !neet::ParseTypedDouble(Text(EditHeight), style.height))
    return false;
  style.widthUnit = ComboBoxX->currentIndex();
  style.heightUnit = ComboBoxY->currentIndex();
  style.dpi = dpi;
  styles_.Add(style);
  canvas.width = neet::RoundedPixels(usm_.widthPixels);
  canvas.height = neet::RoundedPixels(usm_.heightPixels);
  canvas.dpi = dpi;
  const int layer = ComboBoxLayer->currentIndex();
  // Rows 1 to 3 are cast to the kind of the same number; row 0, or -1 for no selection, gives
  // layerType1.
  canvas.layerType = layer >= 1 && layer <= 3 ? neet::TLayerType(layer) : neet::layerType1;
  canvas.filled = ComboBoxAlpha->currentIndex() == 1;
  canvas.colour = colour_;
  // -1 when no preset is selected, which happens as soon as the size or the resolution is edited
  // after choosing one.
  canvas.preset = ComboBoxType->currentIndex();
  return true;
}

// Looks at the disk at the time of the call, because the file may have been deleted since the list
// was filled.
std::wstring TFormNew::TemplateFilename() const {
  const int row = SelectedRow(ListBoxTemplate);
  if (row < 0 || templateFolder_.empty()) return {};
  const std::wstring path = templateFolder_ + neet::FromQString(ListBoxTemplate->item(row)->text());
  return neet::IsFileExists(path) ? path : std::wstring();
}

void TFormNew::GetTemplateSize(QString& width, QString& height, int row) {
  // The caller's texts go in as the starting values, so a row that sets nothing hands them back
  // unchanged.
  std::string w = width.toStdString(), h = height.toStdString();
  neet::GetTemplateSize(w, h, row);
  width = QString::fromStdString(w);
  height = QString::fromStdString(h);
}

void TFormNew::UpdateStyle() {
  // With the signals blocked, the refill does not reach ListBoxStyleClick, so it applies no recent
  // size over the one being edited.
  const QSignalBlocker blocker(ListBoxStyle);
  ListBoxStyle->clear();
  // Row n shows element n of Styles(); ListBoxStyleClick and RemoveStyle rely on that order.
  for (const neet::TMangaStyle& style : styles_.Styles()) ListBoxStyle->addItem(StyleRow(style));
  ListBoxStyle->setCurrentRow(-1);
  FitStyleList();
}

// A row in pixels ("5000 pixel * 3000 pixel (600 dpi)") is wider than the
// designed list: the list widens until its rows read whole, at most as far
// as the widest row a document can be made of (a hand-edited file may hold
// any number), and the dialog widens with it, its buttons and status bar
// following its right edge. Nothing shrinks, so the dialog does not jump
// while a row is deleted.
void TFormNew::FitStyleList() {
  QListWidget* list = ListBoxStyle;
  const QFontMetrics metrics = list->fontMetrics();
  const auto textWidth = [&metrics](const QString& row) { return metrics.horizontalAdvance(row); };
  int widest = 0;
  for (int row = 0; row < list->count(); ++row) widest = std::max(widest, textWidth(list->item(row)->text()));
  int limit = 0;
  for (const QString& row : WidestStyleRows()) limit = std::max(limit, textWidth(row));
  // Around the text: the item's own margins (its size hint beyond the
  // text), the frame, and the vertical scroll bar once the rows overflow.
  const int around = list->count() > 0 ? list->sizeHintForColumn(0) - widest : 0;
  const int frame = 2 * list->frameWidth();
  // Row 0 stands for the height of the others, as each holds one line of text in the same font.
  const int rowsHeight = list->count() > 0 ? list->count() * list->sizeHintForRow(0) : 0;
  // In a list 124 high with a frame of 1 on each side, 122 remain: seven rows of 17 take 119 and
  // fit, an eighth makes 136 and brings the scroll bar.
  const int bar = rowsHeight > list->height() - frame ? list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
  const int wanted = std::min(widest, limit) + around + frame + bar;
  if (wanted <= list->width()) return;
  list->resize(wanted, list->height());
  // The button has the same left edge as the list, so at equal width it also marks the right edge
  // that the dialog must hold.
  ButtonDelete->resize(wanted, ButtonDelete->height());
  GrowFor(ButtonDelete);
}

// The preset, layer and background lists as wide as their longest item
// (the Japanese and English presets and the English layer kinds are longer
// than the designed lists), the swatch after the background list, and the
// preview and recent sizes moved right to keep their designed gap.
void TFormNew::FitSizeColumn() {
  // Takes the larger of the designed width and the size hint, so a list with short items keeps its
  // designed width.
  for (QComboBox* list : {ComboBoxType, ComboBoxLayer, ComboBoxAlpha})
    list->resize(std::max(list->width(), list->sizeHint().width()), list->height());
  // QRect::right() is x + width - 1, hence the + 1: for 84 and 104 it gives 187, and the swatch
  // lands on 194.
  PaintBoxColor->move(ComboBoxAlpha->geometry().right() + 1 + kSwatchGap, PaintBoxColor->y());
  int right = 0;
  // The background list need not be compared, because the swatch has just been placed to its
  // right.
  for (const QWidget* control : std::initializer_list<const QWidget*>{ComboBoxType, ComboBoxLayer, PaintBoxColor})
    right = std::max(right, control->geometry().right() + 1);
  // If the preset list grows from 168 to 200, right is 284 and the shift is 284 + 10 - 262 = 32.
  const int shift = right + kPreviewGap - PaintBoxPreview->x();
  if (shift <= 0) return;
  // All five move by the same amount, which keeps the gaps between them.
  for (QWidget* control : std::initializer_list<QWidget*>{LabelPreview, PaintBoxPreview, LabelStyle, ListBoxStyle, ButtonDelete})
    control->move(control->x() + shift, control->y());
  GrowFor(ButtonDelete);
}

// The dialog widens for a control on the size page that grew past it; OK,
// Cancel and the status bar keep to its right edge.
void TFormNew::GrowFor(QWidget* control) {
  // The growth is measured as the difference in width around GrowToFit, so the buttons move by
  // exactly what the dialog gained, and not at all when the control already fitted.
  const int before = width();
  platform::GrowToFit(control, this);
  const int grown = width() - before;
  if (grown <= 0) return;
  for (QPushButton* button : {BitBtnOk, BitBtnCancel}) button->move(button->x() + grown, button->y());
  StatusBar->resize(width(), StatusBar->height());
}

QString TFormNew::StatusText() const { return statusLabel_->text(); }

// The size page shows the same rounding as TakeCanvas, so the line tells the size the canvas will
// get.
void TFormNew::UpdateStatusCaption() {
  QString text;
  if (SizePage()) {
    text = QStringLiteral("%1 * %2 pixel")
               .arg(neet::RoundedPixels(usm_.widthPixels))
               .arg(neet::RoundedPixels(usm_.heightPixels));
  } else if (SelectedRow(ListBoxTemplate) >= 0 && templateRead_) {
    text = QStringLiteral("%1 * %2 pixel").arg(templateWidth_).arg(templateHeight_);
  } else {
    text = Q(NewStr(kTemplateHintEntry));
  }
  statusLabel_->setText(text);
}

// Draws the page that is showing and leaves the other. Both pages draw their preview in preview_,
// so a tab switch must come through here to replace the other page's picture.
void TFormNew::UpdateView() {
  if (SizePage()) {
    const bool coloured = ComboBoxAlpha->currentIndex() == 1;
    neet::DrawColorSwatch(swatch_, coloured, colour_);
    swatch_.Display(PaintBoxColor);
    int dpi = 0;
    // Set to 0 again so that the result does not depend on what a failed parse left in dpi.
    if (!Dpi(dpi)) dpi = 0;  // no grid
    // The clamp comes before the cast because a very large typed size can exceed the int range,
    // and casting it would be undefined.
    auto truncated = [](double v) { return int(std::clamp(v, double(INT32_MIN), double(INT32_MAX))); };
    neet::DrawPagePreview(preview_, truncated(usm_.widthPixels), truncated(usm_.heightPixels), dpi, coloured,
                          colour_);
    preview_.Display(PaintBoxPreview);
  } else {
    const bool selected = SelectedRow(ListBoxTemplate) >= 0;
    // A null thumbnail stands for no picture: either no row is selected or the chosen file could
    // not be read.
    neet::DrawTemplatePreview(preview_, selected && templateRead_ ? &templateThumb_ : nullptr);
    preview_.Display(PaintBoxPreview2);
  }
}

// Rebuilds the list from the folder and leaves no row selected, so callers must refresh the OK
// button, the status line and the preview afterwards, as OnActivate does.
void TFormNew::UpdateTemplateList() {
  neet::CWaitCursorScope wait;
  const QSignalBlocker blocker(ListBoxTemplate);
  ListBoxTemplate->clear();
  if (templateFolder_.empty()) return;
  neet::CFileEnum files;
  files.ExtractAdd(L".zrp");
  files.ListUp(templateFolder_, false);
  // The rows hold bare file names; TemplateFilename and ListBoxTemplateClick put templateFolder_
  // in front again, so the text must not be changed for display.
  for (const std::wstring& file : files.files) ListBoxTemplate->addItem(Q(neet::GetFileName(file)));
  ListBoxTemplate->setCurrentRow(-1);
}

// Passes a valid resolution to usm_ first, because the status line and the preview read the pixel
// sizes it holds.
void TFormNew::UpdateDpi() {
  int dpi = 0;
  if (!Dpi(dpi)) {
    // Nothing to convert, but the preview loses its grid at once.
    UpdateView();
    return;
  }
  usm_.UpdateDpi(dpi);
  UpdateStatusCaption();
  UpdateView();
  ClearPreset();
}

// Also decides what TakeCanvas returns: with -1 the canvas has no paper preset, so a size changed
// by hand is not treated as that paper.
void TFormNew::ClearPreset() { ComboBoxType->setCurrentIndex(-1); }

// On the size page OK stays enabled even with a bad text, because OnCloseQuery refuses it and
// tells why. On the template page a selected row is required.
void TFormNew::FocusAndOkRule() {
  if (SizePage()) {
    EditWidth->setFocus();
    EditWidth->selectAll();
    BitBtnOk->setEnabled(true);
  } else {
    BitBtnOk->setEnabled(SelectedRow(ListBoxTemplate) >= 0);
  }
}

void TFormNew::OnShow() { UpdateView(); }

// The refill comes first because the steps after it read the selection, which it clears. Listing
// again here also picks up files put in the folder since the last activation.
void TFormNew::OnActivate() {
  UpdateTemplateList();
  FocusAndOkRule();
  UpdateStatusCaption();
  UpdateView();
}

void TFormNew::OnCloseQuery(bool& canClose) {
  // Cancel and the template page close without a check.
  if (ModalResult() != platform::kModalOk || !SizePage()) return;
  int dpi = 0;
  double width = 0, height = 0;
  const bool dpiParsed = Dpi(dpi);
  const bool sizeParsed = neet::ParseTypedDouble(Text(EditWidth), width) && neet::ParseTypedDouble(Text(EditHeight), height);
  // The parsed numbers prove that the texts are valid, but the limits are tested on the rounded
  // pixels: 32760.4 passes as 32760, and 0.4 is refused as 0.
  const neet::TPageSetupFault fault =
      neet::CheckPageSetup(sizeParsed, neet::RoundedPixels(usm_.widthPixels), neet::RoundedPixels(usm_.heightPixels),
                           dpiParsed, dpi);
  if (fault == neet::pageSetupOk) return;
  canClose = false;
  neet::ShowDialog(this, neet::PageSetupFaultText(fault), neet::DT_EXCLAMATION, neet::DB_OK);
}

// A press of either mouse button on the swatch counts. Returning true ends the handling of that
// event; everything else goes to the base class.
bool TFormNew::eventFilter(QObject* watched, QEvent* event) {
  if (watched == PaintBoxColor && event->type() == QEvent::MouseButtonPress) {
    PaintBoxColorMouseDown();
    return true;
  }
  return platform::ModalDialog::eventFilter(watched, event);
}

// Takes the size first, since the preview and the status line show what usm_ then holds. The
// preset is cleared because its name no longer describes the size.
void TFormNew::EditWidthKeyUp() {
  TakeTypedSize(usm_, ComboBoxDpi, true);
  ClearPreset();
  UpdateView();
  UpdateStatusCaption();
}

void TFormNew::EditHeightKeyUp() {
  TakeTypedSize(usm_, ComboBoxDpi, false);
  ClearPreset();
  UpdateView();
  UpdateStatusCaption();
}

// A unit switch shows the same pixels in another unit, so the preset, the preview and the status
// line stay as they are.
void TFormNew::ComboBoxXSelect() { SelectSizeUnit(usm_, ComboBoxDpi, true); }

void TFormNew::ComboBoxYSelect() { SelectSizeUnit(usm_, ComboBoxDpi, false); }

void TFormNew::ComboBoxTypeSelect() {
  // A preset set while the dialog is hidden leaves the sizes alone.
  if (!isVisible()) return;
  // The preset is not cleared afterwards, unlike after the other size changes, so that TakeCanvas
  // can pass it on.
  ApplyPaperPreset(usm_, ComboBoxDpi, ComboBoxType->currentIndex(), neet::kPaperPresetCount, false);
  UpdateView();
  UpdateStatusCaption();
}

void TFormNew::PaintBoxColorMouseDown() {
  // Red goes in the low byte and blue in the third: red 255, green 128, blue 0 gives 0x0080FF. The
  // same layout is taken apart below.
  unsigned long bgr = static_cast<unsigned long>(colour_.r) | static_cast<unsigned long>(colour_.g) << 8 |
                      static_cast<unsigned long>(colour_.b) << 16;
  constexpr unsigned long kFullOpen = 0x2, kAnyColor = 0x100;
  if (neet::ColorDialog(this, kFullOpen | kAnyColor, &bgr)) {
    colour_ = neet::TBpp32{uint8_t(bgr >> 16), uint8_t(bgr >> 8), uint8_t(bgr), 255};
    // Switches to the coloured background, since a chosen colour would have no effect on a
    // transparent one.
    ComboBoxAlpha->setCurrentIndex(1);
  }
  UpdateView();
}

void TFormNew::ListBoxStyleClick() {
  const int row = SelectedRow(ListBoxStyle);
  const auto& styles = styles_.Styles();
  if (row < 0 || row >= int(styles.size())) return;
  // This refers to an element inside styles_, so nothing up to usm_.Set may add or remove a recent
  // size.
  const neet::TMangaStyle& style = styles[size_t(row)];
  ButtonDelete->setEnabled(true);
  // The text must match the resolution given to usm_, because TakeCanvas and OnCloseQuery read the
  // resolution from the combo box.
  ComboBoxDpi->setEditText(QString::number(style.dpi));
  usm_.Set(style.widthUnit, style.heightUnit, style.width, style.height, style.dpi);
  ClearPreset();
  UpdateStatusCaption();
  UpdateView();
}

// The refill leaves no row selected, hence the disabled button. The size in the edits stays, even
// if it came from the removed row.
void TFormNew::RemoveStyle() {
  styles_.Remove(SelectedRow(ListBoxStyle));
  UpdateStyle();
  ButtonDelete->setEnabled(false);
}

void TFormNew::ListBoxTemplateClick() {
  const int row = SelectedRow(ListBoxTemplate);
  if (row < 0 || templateFolder_.empty()) return;
  const std::wstring path = templateFolder_ + neet::FromQString(ListBoxTemplate->item(row)->text());
  const std::wstring ext = neet::LowerFileExt(path);
  if (ext == L".zrp") {
    // A template that cannot be read, or is gone since the list was made,
    // shows no picture and no size: those of the template chosen before
    // would be taken for its own.
    templateRead_ = neet::IsFileExists(path) && neet::ReadFittedThumbnail(path, kPreviewWidth, kPreviewHeight,
                                                                         templateThumb_, &templateWidth_,
                                                                         &templateHeight_);
  }
  UpdateView();
  FocusAndOkRule();
  UpdateStatusCaption();
}

void TFormNew::ListBoxTemplateDblClick() {
  // Ends the dialog as OK does; OnCloseQuery lets the template page pass.
  if (SelectedRow(ListBoxTemplate) >= 0) SetModalResult(platform::kModalOk);
}

void TFormNew::ButtonTemplateClick() {
  if (templateFolder_.empty()) return;
  neet::CWaitCursorScope wait;
  QDesktopServices::openUrl(neet::LocalFileUrl(templateFolder_));
}
