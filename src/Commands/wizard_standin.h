// Stand-in for Wizard until the workflow lands: it keeps the scheme, the step position and the order
// record it is given, and the TAD ring size and undercut setting of a new project, which nothing here
// changes; it has no steps, no step bar and no notes.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include "Commands/note.h"
#include "Commands/processprefs.h"
#include "Commands/schemes.h"
#include "ordering/frolixdata.h"

class MainWindow;

class Wizard : public QObject, public WorkflowScheme {
    Q_OBJECT

public:
    explicit Wizard(MainWindow* mainWindow = nullptr) : mainWindow(mainWindow) {}

    void setScheme(int id) { schemeId = id; }
    float tadRingRadius() const { return ringRadius; }
    float tadRingHeight() const { return ringHeight; }

    void initReviewWorkflow() {}
    void initCurrentStep() {}
    void leaveCurrentStep() {}
    void clearNotes() {}
    void reset() {
        schemeId = -1;
        currentStep = 0;
    }
    void loadLocalPrefs(bool) {}
    void setSecurityChecksDisabled(bool on) { securityChecksDisabled = on; }
    int currentCommandIndex() const { return currentStep; }
    void resetFrolixData() { orderData = FrolixData(); }
    FrolixData frolixData() const { return orderData; }
    QString orderStatusText() const { return QString::number(orderData.status); }
    // The new project's record with the ring size held here.
    ProcessPrefs localPrefs() const {
        ProcessPrefs prefs;
        prefs.tadsExtRadius = ringRadius;
        prefs.tadRingHeight = ringHeight;
        return prefs;
    }
    QList<note*> notes() const { return {}; }

    float ringRadius = 2.15f;
    float ringHeight = 1.0f;
    int currentStep = 0;
    FrolixData orderData;
    bool securityChecksDisabled = false;

public slots:
    void onNextButton() {}
    void onPrevButton() {}
    void setWizardScheme(int id) { schemeId = id; }
    void onChangeLocalPrefs(ProcessPrefs) {}
    void onChangeFrolixData(FrolixData data) { orderData = data; }
    void onLoadNotes(QVector<note*>) {}

signals:
    void discard_document();
    void notifyFrolixUpdate();

protected:
    bool undercutsCorrectionDisabled() const override { return false; }

private:
    MainWindow* mainWindow;
};
