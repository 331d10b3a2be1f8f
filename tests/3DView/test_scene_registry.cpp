// The scene's construction, element lists and clearing, without OpenGL: objects, markers, curves, planes,
// handles and discs need no context for their bookkeeping.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <memory>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Disk3D.h"
#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/bondingform.h"
#include "3DView/overlays/measurelegend.h"
#include "3DView/overlays/qgraphicslabel.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// Exercises the scene's bookkeeping by calling its members directly and reading back its lists,
// camera values, graphics items and reference counts. Each test gets a fresh view and scene. The
// add helpers fill in plain arguments, so a test names just what it is about, and the two query
// helpers turn the scene's contents into something comparable. Expected bounds follow from the
// octahedra's centres and radii: a fit gives a scale of 0.8 / boundingRadius, so radius 2 means
// 0.4.
class SceneRegistryTest : public ::testing::Test {
protected:
    // The view widget is never shown: it has no context, so elements get no GPU data.
    glWidget view;
    // Must stay declared after the view: it is built with the view's address, and members are
    // destroyed in reverse order, so the scene goes while the view still exists.
    TestScene scene{&view};

    // Adds without fitting, yet the rotation centre and bounding radius still follow the new mesh.
    // Use a name that is not in the scene yet, because for a taken name the scene does not take
    // over the mesh made here.
    Object3D* addObject(const QString& name, point centre = point(0, 0, 0), float radius = 1.0f) {
        return scene.addObject3D(octahedron(centre, radius), name, false, false);
    }
    Marker3D* addMarker(const QString& name, const QString& label = QString()) {
        return scene.addMarker3D(point(0, 0, 0), 1.0f, QColor(255, 0, 0), name, label, QString(), 1.0f);
    }
    // A taken name is no obstacle here: each call makes a further curve, and lookups by name find
    // the earliest.
    Curve3D* addCurve(const QString& name, std::vector<point> points = {point(0, 0, 0), point(1, 0, 0)}) {
        return scene.addCurve3D(std::move(points), QColor(0, 0, 255), name, 1);
    }

    // Walks the graphics scene itself rather than the markers, so a label left behind by a removed
    // marker is counted too. The order is the stacking order of items(), so tests with several
    // labels tell them apart by text.
    std::vector<QGraphicsLabel*> labelItems() {
        std::vector<QGraphicsLabel*> found;
        for (QGraphicsItem* item : scene.items())
            if (auto* label = dynamic_cast<QGraphicsLabel*>(item)) found.push_back(label);
        return found;
    }

    // Names come in list order, which lets a test see where an inserted object ended up.
    QStringList objectNames() {
        QStringList names;
        for (Object3D* o : scene.getObjects3D(false))
            names << o->name;
        return names;
    }
};

TEST_F(SceneRegistryTest, NewSceneIsEmptyWithItsOverlaysAndTheFittedEmptyView) {
    EXPECT_TRUE(scene.objects3D.empty());
    EXPECT_TRUE(scene.markers3D.empty());
    EXPECT_TRUE(scene.axes3D.empty());
    EXPECT_TRUE(scene.measures3D.empty());
    // The empty scene has bounding radius 1, so the fitted scale is 0.8 / 1.
    EXPECT_DOUBLE_EQ(scene.scale, 0.8);
    EXPECT_EQ(scene.rotationCenter, point(0, 0, 0));
    EXPECT_FLOAT_EQ(scene.boundingRadius, 1.0f);
    for (double s : scene.shift)
        EXPECT_EQ(s, 0.0);

    int proxies = 0, shownProxies = 0, legends = 0, rects = 0;
    for (QGraphicsItem* item : scene.items()) {
        if (auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item)) {
            ++proxies;
            // A visible proxy adds 1 and a hidden one 0, so this counts the shown ones.
            shownProxies += proxy->isVisible();
        }
        if (auto* legend = dynamic_cast<MeasureLegend*>(item)) {
            ++legends;
            EXPECT_FALSE(legend->isVisible());
            EXPECT_EQ(legend->pos(), QPointF(5, 0));
        }
        // The light handle is recognised by its 80 by 80 rectangle. The cast gives null for other
        // kinds of item, so the pointer is tested before rect() is called.
        if (auto* rect = dynamic_cast<QGraphicsRectItem*>(item);
            rect && rect->rect() == QRectF(0, 0, 80, 80)) {
            ++rects;
            EXPECT_FALSE(rect->isVisible()) << "light handle";
            EXPECT_TRUE(rect->flags() & QGraphicsItem::ItemIsMovable);
        }
    }
    // Log frame, visibility panel, help panel shown; bonding form and message box hidden.
    EXPECT_EQ(proxies, 5);
    EXPECT_EQ(shownProxies, 3);
    EXPECT_EQ(legends, 1);
    EXPECT_EQ(rects, 1);
    EXPECT_FALSE(scene.getBondingForm()->isVisible());
    EXPECT_NE(scene.getOverlayLogFrame(), nullptr);
    EXPECT_NE(scene.getTreeViewFrame(), nullptr);
    EXPECT_NE(scene.getHelpOnScene(), nullptr);
}

