// Stand-in for CmdImportModel until the project reader lands: it loads nothing and never emits.
#pragma once

#include <easylogging++.h>

#include <QObject>
#include <QString>
#include <QVector>

#include "Commands/note.h"
#include "Commands/processprefs.h"
#include "ordering/frolixdata.h"

class MainWindow;
class QAbstractButton;
class QAction;

class CmdImportModel : public QObject {
    Q_OBJECT

public:
    // The arguments are ignored and the object starts without a QObject parent, so its creator
    // must delete it or give it one.
    CmdImportModel(QAction*, QAbstractButton*, bool, int, int, MainWindow*) {}

    void setEnabled(bool) {}
    void setProjectMode(bool on) { projectMode = on; }
    // Returns right after the log entry, so callers must not wait for an answer.
    void loadFile(const QString& path) {
        LOG(WARNING) << "Project loading is not available yet: " << path.toStdString();
    }

public slots:
    void runCommand() { LOG(WARNING) << "Project loading is not available yet"; }

signals:
    // Connections by member pointer compile only while these signals keep their names.
    void wizardLoaded(int scheme);
    void prefsLoaded(ProcessPrefs prefs);
    void frolixLoaded(FrolixData data);
    void notesLoaded(QVector<note*> notes);

private:
    bool projectMode = false;
};
