// The benchmarks that run a command in the real main window: the window shown at 1000 x 700 with its
// settings store kept in a temporary folder, made after benchview::prepareDisplay and the application.
#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

#include "app/mainwindow.h"
#include "settings/preferences.h"

namespace benchview {

// The settings store is pointed at the folder before the preferences read it.
struct SettingsFolder {
    SettingsFolder() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
    }
    QTemporaryDir dir;
};

struct ShownWindow {
    ShownWindow() {
        window.resize(1000, 700);
        window.show();
        QCoreApplication::processEvents();
    }
    SettingsFolder settings;
    Preferences preferences;
    MainWindow window{&preferences};
};

}  // namespace benchview