TEST_F(SceneRegistryTest, ShowBondingFormSetsVisibilityAndTheTableToggle) {
    auto* toggle = scene.getBondingForm()->findChild<QCheckBox*>("cbPositionsTable");
    ASSERT_NE(toggle, nullptr);
    // Start from the opposite state, so that the unchecked box below can come only from
    // showBondingForm.
    toggle->setChecked(true);
    scene.showBondingForm(true, false);
    // isHidden() tells whether the form itself was hidden, whereas isVisible() would also depend
    // on its ancestors being shown.
    EXPECT_FALSE(scene.getBondingForm()->isHidden());
    EXPECT_FALSE(toggle->isChecked());
    scene.showBondingForm(false, true);
    EXPECT_TRUE(scene.getBondingForm()->isHidden());
    EXPECT_TRUE(toggle->isChecked());
}

TEST_F(SceneRegistryTest, UniqueNamesGrowFromTheGivenName) {
    EXPECT_EQ(scene.uniqueObject3DName("arm"), "arm");
    addObject("arm");
    // The suffix counts up from 0 until the name is free: with "arm" taken the result is "arm_0",
    // and with "arm_0" taken as well it is "arm_1".
    EXPECT_EQ(scene.uniqueObject3DName("arm"), "arm_0");
    addObject("arm_0");
    EXPECT_EQ(scene.uniqueObject3DName("arm"), "arm_1");
    // A name that already ends in a number is not counted on. The suffix is appended to the whole
    // text, so "arm_0" leads to "arm_0_0" and, that being taken, to "arm_0_1".
    addObject("arm_0_0");
    EXPECT_EQ(scene.uniqueObject3DName("arm_0"), "arm_0_1");
    // Every kind keeps its own names.
    EXPECT_EQ(scene.uniqueMarker3DName("arm"), "arm");
    addMarker("p");
    addMarker("p_0");
    EXPECT_EQ(scene.uniqueMarker3DName("p"), "p_1");
    addCurve("c");
    EXPECT_EQ(scene.uniqueCurve3DName("c"), "c_0");
}

TEST_F(SceneRegistryTest, LookupsMatchWholeNamesCaseSensitivelyAndTakeTheFirst) {
    Object3D* upper = addObject("upperArch");
    EXPECT_EQ(scene.getObject3D("upperArch"), upper);
    EXPECT_EQ(scene.getObject3D("UpperArch"), nullptr);
    EXPECT_EQ(scene.getObject3D("upper"), nullptr);
    // Curves are not looked up before they are added: both stay, the first is found.
    Curve3D* first = addCurve("path");
    Curve3D* second = addCurve("path");
    EXPECT_NE(first, second);
    EXPECT_EQ(scene.curves3D.size(), 2u);
    EXPECT_EQ(scene.getCurve3D("path"), first);
}

