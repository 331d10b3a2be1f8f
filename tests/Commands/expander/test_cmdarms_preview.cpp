// The arms step on bands painted on the first molars of the synthetic upper arch (synthetic_arch.h;
// synthetic, not clinical): a hook placed on the arch and the framework preview built on the pool with it,
// and the preview's refusal when a band's area has left the arch.
#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QPushButton>

#include "3DObjects/Curve3D.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/expander/cmdarms.h"
#include "manual_selection_fixture.h"

namespace {

using meshkernel::point;

class ArmsPreviewTest : public ManualSelectionJobTest {
protected:
    void TearDown() override {
        if (arms) arms->leaveCommand();
        arms.reset();
        ManualSelectionJobTest::TearDown();
    }
    // The text the scene's message overlay shows now.
    QString sceneMessage() {
        const QList<QGraphicsItem*> items = scene()->items();
        for (QGraphicsItem* item : items)
            if (auto* message = dynamic_cast<MessageOnScene*>(item)) return message->text();
        return QString();
    }
    void startArms() {
        arms.reset(qobject_cast<CmdArms*>(createArms(window.get())));
        ASSERT_NE(arms, nullptr);
        arms->initWithPreselections();
        settle();
    }
    std::unique_ptr<CmdArms> arms;
};

TEST_F(ArmsPreviewTest, TheFrameworkPreviewIsBuiltWithAHookOnTheArch) {
    paintMolarBands();
    if (HasFatalFailure()) return;

    startArms();
    if (HasFatalFailure()) return;
    // The band step is the workflow's current one here and the steps after it report completed: a hook
    // change asks before they go, and is let through.
    arms->setConfirmation([](const QString&, const QString&) { return true; });
    ui->pbPickHookPosition->click();
    emit scene()->pointPickedOnObject(molar("26"), 0, wizard->workingArchName());
    ASSERT_NE(scene()->getCurve3D("hook_left"), nullptr);

    ASSERT_TRUE(ui->pbPreview_Arms->isEnabled());
    ui->pbPreview_Arms->click();
    EXPECT_TRUE(arms->isPreviewRunning());
    ASSERT_TRUE(waitUntil([this] { return !arms->isPreviewRunning(); }, 240000));
    settle();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    Object3D* preview = scene()->getObject3D("frameWork_preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_GT(preview->mesh->faces.size(), 0u);
    EXPECT_EQ(preview->getColor(), QColor(202, 53, 83));
    EXPECT_FALSE(preview->persistent);
    EXPECT_FALSE(window->isCommandRunning()) << "the busy page has ended";
    EXPECT_FLOAT_EQ(scene()->getTreeViewFrame()->getGroupOpacity(ExpanderGroup), 20.0f);

    // The next hook action starts a new design step: the preview goes.
    ui->pbPickHookPosition->click();
    EXPECT_FALSE(has("frameWork_preview"));
}

// A band whose painted area no longer lies on the arch: the preview is not built, and its message names
// the band and the step that paints it.
TEST_F(ArmsPreviewTest, APreviewWithAnEmptyBandNamesTheBandAndTheStep) {
    paintMolarBands();
    if (HasFatalFailure()) return;
    for (point& v : scene()->getObject3D("selection_1")->mesh->vertices)
        v[2] += 50.0f;
    startArms();
    if (HasFatalFailure()) return;
    ui->pbPreview_Arms->click();
    ASSERT_TRUE(waitUntil([this] { return !arms->isPreviewRunning(); }, 240000));
    settle();
    EXPECT_EQ(scene()->getObject3D("frameWork_preview"), nullptr);
    const QString message = sceneMessage();
    EXPECT_TRUE(message.startsWith("The framework preview has not been built")) << message.toStdString();
    EXPECT_TRUE(message.contains("the left band (selection_1)")) << message.toStdString();
    EXPECT_TRUE(message.contains("Band areas step")) << message.toStdString();
    EXPECT_FALSE(window->isCommandRunning());
}

}  // namespace
