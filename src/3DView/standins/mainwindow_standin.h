// Stand-in for MainWindow until the application shell's window lands: it opens no documents, takes no
// dropped files and has no update check.
#pragma once

#include <easylogging++.h>

#include <QDropEvent>
#include <QMainWindow>
#include <QString>

class Preferences;

class MainWindow : public QMainWindow {
public:
    explicit MainWindow(Preferences* preferences, QWidget* parent = nullptr) : QMainWindow(parent) {}

    void dropEvent(QDropEvent* event) override { event->ignore(); }

    void openDocument(const QString& path) {
        LOG(WARNING) << "Documents cannot be opened in this build: " << path.toStdString();
    }

    void setupUpdateCheck(bool manual) { LOG(INFO) << "No update check in this build"; }

    QString pendingDocument;
    bool updateCheckRunning = false;
};