TEST_F(SceneRegistryTest, ContainingQueriesKeepListOrderAndIgnoreAnEmptyText) {
    // The names cover the text at the start, in the middle ("bracket_tooth_12") and in another
    // case ("Tooth_31"), which must not match.
    for (const char* name : {"tooth_11", "upperArch", "tooth_21", "Tooth_31", "bracket_tooth_12"})
        addObject(name);
    // Every string contains the empty one, so a plain substring test would return all five
    // objects; an empty text has to be handled separately.
    EXPECT_TRUE(scene.getObjects3DContaining("").isEmpty());
    EXPECT_TRUE(scene.collectObjects3DContaining("").empty());
    EXPECT_EQ(scene.getFirstObject3DContaining(""), nullptr);

    QStringList names;
    for (Object3D* o : scene.getObjects3DContaining("tooth_"))
        names << o->name;
    EXPECT_EQ(names, QStringList({"tooth_11", "tooth_21", "bracket_tooth_12"}));
    EXPECT_EQ(scene.collectObjects3DContaining("tooth_").size(), 3u);
    EXPECT_EQ(scene.getFirstObject3DContaining("tooth_")->name, "tooth_11");
    EXPECT_EQ(scene.getFirstObject3DContaining("jig"), nullptr);

    addMarker("landmark_a");
    addMarker("b");
    ASSERT_EQ(scene.getMarkers3DContaining("landmark").size(), 1);
    EXPECT_EQ(scene.getFirstMarker3DContaining("b")->name, "b");
}

TEST_F(SceneRegistryTest, AddingAnExistingObjectReturnsItAndLeavesTheGivenMeshToTheCaller) {
    Object3D* original = addObject("model", point(1, 1, 1), 2.0f);
    meshkernel::Mesh* held = original->mesh;
    // Ownership stays with the test, because the scene hands back the existing object and does not
    // take this mesh. If the scene kept it as well, it would be freed twice.
    std::unique_ptr<meshkernel::Mesh> other(octahedron(point(50, 0, 0), 1.0f));
    EXPECT_EQ(scene.addObject3D(other.get(), "model", true, true), original);
    EXPECT_EQ(scene.objects3D.size(), 1u);
    EXPECT_EQ(original->mesh, held);
    EXPECT_TRUE(original->isVisible()) << "the hidden flag applies to new objects only";
    // The second mesh lies around x = 50, so a centre still at (1, 1, 1) shows that the call with
    // fitting switched on left the camera's bounds alone.
    EXPECT_EQ(scene.rotationCenter, point(1, 1, 1));
}

TEST_F(SceneRegistryTest, AddObjectHiddenAndFitting) {
    Object3D* hidden = scene.addObject3D(octahedron(point(10, 0, 0), 1.0f), "hidden", true, true);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(scene.rotationCenter, point(0, 0, 0)) << "hidden objects take no part in the bounds";
    // A value no fit here would produce, so finding it again after the next add proves that the
    // scale was not touched.
    scene.scale = 3.0;
    scene.addObject3D(octahedron(point(0, 4, 0), 2.0f), "shown", false, false);
    EXPECT_EQ(scene.rotationCenter, point(0, 4, 0));
    EXPECT_FLOAT_EQ(scene.boundingRadius, 2.0f);
    EXPECT_DOUBLE_EQ(scene.scale, 3.0) << "without fitView only the rotation centre moves";
    scene.addObject3D(octahedron(point(0, 4, 0), 2.0f), "fitted", true, false);
    // Both visible octahedra fill the same space, so the radius is still 2 and the fit gives 0.4.
    EXPECT_NEAR(scene.scale, 0.8 / 2.0, 1e-6);
}

TEST_F(SceneRegistryTest, AnExistingMarkerIsReturnedUnchangedWithOneLabel) {
    Marker3D* first = scene.addMarker3D(point(1, 2, 3), 1.0f, QColor(255, 0, 0), "m", "A", QString(), 1.0f);
    // Position, colour and label text all differ from the first call, so an overwrite of any of
    // them would show below.
    Marker3D* again = scene.addMarker3D(point(9, 9, 9), 1.0f, QColor(0, 255, 0), "m", "B", QString(), 1.0f);
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->getPosition(), point(1, 2, 3));
    EXPECT_EQ(first->getColor(), QColor(255, 0, 0));
    ASSERT_EQ(labelItems().size(), 1u);
    EXPECT_EQ(labelItems()[0]->toPlainText(), "A");
}

