// Helpers of the tests that open documents in the real main window: project files written by the
// project encoder, the window's open command, and waiting for its loads to end.
#pragma once

#include <QFile>
#include <QString>

#include "Commands/cmdimportmodel.h"
#include "app/mainwindow.h"
#include "documents/projectfile.h"
#include "mainwindow_test_support.h"

inline QString writeProjectFile(const QString& path, const ProjectWriteData& data) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(project::encodeProject(data));
    return path;
}

inline QString writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(bytes);
    return path;
}

inline CmdImportModel* openCommand(MainWindow& window) {
    for (QObject* command : window.getCommands())
        if (auto* open = qobject_cast<CmdImportModel*>(command)) return open;
    return nullptr;
}

// True once every load of the command has completed.
inline bool waitForLoads(CmdImportModel* command) {
    return command && waitUntil([&] { return !command->isLoading(); });
}
