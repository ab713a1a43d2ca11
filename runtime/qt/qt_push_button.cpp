#include "qt_push_button.h"

#include <QKeyEvent>

#include "runtime/core/input_rules.h"

namespace {

bool IsReturnOrEnter(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// Return, or Enter on the keypad, with modifiers that let it click.
bool IsEnter(const QKeyEvent& event) {
    if (!IsReturnOrEnter(event)) return false;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    return EnterClicksFocusedButton(
        {.shift = modifiers.testFlag(Qt::ShiftModifier),
         .control = modifiers.testFlag(Qt::ControlModifier),
         .alt = modifiers.testFlag(Qt::AltModifier) || modifiers.testFlag(Qt::MetaModifier)});
}

} // namespace

FormButton::FormButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setAutoDefault(false);
    setDefault(false);
}

// The rule alone decides what Return and Enter do: some desktops' themes
// (GNOME's) make them press a focused button in the toolkit too, whatever
// modifier is held, and the press would click on the key's release.
void FormButton::keyPressEvent(QKeyEvent* event) {
    if (IsEnter(*event)) {
        event->accept();
        click();
    } else if (IsReturnOrEnter(*event)) {
        event->ignore();
    } else {
        QPushButton::keyPressEvent(event);
    }
}
