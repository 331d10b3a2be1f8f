// The commands the window owns, the menu bar and its handlers, re-importing a model, the order-status
// notice, the project information, the approval e-mail and the forwarders to the held commands.
#include <easylogging++.h>

#include <QAction>
#include <QDebug>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QToolButton>
#include <QUrlQuery>
#include <optional>

#include "3DObjects/Object3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/customopenglscene.h"
#include "3DView/devices/spacemousedevice.h"
#include "3DView/overlays/overlaylogframe.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/busycursor.h"
#include "Commands/cmdannotations.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/cmdimportmodel.h"
#include "Commands/cmdrotationcenter.h"
#include "Commands/editing/cmdeditor.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/wizard.h"
#include "MeshKernel/Mesh.h"
#include "MeshKernel/base/messages.h"
#include "app/mainwindow.h"
#include "app/os_application.h"
#include "builders/workers/refinedmodels.h"
#include "dialogs/aboutdialog.h"
#include "dialogs/prefsdialog.h"
#include "documents/readerkind.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

// Null when there is no application object or it is of another class, so callers test the result
// before they use it.
OS_application* application() {
    return qobject_cast<OS_application*>(QCoreApplication::instance());
}

// Free functions have no tr() of their own. Looking the text up in the "MainWindow" context finds
// the same translations as the window's own tr().
QString trMain(const char* text) {
    return QCoreApplication::translate("MainWindow", text);
}

}  // namespace

// Creates the commands first and the menus last, because the menu handlers call the commands, and
// the one for "Open project..." does so without a null test. The wizard, the 3D tools and the
// space mouse must exist before this runs: they are connected or asked here. The overlay frame may
// be absent.
void MainWindow::prepareMenu() {
    cmdImportModel = new CmdImportModel(nullptr, nullptr, false, 9, 0, this);
    // What the open command reads from a project reaches the wizard through these four signals.
    // They are connected before the menu offers a way to open a file, so no part of a loaded
    // project can be missed.
    connect(cmdImportModel, &CmdImportModel::wizardLoaded, wizard, &Wizard::setWizardScheme);
    connect(cmdImportModel, &CmdImportModel::prefsLoaded, wizard, &Wizard::onChangeLocalPrefs);
    connect(cmdImportModel, &CmdImportModel::frolixLoaded, wizard, &Wizard::onChangeFrolixData);
    connect(cmdImportModel, &CmdImportModel::notesLoaded, wizard, &Wizard::onLoadNotes);
    // The way back from the wizard: an unsupported project ends in onDiscardLoading, which empties
    // the document and tells the user.
    connect(wizard, &Wizard::discard_document, this, &MainWindow::onDiscardLoading);
    connect(wizard, &Wizard::notifyFrolixUpdate, this, &MainWindow::onNotifyFrolixUpdate);
    // Queued: the new step has started, and whatever its start set going has been handed on, before the
    // writer reads the scene.
    connect(wizard, &Wizard::stepChanged, this, &MainWindow::autoSaveAfterStepChange, Qt::QueuedConnection);
    cmdImportModel->setProjectMode(true);
    commands.append(cmdImportModel);

    cmdExportModel = new CmdExportModel(nullptr, nullptr, false, 9, 0, this);
    cmdExportModel->setProjectMode();
    commands.append(cmdExportModel);
    cmdBrackets = new CmdBrackets(nullptr, nullptr, false, 9, 0, this);
    commands.append(cmdBrackets);
    // The framework's "Sculpture" reaches the local changes through here: without the command the click
    // went nowhere and said nothing.
    cmdLocalChanges = new CmdLocalChanges(nullptr, nullptr, false, 9, 0, this);
    commands.append(cmdLocalChanges);
    // The start page's edit buttons and the TADs step's reference model reach the editor through here.
    cmdEditor = new CmdEditor(nullptr, nullptr, false, 9, 0, this);
    commands.append(cmdEditor);

    // The bar must exist before the build functions run, since each menu takes it as parent and is
    // added to it.
    menuBar = new QMenuBar(this);
    // Keeps the bar inside the window on platforms that would move it to a global one. It sits in
    // the form's own layout and is disabled there during annotation editing.
    menuBar->setNativeMenuBar(false);
    ui->menuHL->addWidget(menuBar);

    // The order of these calls is the order on screen: File, View, then Preferences, About and
    // Internals.
    buildFileMenu();
    buildViewMenu();
    buildOtherMenus();
}

