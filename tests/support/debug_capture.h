// The Qt debug stream, captured while a test runs.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// The list is a function static because a Qt message handler is a plain function pointer and
// cannot capture an object.
inline QStringList& debugLines() {
    static QStringList lines;
    return lines;
}

class DebugCapture {
public:
    DebugCapture() {
        debugLines().clear();
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtDebugMsg) debugLines() << text;
        });
    }
    // Puts the earlier handler back but keeps the lines, which stay readable until the next
    // capture clears them.
    ~DebugCapture() { qInstallMessageHandler(previous); }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

private:
    QtMessageHandler previous = nullptr;
};
