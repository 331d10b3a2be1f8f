// Bracket editing on the bracket page of the real main window, on the synthetic upper arch: opening the
// editor from a tooth's edit button, the panel's step, undo, reset and option buttons, closing, the
// transfer bite question, projects without a chart, the height adjustment of the arch and a document
// reset while editing.
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <functional>
#include <map>
#include <utility>

#include "3DObjects/Handler3D.h"
#include "3DView/overlays/overlaylogframe.h"
#include "Commands/editors/scBracketEditor.h"
#include "MeshKernel/XForm.h"
#include "bracket_command_fixture.h"
#include "builders/brackets/bracketplacer.h"

namespace {

using brackettest::BracketCommandTest;
using meshkernel::point;

// Tests click the page's real widgets, then check one state from several sides: the scene's
// objects and labels, the command's editor, and what the panel shows or enables. openPage has to
// run first, because the edit buttons and scene lookups need the arch and its placed brackets.
// Confirmation texts collect in questions, and answer is the reply each one gets.
class BracketEditingTest : public BracketCommandTest {
protected:
    // The upper arch placed with chart C through its tab, the page open in direct mode.
    void openPage(bool withChart = true) {
        ASSERT_TRUE(loadArch(true));
        // Positions 1 to 5 of both quadrants are flagged before any placement. Tooth 16 stays out,
        // so the last test can use it as a bracket that must not move.
        for (const char* n : {"11", "12", "13", "14", "15", "21", "22", "23", "24", "25"})
            flag(QStringLiteral("bracketUsed_") + n);
        if (withChart) {
            command->startDirectBrackets();
            // Tabs count from zero: 2 is chart C, and the height adjustment test expects 3 for
            // chart D. The click is what places the brackets, so the page must be open already.
            tab(true, 2)->click();
            ASSERT_NE(scene()->getObject3D("bracket_13"), nullptr);
        } else {
            // Brackets placed as an older project stored them, without a table marker.
            const BracketPlacer placer(scene(), true, 0);
            QStringList teeth;
            std::vector<meshkernel::Mesh*> b, j, c;
            std::vector<bool> collisions;
            // The output lists run in parallel: b[i], j[i] and c[i] belong to teeth[i], and the
            // names built from that id are what the tests look up.
            ASSERT_TRUE(placer.placeBrackets(true, 2, teeth, b, j, c, collisions));
            for (int i = 0; i < teeth.size(); ++i) {
                scene()->addObject3D(b[i], "bracket_" + teeth[i], false, false);
                scene()->addObject3D(j[i], "jig_" + teeth[i], false, false);
                scene()->addObject3D(c[i], "cut_" + teeth[i], false, true);
            }
            // In this branch the page opens after the brackets are in the scene, so it meets them
            // as existing objects with no chart recorded.
            command->startDirectBrackets();
        }
        // Questions asked while opening are dropped, so a test can compare the whole list with
        // exactly what its own clicks asked.
        questions.clear();
    }
    QAbstractButton* edit(const char* tooth) { return button("pbTooth", tooth); }
    scBracketEditor* editor() { return command->bracketEditor(); }
    point originOf(const QString& n) { return scene()->getObject3D("bracket_" + n)->mesh->getFrameOrigin(); }
    // A missing label returns a non-empty text, so it cannot pass for an empty tip where a check
    // expects none.
    QString commandTip() {
        auto* label = scene()->getOverlayLogFrame()->findChild<QLabel*>("lbMessage");
        return label ? label->text() : QString("<none>");
    }
    // True only while a command is running and the wizard frame is disabled as well.
    bool editingLocked() { return window->isCommandRunning() && !ui->wizardframe->isEnabled(); }
};

TEST_F(BracketEditingTest, OpeningTakesThePanelAndTheOptionsAndClosingGivesThemBack) {
    openPage();
    // The page starts seated on the surface with the read-outs shown and only the tip turnable.
    EXPECT_TRUE(ui->cbAdaptToSuface->isChecked());
    EXPECT_TRUE(ui->cbBracketPosition->isChecked());
    EXPECT_FALSE(ui->pbTorqueMinus->isEnabled());
    EXPECT_TRUE(ui->pbTipPlus->isEnabled());

    edit("13")->click();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(editor()->getToothId(), "13");
    EXPECT_TRUE(editor()->isAdapting());
    EXPECT_NE(scene()->getLabel3D("distLz"), nullptr);
    EXPECT_EQ(ui->frBrackets->currentIndex(), 1);
    EXPECT_TRUE(editingLocked());
    EXPECT_FALSE(ui->pbDirectSaveChanges->isEnabled());
    EXPECT_FALSE(ui->pbBack->isEnabled());
    // Reset is available here because the brackets came from a chart; the test without a chart
    // expects the opposite.
    EXPECT_TRUE(ui->pbResetPosition->isEnabled());
    EXPECT_NE(scene()->getObject3D("jig_13"), nullptr) << "the jig the transfer bite needs stays";

    ui->pbCloseEditor->click();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(edit("13")->isChecked());
    EXPECT_EQ(ui->frBrackets->currentIndex(), 0);
    EXPECT_FALSE(editingLocked());
    EXPECT_TRUE(ui->pbBack->isEnabled());
    EXPECT_EQ(scene()->getLabel3D("distLz"), nullptr);
    EXPECT_FALSE(scene()->hasHandlers());
}

// Each row runs on a freshly opened page. A failed ASSERT leaves only that row's lambda, so the
// reset after it still runs and the next row starts clean.
TEST_F(BracketEditingTest, EditingEdgeCases) {
    const struct {
        const char* what;
        std::function<void()> run;
    } cases[] = {
        {"the same button closes without a definition change",
         [this] {
             edit("13")->click();
             int changed = 0;
             // The connection lives as long as this context object. It is destroyed before the
             // counter the slot captures by reference, so later signals from the command cannot
             // write to a dead variable.
             QObject context;
             QObject::connect(command, &Command::definitionChanged, &context, [&] { ++changed; });
             edit("13")->click();
             EXPECT_EQ(editor(), nullptr);
             EXPECT_FALSE(editingLocked());
             EXPECT_EQ(ui->frBrackets->currentIndex(), 0);
             EXPECT_EQ(changed, 0);
         }},
        {"another tooth moves the editor",
         [this] {
             edit("13")->click();
             edit("12")->click();
             ASSERT_NE(editor(), nullptr);
             EXPECT_EQ(editor()->getToothId(), "12");
             EXPECT_FALSE(edit("13")->isChecked());
             EXPECT_TRUE(edit("12")->isChecked());
         }},
        {"adapt switches the torque and rotation buttons before any editor",
         [this] {
             ui->cbAdaptToSuface->setChecked(false);
             for (QPushButton* b :
                  {ui->pbTorqueMinus, ui->pbTorquePlus, ui->pbRotationMinus, ui->pbRotationPlus})
                 EXPECT_TRUE(b->isEnabled());
             ui->cbAdaptToSuface->setChecked(true);
             EXPECT_FALSE(ui->pbRotationPlus->isEnabled());
             EXPECT_TRUE(ui->pbTipMinus->isEnabled());
             EXPECT_EQ(editor(), nullptr);
         }},
        {"a change of 0.01 leaves the adjustment off",
         [this] {
             edit("13")->click();
             // The limit lies between 0.01 and 0.02 in either direction. On and off rows
             // alternate, so every call has to flip the button rather than find it already right.
             for (const auto& [delta, on] : {std::pair{0.02f, true}, std::pair{0.01f, false},
                                             std::pair{-0.02f, true}, std::pair{-0.01f, false}}) {
                 // The slot is called by name, so the argument types must match its signature. On
                 // the same thread it runs at once, and the next lines can check the result.
                 QMetaObject::invokeMethod(command, "onBracketChanged", Q_ARG(float, 4.0f),
                                           Q_ARG(float, delta));
                 EXPECT_EQ(ui->pbAdjustBracketsHeigh->isEnabled(), on) << delta;
                 EXPECT_EQ(commandTip().isEmpty(), !on) << delta;
             }
         }},
        {"the other arch's red jigs are hidden while editing",
         [this] {
             Object3D* lower = add("jig_33");
             lower->setColor(Qt::red);
             // Both jigs are red and visible before editing, so the arch is the only difference
             // that can decide which one is hidden.
             Object3D* upper = scene()->getObject3D("jig_12");
             upper->setColor(Qt::red);
             upper->setVisible(true);
             edit("13")->click();
             EXPECT_FALSE(lower->isVisible());
             EXPECT_TRUE(upper->isVisible());
             ui->pbCloseEditor->click();
             EXPECT_TRUE(lower->isVisible());
             EXPECT_TRUE(upper->isVisible());
         }},
        {"step buttons move by the step fields",
         [this] {
             edit("13")->click();
             const point O = editor()->getOrigin(), X = editor()->getAxisX();
             ui->dsbAngularStep->setValue(2.0);
             ui->pbTipPlus->click();
             // The dot product of the old and new unit axes is the cosine of the turn: cos 2° is
             // about 0.9994, and the tolerance admits roughly 1.8° to 2.2°.
             EXPECT_NEAR(meshkernel::dot(editor()->getAxisX(), X), std::cos(2.0 * M_PI / 180), 1e-4);
             ui->dsbLinearStep->setValue(0.5);
             ui->pbIncisal->click();
             // Adaptation is still on, so the bracket follows the surface and the straight
             // distance need not be exactly 0.5; 0.35 to 0.65 passes.
             EXPECT_NEAR(meshkernel::dist(editor()->getOrigin(), O), 0.5f, 0.15f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        openPage();
        c.run();
        // Some rows leave their editor open, as the one moving to tooth 12 does; the reset closes
        // it before the next page opens.
        window->resetDocument();
        questions.clear();
    }
}

TEST_F(BracketEditingTest, ChangingTheOrientationRemovesTheTransferBite) {
    openPage();
    add("transfer_bite_upper");
    answer = false;
    edit("13")->click();
    // Refusing must leave everything as it was, so the same bite serves for the accepted round
    // below.
    EXPECT_EQ(questions, QStringList{"Change bracket orientation?"});
    EXPECT_FALSE(edit("13")->isChecked());
    EXPECT_EQ(editor(), nullptr);
    EXPECT_NE(scene()->getObject3D("transfer_bite_upper"), nullptr);

    answer = true;
    edit("13")->click();
    EXPECT_NE(editor(), nullptr);
    EXPECT_EQ(scene()->getObject3D("transfer_bite_upper"), nullptr)
        << "its openings were made for the old place";
    EXPECT_TRUE(modified());
}

TEST_F(BracketEditingTest, WithoutAChartTheEditorOpensButCannotReset) {
    openPage(false);
    edit("13")->click();
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->hasChartHeight());
    EXPECT_FALSE(ui->pbResetPosition->isEnabled());
    ui->pbCloseEditor->click();
    // Closing enables reset again although the brackets still have no chart: the button is held
    // off for the open editor.
    EXPECT_TRUE(ui->pbResetPosition->isEnabled());
    // A tooth the editor cannot take (its bracket gone) is refused with a reason and its button unchecked.
    scene()->removeObject3DNamed("bracket_12", false);
    // click() does nothing on a disabled button, so it is enabled by hand to make sure the request
    // reaches the command.
    edit("12")->setEnabled(true);
    edit("12")->click();
    EXPECT_EQ(editor(), nullptr);
    EXPECT_FALSE(edit("12")->isChecked());
    EXPECT_EQ(ui->frBrackets->currentIndex(), 0);
    EXPECT_FALSE(editingLocked());
    EXPECT_TRUE(sceneMessage().contains("no bracket on tooth 12")) << sceneMessage().toStdString();
}

TEST_F(BracketEditingTest, ADocumentResetWhileEditingClosesTheEditor) {
    for (const bool newDocument : {false, true}) {
        SCOPED_TRACE(newDocument);
        openPage();
        edit("13")->click();
        ASSERT_NE(editor(), nullptr);
        if (newDocument)
            window->newDocument(true);
        else
            window->resetDocument();
        EXPECT_EQ(editor(), nullptr);
        EXPECT_FALSE(scene()->hasHandlers());
        EXPECT_EQ(scene()->getLabel3D("distLz"), nullptr);
        EXPECT_FALSE(editingLocked());
        // The button is looked up again after the reset, and the null test comes first in case the
        // page no longer has it.
        EXPECT_FALSE(edit("13") && edit("13")->isChecked());
    }
}

// Tooth 13 opened from its button, dragged and stepped, undone, reset to its chart and then carried
// over to the arch: the new height's chart D is checked and the other teeth of positions 1 to 5 move.
TEST_F(BracketEditingTest, EditDragStepUndoResetAndAdjustTheArch) {
    openPage();
    Object3D* molar = add("bracket_16");
    std::map<QString, point> before;
    // Tooth 13 is left out because it is the one edited; its own position is compared separately.
    for (const char* n : {"11", "12", "14", "15", "21", "22", "23", "24", "25"})
        before[n] = originOf(n);
    const point molarOrigin = molar->mesh->getFrameOrigin();

    // With adaptation off, moves are not reseated on the surface, so the drag and steps below stay
    // straight.
    ui->cbAdaptToSuface->setChecked(false);
    edit("13")->click();
    ASSERT_NE(editor(), nullptr);
    const point opened = editor()->getOrigin();
    // A drag step of the trnX handle as the controller makes it.
    Handler3D* h = editor()->getTrnXHandle();
    const point d = 0.3f * editor()->getAxisX();
    // The handle moves first; the editor then reads it by name, and the completion call ends the
    // drag.
    h->transform(meshkernel::xform::trans(d[0], d[1], d[2]), false);
    editor()->updateHandler(h->name);
    editor()->transformHandlerCompleted(h->name);
    EXPECT_GT(meshkernel::dist(editor()->getOrigin(), opened), 0.2f);
    ui->dsbLinearStep->setValue(0.3);
    ui->pbMesial->click();
    EXPECT_EQ(originOf("13"), editor()->getOrigin());

    answer = false;
    ui->pbUndoPosition->click();
    EXPECT_NE(editor()->getOrigin(), opened);
    answer = true;
    // One accepted undo takes back the drag and the mesial step together, to exactly the opening
    // position. The refused one before it changed nothing but is still listed among the questions.
    ui->pbUndoPosition->click();
    EXPECT_EQ(editor()->getOrigin(), opened);
    ui->pbIncisal->click();
    ui->pbResetPosition->click();
    // The bracket was opened at its chart position, so reset leads back there, within a small
    // tolerance rather than exactly.
    EXPECT_NEAR(meshkernel::dist(editor()->getOrigin(), opened), 0, 1e-4f);
    EXPECT_EQ(questions,
              QStringList({"Undo bracket editing", "Undo bracket editing", "Reset bracket positioning"}));

    // Half a millimetre towards the incisal edge: 4.5 under the crown top is chart D's value for a canine.
    ui->dsbLinearStep->setValue(0.5);
    ui->pbIncisal->click();
    ASSERT_TRUE(ui->pbAdjustBracketsHeigh->isEnabled());
    // Taken now because the adjustment closes the editor, after which there is nothing left to
    // ask.
    const point edited = editor()->getOrigin();
    // Only the part of the move along the tooth's own axis counts as height, with its sign.
    const float delta =
        meshkernel::dot(edited - opened, scene()->getObject3D("tooth_13")->mesh->getFrameAxisZ());
    questions.clear();
    ui->pbAdjustBracketsHeigh->click();
    EXPECT_EQ(questions, QStringList{"Bracket height variation"});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(checkedTab(true), 3);
    EXPECT_EQ(bracketmarkers::chartOf(scene(), true), 3);
    EXPECT_FALSE(ui->pbAdjustBracketsHeigh->isEnabled());
    // The edited bracket keeps its exact place; it is not set anew from chart D.
    EXPECT_EQ(originOf("13"), edited);
    for (const auto& [n, o] : before) {
        const point axis = scene()->getObject3D("tooth_" + n)->mesh->getFrameAxisZ();
        // Each tooth is measured along its own axis, not tooth 13's. For a delta of 0.5, a height
        // change from 0.45 to 0.55 passes.
        EXPECT_NEAR(meshkernel::dot(originOf(n) - o, axis), delta, 0.05f) << n.toStdString();
    }
    EXPECT_EQ(molar->mesh->getFrameOrigin(), molarOrigin);
}

}  // namespace