// Builds the File menu and keeps two things for later: the "Open recent" actions, which
// updateRecentMenu refills, and saveAction, which updateWindowTitle switches on and off with the
// modified flag.
void MainWindow::buildFileMenu() {
    QMenu* file = new QMenu(tr("File"), menuBar);
    QAction* open = file->addAction(tr("Open project..."));
    open->setShortcut(QKeySequence::Open);
    open->setStatusTip(tr("Open an existing project file"));
    connect(open, &QAction::triggered, this, [this] { cmdImportModel->runCommand(); });

    QMenu* recent = file->addMenu(tr("Open recent"));
    // The six entries are made once, hidden, and reused. With two recent documents, entries 0 and
    // 1 become visible and 2 to 5 stay hidden; a seventh document would have no entry, as
    // updateRecentMenu stops at the number of actions.
    for (int i = 0; i < 6; ++i) {
        auto* action = new QAction(this);
        action->setVisible(false);
        // openRecent finds its path in the data of the action that sent the signal, so all entries
        // can share the one slot.
        connect(action, &QAction::triggered, this, &MainWindow::openRecent);
        recent->addAction(action);
        recentActions.append(action);
    }
    // Has to follow the loop: before it there are no actions to fill.
    updateRecentMenu();
    file->addSeparator();
    saveAction = file->addAction(tr("Save"));
    saveAction->setShortcut(QKeySequence::Save);
    saveAction->setStatusTip(tr("Save the project file"));
    // Sets the state for the start only; each later call of updateWindowTitle sets it anew.
    saveAction->setEnabled(modified);
    connect(saveAction, &QAction::triggered, this, [this] { saveCurrentDocument(); });
    QAction* saveAs = file->addAction(tr("Save as..."));
    saveAs->setShortcut(QKeySequence::SaveAs);
    saveAs->setStatusTip(tr("Save the project under a new file name"));
    connect(saveAs, &QAction::triggered, this, [this] { saveDocument(); });
    file->addSeparator();
    QAction* quit = file->addAction(tr("Quit 3DTavro Viewer"));
    quit->setShortcut(QKeySequence::Quit);
    quit->setStatusTip(tr("Quit the 3DTavro Viewer application"));
    // Quitting goes through close(), so the window's close handling runs as it does for the title
    // bar's button.
    connect(quit, &QAction::triggered, this, [this] { close(); });
    menuBar->addMenu(file);
}

// Builds the View menu from a table. Each row serves two controls, a menu action and a button of
// the overlay, both connected to the same slot of the 3D tools, so a new view needs one new row
// and no further wiring.
void MainWindow::buildViewMenu() {
    struct ViewEntry {
        const char* text;
        QKeySequence shortcut;
        const char* icon;
        const char* tip;
        // Members are named by pointer: the slot is run on tools3D, and the getter is called on
        // the overlay frame, which may have no such button.
        void (Tools3D::*slot)();
        QToolButton* (OverlayLogFrame::*button)() const;
    };
    // QT_TR_NOOP only marks the texts for the translation tools. The lookup happens in the loop
    // below through tr(), so a text added without the mark would not be collected for translation.
    const ViewEntry entries[] = {
        {QT_TR_NOOP("Fit All"), QKeySequence(Qt::SHIFT | Qt::Key_F), "FitView", QT_TR_NOOP("Fit all\n%1"),
         &Tools3D::fitView, &OverlayLogFrame::getFitViewButton},
        {QT_TR_NOOP("Front"), QKeySequence(Qt::SHIFT | Qt::Key_Down), "ViewFront",
         QT_TR_NOOP("Front view\n%1"), &Tools3D::frontView, &OverlayLogFrame::getFrontButton},
        {QT_TR_NOOP("Back"), QKeySequence(Qt::SHIFT | Qt::Key_Up), "ViewBack", QT_TR_NOOP("Back view\n%1"),
         &Tools3D::backView, &OverlayLogFrame::getBackButton},
        {QT_TR_NOOP("Left"), QKeySequence(Qt::SHIFT | Qt::Key_Left), "ViewLeft", QT_TR_NOOP("Left view\n%1"),
         &Tools3D::leftView, &OverlayLogFrame::getLeftButton},
        {QT_TR_NOOP("Right"), QKeySequence(Qt::SHIFT | Qt::Key_Right), "ViewRight",
         QT_TR_NOOP("Right view\n%1"), &Tools3D::rightView, &OverlayLogFrame::getRightButton},
        {QT_TR_NOOP("Top"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Up), "ViewTop",
         QT_TR_NOOP("Top view\n%1"), &Tools3D::topView, &OverlayLogFrame::getTopButton},
        {QT_TR_NOOP("Bottom"), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down), "ViewBottom",
         QT_TR_NOOP("Bottom view\n%1"), &Tools3D::bottomView, &OverlayLogFrame::getBottomButton},
    };

    QMenu* view = new QMenu(tr("View"), menuBar);
    for (const ViewEntry& entry : entries) {
        auto* action =
            new QAction(QIcon(QString(":/svg/Resources/svg/%1.svg").arg(entry.icon)), tr(entry.text), this);
        action->setShortcut(entry.shortcut);
        // The tip shows the shortcut of the same row, so the two cannot drift apart: "Front
        // view\n%1" becomes "Front view", a line break and "Shift+Down". PortableText gives the
        // same key names on every platform.
        action->setToolTip(tr(entry.tip).arg(entry.shortcut.toString(QKeySequence::PortableText)));
        connect(action, &QAction::triggered, tools3D, entry.slot);
        // Two tests, as either the whole overlay or a single button can be missing; the menu
        // action works without them.
        if (overlayFrame)
            if (QToolButton* button = (overlayFrame->*entry.button)())
                connect(button, &QToolButton::released, tools3D, entry.slot);
        view->addAction(action);
    }

    // Given to the command as its first argument, where the commands made in prepareMenu get null.
    rotationCenterAction =
        new QAction(QIcon(":/svg/Resources/svg/RotationCenter.svg"), tr("Rotation center"), this);
    commands.append(new CmdRotationCenter(rotationCenterAction, nullptr, false, 9, 0, this));
    // The overlay's rotation-centre button stays unconnected until the scene can pick the centre: it
    // would otherwise lock the command panel with no pick to release it.
    menuBar->addMenu(view);
}

