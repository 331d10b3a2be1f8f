// Helpers of the main window tests: a shown MainWindow on a settings store of its own, and an answerer
// that records every message box the window opens and presses the button queued for it, so that modal
// boxes never block a test.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "mainwindow.h"
#include "preferences.h"

struct SeenBox {
    QString title;
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

class BoxAnswerer : public QObject {
public:
    BoxAnswerer() {
        connect(&timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        timer.start(10);
    }
    // The answer to the next box; a box with no queued answer is rejected.
    void queue(QMessageBox::StandardButton button) { answers.append(button); }

    QList<SeenBox> seen;

private:
    void poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (!box || !box->isVisible()) continue;
            QMessageBox::StandardButton def =
                box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            seen.append({box->windowTitle(), box->text(), box->informativeText(), box->icon(),
                         box->standardButtons(), def});
            const QMessageBox::StandardButton answer =
                answers.isEmpty() ? QMessageBox::NoButton : answers.takeFirst();
            if (QAbstractButton* button = box->button(answer))
                button->click();
            else
                box->reject();
        }
    }

    QTimer timer;
    QList<QMessageBox::StandardButton> answers;
};

// Runs the event loop until `done` holds or about two seconds have passed.
inline bool waitUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 2000) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

inline void settle() {
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Writes a small file, for paths that must exist.
inline QString touch(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write("x");
    return path;
}
