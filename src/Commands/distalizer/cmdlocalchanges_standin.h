// Stand-in for CmdLocalChanges until model editing lands: it opens nothing.
#pragma once

#include <easylogging++.h>

#include <QObject>

class CmdLocalChanges : public QObject {
    Q_OBJECT

public:
    void startEditing(float, bool) { LOG(WARNING) << "Local changes are not available yet"; }
};