void MainWindow::buildOtherMenus() {
    QMenu* prefs = new QMenu(tr("Preferences"), menuBar);
    QAction* preferencesEntry = prefs->addAction(tr("Preferences"));
    preferencesEntry->setShortcut(QKeySequence::Preferences);
    connect(preferencesEntry, &QAction::triggered, this, [this] {
        // The dialog lives on the stack for as long as exec() runs, so each opening starts from a
        // new one and nothing remains to be deleted.
        PrefsDialog dialog(preferences, spaceMouse, wizard, this);
        dialog.exec();
    });
    // Decided once, while the menu is built: a space mouse that starts running later gets no entry
    // until the menu is built again.
    if (spaceMouse->isRunning()) {
        QAction* spaceMouseEntry = prefs->addAction(tr("Space Mouse"));
        connect(spaceMouseEntry, &QAction::triggered, this, [this] { onSpaceMouseEntry(); });
    }

    QMenu* about = new QMenu(tr("About"), menuBar);
    QAction* aboutEntry = about->addAction(tr("About"));
    connect(aboutEntry, &QAction::triggered, this, [this] {
        // Without preferences the dialog gets language 0, the value languageSetting also falls
        // back to on a system that is not Italian.
        AboutDialog dialog(this, preferences ? preferences->getLanguage() : 0);
        dialog.exec();
    });
    about->addSeparator();
    QAction* updates = about->addAction(tr("Check Updates"));
    connect(updates, &QAction::triggered, this, [this] {
        LOG(INFO) << "Manual check for updates started.";
        // true marks a check the user asked for; startApp passes false for the one at program
        // start.
        setupUpdateCheck(true);
    });
    QAction* exportLog = about->addAction(tr("Export operations log"));
    connect(exportLog, &QAction::triggered, this, [] {
        if (OS_application* app = application()) app->saveOperationsLog();
    });

    menuBar->addMenu(prefs);
    menuBar->addMenu(about);

    // The texts of this menu and its entries are plain literals, so they stay the same in every
    // language.
    QMenu* internals = new QMenu(QStringLiteral("Internals"), menuBar);
    QAction* reimport = internals->addAction(QStringLiteral("ReImport model"));
    connect(reimport, &QAction::triggered, this, [this] { onReImportEntry(); });
    QAction* spaceMouseLog = internals->addAction(QStringLiteral("SpaceMouse log"));
    connect(spaceMouseLog, &QAction::triggered, this, [this] { onSpaceMouseLog(); });
    menuBar->addMenu(internals);
}

