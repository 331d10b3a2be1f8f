// The orientation command's read-outs of the handle events, the moves typed into the fields, "Reset
// position" and "Redefine orientation", on the real main window. The copy with its handles comes from a
// redefinition of an accepted orientation (no evaluation job needed); handle events are emitted scene
// signals.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <cmath>
#include <limits>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Handler3D.h"
#include "orienter_fixture.h"
#include "scene_test_support.h"
#include "signal_record.h"

namespace {

using meshkernel::point;

class OrienterHandles : public OrienterTest {
protected:
    // An accepted orientation of the upper arch, with an additional arm, redefined: a copy with handles.
    void redefine(int scheme = 0) {
        add(octahedron({0, 0, 0}, 10), "upperArch");
        add(octahedron({0, 0, 0}, 10), "lowerArch");
        for (const char* name : {"upper_refined", "upper_undercut", "lower_refined", "lower_undercut"})
            add(octahedron({0, 0, 0}, 9), name);
        add(octahedron({0, 0, 0}, 1), "armAdd_def_1_0.5_0");
        scene()->addCurve3D({{0, 0, 0}, {1, 0, 0}}, QColor(Qt::green), "armAdd_1", 0);
        command->setConfirmation([this](const QString& text, const QString& info) {
            asked << text + " | " + info;
            return answer;
        });
        start(scheme);
        ASSERT_EQ(command->mode(), 1);
        changed = std::make_unique<SignalRecord<>>(command.get(), &Command::definitionChanged);
        ui->pbRedefineOrientation->click();
        settle();
    }
    Object3D* copy() { return command->orientedCopyObject(); }
    point copyOrigin() { return copy()->mesh->getFrameOrigin(); }
    const movementfields::Readouts& readouts() { return command->readoutState(); }
    QDoubleSpinBox* field(int i) {
        return i == 0 ? ui->dsbTransf0_Orient : i == 1 ? ui->dsbTransf1_Orient : ui->dsbTransf2_Orient;
    }

    bool answer = true;
    QStringList asked;
    std::unique_ptr<SignalRecord<>> changed;
};

TEST_F(OrienterHandles, RedefinitionRemovesWhatWasBuiltAndStartsACopyWithHandles) {
    redefine();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0],
              "Redefine orientation? | Are you sure to redefine the models orientation?\nAll elements build "
              "later using this element will be deleted.");
    for (const char* gone : {"upper_refined", "upper_undercut", "armAdd_def_1_0.5_0"})
        EXPECT_EQ(scene()->getObject3D(gone), nullptr) << gone;
    EXPECT_EQ(scene()->getCurve3D("armAdd_1"), nullptr);
    EXPECT_NE(scene()->getObject3D("lower_refined"), nullptr) << "the other arch's models stay";
    ASSERT_NE(copy(), nullptr);
    EXPECT_EQ(copy()->mesh->vertices, scene()->getObject3D("upperArch")->mesh->vertices);
    EXPECT_NE(copy()->mesh, scene()->getObject3D("upperArch")->mesh);
    EXPECT_FALSE(copy()->persistent);
    EXPECT_EQ(copy()->getColor(), QColor(230, 230, 230));
    EXPECT_FALSE(scene()->getObject3D("upperArch")->isVisible());
    for (int kind : {0, 2, 3, 4, 5, 6, 7})
        EXPECT_NE(command->handlerOfKind(kind), nullptr) << kind;
    EXPECT_NE(scene()->getPlane3D("XZ"), nullptr);
    EXPECT_EQ(command->mode(), 4);
    EXPECT_TRUE(ui->pbPickRefsPoints->isEnabled() && ui->pbResetMovements->isEnabled());
    EXPECT_TRUE(ui->pbRedefineOrientation->isHidden());
    EXPECT_EQ(readouts().mode, 2);
    EXPECT_EQ(ui->lbTransf1_Orient->text(), "Longitudinal");
    EXPECT_EQ(changed->count(), 1);
    EXPECT_TRUE(window->isModified());
}

