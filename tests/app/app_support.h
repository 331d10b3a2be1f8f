// Helpers of the application-object tests: one OS_application per use with the arguments it was given,
// waiting on the event loop, answering modal dialogs, and reading the operations log.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/os_application.h"

// The application with its argument vector, which Qt requires to outlive it.
class AppUnderTest {
public:
    explicit AppUnderTest(const QStringList& arguments = {}) {
        storage.push_back("3DTavroViewer");
        for (const QString& a : arguments)
            storage.push_back(a.toStdString());
        for (std::string& s : storage)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        argc = int(storage.size());
        app = std::make_unique<OS_application>(argc, argv.data());
    }
    OS_application* operator->() const { return app.get(); }
    OS_application* get() const { return app.get(); }
    void reset() { app.reset(); }

private:
    std::vector<std::string> storage;
    std::vector<char*> argv;
    int argc = 0;
    std::unique_ptr<OS_application> app;
};

// Turns the event loop until `done` holds or the time is up; whether it holds.
inline bool waitFor(const std::function<bool()>& done, int milliseconds = 5000) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs `answer` on the next modal widget of type T as soon as it shows. Deleting the returned timer
// withdraws the answer.
template <class T>
QPointer<QTimer> whenModal(std::function<void(T*)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!widget) return;
        timer->stop();
        timer->deleteLater();
        answer(widget);
    });
    timer->start();
    return timer;
}

inline QString operationsLogFile() {
    return QDir::fromNativeSeparators(qEnvironmentVariable("XDG_DATA_HOME")) +
           "/Tavro/3DTavroViewer/operations.log";
}

// The message part of each line of the log ("<date> <time> INFO <message>").
inline QStringList logMessages(const QString& path = operationsLogFile()) {
    QFile file(path);
    QStringList messages;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return messages;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
        const qsizetype level = line.indexOf(" INFO ");
        messages << (level < 0 ? "<not an info line> " + line : line.mid(level + 6));
    }
    return messages;
}

// Forgets the settings of earlier tests. The log stays: the logger keeps it open between applications,
// so tests read what was added after a count of lines taken before.
inline void clearSettings() {
    QDir(qEnvironmentVariable("XDG_CONFIG_HOME") + "/Tavro").removeRecursively();
}
