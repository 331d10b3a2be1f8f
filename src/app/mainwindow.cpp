#include "app/mainwindow.h"

#include <easylogging++.h>

#include <QApplication>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEasingCurve>
#include <QIcon>
#include <QMenuBar>
#include <QMimeData>
#include <QMovie>
#include <QPalette>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include "3DTools/Tools3d.h"
#include "3DView/customgraphicsview.h"
#include "3DView/customopenglscene.h"
#include "3DView/devices/spacemousedevice.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/cmdannotations.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/cmdimportmodel.h"
#include "Commands/command.h"
#include "Commands/editing/cmdeditor.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/wizard.h"
#include "app/os_application.h"
#include "builders/workers/buildstop.h"
#include "dialogs/spacemousedialog.h"
#include "dialogs/update/qsimpleupdater.h"
#include "dialogs/update/update_verify.h"
#include "documents/schemeids.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"
#include "settings/programversion.h"

namespace {

// The path is the one the update service publishes; empty when the build names no feed host: the check then
// reports that it cannot run.
QString updateFeed() {
    const QString host = buildUpdateHost();
    return host.isEmpty() ? QString()
                          : QStringLiteral("https://%1/3davizeruzeviva/3DK_updates.json").arg(host);
}

QPixmap devicePixmap(const QString& path) {
    QPixmap pixmap(path);
    pixmap.setDevicePixelRatio(qApp->devicePixelRatio());
    return pixmap;
}

void styleNavigationButton(QWidget* button, int iconPosition, const QString& stem) {
    if (!button) return;
    button->setProperty("iconSize", QSize(30, 30));
    button->setProperty("iconSpacing", 8);
    button->setProperty("iconPosition", iconPosition);
    button->setProperty("normalIcon", QString(":/svg/Resources/svg/%1_normal.svg").arg(stem));
    button->setProperty("hoverIcon", QString(":/svg/Resources/svg/%1_over.svg").arg(stem));
    button->setProperty("pressedIcon", QString(":/svg/Resources/svg/%1_over.svg").arg(stem));
    button->setProperty("disabledIcon", QString(":/svg/Resources/svg/%1_disabled.svg").arg(stem));
    button->setStyleSheet(
        "IconPushButton { font-size: 16pt; background-color: transparent; color : white; } "
        "IconPushButton:disabled { color: rgb(84, 176, 223) } IconPushButton:hover { font-weight: bold; }");
}

// The 32 buttons "<prefix>11" to "<prefix>48" by FDI number; the form may not hold all of them.
void setToothIcons(QWidget* window, const QString& prefix, const QIcon& icon) {
    for (int quadrant = 1; quadrant <= 4; ++quadrant)
        for (int tooth = 1; tooth <= 8; ++tooth)
            if (auto* button =
                    window->findChild<QToolButton*>(prefix + QString::number(quadrant * 10 + tooth)))
                button->setIcon(icon);
}

}  // namespace

bool filterMouseWheel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

MainWindow::MainWindow(Preferences* preferences, QWidget* parent)
    : QMainWindow(parent), ui(new Ui_MainWindow), preferences(preferences) {
    initMainWindowFormResources();
    ui->setupUi(this);
    styleForm();
    initSceneTools();

    wizard = new Wizard(this);
    wizard->initReviewWorkflow();
    if (TreeViewFrame* panel = scene->getTreeViewFrame()) {
        connect(panel, &TreeViewFrame::annotationsEditModeChanged, this, &MainWindow::setAnnotationsEditMode);
        panel->setWorkflowStepSource([this] { return wizard->currentCommandIndex(); });
        panel->setExpanderNameTest(&Command::isExpanderObjectName);
    }
    // Annotation editing switches reach the command of the review step, which the workflow owns.
    cmdAnnotations = qobject_cast<CmdAnnotations*>(wizard->currentCommand());

    spaceMouse = new SpaceMouseDevice(scene);
    if (preferences) {
        spaceMouse->setSettings(preferences->getSpaceMouseSettings());
        if (preferences->getSpaceMouseEnabled()) spaceMouse->enable();
    }
    // The scene raises these on the GUI thread for the buttons of the 3-D mouse.
    connect(scene, &CustomOpenGLScene::showSpaceMouseDialog, this, [this] { openSpaceMouseDialog(); });
    connect(scene, &CustomOpenGLScene::goPrevious, this, [this] { wizard->onPrevButton(); });
    connect(scene, &CustomOpenGLScene::goNext, this, [this] { wizard->onNextButton(); });

    prepareMenu();

    lastDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    updateWindowTitle(QString(), true);

    setAcceptDrops(true);
    ui->stackedWidgetCommandUI->setCurrentIndex(1);
    update();

    // Each filter lives as long as its spin box.
    for (QDoubleSpinBox* spinBox : findChildren<QDoubleSpinBox*>())
        spinBox->installEventFilter(new filterMouseWheel(spinBox));

    wizard->initCurrentStep();

    QSimpleUpdater* updater = QSimpleUpdater::getInstance();
    connect(updater, &QSimpleUpdater::checkingFinished, this, &MainWindow::UpdaterCompleted);
    connect(updater, &QSimpleUpdater::started_update, this, &MainWindow::UpdateStarted);
    pendingDocument.clear();
    updateCheckRunning = false;
}

