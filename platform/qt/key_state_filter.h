#pragma once
// The application-wide event filter that keeps the key-state table: every key
// and mouse-button event updates it, and it is cleared when the application
// loses focus (a key released elsewhere would otherwise stay down).
// The main window can install a hook that sees every event first.
#include <QObject>
#include <functional>

namespace platform {

class KeyStateFilter : public QObject {
  Q_OBJECT
 public:
  using Hook = std::function<bool(QObject* target, QEvent* event)>;

  explicit KeyStateFilter(QObject* parent = nullptr);

  // The hook returns true to consume the event.
  void setHook(Hook hook) { hook_ = std::move(hook); }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override;

 private:
  Hook hook_;
};

}  // namespace platform
