// Stand-in for CmdAnnotations until the annotations command lands: a step command with the Command
// defaults (never defined, never completed) and its edit-mode flag.
#pragma once

#include "Commands/command.h"

class CmdAnnotations : public Command {
    Q_OBJECT

public:
    using Command::Command;

    void setEditMode(bool on) { editMode = on; }
    bool editMode = false;
};
