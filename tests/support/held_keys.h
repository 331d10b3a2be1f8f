// Holding keys for the application's keyboard state (QGuiApplication::keyboardModifiers), as the brushes
// read it.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
// Key events from a test reach the application's keyboard state only when they count as coming from the
// window system, as Qt's own test library makes them (header only: nothing to link).
#include <QtTest/qtestspontaneevent.h>

inline void holdKeys(QWidget* target, Qt::Key key, Qt::KeyboardModifiers held, bool press) {
    QKeyEvent event(press ? QEvent::KeyPress : QEvent::KeyRelease, key, held);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(target, &event);
}
