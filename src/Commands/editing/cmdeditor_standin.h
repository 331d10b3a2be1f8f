// Stand-in for CmdEditor until model editing lands: it opens nothing.
#pragma once

#include <easylogging++.h>

#include <QObject>

class Object3D;

class CmdEditor : public QObject {
    Q_OBJECT

public:
    void startEditing(Object3D*, int, int) { LOG(WARNING) << "The model editor is not available yet"; }
};
