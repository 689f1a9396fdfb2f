#include "engine/base/config_file.h"
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_table.h"
#include "engine/base/messages/messages_window.h"
#include "engine/brush/manga_control.h"

#include "app/windows/form_palette.h"

#include <QComboBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolButton>
#include <QWheelEvent>

#include "app/registry/form_update.h"
#include "app/registry/shell_host.h"
#include "app/registry/window_registry.h"
#include "app/settings/main_config.h"
#include "app/windows/document_wheel.h"
#include "app/windows/form_color.h"
#include "app/windows/form_palette_prop.h"
#include "platform/qt/image_display_widget.h"
#include "platform/qt/panel_widget.h"
#include "platform/qt/qt_strings.h"
#include "platform/qt/window_placement.h"
#include "app/lang/translators.h"

namespace {

constexpr char kPaletteSection[] = "PaletteWindow";
constexpr int kDefaultHeight = 100;
constexpr int kComboWidth = 58;
// The name label starts right of the colour swatch; the set list, anchored
// to the right edge, never comes further left than that.
constexpr int kNameLeft = 66;
constexpr int kMinimumWidth = kNameLeft + kComboWidth + 2;
constexpr int kScrollBarWidth = 17;
constexpr int kSaveFailedMessage = 2;

QString ChannelText(uint8_t channel) { return QString::number(channel); }

// The add and delete buttons' hints, Japanese, English, Simplified Chinese:
// the window's translation gives only its caption, so the hints speak the
// interface language from the start.
constexpr neet::TMessageRow kHints[] = {
    {0, {L"現在の色をパレットに追加します", L"Adds the current color to the palette", L"将当前颜色添加到调色板"}},
    {1, {L"アクティブなパレットを削除します", L"Deletes the active palette color", L"删除选中的调色板颜色"}},
};

QString Hint(int id) { return neet::ToQString(neet::MessageText(kHints, id, neet::SLocale())); }

}  // namespace

TFormPalette::TFormPalette(QWidget* mainWindow, std::wstring settingsFolder)
    : platform::ToolWindow(mainWindow), sets_(std::move(settingsFolder)), prop_(new TFormPaletteProp(this)) {
  setObjectName(QStringLiteral("TFormPalette"));
  setWindowTitle(NStr(0));
  setAttribute(Qt::WA_InputMethodEnabled, false);
  resize(kClientWidth, kClientHeight);
  setMinimumSize(kMinimumWidth, kPanelHeight + 20);

  panel_ = new QWidget(this);
  panel_->setGeometry(0, 0, kClientWidth, kPanelHeight);
  speedButtonAdd_ = new QToolButton(panel_);
  speedButtonAdd_->setGeometry(2, 2, 20, 20);
  speedButtonAdd_->setText(QStringLiteral("+"));
  speedButtonAdd_->setAutoRaise(true);
  speedButtonAdd_->setToolTip(Hint(0));
  speedButtonDelete_ = new QToolButton(panel_);
  speedButtonDelete_->setGeometry(22, 2, 20, 20);
  speedButtonDelete_->setText(QStringLiteral("-"));
  speedButtonDelete_->setAutoRaise(true);
  speedButtonDelete_->setToolTip(Hint(1));
  paintBox_ = new platform::ImageDisplayWidget(panel_);
  paintBox_->setGeometry(44, 4, 18, 18);
  labelName_ = new QLabel(panel_);
  // A swatch name is the user's text: "<b>" or "<a &" in it is no markup.
  labelName_->setTextFormat(Qt::PlainText);
  labelName_->move(kNameLeft, 6);
  comboBox_ = new QComboBox(panel_);
  comboBox_->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  comboBox_->setGeometry(kClientWidth - kComboWidth - 2, 2, kComboWidth, 21);

  gridHost_ = new platform::PanelWidget(this);
  gridHost_->VScrollBarWidget()->setFixedWidth(kScrollBarWidth);
  gridHost_->VScrollBarWidget()->setEnabled(false);
  gridHost_->setGeometry(0, kPanelHeight, kClientWidth, kClientHeight - kPanelHeight);

  connect(speedButtonAdd_, &QToolButton::clicked, this, [this] { SpeedButtonAddClick(); });
  connect(speedButtonDelete_, &QToolButton::clicked, this, [this] { SpeedButtonDeleteClick(); });
  connect(comboBox_, &QComboBox::activated, this, [this](int index) { ComboBoxSelect(index); });

  platform::PanelCallbacks callbacks;
  callbacks.down = [this](int x, int y, neet::TButtonType b) { FormMouseDown(x, y, b); };
  callbacks.up = [this](int x, int y, neet::TButtonType) { FormMouseUp(x, y); };
  callbacks.move = [this](int x, int y) { FormMouseMove(x, y); };
  callbacks.doubleClick = [this](int, int, neet::TButtonType) { FormDblClick(); };
  callbacks.wheel = [this](int, int, int delta) { WheelToDocument(wheel_, delta); };
  callbacks.resize = [this](int width, int height) { FormResize(width, height); };
  callbacks.scrolled = [this](int) { UpdateView(); };
  gridHost_->SetCallbacks(std::move(callbacks));
  // A release lost to another window would leave a swatch drag armed for
  // the next press that misses every swatch.
  gridHost_->SetEndLostReleases(true);
}

