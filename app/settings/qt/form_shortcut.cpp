/*
 * Shows the shortcuts of one category at a time and writes each change straight into the table it
 * shares with the caller. FormCreate has to run before the dialog is shown, because the category
 * list it fills decides which entries are fetched. The view is rebuilt from the table on show, on
 * a change of category and after each edit. A row's position in the view is also its index in
 * GetCurrentList, which is how a selection finds its entry. Edits change a copy of that entry and
 * store it with Overwrite.
 */
#include "app/settings/qt/form_shortcut.h"

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include "app/settings/qt/form_shortcut_input.h"
#include "app/settings/shortcut_names.h"
#include "engine/base/dialog.h"
#include "engine/base/messages/messages_engine.h"
#include "engine/base/messages/messages_window.h"
#include "platform/qt/action_list.h"
#include "platform/qt/qt_strings.h"

namespace {

// The parent given here owns the button and deletes it, so no caller has to.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& text, int x, int y) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(x, y, 103, 25);
  return button;
}

}  // namespace

TFormShortcut::TFormShortcut(CZarnipShortcut& table, TFormShortcutInput& input, QWidget* parent)
    : platform::ModalDialog(parent), table_(table), input_(input) {
  setObjectName(QStringLiteral("TFormShortcut"));
  setWindowTitle(QStringLiteral("ショートカット設定"));
  setFixedSize(585, 272);

  listBoxMenu_ = new QListWidget(this);
  listBoxMenu_->setObjectName(QStringLiteral("ListBoxMenu"));
  listBoxMenu_->setGeometry(8, 8, 129, 256);
  listView_ = new QTreeWidget(this);
  listView_->setObjectName(QStringLiteral("ListView"));
  listView_->setGeometry(143, 8, 325, 256);
  listView_->setRootIsDecorated(false);
  listView_->setSelectionBehavior(QAbstractItemView::SelectRows);
  listView_->setSelectionMode(QAbstractItemView::SingleSelection);
  listView_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  listView_->setHeaderLabels({QStringLiteral("アクション"), QStringLiteral("ショートカット")});
  // Otherwise the header would stretch the second column over the width OnActivate gives it.
  listView_->header()->setStretchLastSection(false);

  buttonEdit_ = MakeButton(this, "ButtonEdit", QStringLiteral("編集"), 474, 8);
  buttonClear_ = MakeButton(this, "ButtonClear", QStringLiteral("クリア"), 474, 39);
  buttonInit_ = MakeButton(this, "ButtonInit", QStringLiteral("初期化"), 474, 70);
  bitBtnOk_ = MakeButton(this, "BitBtnOk", QStringLiteral("OK"), 474, 239);
  SetButtonResult(bitBtnOk_, platform::kModalOk);
  SetDefaultButton(bitBtnOk_);

  connect(listBoxMenu_, &QListWidget::currentRowChanged, this, [this] { UpdateList(); });
  connect(listView_, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButton(); });
  connect(listView_, &QTreeWidget::itemDoubleClicked, this, [this] { ButtonEditClick(); });
  connect(buttonEdit_, &QPushButton::clicked, this, [this] { ButtonEditClick(); });
  connect(buttonClear_, &QPushButton::clicked, this, [this] { ButtonClearClick(); });
  connect(buttonInit_, &QPushButton::clicked, this, [this] { ButtonInitClick(); });
}

void TFormShortcut::FormCreate() {
  {
    // Choosing row 0 would emit currentRowChanged and fill the list before Translate has set the
    // names. The inner block ends the blocking, so later choices do refresh the list.
    const QSignalBlocker blocker(listBoxMenu_);
    listBoxMenu_->clear();
    for (int i = 0; i < shortcut_names::kCategoryCount; ++i)
      listBoxMenu_->addItem(neet::ToQString(ShortcutMenuStr(i)));
    listBoxMenu_->setCurrentRow(0);
  }
  shortcut_names::Translate(table_, neet::SLocale());
}

void TFormShortcut::OnShow() { UpdateList(); }

// Splits the list's width 60 to 40: at 325 pixels the columns get 195 and 130.
void TFormShortcut::OnActivate() {
  const int width = listView_->width();
  listView_->setColumnWidth(0, int(width * 0.6));
  listView_->setColumnWidth(1, int(width * 0.4));
}

std::vector<CShortcutPattern> TFormShortcut::GetCurrentList() const {
  std::vector<CShortcutPattern> list;
  // Categories were added in index order, so the chosen row number is the category index.
  table_.GetCategory(list, shortcut_names::Prefix(listBoxMenu_->currentRow()));
  return list;
}

void TFormShortcut::UpdateList() {
  listView_->clear();
  // Each entry is taken by value: the key name changed for display must not reach the table.
  for (CShortcutPattern p : GetCurrentList()) {
    // Named as the menus name it: by what the keyboard shows on the key.
    p.key = platform::KeyNameAsShown(neet::ToQString(p.key)).toStdWString();
    listView_->addTopLevelItem(new QTreeWidgetItem({neet::ToQString(p.name), neet::ToQString(p.Text())}));
  }
  // The rebuilt list has no selection, so this disables Edit and Clear until a row is chosen.
  UpdateButton();
}

int TFormShortcut::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = listView_->selectedItems();
  return selected.isEmpty() ? -1 : listView_->indexOfTopLevelItem(selected.front());
}

void TFormShortcut::UpdateButton() {
  const bool selected = SelectedRow() >= 0;
  buttonEdit_->setEnabled(selected);
  buttonClear_->setEnabled(selected);
}

void TFormShortcut::ButtonEditClick() {
  // Without a chosen row there is no action to give a key (the capture's
  // Overwrite would write into whichever action was edited before).
  const int r = SelectedRow();
  std::vector<CShortcutPattern> list = GetCurrentList();
  if (r < 0 || r >= int(list.size())) return;
  // The whole entry goes in, since the capture's Overwrite button writes this pattern to the table
  // itself.
  input_.Pattern() = list[size_t(r)];
  if (input_.ShowModal() != platform::kModalOk) return;
  const CShortcutPattern& captured = input_.Pattern();
  if (captured.key.empty()) return;
  // Only the key and modifiers are taken over; the rest stays as copied before the capture. After
  // the capture's Overwrite button this stores the same combination again.
  CShortcutPattern& row = list[size_t(r)];
  row.key = captured.key;
  row.ctrl = captured.ctrl;
  row.shift = captured.shift;
  row.alt = captured.alt;
  table_.Overwrite(row);
  UpdateList();
}

// The entry stays in the table with an empty key and no modifiers, so the action remains listed
// and can be given a key again.
void TFormShortcut::ButtonClearClick() {
  const int r = SelectedRow();
  std::vector<CShortcutPattern> list = GetCurrentList();
  if (r < 0 || r >= int(list.size())) return;
  CShortcutPattern& row = list[size_t(r)];
  row.key.clear();
  row.ctrl = row.shift = row.alt = false;
  table_.Overwrite(row);
  UpdateList();
}

void TFormShortcut::ButtonInitClick() {
  // Any answer but Yes leaves the table as it is.
  if (neet::ShowDialog(nullptr, ShortcutStr(0), neet::DT_INFORMATION, neet::DB_YESNO) != neet::DR_YES) return;
  table_.SetDefault();
  UpdateList();
}
