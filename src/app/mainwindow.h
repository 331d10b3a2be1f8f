// The application's single top-level window: the generated form with the 3-D view and the command pages,
// and the objects that live as long as the window (workflow, standard views, object undo stack, 3-D
// mouse, the commands created by prepareMenu).
//
// Busy page: setBusy(true, title, true, false) before long work, setBusy(false, ...) in its completion
// slot. A disabled menu bar means that a command runs; closing is refused then.
//
// Document: at most one project file (".3dw"). updateWindowTitle(path, saved) records a saved or loaded
// file (path not empty) or a change (empty path, saved false); the title reads
// "3DTavro Viewer <version> - <file name or Untitled> <* while modified>". Exporting the annotations
// (markAnnotationsExported) is not a save: the document stays modified, but closing no longer reminds to
// export them until the next change.
//
// Changes are either to the annotations (markAnnotationsChanged) or to the design (any other change
// through updateWindowTitle). Closing a modified document asks "Save document?" when it holds unsaved
// design changes (or is an indirect-bonding document); with only its annotations changed it reminds to
// export them. "Yes" saves first: the close is refused, the save runs, and the window closes by itself
// only once the save ended with the document saved; a failed or cancelled save leaves the window open
// and says so.
//
// File > "Save" writes the document to its own file ("Save as..." when it has none), "Save as..." asks
// for a file. With the automatic saving preference on, a step change saves a modified document that has
// a file, without asking.
//
// Destroying the window (the quit) first stops the pool builds and waits for them (buildstop.h), since
// they read scene objects that go with it: as long as one runs, however long, with a log line each
// interval that passes.
//
// GUI thread only.
#pragma once

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QMessageBox>
#include <QString>
#include <QUrl>

#include "3DTools/undoredoobject3dstack.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/scenereadlock.h"

class AboutDialog;
class CmdAnnotations;
class CmdBrackets;
class CmdEditor;
class CmdExportModel;
class CmdImportModel;
class CmdLocalChanges;
class CustomOpenGLScene;
class Object3D;
class OverlayLogFrame;
class Preferences;
class QAction;
class QMenuBar;
class QMovie;
class QTimer;
class SpaceMouseDevice;
class SpaceMouseDialog;
class Tools3D;
class Ui_MainWindow;
class Wizard;

