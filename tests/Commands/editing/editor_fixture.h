// The model editor on the shown main window: the editor command, the form and the scene undo stack, and
// waits for its pool jobs. Models are added by the tests.
#pragma once

#include <QPushButton>
#include <QShortcut>
#include <memory>

#include "3DObjects/Object3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "Commands/editing/cmdeditor.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "signal_record.h"

constexpr int kEditorPage = 20;
constexpr int kNoTool = 7;
constexpr int kHealingLimitMs = 20000;

class EditorTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        for (QObject* c : window->getCommands())
            if (auto* e = qobject_cast<CmdEditor*>(c)) editor = e;
        ASSERT_NE(editor, nullptr) << "the window creates the editor";
        ui = window->getUi();
        undo = window->getUndoStack();
        changed = std::make_unique<SignalRecord<>>(editor, &Command::definitionChanged);
    }
    void TearDown() override {
        changed.reset();
        MainWindowTest::TearDown();
    }
    Object3D* addModel(const QString& name, meshkernel::Mesh* mesh) {
        return scene()->addObject3D(mesh, name, false, false);
    }
    // The editor's own shortcuts: the window's Escape out of a held pick, made once and kept, is not one.
    int shortcuts() {
        int count = 0;
        for (QShortcut* s : window->findChildren<QShortcut*>())
            if (s->key() != QKeySequence(Qt::Key_Escape)) ++count;
        return count;
    }
    bool waitForTool() {
        return waitUntil([&] { return editor->tool() == kNoTool; }, kHealingLimitMs);
    }
    // The standard Undo key as the window's shortcut delivers it.
    void pressUndoKey() {
        for (QShortcut* s : window->findChildren<QShortcut*>())
            if (s->key() == QKeySequence(QKeySequence::Undo)) emit s->activated();
    }
    void press(QPushButton* b) {
        b->click();
        settle();
    }

    CmdEditor* editor = nullptr;
    Ui_MainWindow* ui = nullptr;
    UndoRedoObject3DStack* undo = nullptr;
    std::unique_ptr<SignalRecord<>> changed;
};
