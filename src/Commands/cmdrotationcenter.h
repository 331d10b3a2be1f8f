// The view menu's "Rotation center": the user picks a point on a shell as the new centre of rotation.
// While the scene waits for the pick the command pages are disabled, so no tool starts meanwhile; the
// scene's overcommandFinished() enables them again. Its workflow answers are the base ones.
#pragma once

#include "Commands/command.h"

class CmdRotationCenter : public Command {
    Q_OBJECT

public:
    using Command::Command;

private slots:
    // Starts the pick when the scene holds any object, hidden ones included; else only says so.
    void runCommand() override;
};