TEST_F(OrienterHandles, ARefusedRedefinitionAndTheWexaSchemesModels) {
    struct Case {
        const char* name;
        int scheme;
        bool answer;
        QStringList gone, kept;
    };
    const Case cases[] = {
        {"refused", 0, false, {}, {"upper_refined", "upper_undercut", "armAdd_def_1_0.5_0"}},
        {"Wexa", 23, true, {"upper_refined", "lower_refined"}, {"upper_undercut", "lower_undercut"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        redefine(c.scheme);
        for (const QString& name : c.gone)
            EXPECT_EQ(scene()->getObject3D(name), nullptr) << name.toStdString();
        for (const QString& name : c.kept)
            EXPECT_NE(scene()->getObject3D(name), nullptr) << name.toStdString();
        EXPECT_EQ(copy() != nullptr, c.answer);
        EXPECT_EQ(command->mode(), c.answer ? 4 : 1);
        command->leaveCommand();
        window->resetDocument();
        settle();
    }
}

TEST_F(OrienterHandles, ReadOutsFollowTheHandleEvents) {
    redefine();
    ASSERT_NE(copy(), nullptr);
    // The Sagittal field shows the Z translation negated; typing -3 then moves by +1 along Z.
    emit scene()->handlerTranslation(7, 2.0f);
    EXPECT_DOUBLE_EQ(field(2)->value(), -2.0);
    const point before = copyOrigin();
    field(2)->setValue(-3.0);
    settle();
    EXPECT_NEAR(copyOrigin()[2] - before[2], 1.0f, 1e-4f);
    EXPECT_EQ(readouts().currentKind, 7);

    // Kind 5 then kind 6: the Transversal field keeps 2, the middle one shows 3.
    emit scene()->handlerTranslation(5, 2.0f);
    emit scene()->handlerTranslation(6, 3.0f);
    EXPECT_DOUBLE_EQ(field(0)->value(), 2.0);
    EXPECT_DOUBLE_EQ(field(1)->value(), 3.0);
    EXPECT_FALSE(field(0)->isHidden());

    // A rotation of 0.5 rad about Y: only the middle field, in degrees; a rotation after a translation
    // starts the fields from 0.
    emit scene()->handlerRotation(4, 0.5f);
    EXPECT_NEAR(field(1)->value(), 28.65, 1e-9);
    EXPECT_DOUBLE_EQ(field(0)->value(), 0.0);
    EXPECT_EQ(field(1)->suffix(), "\u00b0");
    EXPECT_EQ(ui->lbTransf1_Orient->text(), "Longitudinal angle");
    EXPECT_TRUE(field(0)->isHidden() && ui->lbTransf0_Orient->isHidden());
    EXPECT_EQ(readouts().mode, 1);
    // Typing 30 turns the copy through the kind-4 handle.
    const meshkernel::point axisBefore = copy()->mesh->getFrameAxisX();
    field(1)->setValue(30.0);
    settle();
    const float turned =
        std::acos(std::clamp(meshkernel::dot(axisBefore, copy()->mesh->getFrameAxisX()), -1.0f, 1.0f));
    EXPECT_NEAR(turned, (30.0 - 28.6479) * 0.017453292519943295, 1e-3);

    // Free movement: dx, dy, dz unchanged in the three fields, the message with the label "Movement".
    emit scene()->handlerMovement(0, 1.0f, -2.5f, 0.25f);
    EXPECT_DOUBLE_EQ(field(0)->value(), 1.0);
    EXPECT_DOUBLE_EQ(field(1)->value(), -2.5);
    EXPECT_DOUBLE_EQ(field(2)->value(), 0.25);
    EXPECT_EQ(sceneMessage(), "Movement (1.00,-2.50,0.25)mm");
    emit scene()->handlerMovementCompleted(0);
    EXPECT_TRUE(sceneMessage().isEmpty());
}

TEST_F(OrienterHandles, SelectingAHandleSetsTheModeOnlyWhenTheKindChanges) {
    redefine();
    struct Step {
        int kind;
        int mode;
        const char* middleLabel;
    };
    const Step steps[] = {{5, 2, "Longitudinal"},
                          {3, 1, "Transversal angle"},
                          {3, 1, "Transversal angle"},
                          {2, 1, "Sagittal angle"}};
    emit scene()->handlerTranslation(5, 4.0f);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.kind);
        emit scene()->handlerSelected(s.kind);
        EXPECT_EQ(readouts().mode, s.mode);
        EXPECT_EQ(readouts().currentKind, s.kind);
        EXPECT_EQ(ui->lbTransf1_Orient->text(), s.middleLabel);
    }
    // After the translation, the rotation selection set every field to 0.
    EXPECT_DOUBLE_EQ(field(0)->value(), 0.0);
}

TEST_F(OrienterHandles, TypedValuesThatAreNotFiniteOrWithoutACopyMoveNothing) {
    redefine();
    ASSERT_NE(copy(), nullptr);
    emit scene()->handlerSelected(5);
    const point before = copyOrigin();
    QMetaObject::invokeMethod(field(0), "valueChanged",
                              Q_ARG(double, std::numeric_limits<double>::quiet_NaN()));
    settle();
    EXPECT_EQ(copyOrigin(), before);
    EXPECT_EQ(readouts().values[0], 0.0f) << "no value kept";
    // A later value moves by its difference to the last finite one.
    field(0)->setValue(1.5);
    settle();
    EXPECT_NEAR(copyOrigin()[0] - before[0], 1.5f, 1e-4f);

    // Reset: the copy back where it was made, the read-outs hidden, new handles.
    ui->pbResetMovements->click();
    settle();
    EXPECT_EQ(copyOrigin(), before);
    EXPECT_EQ(readouts().mode, 0);
    EXPECT_TRUE(field(1)->isHidden() && ui->lbTransf1_Orient->isHidden());
    EXPECT_EQ(readouts().values[0], 0.0f);
    EXPECT_NE(command->handlerOfKind(5), nullptr);

    // Without a copy: nothing to reset, a typed value is kept and moves nothing.
    command->leaveCommand();
    command->runCommand();
    ASSERT_EQ(copy(), nullptr);
    ui->pbResetMovements->click();
    field(2)->setValue(4.0);
    EXPECT_EQ(readouts().values[2], 4.0f);
}

}  // namespace
