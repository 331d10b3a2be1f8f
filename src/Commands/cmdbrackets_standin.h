// Stand-in for CmdBrackets until indirect bonding lands: the bracket editor does not open.
#pragma once

#include <easylogging++.h>

#include <QObject>

class MainWindow;
class QAbstractButton;
class QAction;

class CmdBrackets : public QObject {
    Q_OBJECT

public:
    CmdBrackets(QAction*, QAbstractButton*, bool, int, int, MainWindow*) {}

    void setEnabled(bool) {}
    void startDirectBrackets() { LOG(WARNING) << "The bracket editor is not available yet"; }
};
