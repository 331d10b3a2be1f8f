// Saving a design from the main window as the technician does: File > "Save" (Ctrl+S) and "Save as...",
// the close question of a document with design work, and the automatic save on a step change. The design
// is small: a new document whose workflow step chose scheme 0 and defined both arches (octahedra written
// as model files), so that the workflow step is done and the orientation step may be entered.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "3DObjects/Object3D.h"
#include "Commands/cmdexportmodel.h"
#include "Commands/cmdwizardchoice.h"
#include "Commands/wizard.h"
#include "documents/meshfilewriter.h"
#include "documents/projectreader.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"
#include "modal_answers.h"
#include "project_load_support.h"
#include "scene_test_support.h"
#include "step_bar.h"

namespace {

using meshkernel::point;

class SmallDesignTest : public MainWindowTest {
protected:
    Wizard& wizard() { return *window->getWizard(); }
    Ui_MainWindow& ui() { return *window->getUi(); }

    CmdExportModel* saveCommand() {
        for (QObject* c : window->getCommands())
            if (auto* save = qobject_cast<CmdExportModel*>(c)) return save;
        return nullptr;
    }
    QAction* fileEntry(const QString& text) {
        for (QAction* menu : window->findChild<QMenuBar*>()->actions())
            if (menu->menu() && menu->text() == "File")
                for (QAction* entry : menu->menu()->actions())
                    if (entry->text() == text) return entry;
        return nullptr;
    }
    // The bar button of the variable part (0: "Workflow", 1: the first design step).
    QAbstractButton* stepButton(int variable) { return stepBarButton(ui(), variable); }
    QString modelFile(const QString& name, meshkernel::Mesh* mesh) {
        std::unique_ptr<meshkernel::Mesh> owned(mesh);
        const QString path = file(name);
        EXPECT_TRUE(saveMeshFile(path, *owned));
        return path;
    }
    // The model of the kind defined through the workflow page's import button.
    void defineModel(QAbstractButton* button, const QString& path) {
        CmdWizardChoice* choice = wizard().workflowChoice();
        choice->setFileChooser([path](const QString&, const QString&, const QString&) { return path; });
        button->click();
        ASSERT_TRUE(waitUntil([&] { return !choice->isLoading(); }, 30000));
        settle();
    }
    // A new document, the workflow step entered on the bar, scheme 0 chosen on its tile (the product
    // dialog accepted), both arches defined.
    void startSmallDesign() {
        ASSERT_TRUE(window->newDocument(true));
        ASSERT_NE(stepButton(0), nullptr);
        stepButton(0)->click();
        settle();
        ASSERT_EQ(wizard().currentStepIndex(), 1);
        CmdWizardChoice* choice = wizard().workflowChoice();
        ASSERT_NE(choice, nullptr);
        {
            ModalAnswers answers(QMessageBox::Ok, true);
            choice->workflowButtons()->button(0)->click();
        }
        ASSERT_EQ(wizard().scheme(), 0);
        defineModel(ui().pbImportUpperArch, modelFile("upper.stl", octahedron({0, 0, 0}, 20)));
        defineModel(ui().pbImportLowerArch, modelFile("lower.stl", octahedron({0, 30, 0}, 20)));
        ASSERT_TRUE(choice->isCompleted());
        ASSERT_NE(stepButton(1), nullptr);
        ASSERT_TRUE(stepButton(1)->isEnabled()) << "the workflow step is done";
    }
    // The lower arch defined again, from another file: a change of the design.
    void redefineLowerArch() {
        boxes.queue(QMessageBox::Ok);  // "Redefine element?"
        defineModel(ui().pbImportLowerArch, modelFile("lower2.stl", octahedron({0, 35, 0}, 12)));
    }
    std::vector<point> lowerArchVertices() {
        Object3D* lower = scene()->getObject3D("lowerArch");
        return lower ? lower->mesh->vertices : std::vector<point>();
    }
    void pressCtrlS() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    }
    bool saveEnded() {
        return waitUntil([&] { return !saveCommand()->isSaving(); }, 30000);
    }
    QByteArray bytesOf(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    FileDialogAnswerer dialogs;
};

}  // namespace

