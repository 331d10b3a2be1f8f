// Stand-in for OS_application until the application shell lands: the main window accessor and the message
// boxes' style sheet.
#pragma once

#include <QApplication>
#include <QString>

class MainWindow;

class OS_application : public QApplication {
    Q_OBJECT

public:
    using QApplication::QApplication;

    MainWindow* getMainWindow() const { return mainWindow; }

    QString messageBoxStyleSheet() const {
        return QStringLiteral(
            "QMessageBox { font: 10pt \"Poppins\"; background-color: rgb(0, 100, 172); }\n"
            "QMessageBox QLabel{ color: white; } QMessageBox QLabel#qt_msgbox_label { font: 13pt bold; "
            "color: white; }\n"
            "QPushButton { min-height: 1.2em; min-width:4em; border-radius: 4px; color: rgb(30, 30, 30); "
            "background-color: rgb(235, 235, 235); }\n"
            "QPushButton:hover { background-color: white; font: bold; color: rgb(19, 153, 199); }\n"
            "QPushButton:pressed, QPushButton:checked { color: black; }\n");
    }

    MainWindow* mainWindow = nullptr;
};