TEST_F(SceneRegistryTest, MarkerLabelItemsFollowTheMarkersText) {
    Marker3D* plain = addMarker("plain");
    // The marker colour is mostly transparent (alpha 40), while the label background is expected
    // to be opaque.
    Marker3D* named =
        scene.addMarker3D(point(0, 0, 0), 1.0f, QColor(10, 20, 30, 40), "named", "Pt 1", "tip", 1.0f);
    const std::vector<QGraphicsLabel*> labels = labelItems();
    ASSERT_EQ(labels.size(), 2u);
    for (QGraphicsLabel* label : labels) {
        EXPECT_TRUE(label->background);
        EXPECT_EQ(label->backgroundColor.alpha(), 255);
        // A marker without text still owns a label item; it is kept hidden and carries no tooltip.
        if (label->toPlainText().isEmpty()) {
            EXPECT_FALSE(label->isVisible());
            EXPECT_TRUE(label->toolTip().isEmpty());
        } else {
            EXPECT_TRUE(label->isVisible());
            EXPECT_EQ(label->toolTip(), "tip");
            // rgb() leaves the alpha out and reports it as opaque, so the colours compare equal
            // despite the marker's alpha of 40.
            EXPECT_EQ(label->backgroundColor.rgb(), named->getColor().rgb());
        }
    }

    scene.removeMarker3D(named, true);
    EXPECT_EQ(labelItems().size(), 1u);
    scene.removeMarker3D(plain, true);
    EXPECT_TRUE(labelItems().empty());
}

TEST_F(SceneRegistryTest, ReinsertedMarkerHasExactlyOneLabel) {
    Marker3D* marker = addMarker("m", "label");
    // Without this hold, removal would give up the last one and the marker could not be inserted
    // again.
    marker->retain();  // the undo record's hold
    scene.removeMarker3D(marker, true);
    EXPECT_TRUE(scene.markers3D.empty());
    EXPECT_TRUE(labelItems().empty());
    scene.insertMarker3D(marker);
    EXPECT_EQ(scene.markers3D.size(), 1u);
    ASSERT_EQ(labelItems().size(), 1u);
    EXPECT_EQ(labelItems()[0]->toPlainText(), "label");
    // Gives back only the test's hold; the scene took its own again on insertion.
    marker->release();
}

TEST_F(SceneRegistryTest, RemovedObjectStillRetainedLivesAndComesBackAtTheEnd) {
    // With "b" the visible range in x is -1 to 11, so the bounds have centre 5 and radius 6. That
    // is where the 0.8 / 6 expected after the insertion comes from.
    Object3D* a = addObject("a", point(0, 0, 0), 1.0f);
    addObject("b", point(10, 0, 0), 1.0f);
    a->retain();
    scene.removeObject3D(a, false);
    EXPECT_EQ(objectNames(), QStringList({"b"}));
    EXPECT_EQ(a->name, "a") << "still alive";
    scene.scale = 5.0;
    scene.insertObject3D(a);
    EXPECT_EQ(objectNames(), QStringList({"b", "a"}));
    // An object held by the scene alone has a count of 0. The test's retain makes it 1, removal
    // brings it back to 0 and insertion to 1 again.
    EXPECT_EQ(a->refCount, 1) << "insert retains";
    EXPECT_NEAR(scene.scale, 0.8 / 6.0, 1e-6) << "insert refits";
    a->release();
}

TEST_F(SceneRegistryTest, RemovingWithoutFitMovesOnlyTheRotationCentre) {
    Object3D* a = addObject("a", point(-10, 0, 0), 1.0f);
    addObject("b", point(10, 0, 0), 1.0f);
    // Fits to both objects, x from -11 to 11, so the scale is 0.8 / 11. A refit after the removal
    // would give 0.8 / 1, which makes an unwanted one easy to see.
    scene.fitView(false);
    const double scale = scene.scale;
    const double shiftX = scene.shift[0];
    // Created after the setup, so that repaints requested by the adds and the fit are not counted.
    RepaintCounter repaints(&scene);
    scene.removeObject3D(a, false);
    EXPECT_EQ(scene.rotationCenter, point(10, 0, 0));
    EXPECT_FLOAT_EQ(scene.boundingRadius, 1.0f);
    EXPECT_EQ(scene.scale, scale);
    EXPECT_EQ(scene.shift[0], shiftX);
    EXPECT_FALSE(repaints.requested());

    // An element that is not in the list is left alone, not released.
    Object3D* b = scene.getObject3D("b");
    // Keeps the object alive past its removal, so that its count can still be read. The first
    // removal takes the count from 1 to 0, and a second release would go beyond that.
    b->retain();
    scene.removeObject3D(b, true);
    scene.removeObject3D(b, true);
    EXPECT_EQ(b->refCount, 0);
    b->release();
}

