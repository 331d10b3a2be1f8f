// Stand-in for CmdAnnotations until the annotations command lands: only its edit-mode flag.
#pragma once

#include <QObject>

class CmdAnnotations : public QObject {
    Q_OBJECT

public:
    void setEditMode(bool on) { editMode = on; }
    bool editMode = false;
};
