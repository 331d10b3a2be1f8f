// Stand-in for CmdExportModel until the project writer lands: it saves nothing. runRequested() is
// emitted on every run, so that tests can play the save the real command performs.
#pragma once

#include <easylogging++.h>

#include <QObject>

class MainWindow;
class QAbstractButton;
class QAction;

class CmdExportModel : public QObject {
    Q_OBJECT

public:
    CmdExportModel(QAction*, QAbstractButton*, bool, int, int, MainWindow*) {}

    void setEnabled(bool on) { enabled = on; }
    bool isEnabled() const { return enabled; }
    void setProjectMode(bool on) { projectMode = on; }

public slots:
    void runCommand() {
        LOG(WARNING) << "Project saving is not available yet";
        emit runRequested();
    }

signals:
    void runRequested();

private:
    bool enabled = false;
    bool projectMode = false;
};
