// Lays out workflows of given steps, which no scheme of this program builds (the Wizard's friend for the
// tests). The Wizard owns the laid steps; the first is current.
#pragma once

#include <QAbstractButton>
#include <QList>
#include <QString>

#include "Commands/command.h"
#include "Commands/wizard.h"

class WizardStepsAccess {
public:
    static void lay(Wizard& wizard, const QList<Command*>& steps) {
        wizard.clearStepBar();
        wizard.stepButtons.clear();  // the review button stays in the fixed part, out of the step list
        wizard.stepOrder.clear();
        for (Command* step : steps) {
            const int number = int(wizard.stepOrder.size()) + 1;
            wizard.stepOrder << int(wizard.commands.size());
            wizard.addCommand(step);
            wizard.stepButtons << wizard.makeStepButton(QString("Step %1").arg(number), number, false);
        }
        wizard.currentStep = 0;
        wizard.onUpdateWizardUI();
    }
    static void appendButton(Wizard& wizard, QAbstractButton* button) { wizard.stepButtons << button; }
    static QList<QAbstractButton*> buttons(const Wizard& wizard) { return wizard.stepButtons; }
};
