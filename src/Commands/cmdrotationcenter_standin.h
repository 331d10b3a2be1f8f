// Stand-in for CmdRotationCenter until the command lands: it keeps its action disabled.
#pragma once

#include <QAction>
#include <QObject>

class MainWindow;
class QAbstractButton;

class CmdRotationCenter : public QObject {
    Q_OBJECT

public:
    CmdRotationCenter(QAction* action, QAbstractButton*, bool, int, int, MainWindow*) {
        if (action) action->setEnabled(false);
    }

    void setEnabled(bool) {}
};
