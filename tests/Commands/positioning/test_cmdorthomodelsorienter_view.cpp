// The orientation step of an opened project on the shown main window, driven as the user works: the step
// bar's buttons, drags on the visibility panel's sliders and double-clicks on the 3-D view at the screen
// positions of the reference points of the turned synthetic arches (turned_arch.h; synthetic, not clinical)
// after a frame is drawn. Seen from the occlusal side of the upper arch the lower one lies in front of it,
// so the user hides the lower arch before picking.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QGraphicsProxyWidget>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <cmath>

#include "3DView/customgraphicsview.h"
#include "3DView/overlays/treeviewframe.h"
#include "MeshKernel/kdtree.h"
#include "gl_test_support.h"
#include "orienter_fixture.h"
#include "project_load_support.h"
#include "step_bar.h"

namespace {

using meshkernel::point;

// The evaluation and the refinement on the synthetic arches.
constexpr int kJobLimitMs = 240000;

class OrienterOpenedProject : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        meshkernel::enable_messages(false);
    }

    Wizard& wizard() { return *window->getWizard(); }
    Ui_MainWindow& ui() { return *window->getUi(); }
    QGraphicsView* view() { return ui().OGLWidget; }
    QWidget* viewport() { return view()->viewport(); }
    TreeViewFrame* panel() { return scene()->getTreeViewFrame(); }
    QSlider* slider(const char* name) { return panel()->findChild<QSlider*>(name); }
    CmdOrthoModelsOrienter* orienter() {
        const int step = int(wizard().variableStepKinds().indexOf(StepKind::Orientation)) + 1;
        return qobject_cast<CmdOrthoModelsOrienter*>(wizard().stepCommand(step));
    }

    // A project of the scheme with the two turned arches, the lower one stored as `lowerShown`, the upper
    // one with the opacity `upperAlpha`; opened and loaded.
    void openProject(int scheme, bool lowerShown, float upperAlpha = 1.0f) {
        ASSERT_TRUE(upper.turned && lower.turned) << "the synthetic arch union failed";
        ProjectWriteData w;
        w.objects.push_back({"upperArch", upper.turned.get(), Qt::gray, upperAlpha, true, false, false});
        w.objects.push_back(
            {"lowerArch", lower.turned.get(), Qt::gray, lowerShown ? 1.0f : 0.0f, lowerShown, false, false});
        w.scheme = scheme;
        window->openDocument(writeProjectFile(file(QString("case%1.3dw").arg(scheme)), w));
        ASSERT_TRUE(waitForLoads(openCommand(*window)));
        settle();
    }
    // Clicks the orientation's button on the step bar.
    void enterOrientation() {
        QAbstractButton* button = stepBarButtonOfKind(ui(), wizard(), StepKind::Orientation);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        button->click();
        settle();
        ASSERT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageOrientOrthoModels);
        ASSERT_NE(orienter(), nullptr);
    }

    void drawFrame() {
        scene()->update();
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        readFramebuffer(static_cast<QOpenGLWidget*>(viewport()));
    }
    void mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(p), QPointF(viewport()->mapToGlobal(p)), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &event);
    }
    // Where a point of a panel widget shows on the view.
    QPoint onView(QWidget* w, QPoint local) {
        const QPointF inScene = panel()->graphicsProxyWidget()->mapToScene(QPointF(w->mapTo(panel(), local)));
        return view()->mapFromScene(inScene);
    }
    // The slider's handle dragged to its left end.
    void dragToZero(QSlider* s) {
        QStyleOptionSlider option;
        option.initFrom(s);
        option.orientation = s->orientation();
        option.minimum = s->minimum();
        option.maximum = s->maximum();
        option.sliderPosition = option.sliderValue = s->value();
        option.subControls = QStyle::SC_All;
        const QRect handle =
            s->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s);
        const QPoint from = onView(s, handle.center()), to = onView(s, QPoint(0, handle.center().y()));
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i)
            mouse(QEvent::MouseMove, from + (to - from) * i / 4, Qt::NoButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
        settle();
    }
    void doubleClickAt(const point& p) {
        drawFrame();
        const point s = scene()->projectToScreen(p);
        const QPoint at(int(std::lround(s[0])), int(std::lround(s[1])));
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        mouse(QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        settle();
    }
    // "Orient with refs points", then the five points double-clicked as seen along viewDirection; true
    // once the evaluation has shown the oriented copy.
    bool orientFrom(const std::array<point, 5>& picks, const point& viewDirection) {
        ui().pbPickRefsPoints->click();
        settle();
        lookAlong(*scene(), viewDirection);
        for (const point& p : picks)
            doubleClickAt(p);
        return waitUntil([&] { return !orienter()->isEvaluating(); }, kJobLimitMs) &&
               orienter()->orientedCopyObject() != nullptr;
    }
    // "Next" accepts the orientation; true once the refined models are built.
    bool acceptWithNext() {
        if (!ui().tbNext->isEnabled()) return false;
        ui().tbNext->click();
        if (!waitUntil([&] { return !orienter()->isRefining(); }, kJobLimitMs)) return false;
        settle();
        return orienter()->isCompleted();
    }
    Object3D* arch(const char* name) { return scene()->getObject3D(name); }

    const turnedarch::Arch upper = turnedarch::makeArch(true), lower = turnedarch::makeArch(false);
};

