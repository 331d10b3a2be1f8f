// The support bars step on bands painted on the first molars of the synthetic upper arch (synthetic_arch.h;
// synthetic, not clinical): a support picked across the palate from band to band, the framework preview
// with its separate supports body, and a refused preview.
#include <gtest/gtest.h>

#include "3DObjects/Curve3D.h"
#include "Commands/expander/cmdsupports.h"
#include "manual_selection_fixture.h"

namespace {

class SupportsPreviewTest : public ManualSelectionJobTest {
protected:
    void TearDown() override {
        if (supports) supports->leaveCommand();
        supports.reset();
        ManualSelectionJobTest::TearDown();
    }
    void startSupports() {
        supports.reset(qobject_cast<CmdSupports*>(createSupports(window.get())));
        ASSERT_NE(supports, nullptr);
        supports->initWithPreselections();
        settle();
    }
    // The limit only keeps a hang from blocking the suite.
    bool previewEnded() {
        const bool ended = waitUntil([this] { return !supports->isJobRunning(); }, 240000);
        settle();
        return ended;
    }
    std::unique_ptr<CmdSupports> supports;
};

TEST_F(SupportsPreviewTest, ASupportBetweenTheMolarBandsIsPreviewedWithTheFramework) {
    paintMolarBands();
    if (HasFatalFailure()) return;

    startSupports();
    ui->pbSupport0->click();
    emit scene()->pointPickedOnObject(molar("16"), 0, "band_0");
    emit scene()->pointPickedOnObject(molar("26"), 0, "band_1");
    ASSERT_NE(scene()->getCurve3D("bar_0"), nullptr);
    ASSERT_TRUE(ui->pbPreview_Supports->isEnabled());

    ui->pbPreview_Supports->click();
    EXPECT_TRUE(supports->isJobRunning());
    ASSERT_TRUE(previewEnded());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"frameWork_preview", "supports_preview"}) {
        Object3D* preview = scene()->getObject3D(name);
        ASSERT_NE(preview, nullptr) << name;
        EXPECT_GT(preview->mesh->faces.size(), 0u) << name;
        EXPECT_EQ(preview->getColor(), QColor(202, 53, 83)) << name;
        EXPECT_FALSE(preview->persistent) << name;
    }
    EXPECT_FALSE(window->isCommandRunning());

    // A new definition shows the construction view: the preview goes.
    ui->pbSupport1->click();
    EXPECT_FALSE(has("frameWork_preview") || has("supports_preview"));
}

TEST_F(SupportsPreviewTest, ARefusedPreviewShowsWhy) {
    addArch();
    scene()->addObject3D(bandPad(), "upper_undercut", false, true);
    start();
    setRadiusSlider(200);
    stroke({meshkernel::point(-6, 0, 0)});
    command->leaveCommand();
    startSupports();
    ui->pbSupport0->click();
    emit scene()->pointPickedOnObject(meshkernel::point(-6, 0, 0), 0, "band_0");
    emit scene()->pointPickedOnCurve(meshkernel::point(6, 0, 0), "arm_0");
    ASSERT_TRUE(ui->pbPreview_Supports->isEnabled());
    boxes.queue(QMessageBox::Ok);
    ui->pbPreview_Supports->click();
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }));
    EXPECT_EQ(boxes.seen[0].text, "The framework preview cannot be built.");
    EXPECT_TRUE(boxes.seen[0].informative.contains("upper_refined"))
        << boxes.seen[0].informative.toStdString();
    EXPECT_FALSE(supports->isJobRunning());
    EXPECT_FALSE(window->isCommandRunning());
}

}  // namespace
