#include "fmx/private/TAccessKeyFilter.h"

#include <QAbstractButton>
#include <QShortcutEvent>

bool TAccessKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Shortcut) return false;
  auto* button = qobject_cast<QAbstractButton*>(watched);
  if (button == nullptr) return false;
  auto* shortcut = static_cast<QShortcutEvent*>(event);
  // Two controls sharing a key: Qt moves the focus between them, as the framework does.
  if (shortcut->isAmbiguous() || shortcut->key() != button->shortcut()) return false;
  if (!button->isEnabled()) return true;
  // A check box or radio button takes the focus with its key; a push button leaves it where it is.
  if (button->isCheckable() && (button->focusPolicy() & Qt::ClickFocus))
    button->setFocus(Qt::ShortcutFocusReason);
  button->click();
  return true;
}