void MainWindow::onSpaceMouseEntry() {
    if (spaceMouseDialog || !spaceMouse->isEnabled()) {
        ask(QMessageBox::Information, tr("SpaceMouse preferences"),
            tr("The SpaceMouse is not connected or disabled.\nPlease connect a SpaceMouse and restart the "
               "application or activate it from preferences page."),
            QMessageBox::Ok);
        return;
    }
    openSpaceMouseDialog();
}

void MainWindow::onSpaceMouseLog() {
    OS_application* app = application();
    if (!app) return;
    // The application's dialog returns an empty path on cancel, which then writes no report and
    // logs no warning.
    const QString path = app->saveFileDialog(nullptr, QStringLiteral("Save report"), QString(), "(*.txt)");
    if (!path.isEmpty() && !SpaceMouseInfo(path)) LOG(WARNING) << "SpaceMouse report not written";
}

// Asks for the model file and leaves the rest to reImportModel. lastDirectory() may return the
// open document's own path instead of a folder; the file dialog then starts in that document's
// folder.
void MainWindow::onReImportEntry() {
    OS_application* app = application();
    if (!app) {
        LOG(WARNING) << "ReImport: no application object for the file dialog";
        return;
    }
    const QString path = app->openFileDialog(nullptr, QStringLiteral("ReImport model"), lastDirectory(),
                                             QStringLiteral("Model files (*.stl *.ply *.obj *.off)"));
    if (!path.isEmpty()) reImportModel(path);
}

// Replaces a model of the scene by the content of a file and returns true only if that happened.
// The checks and the read come first, so each early return leaves the scene untouched. After that
// the old object goes, the new one takes its name, and models derived from it are built again.
bool MainWindow::reImportModel(const QString& path) {
    if (refusedWhileSceneIsRead(path)) return false;
    // The file name chooses the model to replace. baseName() stops at the first dot, so
    // "upperArch.stl" and "upperArch.v2.stl" both stand for "upperArch".
    const QString name = QFileInfo(path).baseName();
    qDebug() << "ReImport" << name;
    Object3D* old = scene->getObject3D(name);
    if (!old) {
        ask(QMessageBox::Critical, QStringLiteral("ReImport Model"),
            QStringLiteral("The selected model dont exist into the document and cannot be re-imported"),
            QMessageBox::Ok);
        return false;
    }
    // The read and the scene's rebuild of a scan-sized model hold the window for most of a second; the box
    // of a failed read is shown with the user's own cursor.
    std::optional<BusyCursor> busy(std::in_place);
    // Read before anything is removed: a file that cannot be read leaves the document as it was.
    meshkernel::ErrorLines errors;
    // The error lines are declared before this call, since the text shown on failure is taken from
    // them.
    meshkernel::Mesh* mesh = readModelMesh(path);
    if (!mesh) {
        // Ends the busy cursor before the box opens; left to the end of the function it would last
        // as long as the box.
        busy.reset();
        LOG(WARNING) << "ReImport: cannot read " << path.toStdString();
        QString text = tr("The selected file cannot be read: the model has not been changed.");
        // The reader's own reason tells the user what is wrong with the file.
        if (!errors.text().empty()) text += QStringLiteral("\n\n") + QString::fromStdString(errors.text());
        ask(QMessageBox::Critical, QStringLiteral("ReImport Model"), text, QMessageBox::Ok);
        return false;
    }
    // Colours that came with the file are dropped, so the model enters the scene without them.
    mesh->colors.clear();
    // Read before the removal, because the old object must not be used after it.
    const bool visible = old->isVisible();
    scene->removeObject3D(old, true);
    // The same name keeps every lookup by name working, among them the next re-import.
    Object3D* fresh = scene->addObject3D(mesh, name, true, false);
    fresh->setVisible(visible);
    scene->update();

    // Two further models are derived from the upper arch and would still show the old shape. Each
    // is rebuilt only if the scene already holds it, so a re-import adds no model that was not
    // there.
    if (name == QLatin1String("upperArch")) {
        if (Object3D* refined = scene->getObject3D("upper_refined")) {
            scene->removeObject3D(refined, false);
            // release() hands the raw mesh over to the scene. The copy is made from the fresh
            // object, so this must follow its insertion.
            Object3D* rebuilt =
                scene->addObject3D(refinedModelCopy(fresh->mesh).release(), "upper_refined", true, false);
            // The rebuilt model is a new object, so its colour and its persistent flag have to be
            // set again.
            rebuilt->setColor(QColor(230, 230, 230));
            rebuilt->persistent = false;
        }
        if (Object3D* undercut = scene->getObject3D("upper_undercut")) {
            scene->removeObject3D(undercut, false);
            // If no undercut model results, the old one stays removed: better none than one that
            // belongs to the former shape.
            if (std::unique_ptr<meshkernel::Mesh> rebuilt = undercutModelOf(fresh, true))
                scene->addObject3D(rebuilt.release(), "upper_undercut", true, false);
        }
    }
    // An empty path leaves the document's path alone and marks both the document and its design as
    // changed, which enables saving.
    updateWindowTitle(QString(), false);
    return true;
}

