// Helpers of the main window tests: a shown MainWindow on a settings store of its own, answerers that
// record every message box and file dialog the window opens and answer as queued, so that modal windows
// never block a test, and a hold on the application pool.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFuture>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <sys/fsuid.h>
#include <unistd.h>

#include "app/mainwindow.h"
#include "builders/workers/workpool.h"
#include "settings/preferences.h"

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
    void queue(QMessageBox::StandardButton button) { answers.append({button, QString()}); }
    // The next box is answered with its button of this text (the choice boxes have no standard buttons).
    void queueChoice(const QString& text) { answers.append({QMessageBox::NoButton, text}); }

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
            const Answer answer = answers.isEmpty() ? Answer{} : answers.takeFirst();
            if (QAbstractButton* button =
                    answer.text.isEmpty() ? box->button(answer.button) : labelled(box, answer.text))
                button->click();
            else
                box->reject();
        }
    }
    static QAbstractButton* labelled(QMessageBox* box, const QString& text) {
        for (QAbstractButton* b : box->buttons())
            if (b->text().remove('&') == text) return b;
        return nullptr;
    }

    struct Answer {
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString text;
    };
    QTimer timer;
    QList<Answer> answers;
};

// Runs the event loop until `done` holds or about `limitMs` milliseconds have passed (the limit only keeps
// a hang from blocking the suite).
inline bool waitUntil(const std::function<bool()>& done, int limitMs = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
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

// Answers the next file dialogs from a timer: each takes the next queued path (an empty one cancels) and
// records the file the dialog proposed when it opened.
class FileDialogAnswerer : public QObject {
public:
    FileDialogAnswerer() {
        connect(&timer, &QTimer::timeout, this, &FileDialogAnswerer::poll);
        timer.start(10);
    }
    void queue(const QString& path) { answers.append(path); }

    QStringList proposed;

private:
    void poll() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible()) continue;
            proposed.append(dialog->selectedFiles().value(0));
            const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
            if (answer.isEmpty()) {
                dialog->reject();
                continue;
            }
            // Replacing is the point of some tests: the dialog's own question is not under test here.
            dialog->setOption(QFileDialog::DontConfirmOverwrite);
            dialog->selectFile(answer);
            static_cast<QDialog*>(dialog)->accept();  // QFileDialog::accept, which checks the name
        }
    }

    QTimer timer;
    QStringList answers;
};

// Occupies every thread of the application pool until release(), so that work handed to the pool
// waits: a test can then look at the window while a task is pending, deterministically. Each thread
// first runs onEachThread, once.
class PoolHold {
public:
    explicit PoolHold(std::function<void()> onEachThread = {}) : pool(workPool()) {
        const int n = pool->maxThreadCount();
        for (int i = 0; i < n; ++i)
            tasks.append(QtConcurrent::run(pool, [this, onEachThread] {
                if (onEachThread) onEachThread();
                std::unique_lock<std::mutex> lock(mutex);
                ++waiting;
                changed.notify_all();
                changed.wait(lock, [this] { return released; });
            }));
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [this, n] { return waiting == n; });
    }
    ~PoolHold() { release(); }
    void release() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        changed.notify_all();
        for (QFuture<void>& task : tasks)
            task.waitForFinished();
        tasks.clear();
    }

private:
    QThreadPool* pool;
    QList<QFuture<void>> tasks;
    std::mutex mutex;
    std::condition_variable changed;
    int waiting = 0;
    bool released = false;
};

// Gives every pool thread the file-system identity of an ordinary user, so that folder permissions hold
// for the writer even when the tests run as root. The threads are kept from expiring meanwhile, since
// a new one would start as root again.
class PoolAsOrdinaryUser {
public:
    PoolAsOrdinaryUser() : expiry(workPool()->expiryTimeout()) {
        if (::geteuid() != 0) return;
        workPool()->setExpiryTimeout(-1);
        std::atomic<int> switched = 0;
        PoolHold([&] {
            ::setfsuid(65534);
            if (::setfsuid(65534) == 65534) ++switched;
        }).release();
        active = switched == workPool()->maxThreadCount();
    }
    ~PoolAsOrdinaryUser() {
        if (::geteuid() != 0) return;
        PoolHold([] { ::setfsuid(0); }).release();
        workPool()->setExpiryTimeout(expiry);
    }
    bool works() const { return ::geteuid() != 0 || active; }

private:
    int expiry;
    bool active = false;
};

// Makes a folder that an ordinary user may enter but not write into, inside a test folder they may enter.
inline QString lockedFolder(const QString& parent, const QString& name) {
    const QString folder = parent + "/" + name;
    QDir().mkpath(folder);
    QFile::setPermissions(parent, QFile::permissions(parent) | QFile::ExeOther | QFile::ReadOther);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    return folder;
}
