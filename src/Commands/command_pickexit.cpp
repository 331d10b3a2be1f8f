// The way out of a pick: while a command holds the navigation for its picks, Escape anywhere in the main
// window and a Cancel button in the place of the hidden navigation end the pick and give the window back.
#include <QEvent>
#include <QKeySequence>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>

#include "3DView/customopenglscene.h"
#include "Commands/command.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"

namespace {

constexpr auto kExitName = "pickExit";

// One per main window, made with the first held pick; the window owns it, the shortcut and the button.
class PickExit : public QObject {
public:
    PickExit(MainWindow* window, Ui_MainWindow* form) : QObject(window), ui(form) {
        setObjectName(QLatin1String(kExitName));
        escape = new QShortcut(QKeySequence(Qt::Key_Escape), window, nullptr, nullptr, Qt::WindowShortcut);
        escape->setEnabled(false);
        cancel = new QPushButton(Command::tr("Cancel"), ui->frameNavigation->parentWidget());
        cancel->setObjectName(QStringLiteral("pbCancelPick"));
        cancel->hide();
        // The hidden navigation keeps its place in the layout, but a hidden widget gets no move or resize
        // events: the button follows the layout of the page that holds them both.
        ui->frameNavigation->parentWidget()->installEventFilter(this);
        connect(escape, &QShortcut::activated, this, &PickExit::end);
        connect(cancel, &QPushButton::clicked, this, &PickExit::end);
        // A job that follows the picks shows the busy page while the hold lasts: no Cancel over it.
        connect(ui->stackedWidgetCommandUI, &QStackedWidget::currentChanged, this, &PickExit::refresh);
    }

    void hold(Command* command) {
        holder = command;
        place();
        refresh();
    }
    void release(const Command* command) {
        if (holder != command) return;
        holder = nullptr;
        refresh();
    }

    static PickExit* of(MainWindow* window) {
        return dynamic_cast<PickExit*>(
            window->findChild<QObject*>(QLatin1String(kExitName), Qt::FindDirectChildrenOnly));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest) place();
        return QObject::eventFilter(watched, event);
    }

private:
    // Centred in the navigation's space; the page's layout has set that space before any filter runs.
    void place() {
        const QRect space = ui->frameNavigation->geometry();
        QRect rect(QPoint(0, 0), cancel->sizeHint().expandedTo(QSize(100, 32)));
        rect.moveCenter(space.center());
        cancel->setGeometry(rect);
    }
    void refresh() {
        escape->setEnabled(holder != nullptr);
        const bool shown = holder && ui->stackedWidgetCommandUI->currentWidget() != ui->pageWaiter;
        cancel->setVisible(shown);
        if (shown) cancel->raise();
    }
    void end() {
        // Leaving the shortcut enabled after the holder went away would swallow every Escape.
        if (!holder) {
            refresh();
            return;
        }
        holder->endPickByUser();
    }

    Ui_MainWindow* ui;
    QShortcut* escape = nullptr;
    QPushButton* cancel = nullptr;
    QPointer<Command> holder;
};

}  // namespace

void Command::offerPickExit() {
    if (!mainWindow || !ui) return;
    PickExit* exit = PickExit::of(mainWindow);
    if (!exit) exit = new PickExit(mainWindow, ui);
    exit->hold(this);
}

void Command::releasePickExit() {
    navigationHeld = false;
    if (!mainWindow) return;
    if (PickExit* exit = PickExit::of(mainWindow)) exit->release(this);
}

bool Command::endPickByUser() {
    // A job behind the busy page holds the window too: it is never given back before the job ends.
    if (!navigationHeld || (ui && ui->stackedWidgetCommandUI->currentWidget() == ui->pageWaiter))
        return false;
    // Escape in the view ends a rubber band as well.
    if (scene) scene->cancelSelection();
    pickKept = false;
    cancelPick();
    if (pickKept) return false;
    if (navigationHeld) holdNavigation(false);
    if (wizard) wizard->updateBar();
    return true;
}

void Command::cancelPick() {
    if (!scene) return;
    scene->setPickObjectMode(false);
    scene->setPickPointMode(false);
    scene->hideMessage();
}