MainWindow::~MainWindow() {
    // Pool builds read scene objects that go with the window: stop them and let them end first, however
    // long one takes to see its flag.
    stopBuildsAndWait(buildStopLogMs);
    waitMovie->stop();
    for (QObject* command : commands)
        delete command;
    commands.clear();
    delete wizard;
    wizard = nullptr;
    delete ui;
    ui = nullptr;
    delete tools3D;
    tools3D = nullptr;
    delete waitMovie;
    waitMovie = nullptr;
    spaceMouse->stop();
    delete spaceMouse;
    spaceMouse = nullptr;
    if (autoSaveTimer) {
        autoSaveTimer->stop();
        delete autoSaveTimer;
    }
}

void MainWindow::styleForm() {
    ui->label->setPixmap(devicePixmap(":/Images/Resources/Images/ViewerName.png"));
    ui->frameNavigation->hide();
    styleNavigationButton(ui->tbNext, 1, "Next");
    styleNavigationButton(ui->tbPrev, 0, "Prev");

    QIcon checkIcon;
    checkIcon.addFile(":/icons/Resources/Icons/unchecked.png", QSize(), QIcon::Normal, QIcon::Off);
    checkIcon.addFile(":/icons/Resources/Icons/checked.png", QSize(), QIcon::Normal, QIcon::On);
    checkIcon.addFile(":/icons/Resources/Icons/unchecked_disabled.png", QSize(), QIcon::Disabled, QIcon::Off);
    checkIcon.addFile(":/icons/Resources/Icons/checked_disabled.png", QSize(), QIcon::Disabled, QIcon::On);
    QIcon acceptIcon;
    acceptIcon.addFile(":/icons/Resources/Icons/accepted1_normal.png", QSize(), QIcon::Normal, QIcon::Off);
    acceptIcon.addFile(":/icons/Resources/Icons/accept_pressed.png", QSize(), QIcon::Normal, QIcon::On);
    setToothIcons(this, "tbToothA", checkIcon);
    setToothIcons(this, "tbToothB", acceptIcon);

    ui->lbWaitAnimation->setScaledContents(true);
    waitMovie = new QMovie(":/icons/Resources/Icons/wait.gif");
    waitMovie->setScaledSize(QSize(75, 75));
    waitMovie->setCacheMode(QMovie::CacheAll);
    ui->lbWaitAnimation->setMovie(waitMovie);

    QRoundProgressBar* progress = ui->qrpProgress;
    progress->setValue(0);
    progress->setDecimals(0);
    progress->setBarStyle(QRoundProgressBar::Line);
    progress->setOutlinePenWidth(6);
    progress->setDataPenWidth(10);
    QPalette palette = progress->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, Qt::transparent);
        palette.setColor(group, QPalette::Base, QColor(84, 176, 223));
        palette.setColor(group, QPalette::Text, Qt::white);
        palette.setColor(group, QPalette::Highlight, Qt::white);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, Qt::transparent);
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(84, 176, 223));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(84, 176, 223));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Qt::transparent);
    progress->setPalette(palette);

    ui->lbLogo->setMaximumSize(150, 77);
    ui->lbLogo->setPixmap(devicePixmap(":/Images/Resources/Images/Tavro.png"));
    QFont waitFont = QApplication::font();
    waitFont.setPixelSize(waitFont.pointSize() + 4);
    ui->labelWait->setFont(waitFont);
}

