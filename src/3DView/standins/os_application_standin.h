// Stand-in for OS_application until the application shell lands: only the main window accessor.
#pragma once

#include <QApplication>

class MainWindow;

class OS_application : public QApplication {
    Q_OBJECT

public:
    using QApplication::QApplication;

    MainWindow* getMainWindow() const { return mainWindow; }

    MainWindow* mainWindow = nullptr;
};
