// Stand-in for Wizard until the workflow lands: it keeps the scheme, the step position and the order
// record it is given; it has no steps, no step bar and no notes.
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

#include "Commands/note_standin.h"
#include "Commands/processprefs_standin.h"
#include "ordering/frolixdata_standin.h"

class MainWindow;

class Wizard : public QObject {
    Q_OBJECT

public:
    explicit Wizard(MainWindow* mainWindow) : mainWindow(mainWindow) {}

    void initReviewWorkflow() {}
    void initCurrentStep() {}
    void leaveCurrentStep() {}
    void clearNotes() {}
    void reset() {
        scheme = -1;
        currentStep = 0;
    }
    void loadLocalPrefs(bool) {}
    void setSecurityChecksDisabled(bool on) { securityChecksDisabled = on; }
    int currentCommandIndex() const { return currentStep; }
    void resetFrolixData() { frolixData = FrolixData(); }
    QString orderStatusText() const { return QString::number(frolixData.status); }

    int scheme = -1;
    int currentStep = 0;
    FrolixData frolixData;
    bool securityChecksDisabled = false;

public slots:
    void onNextButton() {}
    void onPrevButton() {}
    void setWizardScheme(int id) { scheme = id; }
    void onChangeLocalPrefs(ProcessPrefs) {}
    void onChangeFrolixData(FrolixData data) { frolixData = data; }
    void onLoadNotes(QVector<note*>) {}

signals:
    void discard_document();
    void notifyFrolixUpdate();

private:
    MainWindow* mainWindow;
};