TEST_F(SmallDesignTest, FileSaveAndSaveAsWriteTheDesignWhichReopensWithItsSteps) {
    ASSERT_NO_FATAL_FAILURE(startSmallDesign());
    QAction* save = fileEntry("Save");
    QAction* saveAs = fileEntry("Save as...");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(save->shortcut(), QKeySequence::keyBindings(QKeySequence::Save).value(0));
    EXPECT_TRUE(window->isModified()) << "defining the arches is a change";
    EXPECT_TRUE(save->isEnabled());

    // Ctrl+S on the untitled design asks for the file, as "Save as..." does.
    const QString first = file("design.3dw");
    dialogs.queue(first);
    ASSERT_NO_FATAL_FAILURE(pressCtrlS());
    ASSERT_TRUE(waitUntil([&] { return !dialogs.proposed.isEmpty(); }));
    ASSERT_TRUE(saveEnded());
    EXPECT_EQ(window->getDocumentPath(), first);
    EXPECT_FALSE(window->isModified());
    EXPECT_FALSE(save->isEnabled()) << "nothing left to save";

    // A change saved with Ctrl+S goes to the document's file without a dialog.
    ASSERT_NO_FATAL_FAILURE(redefineLowerArch());
    EXPECT_TRUE(window->isModified());
    const std::vector<point> redefined = lowerArchVertices();
    const QByteArray before = bytesOf(first);
    ASSERT_NO_FATAL_FAILURE(pressCtrlS());
    ASSERT_TRUE(waitUntil([&] { return saveCommand()->isSaving() || !window->isModified(); }));
    ASSERT_TRUE(saveEnded());
    EXPECT_EQ(dialogs.proposed.size(), 1);
    EXPECT_FALSE(window->isModified());
    EXPECT_NE(bytesOf(first), before);

    // "Save as..." asks again, proposing the document's name, and the copy becomes the document.
    const QString second = file("copy.3dw");
    dialogs.queue(second);
    saveAs->trigger();
    ASSERT_TRUE(saveEnded());
    ASSERT_EQ(dialogs.proposed.size(), 2);
    EXPECT_EQ(QFileInfo(dialogs.proposed[1]).completeBaseName(), "design");
    EXPECT_EQ(window->getDocumentPath(), second);
    EXPECT_EQ(boxes.seen.size(), 1) << "only the redefinition asked";

    // Reopened: the scheme, both arches (the lower one as redefined), the workflow step done and the
    // orientation step open to the user.
    ASSERT_TRUE(window->newDocument(true));
    ASSERT_EQ(scene()->getObject3D("upperArch"), nullptr);
    window->openDocument(first);
    ASSERT_TRUE(waitForLoads(openCommand(*window)));
    settle();
    EXPECT_EQ(window->getDocumentPath(), first);
    EXPECT_EQ(wizard().scheme(), 0);
    EXPECT_NE(scene()->getObject3D("upperArch"), nullptr);
    EXPECT_EQ(lowerArchVertices(), redefined);
    ASSERT_NE(wizard().workflowChoice(), nullptr);
    EXPECT_TRUE(wizard().workflowChoice()->isCompleted());
    ASSERT_NE(stepButton(1), nullptr);
    EXPECT_TRUE(stepButton(1)->isEnabled());
}

// --- closing ---

