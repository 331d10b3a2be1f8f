// Stand-in for Wizard until the workflow lands: it keeps the scheme, the step position, the notes and the
// order record it is given, and the TAD ring size and undercut setting of a new project, which nothing
// here changes; it has no steps and no step bar.
#pragma once

#include <QObject>
#include <QString>

#include "Commands/note.h"
#include "Commands/processprefs.h"
#include "Commands/projectnotes.h"
#include "Commands/schemes.h"
#include "mainwindow.h"
#include "ordering/frolixdata.h"

class Wizard : public QObject, public WorkflowScheme, public WizardProjectData {
    Q_OBJECT

public:
    explicit Wizard(MainWindow* mainWindow = nullptr) : mainWindow(mainWindow) {}

    void setScheme(int id) { schemeId = id; }
    float tadRingRadius() const { return ringRadius; }
    float tadRingHeight() const { return ringHeight; }

    void initReviewWorkflow() {}
    void initCurrentStep() {}
    void leaveCurrentStep() {}
    void reset() {
        schemeId = -1;
        currentStep = 0;
    }
    void loadLocalPrefs(bool) {}
    void setSecurityChecksDisabled(bool on) { securityChecksDisabled = on; }
    int currentCommandIndex() const { return currentStep; }

    float ringRadius = 2.15f;
    float ringHeight = 1.0f;
    int currentStep = 0;
    bool securityChecksDisabled = false;

public slots:
    void onNextButton() {}
    void onPrevButton() {}
    void setWizardScheme(int id) { schemeId = id; }
    void onChangeLocalPrefs(ProcessPrefs) {}
    void onChangeFrolixData(FrolixData data) { WizardProjectData::onChangeFrolixData(data); }

signals:
    void discard_document();
    void notifyFrolixUpdate();

protected:
    bool undercutsCorrectionDisabled() const override { return false; }
    CustomOpenGLScene* notesScene() const override { return mainWindow ? mainWindow->getScene() : nullptr; }

private:
    MainWindow* mainWindow;
};