// A slider of the panel takes the drag on the orientation page of an opened project: the lower arch fades
// out.
TEST_F(OrienterOpenedProject, ThePanelTakesTheDragAtOnce) {
    for (int scheme : {0, 23}) {
        SCOPED_TRACE(scheme);
        boxes.queue(QMessageBox::Ok);  // the discard question of the second project
        openProject(scheme, true);
        enterOrientation();
        QSlider* lowerRow = slider("hsLowerOpacity");
        ASSERT_NE(lowerRow, nullptr);
        EXPECT_TRUE(lowerRow->isEnabled());
        EXPECT_TRUE(slider("hsUpperOpacity")->isEnabled());
        EXPECT_EQ(lowerRow->value(), 100);
        dragToZero(lowerRow);
        EXPECT_EQ(lowerRow->value(), 0);
        EXPECT_FALSE(arch("lowerArch")->isVisible());
        EXPECT_EQ(arch("lowerArch")->getAlpha(), 0.0f);
    }
}

// A Wexa project whose upper arch was left faded and whose lower arch was hidden: the step leaves the
// lower arch hidden, the five picks on the upper arch register, and the acceptance keeps the lower arch
// as the user had it.
TEST_F(OrienterOpenedProject, WexaPicksRegisterAndTheLowerArchStaysAsTheUserSetIt) {
    openProject(23, false, 0.4f);
    enterOrientation();
    EXPECT_FALSE(arch("lowerArch")->isVisible());
    EXPECT_EQ(slider("hsLowerOpacity")->value(), 0);

    ASSERT_TRUE(orientFrom(upper.picks, upper.viewDirection))
        << "reference points taken: " << orienter()->referencePointCount();
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    EXPECT_EQ(arch("upperArch")->getAlpha(), 1.0f);
    // Leaving the step gives the models back before the refinement starts (the next step then arranges
    // the scene for itself).
    ui().tbNext->click();
    EXPECT_TRUE(orienter()->isRefining());
    EXPECT_TRUE(arch("upperArch")->isVisible());
    EXPECT_FALSE(arch("lowerArch")->isVisible());
    EXPECT_TRUE(waitUntil([&] { return !orienter()->isRefining(); }, kJobLimitMs));
}

// An accepted orientation redefined: the model's copy shows with its handles, a new series of picks lands
// on the model and the new orientation is accepted.
TEST_F(OrienterOpenedProject, ARedefinedOrientationIsShownPickedAgainAndAccepted) {
    openProject(0, true);
    enterOrientation();
    dragToZero(slider("hsLowerOpacity"));
    ASSERT_FALSE(arch("lowerArch")->isVisible());
    Object3D* model = arch("upperArch");
    // The model keeps its vertices as it moves: the picks are followed through their nearest vertices.
    std::array<std::size_t, 5> pickVertices{};
    const meshkernel::KDtree tree(model->mesh->vertices);
    for (std::size_t i = 0; i < 5; ++i)
        pickVertices[i] = std::size_t(tree.nearest_index(upper.picks[i].data(), 100.0f));
    ASSERT_TRUE(orientFrom(upper.picks, upper.viewDirection));
    ASSERT_TRUE(acceptWithNext());

    enterOrientation();
    ASSERT_EQ(orienter()->mode(), 1);
    boxes.queue(QMessageBox::Ok);
    ui().pbRedefineOrientation->click();
    settle();
    ASSERT_EQ(boxes.seen.size(), 1);
    EXPECT_EQ(boxes.seen[0].text, "Redefine orientation?");
    Object3D* copy = orienter()->orientedCopyObject();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(scene()->holdsObject3D(copy));
    EXPECT_TRUE(copy->isVisible()) << "nothing to orient is shown";
    EXPECT_FALSE(model->isVisible());
    EXPECT_EQ(scene()->getObject3D("upper_refined"), nullptr);
    EXPECT_EQ(orienter()->mode(), 4);

    // The accepted model lies in the standard frame: its occlusal side is seen along +y.
    std::array<point, 5> picks;
    for (std::size_t i = 0; i < 5; ++i)
        picks[i] = model->mesh->vertices[pickVertices[i]];
    ASSERT_TRUE(orientFrom(picks, point(0, 1, 0)))
        << "reference points taken: " << orienter()->referencePointCount();
    ASSERT_TRUE(acceptWithNext());
    for (const char* name : {"upper_refined", "upper_undercut"})
        EXPECT_NE(scene()->getObject3D(name), nullptr) << name;
    EXPECT_TRUE(model->isVisible());
}

}  // namespace
