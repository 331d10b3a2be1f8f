// The buttons of the Wizard's step bar as the window shows them: the variable part's button by its place
// (0: "Workflow", 1: the first design step) and by the kind of step it opens.
#pragma once

#include <QAbstractButton>
#include <QLayout>

#include "Commands/wizard.h"
#include "Commands/workflowsteps.h"
#include "forms/mainwindowform.h"

// Null past the bar's end.
inline QAbstractButton* stepBarButton(const Ui_MainWindow& ui, int variable) {
    QLayoutItem* item = ui.wizardframeVariableHL->itemAt(variable);
    return item ? qobject_cast<QAbstractButton*>(item->widget()) : nullptr;
}

// The step number (1 for the first of the variable part) of the scheme's step of that kind; -1 when the
// scheme has none.
inline int stepNumberOfKind(const Wizard& wizard, StepKind kind) {
    const int at = int(wizard.variableStepKinds().indexOf(kind));
    return at < 0 ? -1 : at + 1;
}

// The button that opens the scheme's step of that kind; null when it has none.
inline QAbstractButton* stepBarButtonOfKind(const Ui_MainWindow& ui, const Wizard& wizard, StepKind kind) {
    const int step = stepNumberOfKind(wizard, kind);
    return step < 0 ? nullptr : stepBarButton(ui, step - 1);
}
