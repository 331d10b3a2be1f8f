// Stand-in for OS_application until the application shell lands: the accessors, plain file dialogs, the
// message-box style sheet and the size-policy helpers. It cannot export the operations log.
#pragma once

#include <easylogging++.h>

#include <QApplication>
#include <QFileDialog>
#include <QSizePolicy>
#include <QString>
#include <QWidget>

class MainWindow;
class Preferences;

// Both pointers start null and nothing in the class sets them, so whoever creates the window and
// the preferences must store them before callers use the accessors.
class OS_application : public QApplication {
    Q_OBJECT

public:
    using QApplication::QApplication;

    Preferences* getPreferences() const { return preferences; }
    MainWindow* getMainWindow() const { return mainWindow; }

    // Returns an empty string when the user cancels, as does openFileDialog, so callers test for
    // that before using the path.
    QString saveFileDialog(QWidget* parent, const QString& title, const QString& path,
                           const QString& filter) {
        return QFileDialog::getSaveFileName(parent, title, path, filter);
    }
    QString openFileDialog(QWidget* parent, const QString& title, const QString& path,
                           const QString& filter) {
        return QFileDialog::getOpenFileName(parent, title, path, filter);
    }

    // The rule for qt_msgbox_label reaches only the box's main text, which gets a larger font than
    // its other labels.
    static QString messageBoxStyleSheet() {
        return QStringLiteral(
            "QMessageBox { font: 10pt \"Poppins\"; background-color: rgb(0, 100, 172); }\n"
            "QMessageBox QLabel{ color: white; } QMessageBox QLabel#qt_msgbox_label { font: 13pt bold; "
            "color: white; }\n"
            "QPushButton { min-height: 1.2em; min-width:4em; border-radius: 4px; color: rgb(30, 30, 30); "
            "background-color: rgb(235, 235, 235); }\n"
            "QPushButton:hover { background-color: white; font: bold; color: rgb(19, 153, 199); }\n"
            "QPushButton:pressed, QPushButton:checked { color: black; }\n");
    }

    void saveOperationsLog() { LOG(WARNING) << "Exporting the operations log is not available yet"; }

    MainWindow* mainWindow = nullptr;
    Preferences* preferences = nullptr;
};

// Lets a hidden widget keep its place in the layout, so its neighbours do not move. sizePolicy
// returns a copy, so the change takes effect only through setSizePolicy.
inline void setRetainSizeWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

// Undoes setRetainSizeWhenHidden: hiding the widget gives its space back to the layout.
inline void clearRetainSizeWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(false);
    widget->setSizePolicy(policy);
}
