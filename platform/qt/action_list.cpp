#include "platform/qt/action_list.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVariant>
#include <algorithm>

#include "platform/qt/key_map.h"

namespace platform {

namespace {

constexpr uint16_t kShift = 0x2000;
constexpr uint16_t kCtrl = 0x4000;
constexpr uint16_t kAlt = 0x8000;
constexpr const char* kItemShortCut = "zarnipShortCut";
constexpr const char* kItemCaption = "zarnipCaption";

struct KeyName {
  uint8_t vk;
  const char* name;
};

// Names of the keys that are neither letters, digits nor function keys.
// Punctuation follows the Japanese layout the shortcut table uses.
constexpr KeyName kKeyNames[] = {
    {0x08, "BkSp"},  {0x09, "Tab"},   {0x0D, "Enter"}, {0x1B, "Esc"},   {0x20, "Space"}, {0x21, "PgUp"},
    {0x22, "PgDn"},  {0x23, "End"},   {0x24, "Home"},  {0x25, "Left"},  {0x26, "Up"},    {0x27, "Right"},
    {0x28, "Down"},  {0x2D, "Ins"},   {0x2E, "Del"},   {0x6A, "Num *"}, {0x6B, "Num +"}, {0x6D, "Num -"},
    {0x6E, "Num ."}, {0x6F, "Num /"}, {0xBA, ":"},     {0xBB, ";"},     {0xBC, ","},     {0xBD, "-"},
    {0xBE, "."},     {0xBF, "/"},     {0xC0, "@"},     {0xDB, "["},     {0xDC, "\\"},    {0xDD, "]"},
    {0xDE, "^"},     {0xE2, "\\"},
};

QString KeyText(uint8_t vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return QString(QChar(vk));
  if (vk >= 0x60 && vk <= 0x69) return QStringLiteral("Num %1").arg(vk - 0x60);
  if (vk >= 0x70 && vk <= 0x87) return QStringLiteral("F%1").arg(vk - 0x70 + 1);
  for (const KeyName& key : kKeyNames)
    if (key.vk == vk) return QString::fromLatin1(key.name);
  return {};
}

}  // namespace

TAction::TAction(TActionList& list, const QString& name, const QString& caption)
    : QObject(&list), list_(list), caption_(caption) {
  setObjectName(name);
}

QString TAction::Category() const { return list_.objectName(); }

void TAction::SetCaption(const QString& caption) {
  caption_ = caption;
  for (QAction* item : items_) RefreshItem(item);
}

void TAction::SetShortCut(uint16_t shortCut) {
  shortCut_ = shortCut;
  for (QAction* item : items_) RefreshItem(item);
}

void TAction::SetChecked(bool checked) {
  checked_ = checked;
  for (QAction* item : items_)
    if (item->isCheckable()) item->setChecked(checked);
}

bool TAction::Execute(QObject* sender) {
  if (!OnExecute) return false;
  // The handler may replace OnExecute (a later window connects it); run a
  // copy so the one running stays alive.
  const Handler handler = OnExecute;
  handler(sender);
  return true;
}

void TAction::RefreshItem(QAction* item) const {
  const QVariant own = item->property(kItemCaption);
  const QString caption = own.isValid() ? own.toString() : caption_;
  item->setText(MenuItemText(caption, shortCut_ ? shortCut_ : ItemShortCut(item)));
}

TActionList::TActionList(const QString& name, QObject* parent) : QObject(parent) { setObjectName(name); }

// The actions are children of the list as QObjects too; the owning vector
// deletes them first, which takes them off the child list.
TActionList::~TActionList() { actions_.clear(); }

TAction* TActionList::Add(const QString& name, const QString& caption) {
  actions_.push_back(std::make_unique<TAction>(*this, name, caption));
  return actions_.back().get();
}

TAction* TActionList::Find(const QString& name) const {
  for (const auto& action : actions_)
    if (action->Name() == name) return action.get();
  return nullptr;
}

namespace {

QString ModifiedKeyText(uint16_t shortCut, const QString& key) {
  if (key.isEmpty()) return {};
  QString text;
  if (shortCut & kCtrl) text += QStringLiteral("Ctrl+");
  if (shortCut & kShift) text += QStringLiteral("Shift+");
  if (shortCut & kAlt) text += QStringLiteral("Alt+");
  return text + key;
}

bool IsPunctuationKey(uint8_t vk) { return (vk >= 0xBA && vk <= 0xC0) || (vk >= 0xDB && vk <= 0xE2); }

}  // namespace

QString ShortCutToText(uint16_t shortCut) {
  return ModifiedKeyText(shortCut, KeyText(static_cast<uint8_t>(shortCut & 0xFF)));
}

QString ShortCutToDisplayText(uint16_t shortCut) {
  const uint8_t vk = static_cast<uint8_t>(shortCut & 0xFF);
  QString key = KeyText(vk);
  if (!key.isEmpty() && IsPunctuationKey(vk)) {
    const QString cap = KeyCapOfVirtualKey(vk);
    if (!cap.isEmpty()) key = cap;
  }
  return ModifiedKeyText(shortCut, key);
}

namespace {

// The keys a shortcut entry can name, a subset of the names above.
bool IsEntryKey(uint8_t vk) {
  if ((vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z') || (vk >= 0x70 && vk <= 0x7B)) return true;
  switch (vk) {
    case 0x08: case 0x21: case 0x22: case 0x23: case 0x24: case 0x25: case 0x26: case 0x27: case 0x28:
    case 0x2D: case 0x2E: case 0xBA: case 0xBB: case 0xBC: case 0xBD: case 0xBE: case 0xC0: case 0xDB:
    case 0xDC: case 0xDD:
      return true;
    default:
      return false;
  }
}

}  // namespace

uint16_t TextToShortCut(const QString& text) {
  struct Modifier {
    QLatin1String word;
    uint16_t bit;
  };
  const Modifier modifiers[] = {{QLatin1String("Ctrl+"), kCtrl},
                                {QLatin1String("Shift+"), kShift},
                                {QLatin1String("Alt+"), kAlt}};
  uint16_t bits = 0;
  QStringView rest(text);
  for (bool more = true; more;) {
    more = false;
    for (const Modifier& m : modifiers)
      // "+" alone is no key name, so a word is never mistaken for one.
      if (rest.startsWith(m.word)) {
        bits |= m.bit;
        rest = rest.mid(m.word.size());
        more = true;
      }
  }
  if (rest.isEmpty()) return 0;
  for (int vk = 1; vk < 256; ++vk)
    if (IsEntryKey(static_cast<uint8_t>(vk)) && KeyText(static_cast<uint8_t>(vk)) == rest)
      return static_cast<uint16_t>(bits | vk);
  return 0;
}

QString KeyNameAsShown(const QString& name) {
  const uint16_t key = TextToShortCut(name);
  if (key == 0 || (key & 0xFF00)) return name;
  const QString shown = ShortCutToDisplayText(key);
  return shown.isEmpty() ? name : shown;
}

QString MenuItemText(const QString& caption, uint16_t shortCut) {
  const QString key = ShortCutToDisplayText(shortCut);
  return key.isEmpty() ? caption : caption + QLatin1Char('\t') + key;
}

uint16_t ItemShortCut(const QAction* item) {
  return static_cast<uint16_t>(item->property(kItemShortCut).toUInt());
}

void SetItemShortCut(QAction* item, uint16_t shortCut) {
  item->setProperty(kItemShortCut, QVariant(static_cast<unsigned>(shortCut)));
  const QString caption = item->text().section(QLatin1Char('\t'), 0, 0);
  item->setText(MenuItemText(caption, shortCut));
}

void SetItemCaption(QAction* item, const QString& caption) {
  item->setProperty(kItemCaption, caption);
  // An item already linked keeps the key text its action gave it.
  const int tab = int(item->text().indexOf(QLatin1Char('\t')));
  item->setText(tab < 0 ? MenuItemText(caption, ItemShortCut(item)) : caption + item->text().mid(tab));
}

void LinkMenuItem(QAction* item, TAction* action) {
  action->items_.push_back(item);
  action->RefreshItem(item);
  if (item->isCheckable()) item->setChecked(action->Checked());
  // The item may outlive the action or the other way round: each side
  // forgets the other when it goes.
  QObject::connect(item, &QObject::destroyed, action, [action, item] {
    auto& items = action->items_;
    items.erase(std::remove(items.begin(), items.end(), item), items.end());
  });
  QPointer<TAction> target(action);
  ConnectMenuItem(item, [item, target] {
    if (target) target->Execute(item);
  });
}

void ConnectMenuItem(QAction* item, std::function<void()> onClick) {
  QObject::connect(item, &QAction::triggered, item, [item, onClick = std::move(onClick)](bool checked) {
    // QAction toggles a checkable item before it signals; the handler
    // inverts marks itself, so the click's own toggle is undone.
    if (item->isCheckable()) {
      const QSignalBlocker block(item);
      item->setChecked(!checked);
    }
    onClick();
  });
}

QAction* AddMenuItem(QMenu* menu, const QString& itemName, TAction* action) {
  QAction* item = menu->addAction(QString());
  item->setObjectName(itemName);
  LinkMenuItem(item, action);
  return item;
}

}  // namespace platform
