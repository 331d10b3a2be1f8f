// The bracket command on the real main window: the command found among the window's commands, its
// questions answered by the test (recorded in questions), scheme 42, and helpers for the page's buttons.
#pragma once

#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QToolButton>

#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/wizard.h"
#include "builders/brackets/bracketmarkers.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "mainwindow_test_support.h"
#include "scene_test_support.h"
#include "synthetic_arch_scene.h"

namespace brackettest {

constexpr int kResolution = 24;

class BracketCommandTest : public MainWindowTest {
protected:
    static constexpr int kUpperJigs = 8;  // the visibility panel's group of the upper jigs

    void SetUp() override {
        MainWindowTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
        // The loop has no break, so the last CmdBrackets in the window's list wins. With none, the
        // assertion below ends SetUp before the confirmation and the scheme are set.
        for (QObject* c : window->getCommands())
            if (auto* b = qobject_cast<CmdBrackets*>(c)) command = b;
        ASSERT_NE(command, nullptr);
        // The lambda reads answer when a question is asked, not when it is installed, so a test
        // can change its reply between two questions. The second text is dropped.
        command->setConfirmation([this](const QString& text, const QString&) {
            questions << text;
            return answer;
        });
        wizard->setScheme(42);
    }
    void TearDown() override {
        // The document is reset while the window still exists, before the base class tears down.
        window->resetDocument();
        MainWindowTest::TearDown();
    }

    Object3D* add(const QString& name, bool hidden = false) {
        return scene()->addObject3D(octahedron({0, 0, 0}, 1), name, false, hidden);
    }
    void flag(const QString& name, float x = 0) { bracketmarkers::addFlagMarker(scene(), name, x); }
    bool loadArch(bool upper, int chartRow = 2) {
        return !loadSyntheticArch(scene(), {upper, kResolution, chartRow}).empty();
    }
    // Builds the object name from arch and row: tab(true, 2) looks up "tbTabUC". The result is
    // null when the page has no such button.
    QToolButton* tab(bool upper, int row) {
        return ui->pageTeethSegmenter->findChild<QToolButton*>(
            QStringLiteral("tbTab%1%2").arg(upper ? 'U' : 'L').arg(QChar('A' + row)));
    }
    QAbstractButton* button(const char* family, const char* tooth) {
        return ui->pageTeethSegmenter->findChild<QAbstractButton*>(QLatin1String(family) +
                                                                   QLatin1String(tooth));
    }
    // Returns the checked row, -1 when none is checked, or 99 when several are: rows 1 and 3 give
    // found = 1, then 99. All five tabs of the arch must exist, since each is dereferenced.
    int checkedTab(bool upper) {
        int found = -1;
        for (int r = 0; r < 5; ++r)
            if (tab(upper, r)->isChecked()) found = found < 0 ? r : 99;
        return found;
    }
    // Items come topmost first, so the uppermost message is returned; without one the string is
    // null.
    QString sceneMessage() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->text();
        return {};
    }
    bool modified() { return window->windowTitle().contains('*'); }
    TreeViewFrame* treeViewFrame() { return scene()->getTreeViewFrame(); }
    // Saves with the page's save button, answering a file dialog with path should one ask where; true
    // once the save has ended.
    bool saveFromThePage(const QString& path) {
        CmdExportModel* save = nullptr;
        for (QObject* c : window->getCommands())
            if (!save) save = qobject_cast<CmdExportModel*>(c);
        if (!save) return false;
        // The path is queued before the click, because a dialog may open while the click is still
        // being handled. The answerer lives until the function returns, so it also covers the
        // wait.
        FileDialogAnswerer dialogs;
        dialogs.queue(path);
        ui->pbDirectSaveChanges->click();
        return waitUntil([&] { return !save->isSaving(); });
    }

    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    CmdBrackets* command = nullptr;
    QStringList questions;
    bool answer = true;
};

}  // namespace brackettest