// Shows one of two notices. Status 100 is handled as a rejection, with the offer to unlock the
// project; any other status only reports the wizard's text for it.
void MainWindow::onNotifyFrolixUpdate() {
    const FrolixData data = wizard->frolixData();
    const QString title = QStringLiteral("3DTavro Designer");
    if (data.status == 100) {
        const auto answer = ask(
            QMessageBox::Critical, tr("Frolix notification"),
            tr("This order has been rejected.\n\nPlease check the web portal for the reasons.\n\nWould you "
               "like to unlock this project file so that you can apply the requested corrections?"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes, title);
        if (answer == QMessageBox::Yes) {
            wizard->resetFrolixData();
            // Resetting the order data changes the project, so it has to count as unsaved. After
            // "No" neither the data nor the flag changes.
            updateWindowTitle(QString(), false);
        }
        return;
    }
    ask(QMessageBox::Information, tr("Frolix notification"),
        tr("The status of this order has been updated!\n\n%1").arg(wizard->orderStatusText()),
        QMessageBox::Ok, QMessageBox::NoButton, title);
}

// Kept for the greeting of the approval e-mail. clearDocument empties it together with the
// address, so neither passes on to the next document.
void MainWindow::setProjectDesigner(const QString& name) {
    designerName = name;
    qDebug() << "Project designer" << name;
}

void MainWindow::setDesignerEmail(const QString& email) {
    designerEmail = email;
}

void MainWindow::showDesigner(const QString& text) {
    // The label is looked up by its object name at each call. If the form has none the call does
    // nothing, so renaming the label would silently stop the display.
    if (auto* label = findChild<QLabel*>("lbDesigner"))
        label->setText(text.isEmpty() ? tr("Not defined") : text);
}

void MainWindow::showExpanderModel(const QString& text) {
    if (auto* label = findChild<QLabel*>("lbExpanderModel"))
        label->setText(text.isEmpty() ? tr("Not defined") : text);
}

void MainWindow::showProjectStatus(bool completed) {
    if (auto* label = findChild<QLabel*>("lbProjectStatus"))
        label->setText(completed ? tr("Completed") : tr("Incompleted"));
}

bool isPlainMailAddress(const QString& address) {
    // Letters, digits and the harmless punctuation of RFC 5322 atoms; nothing that a mail link would read
    // as a separator ("?", "&", "#", "%", ",", ";"), no spaces, no display name.
    static const QRegularExpression plain(
        QStringLiteral("^[A-Za-z0-9!$'*+/=^_`{|}~.-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?"
                       "(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    // The domain needs at least one dot, and each of its parts must begin and end with a letter or
    // digit: "localhost" fails, and so does "x-.org". The length is tested first, so an overlong
    // text never reaches the pattern.
    return address.size() <= 254 && plain.match(address).hasMatch();
}

// Builds the complete mail link, or returns an empty URL for an address that is not plain;
// sendApprovalMail takes the empty result as its sign to warn.
QUrl approvalMailUrl(const QString& to, const QString& designerName, const QString& projectName,
                     bool approved) {
    if (!isPlainMailAddress(to)) return QUrl();
    // Both values go in with one arg() call, so a "%1" inside a project name is not filled in a
    // second time. An approved project "arch7" gives "Project arch7 approved".
    const QString subject =
        trMain("Project %1 %2").arg(projectName, approved ? trMain("approved") : trMain("changes request"));
    QString body = trMain("Hi %1,").arg(designerName) + "\n\n" +
                   trMain("I inform you that I %1 your project %2.")
                       .arg(approved ? trMain("approve") : trMain("need changes on"), projectName);
    // Only a request for changes gets this heading, with empty lines below it where the user can
    // write the reasons.
    if (!approved) body += "\n\n" + trMain("Motivations") + "\n\n";
    body += "\n\n" + trMain("Best Regards");

    // Every byte outside the unreserved set is encoded, so that "&", "=", "#", "%" and line breaks in the
    // texts stay text.
    const QByteArray query =
        "subject=" + QUrl::toPercentEncoding(subject) + "&body=" + QUrl::toPercentEncoding(body);
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    // The query is already encoded and must be taken as it is: "A&B" was turned into "A%26B" above
    // and has to stay one value.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    return url;
}

bool MainWindow::sendApprovalMail(bool approved) {
    // completeBaseName() drops only the last suffix, so "case.v2.3dw" is named "case.v2" in the
    // mail.
    const QString project = QFileInfo(documentPath).completeBaseName();
    const QUrl url = approvalMailUrl(designerEmail, designerName, project, approved);
    if (url.isEmpty()) {
        LOG(WARNING) << "Approval e-mail: the designer address is not a plain e-mail address";
        ask(QMessageBox::Warning, tr("Approval e-mail"),
            tr("The project holds no valid e-mail address of its designer: the e-mail cannot be prepared."),
            QMessageBox::Ok);
        return false;
    }
    // Success means that the system passed the link to a program. Whether the user then sends the
    // message is not known here.
    if (!QDesktopServices::openUrl(url)) {
        LOG(WARNING) << "Approval e-mail: no mail program took the message";
        ask(QMessageBox::Critical, tr("Approval e-mail"),
            tr("No e-mail program could be opened. Please write to %1.").arg(designerEmail), QMessageBox::Ok);
        return false;
    }
    return true;
}

void MainWindow::startDirectBrackets() {
    if (cmdBrackets) cmdBrackets->startDirectBrackets();
}

// The path is chosen within the command, so this serves "Save as..." and also the first save of a
// document without a path.
void MainWindow::saveDocument() {
    if (cmdExportModel) cmdExportModel->runCommand();
}

void MainWindow::saveCurrentDocument() {
    if (documentPath.isEmpty()) {
        saveDocument();
        return;
    }
    if (cmdExportModel) cmdExportModel->saveTo(documentPath);
}

// Saves after a change of the wizard's step, without asking anything. A document that has no path
// yet is skipped even if modified, since saving it would need the file dialog.
void MainWindow::autoSaveAfterStepChange() {
    if (!preferences || !preferences->getAutoSave() || !modified || documentPath.isEmpty()) return;
    // A command or a build still at work may change the scene under the writer; a save asked for by
    // closing is already on its way.
    if (isCommandRunning() || isSceneReadBusy() || closeAfterSave) {
        LOG(INFO) << "Automatic save skipped: a command is running";
        return;
    }
    if (cmdExportModel) cmdExportModel->saveTo(documentPath);
}

void MainWindow::startLocalChanges(float offset, bool distalizerBands) {
    if (cmdLocalChanges) cmdLocalChanges->startEditing(offset, distalizerBands);
}

// Without a model, or before the editor command exists, the request is dropped.
void MainWindow::startModelEditor(Object3D* model, int kind, int mode) {
    if (model && cmdEditor) cmdEditor->startEditing(model, kind, mode);
}

// Switches the window into annotation editing and back. The wizard and the menu bar are locked
// meanwhile, so no other document can be opened from the menu and no step started there.
void MainWindow::setAnnotationsEditMode(bool on) {
    ui->wizardframe->setEnabled(!on);
    menuBar->setEnabled(!on);
    if (on) {
        // Remembered before the annotations command is told of the change, so that a page shown
        // during editing cannot be stored in its place.
        savedCommandPage = ui->stackedWidgetCommandUI->currentIndex();
        // The hidden navigation frame keeps its space, so the layout beside it does not jump. The
        // policy is set before the frame is hidden at the end.
        setRetainSizeWhenHidden(ui->frameNavigation);
    } else {
        // A negative index means that no page was stored; the current page then stays.
        if (savedCommandPage >= 0) ui->stackedWidgetCommandUI->setCurrentIndex(savedCommandPage);
        clearRetainSizeWhenHidden(ui->frameNavigation);
    }
    if (cmdAnnotations) cmdAnnotations->setEditMode(on);
    ui->frameNavigation->setVisible(!on);
}
