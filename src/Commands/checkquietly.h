// Puts a checkable button into a state with its signals blocked, so that restoring what the page shows
// does not run the button's action; a null button is left alone.
#pragma once

#include <QAbstractButton>
#include <QSignalBlocker>

inline void setCheckedQuietly(QAbstractButton* button, bool checked) {
    if (!button) return;
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}