TFormPalette::~TFormPalette() = default;

std::wstring TFormPalette::Str(int n) { return PaletteStr(n); }

QString TFormPalette::NStr(int n) { return neet::ToQString(Str(n)); }

std::vector<neet::CMangaPalette>& TFormPalette::ShownSet() { return sets_.Set(comboBox_->currentIndex()); }

void TFormPalette::FormCreate(const neet::CConfigFile& store) {
  UpdateCombo();
  comboBox_->setCurrentIndex(0);
  grid_.Initialize(gridHost_->VScrollBar(), 0, &sets_.Set(0));
  QRect outer = platform::OuterGeometry(this);
  if (platform::ReadPlacement(store, kPaletteSection, QSize(kClientWidth, kClientHeight), platform::AvailableScreenAreas(),
                              outer)) {
    SetShown(true);
    platform::ApplyPlacement(this, outer, true);
    bool visible = Shown();
    if (neet::ConfigGetBool(store, kPaletteSection, "Visible", visible)) SetShown(visible);
    if (Shown()) ShowTool();
    bool locked = false;
    if (neet::ConfigGetBool(store, kPaletteSection, "Locked", locked)) grid_.SetLocked(locked);
  } else {
    InitWindowPos();
  }
  sets_.Load();
  FormResize(gridHost_->Display()->width(), gridHost_->Display()->height());
  UpdateControl();
  // Keys and wheel over the combo reach the canvas instead of changing sets.
  comboHook_.Set(this, comboBox_, CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
}

void TFormPalette::InitWindowPos() {
  const QRect colour = FormColor ? platform::OuterGeometry(FormColor) : QRect(0, 0, 212, 196);
  const int width = colour.width();
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int virtualHeight = screen ? screen->virtualGeometry().height() : 768;
  QRect outer(colour.left(), colour.bottom() + 1, width, kDefaultHeight);
  const auto* main = qobject_cast<const QMainWindow*>(parentWidget());
  if (virtualHeight < 1000 && main) {
    // At the bottom of the main window, left of the colour window, never
    // above the main window's menu bar.
    const QRect frame = main->frameGeometry();
    const auto* status = main->findChild<const QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int menuBottom = main->geometry().top() + (main->menuWidget() ? main->menuWidget()->height() : 0) + 8;
    const int top = frame.top() + frame.height() - 4 - kDefaultHeight - (status ? status->height() : 0);
    outer.moveTo(colour.left() - width, std::max(top, menuBottom));
  }
  platform::ApplyPlacement(this, outer, true);
  ShowTool();
}

bool TFormPalette::SaveConfig(neet::CConfigFile& store) {
  platform::WritePlacement(store, kPaletteSection, platform::OuterGeometry(this), true);
  neet::ConfigSetBool(store, kPaletteSection, "Visible", Shown());
  neet::ConfigSetBool(store, kPaletteSection, "Locked", grid_.Locked());
  if (sets_.Save()) return true;
  neet::ShowDialog(nullptr, Str(kSaveFailedMessage) + L"\n\n" + sets_.PaletteFolder(), neet::DT_EXCLAMATION,
                   neet::DB_OK);
  return false;
}

void TFormPalette::UpdateView() {
  grid_.UpdateView(gridHost_->Display());
  const neet::TBpp32 colour = MainForm ? MainForm->Control().Color() : neet::Bpp32(0xff000000u);
  swatch_.Fill(neet::Bpp32(0xff000000u));
  swatch_.Fill(1, 1, swatch_.Width() - 2, swatch_.Height() - 2, colour);
  swatch_.Display(paintBox_);
}

void TFormPalette::UpdateControl() {
  const bool enabled = grid_.DeleteEnabled();
  speedButtonDelete_->setEnabled(enabled);
  const neet::CMangaPalette* active = grid_.ActivePalette();
  labelName_->setText(enabled && active ? neet::ToQString(active->name) : QString());
  FitNameLabel();
  const int pointed = grid_.PointedIndex();
  const std::vector<neet::CMangaPalette>& shown = ShownSet();
  setWindowTitle(pointed >= 0 && pointed < int(shown.size()) ? neet::ToQString(shown[pointed].name) : NStr(0));
}

// The name takes the room left of the set list, whatever width the window
// had before: the bound is set first, as the label's size is held to it.
void TFormPalette::FitNameLabel() {
  labelName_->setMaximumWidth(std::max(0, comboBox_->x() - labelName_->x() - 2));
  labelName_->adjustSize();
}

void TFormPalette::UpdateCombo() {
  const int index = std::max(comboBox_->currentIndex(), 0);
  const QSignalBlocker block(comboBox_);
  comboBox_->clear();
  for (int i = 0; i < PaletteSets::kCount; ++i) {
    std::wstring name = MainForm ? MainForm->Config().paletteNames[i] : std::wstring();
    if (name.empty()) name = PaletteSets::DefaultName(i);
    comboBox_->addItem(neet::ToQString(name));
  }
  comboBox_->setCurrentIndex(index);
}

void TFormPalette::CheckCursorInside() {
  const QWidget* display = gridHost_->Display();
  const bool inside = display->isVisible() && display->rect().contains(display->mapFromGlobal(QCursor::pos()));
  if (!inside && inside_) {
    grid_.SetOnIndex(-1);
    UpdateView();
    UpdateControl();
  }
  inside_ = inside;
}

void TFormPalette::SetActive(int index) {
  if (!MainForm || index < 0 || index >= int(ShownSet().size())) return;
  neet::TBpp32 colour = ShownSet()[index].color;
  colour.a = 255;
  MainForm->Control().SetColor(colour);
  if (FormColor) FormColor->OnSpoit2(false);
  MainForm->FormUpdate(update_flags::kControl);
  grid_.SetActiveIndex(index);
  UpdateView();
  UpdateControl();
}

void TFormPalette::FormUpdate(const neet::CPaletteUpdate& update) {
  if (update.kind == 1) {
    SetActive(update.index);
  } else if (update.kind == 2 && MainForm) {
    const int i = update.colourIndex;
    if (i < 0 || i >= int(ShownSet().size())) return;
    MainForm->Control().SetColorBG(ShownSet()[i].color);
    if (FormColor) FormColor->UpdateView();
    MainForm->FormUpdate(update_flags::kControl);
    UpdateView();
  }
}

void TFormPalette::FormMouseDown(int x, int y, neet::TButtonType button) {
  pressed_ = button == neet::btnRight ? neet::btnRight : neet::btnLeft;
  FormUpdate(grid_.OnMouseDown(x, y, pressed_));
  UpdateView();
}

void TFormPalette::FormMouseMove(int x, int y) {
  FormUpdate(grid_.OnMouseMove(x, y, pressed_));
  UpdateView();
  UpdateControl();
  inside_ = gridHost_->Display()->rect().contains(x, y);
}

void TFormPalette::FormMouseUp(int x, int y) {
  neet::CPaletteUpdate update = grid_.OnMouseUp(x, y, pressed_);
  // A right click the user never finished picks no background colour.
  if (update.kind == 2 && gridHost_->EndingLostRelease()) update = {};
  FormUpdate(update);
  UpdateView();
  UpdateControl();
}

void TFormPalette::FormDblClick() {
  grid_.OnDoubleClick();
  const int pointed = grid_.PointedIndex();
  if (pointed < 0 || pointed >= int(ShownSet().size())) return;
  // The entry is edited by value: the set may not change while the dialog
  // is open, but the index is checked again before writing.
  neet::CMangaPalette entry = ShownSet()[pointed];
  if (EditEntry(entry) && pointed < int(ShownSet().size())) ShownSet()[pointed] = entry;
  UpdateView();
  UpdateControl();
}

bool TFormPalette::EditEntry(neet::CMangaPalette& entry) {
  prop_->EditName()->setText(neet::ToQString(entry.name));
  prop_->EditR()->setText(ChannelText(entry.color.r));
  prop_->EditG()->setText(ChannelText(entry.color.g));
  prop_->EditB()->setText(ChannelText(entry.color.b));
  if (prop_->ShowModal() != platform::kModalOk) return false;
  entry.name = prop_->EditName()->text().toStdWString();
  // In order, up to the first channel that is not a whole number.
  const QLineEdit* edits[] = {prop_->EditR(), prop_->EditG(), prop_->EditB()};
  uint8_t* channels[] = {&entry.color.r, &entry.color.g, &entry.color.b};
  for (int i = 0; i < 3; ++i)
    if (!ParseChannel(edits[i]->text().toStdWString(), channels[i])) break;
  return true;
}

void TFormPalette::SpeedButtonAddClick() {
  neet::CMangaPalette entry;
  entry.name = L"NONAME";
  entry.color = MainForm ? MainForm->Control().Color() : neet::Bpp32(0xff000000u);
  if (!EditEntry(entry)) return;
  entry.color.a = 255;
  ShownSet().push_back(entry);
  // The new row may need the scroll bar, and the new swatch must come into
  // sight at the end of a long set.
  FormResize(gridHost_->Display()->width(), gridHost_->Display()->height());
  grid_.ScrollToEntry(int(ShownSet().size()) - 1);
  SetActive(int(ShownSet().size()) - 1);
}

void TFormPalette::SpeedButtonDeleteClick() {
  grid_.EraseActive();
  // A line the delete emptied must leave the scroll range.
  FormResize(gridHost_->Display()->width(), gridHost_->Display()->height());
  UpdateControl();
}

void TFormPalette::ComboBoxSelect(int index) {
  if (index < 0) return;
  grid_.Initialize(gridHost_->VScrollBar(), 0, &sets_.Set(index));
  FormResize(gridHost_->Display()->width(), gridHost_->Display()->height());
  if (FormColor) {
    FormColor->OnSpoit();
  } else if (MainForm) {
    grid_.ClearIndex();
    grid_.SetColor(MainForm->Control().Color());
    UpdateView();
    UpdateControl();
  }
}

void TFormPalette::FormResize(int width, int height) {
  if (width < 1 || height < 1) return;
  // The scroll bar is fitted to the rows of the last drawing: size, draw
  // at the new size, then fit again.
  grid_.OnResize(width, height);
  grid_.Draw();
  grid_.OnResize(width, height);
  UpdateView();
}

void TFormPalette::resizeEvent(QResizeEvent* event) {
  platform::ToolWindow::resizeEvent(event);
  panel_->setGeometry(0, 0, width(), kPanelHeight);
  comboBox_->move(width() - kComboWidth - 2, 2);
  FitNameLabel();
  gridHost_->setGeometry(0, kPanelHeight, width(), std::max(height() - kPanelHeight, 1));
}

void TFormPalette::wheelEvent(QWheelEvent* event) { WheelToDocument(wheel_, platform::WheelTurn(*event)); }

// The captions in the interface language, once, before the window first shows.
void TFormPalette::OnFirstShow() { TranslatePalette(); }
