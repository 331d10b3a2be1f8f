// Stand-in for the Wizard until the workflow lands: the scheme, and the TAD ring size and undercut setting
// of a new project, which nothing here changes.
#pragma once

#include <QObject>

#include "Commands/schemes.h"

class Wizard : public QObject, public WorkflowScheme {
public:
    void setScheme(int id) { schemeId = id; }
    float tadRingRadius() const { return ringRadius; }
    float tadRingHeight() const { return ringHeight; }

    float ringRadius = 2.15f;
    float ringHeight = 1.0f;

protected:
    bool undercutsCorrectionDisabled() const override { return false; }
};