TEST_F(SmallDesignTest, ClosingAModifiedDesignAsksToSaveIt) {
    ASSERT_NO_FATAL_FAILURE(startSmallDesign());
    const QString path = file("closing.3dw");
    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        QString dialogAnswer;  // empty: the save dialog cancelled
        int boxes;             // the question, and the report that the window stays open
        bool closes;
    };
    // In order: each case leaves the design for the next, until the last closes the window.
    const Case cases[] = {
        {"Cancel keeps the design", QMessageBox::Cancel, QString(), 1, false},
        {"Yes with the save dialog cancelled keeps the window", QMessageBox::Yes, QString(), 2, false},
        {"Yes saves, then closes", QMessageBox::Yes, path, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.seen.clear();
        dialogs.proposed.clear();
        if (c.answer == QMessageBox::Yes) dialogs.queue(c.dialogAnswer);
        boxes.queue(c.answer);
        if (c.boxes == 2) boxes.queue(QMessageBox::Ok);
        EXPECT_FALSE(window->close()) << "the window waits for the answer's work";
        EXPECT_TRUE(waitUntil([&] { return boxes.seen.size() == c.boxes; }));
        EXPECT_EQ(dialogs.proposed.size(), c.answer == QMessageBox::Yes ? 1 : 0);
        ASSERT_FALSE(boxes.seen.isEmpty());
        EXPECT_EQ(boxes.seen[0].text, "Save document?");
        EXPECT_EQ(boxes.seen[0].informative, "Do you want to save the current document?");
        EXPECT_EQ(boxes.seen[0].buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Question);
        if (c.closes) {
            EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }, 30000));
            std::unique_ptr<WorkerDataIM> read(loadProjectFile(path, "closing"));
            EXPECT_TRUE(read->error.isEmpty()) << read->error.toStdString();
            EXPECT_EQ(read->scheme, 0);
        } else {
            settle();
            EXPECT_TRUE(window->isVisible());
            EXPECT_TRUE(window->isModified());
            EXPECT_NE(scene()->getObject3D("upperArch"), nullptr);
            EXPECT_FALSE(QFileInfo::exists(path));
        }
    }
}

TEST_F(SmallDesignTest, NoClosesTheModifiedDesignWithoutSaving) {
    ASSERT_NO_FATAL_FAILURE(startSmallDesign());
    boxes.queue(QMessageBox::No);
    EXPECT_TRUE(window->close());
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Save document?");
    settle();
    EXPECT_TRUE(dialogs.proposed.isEmpty());
}

// --- the automatic saving preference ---

TEST_F(SmallDesignTest, AStepChangeSavesTheDocumentToItsFileOnlyWithAutomaticSaving) {
    for (bool automatic : {false, true}) {
        SCOPED_TRACE(automatic ? "automatic saving on" : "automatic saving off");
        dialogs.proposed.clear();
        boxes.seen.clear();
        ASSERT_NO_FATAL_FAILURE(startSmallDesign());
        const QString path = file(automatic ? "auto.3dw" : "manual.3dw");
        dialogs.queue(path);
        ASSERT_NE(fileEntry("Save as..."), nullptr);
        fileEntry("Save as...")->trigger();
        ASSERT_TRUE(saveEnded());
        ASSERT_EQ(window->getDocumentPath(), path);
        ASSERT_NO_FATAL_FAILURE(redefineLowerArch());
        ASSERT_TRUE(window->isModified());
        const QByteArray before = bytesOf(path);
        preferences->setAutoSave(automatic);

        // On to the orientation step through the bar.
        stepButton(1)->click();
        ASSERT_EQ(wizard().currentStepIndex(), 2);
        if (automatic) {
            EXPECT_TRUE(
                waitUntil([&] { return !window->isModified() && !saveCommand()->isSaving(); }, 30000));
        } else {
            for (int i = 0; i < 20; ++i)
                settle();
            EXPECT_TRUE(window->isModified());
        }
        EXPECT_FALSE(saveCommand()->isSaving());
        EXPECT_EQ(bytesOf(path) != before, automatic);
        EXPECT_EQ(dialogs.proposed.size(), 1) << "only the first save asked for the file";
        EXPECT_EQ(boxes.seen.size(), 1) << "only the redefinition asked";
    }
}

TEST_F(SmallDesignTest, AutomaticSavingLeavesAnUntitledDesignToTheUser) {
    preferences->setAutoSave(true);
    ASSERT_NO_FATAL_FAILURE(startSmallDesign());
    stepButton(1)->click();
    ASSERT_EQ(wizard().currentStepIndex(), 2);
    for (int i = 0; i < 20; ++i)
        settle();
    EXPECT_TRUE(dialogs.proposed.isEmpty());
    EXPECT_FALSE(saveCommand()->isSaving());
    EXPECT_TRUE(window->isModified());
}