void MainWindow::initSceneTools() {
    scene = qobject_cast<CustomOpenGLScene*>(ui->OGLWidget->scene());
    connect(ui->OGLWidget, &CustomGraphicsView::filesDropped, this, &MainWindow::openDroppedFiles);
    tools3D = new Tools3D(scene, &undoStack);
    undoStack.setScene(scene);
    overlayFrame = scene->getOverlayLogFrame();
}

void MainWindow::setBusy(bool busy, const QString& text, bool switchPage, bool keepControls) {
    if (!keepControls) {
        // The approval panel goes while the work runs and comes back only where it was shown: a failed
        // open or a save must not offer approving a project that has no framework, or no project at all.
        if (busy && !controlsBusy) feedBackShownBeforeBusy = !ui->frameFeedBack->isHidden();
        if (busy || controlsBusy) ui->frameFeedBack->setVisible(!busy && feedBackShownBeforeBusy);
        controlsBusy = busy;
        ui->wizardframe->setEnabled(!busy);
        if (menuBar) menuBar->setEnabled(!busy);
    }
    if (busy) {
        if (switchPage) {
            busySavedPage = ui->stackedWidgetCommandUI->currentIndex();
            ui->stackedWidgetCommandUI->setCurrentIndex(0);
        }
        ui->labelWaitMessage->setText(text);
        waitMovie->start();
        return;
    }
    waitMovie->stop();
    ui->stackedWidgetCommandUI->setCurrentIndex(busySavedPage);
    // The save that closing asked for ends with this busy phase; its completion slot may still record
    // the saved file after hiding the page, so look once it has returned.
    if (closeAfterSave) QTimer::singleShot(0, this, [this] { finishSaveThenClose(); });
}

void MainWindow::setMenuEnabled(bool on) {
    if (menuBar) menuBar->setEnabled(on);
}

bool MainWindow::isCommandRunning() const {
    return menuBar && !menuBar->isEnabled();
}

void MainWindow::animateProgress(float percent) {
    const double current = ui->qrpProgress->value();
    if (current == double(percent)) return;
    auto* animation = new QPropertyAnimation(ui->qrpProgress, "value", this);
    animation->setDuration(1000);
    animation->setEasingCurve(QEasingCurve::OutExpo);
    animation->setStartValue(current);
    animation->setEndValue(double(percent));
    // Each call makes one; it must not outlive its run, or they pile up for the window's life.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QMessageBox::StandardButton MainWindow::ask(QMessageBox::Icon icon, const QString& text,
                                            const QString& informative, QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton, const QString& title) {
    QMessageBox box(this);
    box.setStyleSheet(OS_application::messageBoxStyleSheet());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("3DTavro Viewer") : title);
    box.setIcon(icon);
    box.setText(text);
    box.setInformativeText(informative);
    box.setStandardButtons(buttons);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return QMessageBox::StandardButton(box.exec());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closingAfterSave) {
        // The save that closing asked for has succeeded: nothing left to ask.
        closingAfterSave = false;
        event->accept();
        return;
    }
    if (isCommandRunning()) {
        scene->showMessage(tr("Please complete the command before\ntrying to close the application!"), false,
                           false, false);
        event->ignore();
        return;
    }
    // Unsaved design work is offered for saving; a review that changed only the annotations is reminded
    // to export them instead (annotations already exported need no reminder, but the unsaved changes
    // still ask before they go).
    const bool offerSave = modified && (wizard->scheme() == schemeid::kIndirectBonding ||
                                        (designChanged && scene->hasObjects3D(false)));
    const bool remindToExport = modified && !designChanged && !annotationsExported;
    if (offerSave) {
        const auto answer =
            ask(QMessageBox::Question, tr("Save document?"), tr("Do you want to save the current document?"),
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        if (answer == QMessageBox::No) {
            event->accept();
            return;
        }
        // Cancel, or Yes: the window stays until the save it starts has succeeded.
        event->ignore();
        if (answer == QMessageBox::Yes) saveThenClose();
        return;
    }
    if (remindToExport) {
        const auto answer = ask(QMessageBox::Question, tr("Annotations changed?"),
                                tr("The document has been modified.\n\nRemember to export the annotations if "
                                   "you want to send them to the designer"),
                                QMessageBox::Ok | QMessageBox::Ignore, QMessageBox::Ok);
        if (answer != QMessageBox::Ignore) {
            event->ignore();
            return;
        }
    } else if (modified || wizard->currentStepIndex() != 0 || scene->hasObjects3D(false)) {
        const auto answer = ask(QMessageBox::Warning, tr("Exit from 3DTavro Viewer"), tr("Are you sure?"),
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            event->ignore();
            return;
        }
    }
    storeWindowAndClear();
    event->accept();
}

