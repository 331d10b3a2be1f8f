// Points HOME and the XDG folders of settings, data and cache, and the machine-wide configuration folder
// (XDG_CONFIG_DIRS, where the application keeps its common fonts), at a temporary home, so that a
// program under test, and every child process it starts, writes nothing into the user's or the
// machine's folders. Call it before
// anything reads those folders (QSettings and QStandardPaths read them on first use).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

inline bool useTemporaryHome(const QTemporaryDir& home) {
    if (!home.isValid()) return false;
    for (const char* folder : {"config", "data", "cache", "etc-xdg"})
        if (!QDir(home.path()).mkpath(folder)) return false;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", home.filePath("cache").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", home.filePath("etc-xdg").toLocal8Bit());
    return true;
}