TEST_F(SceneRegistryTest, PickTargetIsForgottenWhenItsObjectLeaves) {
    Object3D* target = addObject("target");
    addObject("other");
    scene.setPickTarget("target");
    EXPECT_EQ(scene.getPickTarget(), target);
    // An unknown name clears the target instead of keeping the earlier one.
    scene.setPickTarget("missing");
    EXPECT_EQ(scene.getPickTarget(), nullptr);

    scene.setPickTarget("target");
    // The hold keeps the object alive, so the target is forgotten because the object left the list
    // and not because it was destroyed.
    target->retain();
    scene.removeObject3D(target, false);
    EXPECT_EQ(scene.getPickTarget(), nullptr);
    target->release();

    Marker3D* marker = addMarker("m");
    // The selection is a plain pointer, so it has to be reset when the marker leaves or it could
    // point at a destroyed one.
    scene.selectedMarker = marker;
    scene.removeMarker3D(marker, false);
    EXPECT_EQ(scene.selectedMarker, nullptr);
    scene.selectedMarker = addMarker("n");
    scene.setPickTarget("other");
    EXPECT_EQ(scene.selectedMarker, nullptr) << "a new pick target deselects";
}

TEST_F(SceneRegistryTest, VisibilityByNames) {
    for (const char* name : {"upperArch", "lowerArch", "face"})
        addObject(name);
    addMarker("p1");
    addMarker("p2");
    addCurve("c1");
    addCurve("c2");
    // An element ends up visible when being listed differs from hideListed. Unlisted elements are
    // set as well, so showing only "upperArch" hides the other two, and hiding an empty list shows
    // everything. No case depends on the one before. The expected flags follow the order in which
    // the objects were added.
    struct Case {
        bool hideListed;
        QStringList names;
        std::vector<bool> objects;
    } cases[] = {
        {false, {"upperArch"}, {true, false, false}},
        {true, {"upperArch"}, {false, true, true}},
        {false, {}, {false, false, false}},
        {true, {}, {true, true, true}},
        {false, {"UpperArch", "face"}, {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names.join(",").toStdString() + (c.hideListed ? " hide" : " show"));
        scene.setObjectsVisibilityByName(c.hideListed, c.names);
        for (std::size_t i = 0; i < c.objects.size(); ++i)
            EXPECT_EQ(scene.objects3D[i]->isVisible(), c.objects[i]);
    }
    scene.setMarkersVisibilityByName(false, {"p2"});
    EXPECT_FALSE(scene.markers3D[0]->isVisible());
    EXPECT_TRUE(scene.markers3D[1]->isVisible());
    scene.setCurvesVisibilityByName(true, {"c2"});
    EXPECT_TRUE(scene.curves3D[0]->isVisible());
    EXPECT_FALSE(scene.curves3D[1]->isVisible());
}

TEST_F(SceneRegistryTest, VisibilityByNamesRepaintsOnlyWhenTheKindHasElements) {
    RepaintCounter repaints(&scene);
    scene.setCurvesVisibilityByName(false, {"x"});
    EXPECT_FALSE(repaints.requested());
    addCurve("x");
    // The result is dropped on purpose: the call clears the repaint requested by adding the curve,
    // so that the next check sees only the visibility change.
    repaints.requested();
    scene.setCurvesVisibilityByName(false, {"x"});
    EXPECT_TRUE(repaints.requested());
}

TEST_F(SceneRegistryTest, HandlesAndDiscsAreOwnedByTheScene) {
    Handler3D* handle = scene.addHandler3D(5, point(0, 0, 0), 1.0f, QColor(255, 0, 0), "obj_TRNX", 1.0f);
    EXPECT_TRUE(scene.handlersDirty);
    scene.handlersDirty = false;
    // The existing handle comes back with its kind still 5, not the 6 passed here, but the dirty
    // flag is raised again.
    EXPECT_EQ(scene.addHandler3D(6, point(1, 1, 1), 2.0f, QColor(0, 255, 0), "obj_TRNX", 1.0f), handle);
    EXPECT_TRUE(scene.handlersDirty) << "set for an existing handle too";
    EXPECT_EQ(handle->getKind(), 5);
    EXPECT_EQ(scene.handlers3D.size(), 1u);

    Disk3D* disk = scene.addDisk3D(point(0, 0, 0), point(0, 0, 1), 2.0f, QColor(0, 0, 255), "ring", 0.5f);
    EXPECT_EQ(disk->getSegments(), 100);
    // Every argument except the name differs; the radius stays 2, so the existing disc is returned
    // as it was.
    EXPECT_EQ(scene.addDisk3D(point(5, 5, 5), point(1, 0, 0), 9.0f, QColor(), "ring", 1.0f), disk);
    EXPECT_EQ(disk->getRadius(), 2.0f);
    EXPECT_EQ(scene.getDisk3D("ring"), disk);

    scene.removeDisk3D(disk, true);
    EXPECT_EQ(scene.getDisk3D("ring"), nullptr);
    scene.addHandler3D(7, point(0, 0, 0), 1.0f, QColor(), "obj_TRNY", 1.0f);
    RepaintCounter repaints(&scene);
    scene.deleteAllHandlers();
    EXPECT_TRUE(scene.handlers3D.empty());
    EXPECT_TRUE(repaints.requested());
}

TEST_F(SceneRegistryTest, PlanesTakeTheDescriptionsColourAndMayShareNames) {
    PlaneData data;
    data.name = "cut";
    data.colour = QColor(0, 128, 255);
    Plane3D* a = scene.addPlane3D(data);
    // Unlike objects, markers, handles and discs, a plane is made anew on each call, even for the
    // same name. Lookup gives the earliest, and the next one once that is removed.
    Plane3D* b = scene.addPlane3D(data);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->getColor(), QColor(0, 128, 255));
    EXPECT_EQ(scene.getPlane3D("cut"), a);
    EXPECT_EQ(scene.getPlanes3D().size(), 2);
    scene.removePlane3D(a, false);
    EXPECT_EQ(scene.getPlane3D("cut"), b);
}