void MainWindow::storeWindowAndClear() {
    if (preferences) {
        preferences->setGeometry(saveGeometry());
        preferences->setState(saveState(0));
    }
    undoStack.clear();
    scene->clearAll();
}

void MainWindow::saveThenClose() {
    if (!cmdExportModel) {
        ask(QMessageBox::Critical, tr("Save document?"), tr("The document cannot be saved."),
            QMessageBox::Ok);
        return;
    }
    closeAfterSave = true;
    saveCurrentDocument();
    // A save that runs on the thread pool keeps the menu bar disabled until its completion slot hides
    // the busy page; setBusy then finishes. Anything else has ended by now, but the window cannot close
    // from inside its own close event: finish once it has returned.
    if (!menuBar || menuBar->isEnabled()) QTimer::singleShot(0, this, [this] { finishSaveThenClose(); });
}

void MainWindow::finishSaveThenClose() {
    if (!closeAfterSave) return;
    closeAfterSave = false;
    if (modified || documentPath.isEmpty()) {
        LOG(WARNING) << "Close cancelled: the document was not saved";
        ask(QMessageBox::Warning, tr("Save document?"),
            tr("The document has not been saved: the application stays open."), QMessageBox::Ok);
        return;
    }
    closingAfterSave = true;
    close();
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData() && event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    if (event->mimeData()) openDroppedFiles(event->mimeData()->urls());
}

void MainWindow::openDroppedFiles(const QList<QUrl>& urls) {
    // The window holds one document, and a load refuses the next one while it runs.
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (isProjectPath(path)) {
            openDocument(path);
            return;
        }
    }
}

void MainWindow::setupUpdateCheck(bool manual) {
    QSimpleUpdater* updater = QSimpleUpdater::getInstance();
    const QString kUpdateFeed = updateFeed();
    // A build without update values cannot check: the start's check is skipped, so nothing waits for
    // it; a manual one still goes to the updater, which tells the user why.
    if (!manual && (kUpdateFeed.isEmpty() || !buildUpdateKeys().valid())) {
        LOG(INFO) << "No update check: this build has no update address or keys.";
        return;
    }
    // This platform has no version record, so the agent names the release itself.
    updater->setUserAgentString(kUpdateFeed, QStringLiteral("3DTavroViewer/3.0.50.0 (Qt; QSimpleUpdater)"));
    updater->setModuleVersion(kUpdateFeed, kProgramVersion);
    updater->setNotifyOnFinish(kUpdateFeed, manual);
    const bool mandatoryOnly = !manual && preferences && !preferences->isUpdateCheckDue();
    updater->setNotifyMandatoryOnly(kUpdateFeed, mandatoryOnly);
    updater->setNotifyOnUpdate(kUpdateFeed, true);
    updater->setUseCustomAppcast(kUpdateFeed, false);
    updater->setDownloaderEnabled(kUpdateFeed, true);
    // Documents asked for meanwhile wait for the check's end (UpdaterCompleted).
    updateCheckRunning = true;
    updater->checkForUpdates(kUpdateFeed);
}

void MainWindow::UpdaterCompleted(const QString&) {
    LOG(INFO) << "Updates check completed.";
    if (preferences) preferences->stampUpdateCheck();
    updateCheckRunning = false;
    if (pendingDocument.isEmpty()) return;
    const QString path = pendingDocument;
    pendingDocument.clear();
    openDocument(path);
}

void MainWindow::UpdateStarted() {
    pendingDocument.clear();
}

void MainWindow::openSpaceMouseDialog() {
    if (spaceMouseDialog) return;
    spaceMouseDialog = new SpaceMouseDialog(spaceMouse, preferences, this);
    spaceMouseDialog->exec();
    delete spaceMouseDialog;
    spaceMouseDialog = nullptr;
}