// Keeps a wheel turned over a spin box from changing its value: the event goes on to the parents, so
// the panel scrolls instead.
class filterMouseWheel : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class MainWindow : public QMainWindow, public SceneReadLock {
    Q_OBJECT

public:
    explicit MainWindow(Preferences* preferences, QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- busy page, menu bar, progress ---
    void setBusy(bool busy, const QString& text, bool switchPage, bool keepControls);
    void setMenuEnabled(bool on);
    // A disabled menu bar means that a command (a save, a load, an annotation edit) runs.
    bool isCommandRunning() const;
    // While any worker reads the scene, opening, importing and dropping documents are refused. Holds are
    // counted: concurrent jobs (a tray export, a transfer bite, a framework build) each hold the scene.
    void holdSceneRead(bool hold) override;
    bool isSceneReadBusy() const { return sceneReaders > 0; }
    void animateProgress(float percent);
    void setupUpdateCheck(bool manual);
    // The interval between the log lines of a quit that waits for a build; tests shorten it.
    void setBuildStopLogInterval(int ms) { buildStopLogMs = ms; }

    // --- accessors the commands copy ---
    Ui_MainWindow* getUi() const { return ui; }
    Preferences* getPreferences() const { return preferences; }
    CustomOpenGLScene* getScene() const { return scene; }
    Tools3D* getTools3D() const { return tools3D; }
    Wizard* getWizard() const { return wizard; }
    UndoRedoObject3DStack* getUndoStack() { return &undoStack; }
    QString getDocumentPath() const { return documentPath; }
    bool isModified() const { return modified; }
    // The commands the window created, in creation order (import, export, brackets, local changes, model
    // editor, rotation centre).
    const QList<QObject*>& getCommands() const { return commands; }
    // The bracket command, which also serves the bracket step of the bonding workflows; null before the
    // menus are prepared.
    CmdBrackets* getBracketsCommand() const { return cmdBrackets; }

    // --- documents ---
    void updateWindowTitle(const QString& path, bool saved);
    // A change of the annotations only: modified, but no design change.
    void markAnnotationsChanged();
    void markAnnotationsExported();
    // Ignores paths that are not projects (suffix ".3dw" in any case); refuses the open document, missing
    // files and any file while a save runs, with a message. The path (made absolute) joins the recent
    // documents once its load has started.
    void openDocument(const QString& path);
    // Asks to discard the open document when there is one; true when the caller may go on.
    bool closeCurrentDocument();
    // The same question, but the document stays until the caller resets it (an opened project does so
    // only once it has been read).
    bool mayDiscardDocument();
    bool newDocument(bool force);
    void resetDocument();
    void updateRecentMenu();
    // The open document's path, else the last folder used, else the Documents folder.
    QString lastDirectory() const;
    void setLastDirectory(const QString& path);
    void showSceneView();

    // --- project information and approval ---
    void setProjectDesigner(const QString& name);
    void setDesignerEmail(const QString& email);
    // The designer read from the open project (empty for a new document).
    QString projectDesignerName() const { return designerName; }
    QString projectDesignerEmail() const { return designerEmail; }
    void showDesigner(const QString& text);
    void showExpanderModel(const QString& text);
    void showProjectStatus(bool completed);
    // Hands the approval (or change request) e-mail to the desktop's mail program; false, with a
    // message, when the project's designer address is not a plain address or no program took it.
    bool sendApprovalMail(bool approved);

    // --- forwarders to the commands the window holds ---
    void startDirectBrackets();
    // Asks for the file (the save command's own run).
    void saveDocument();
    // To the document's own file without asking; as saveDocument when it has none.
    void saveCurrentDocument();
    void startLocalChanges(float offset, bool distalizerBands);
    void startModelEditor(Object3D* model, int kind, int mode);
    void setAnnotationsEditMode(bool on);

    // Replaces the scene's model named by the file's base name with the file's mesh. The file is read
    // first: a missing element or an unreadable file is reported and changes nothing. True when replaced.
    bool reImportModel(const QString& path);

    void dragEnterEvent(QDragEnterEvent* event) override;
    // Opens the first dropped project file (drops on the window and on the 3-D view alike).
    void dropEvent(QDropEvent* event) override;
    void openDroppedFiles(const QList<QUrl>& urls);

    // Set while the update check runs; the application then queues documents in pendingDocument.
    QString pendingDocument;
    bool updateCheckRunning = false;

signals:
    void commandCompleted();
    void pressedCancel();

public slots:
    void UpdaterCompleted(const QString& url);
    void UpdateStarted();
    void onDiscardLoading();
    void openRecent(bool);
    void onNotifyFrolixUpdate();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void initSceneTools();
    void styleForm();
    void prepareMenu();
    void buildFileMenu();
    void buildViewMenu();
    void buildOtherMenus();
    void openSpaceMouseDialog();
    void onSpaceMouseEntry();
    void onReImportEntry();
    void onSpaceMouseLog();
    // Saving before closing: starts the save; the window closes once it has succeeded.
    void saveThenClose();
    void finishSaveThenClose();
    // The automatic saving preference, after a step change.
    void autoSaveAfterStepChange();
    void storeWindowAndClear();
    // Undo stack, scene, notes and workflow back to an empty document; the current step is not left.
    void clearDocument();
    // A path or any element in the scene.
    bool hasDocument() const;
    // The discard question; true for Ok.
    bool askToDiscard();
    // True, with a message, while a worker reads the scene.
    bool refusedWhileSceneIsRead(const QString& path);
    // A box with the program's style sheet and the window title "3DTavro Viewer"; the button pressed.
    QMessageBox::StandardButton ask(QMessageBox::Icon icon, const QString& text, const QString& informative,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                    const QString& title = QString());

    Ui_MainWindow* ui = nullptr;
    QMovie* waitMovie = nullptr;
    Wizard* wizard = nullptr;
    QMenuBar* menuBar = nullptr;
    QList<QAction*> recentActions;
    Preferences* preferences = nullptr;
    CustomOpenGLScene* scene = nullptr;
    SpaceMouseDevice* spaceMouse = nullptr;
    SpaceMouseDialog* spaceMouseDialog = nullptr;
    Tools3D* tools3D = nullptr;
    UndoRedoObject3DStack undoStack;
    OverlayLogFrame* overlayFrame = nullptr;
    QTimer* autoSaveTimer = nullptr;
    QString lastDir;
    QString documentPath;
    bool modified = false;
    // The annotations as they stand are in an exported file; any later change clears it.
    bool annotationsExported = false;
    // Unsaved changes other than to the annotations.
    bool designChanged = false;
    // "Save", enabled while the document is modified.
    QAction* saveAction = nullptr;
    QString designerName;
    QString designerEmail;
    QList<QObject*> commands;
    int savedCommandPage = -1;  // none saved yet
    QAction* rotationCenterAction = nullptr;
    CmdImportModel* cmdImportModel = nullptr;
    CmdExportModel* cmdExportModel = nullptr;
    CmdLocalChanges* cmdLocalChanges = nullptr;
    CmdEditor* cmdEditor = nullptr;
    CmdAnnotations* cmdAnnotations = nullptr;
    CmdBrackets* cmdBrackets = nullptr;

    // The page the busy page covers; shared by all busy phases.
    int busySavedPage = 0;
    // Whether a busy phase holds the controls, and whether the approval panel showed before it began.
    bool controlsBusy = false;
    int sceneReaders = 0;
    bool feedBackShownBeforeBusy = false;
    // A save asked for by closing: waiting for it to end, and the close that follows its success.
    bool closeAfterSave = false;
    bool closingAfterSave = false;
    int buildStopLogMs = kBuildStopWaitMs;
};

// The texts the window builds, on their own so that each can be checked.
//
//   windowTitleText(path, modified)    "3DTavro Viewer 3.0.50 - <file name or Untitled> <*>"
//   isPlainMailAddress(address)        one local part, "@", a dotted host name; no spaces, no header
//                                      separators ("?", "&", "%", ",", ";"), no display name
//   approvalMailUrl(to, name, project, approved)  the "mailto:" link of the approval e-mail with subject
//                                      and body percent-encoded; empty when `to` is not a plain address
QString windowTitleText(const QString& documentPath, bool modified);
bool isPlainMailAddress(const QString& address);
QUrl approvalMailUrl(const QString& to, const QString& designerName, const QString& projectName,
                     bool approved);