TEST_F(SceneRegistryTest, BoundsOfNothingVisibleAreTheUnitSphereAtTheOrigin) {
    // Hidden only after being added, when the rotation centre has already moved to it, so the
    // recalculation below has something to undo.
    addObject("far", point(100, 100, 100), 3.0f)->setVisible(false);
    scene.addCurve3D({point(50, 0, 0), point(60, 0, 0)}, QColor(), "c", 1)->setVisible(false);
    scene.updateRotationCenter();
    EXPECT_EQ(scene.rotationCenter, point(0, 0, 0));
    EXPECT_FLOAT_EQ(scene.boundingRadius, 1.0f);
}

TEST_F(SceneRegistryTest, BoundsCoverObjectsAndCurves) {
    addObject("a", point(0, 0, 0), 1.0f);
    // The octahedron covers x from -1 to 1 and the curve 9 to 11. Together they span -1 to 11:
    // centre 5, radius 6.
    addCurve("c", {point(9, 0, 0), point(11, 0, 0)});
    scene.updateRotationCenter();
    EXPECT_EQ(scene.rotationCenter, point(5, 0, 0));
    EXPECT_FLOAT_EQ(scene.boundingRadius, 6.0f);
}

TEST_F(SceneRegistryTest, ClearAllOnAnEmptySceneResetsOnlyTheCamera) {
    scene.fitViewToBox(point(2, 2, 2), point(4, 4, 4), false);
    scene.setViewAngles(0.1, 0.2, 0.3);
    scene.clearAll();
    // Clearing sets the scale to a plain 1.0 and does not fit, so it differs from the 0.8 of a new
    // scene. The rotation centre stays at the middle of the box, (3, 3, 3).
    EXPECT_DOUBLE_EQ(scene.scale, 1.0);
    for (double s : scene.shift)
        EXPECT_EQ(s, 0.0);
    EXPECT_DOUBLE_EQ(scene.alpha, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(scene.beta, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(scene.gamma, -std::numbers::pi / 2);
    EXPECT_EQ(scene.rotationCenter, point(3, 3, 3));
}

TEST_F(SceneRegistryTest, ClearAllDestroysEveryElementAndForgetsPicks) {
    addObject("a", point(3, 0, 0), 2.0f);
    scene.fitView(false);
    // The position and the scene size are set before the mouse turn, so that the camera has left
    // its starting rotation by the time it is cleared.
    scene.lastMousePos = QPoint(10, 10);
    scene.resize(400, 300);
    scene.rotateByMouse(QPoint(60, 40));
    addMarker("m", "label");
    addCurve("c");
    scene.addHandler3D(1, point(0, 0, 0), 1, QColor(), "h", 1);
    scene.addDisk3D(point(0, 0, 0), point(0, 0, 1), 1, QColor(), "d", 1);
    scene.addPlane3D(PlaneData());
    scene.setPickTarget("a");
    scene.selectedMarker = scene.getMarker3D("m");

    scene.clearAll();
    EXPECT_TRUE(scene.objects3D.empty() && scene.markers3D.empty() && scene.curves3D.empty());
    EXPECT_TRUE(scene.handlers3D.empty() && scene.disks3D.empty() && scene.planes3D.empty());
    EXPECT_TRUE(labelItems().empty());
    EXPECT_EQ(scene.getPickTarget(), nullptr);
    EXPECT_EQ(scene.selectedMarker, nullptr);
    EXPECT_DOUBLE_EQ(scene.beta, std::numbers::pi / 2);
    // Recomputed with the curve, which starts at x = 0, the range would be 0 to 5 and the centre
    // 2.5. Centre 3 and radius 2 show that neither adding the curve nor clearing recalculates the
    // bounds.
    EXPECT_EQ(scene.rotationCenter, point(3, 0, 0)) << "kept from the last fit";
    EXPECT_FLOAT_EQ(scene.boundingRadius, 2.0f);
}

// Captures Qt's debug stream while alive.
class DebugCapture {
public:
    // Installing a handler returns the one in force, which the destructor puts back. Captures must
    // therefore end in the reverse order of their creation, as block scopes ensure.
    DebugCapture() { previous = qInstallMessageHandler(&DebugCapture::handle); }
    ~DebugCapture() { qInstallMessageHandler(previous); }
    // Static because a message handler is a plain function without an object. The list is shared
    // by all captures and outlives them, so a test clears it before each capture and reads it
    // afterwards.
    static QStringList& lines() {
        static QStringList l;
        return l;
    }

private:
    // Takes messages of every type and does not pass them on, so nothing reaches the previous
    // handler during a capture.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { lines() << text; }
    QtMessageHandler previous;
};

TEST_F(SceneRegistryTest, PrintObjectsListsTheChosenKinds) {
    // Makes the two flags printed for this visible object differ, so that a swap of the columns
    // would show.
    addObject("upperArch")->persistent = false;
    addMarker("m");
    addCurve("c")->setVisible(false);
    DebugCapture::lines().clear();
    {
        // The inner block ends the capture before the comparison, so the usual handler is back by
        // then.
        DebugCapture capture;
        scene.printObjects(false, false, false, false);
    }
    // The closing rule is printed even when no kind is chosen.
    EXPECT_EQ(DebugCapture::lines(), QStringList({"============================"}));

    DebugCapture::lines().clear();
    {
        DebugCapture capture;
        scene.printObjects(true, true, true, true);
    }
    // Kinds come in a fixed order: objects, curves, markers, axes. The heading of a chosen kind
    // appears even when it has no elements, as for the axes here. The quotes around names come
    // from streaming a QString to qDebug.
    EXPECT_EQ(DebugCapture::lines(),
              QStringList({"\n\n========= Objects3D =========", "\"upperArch\" true false 1",
                           "========= Curve3D ===========", "\"c\" false", "========= Marker3D ==========",
                           "\"m\" true", "========= Axis3D ==========", "============================"}));
}

}  // namespace
