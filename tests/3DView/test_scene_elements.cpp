// The scene's lists of the elements that make GPU data when they are built (axes, labels, and the
// measures made of markers and an axis), on a real context. For measurements also the four parts they
// bring (names, text, geometry, colours), showing, renaming and recolouring, and the counts they keep
// with their parts through extra holders, the scene's removal and re-insertion, undo records (also one
// that drops off the stack), shared markers and clearAll.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Measure3D.h"
#include "3DObjects/Object3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/qgraphicslabel.h"
#include "gl_test_support.h"
#include "gl_test_view.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;
using Change = Object3DChange;

// Axes and labels build GPU data when they are added, so the fixture shows a real 160 x 120 widget
// and waits for its context before it makes the scene. A fatal failure of that wait leaves the
// scene pointer null; googletest then skips the test body, and the reset in TearDown does nothing.
class SceneElementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        view.resize(160, 120);
        view.show();
        ASSERT_TRUE(waitUntilValid(&view));
        scene = std::make_unique<TestScene>(&view);
    }
    void TearDown() override { scene.reset(); }

    // Counts the QGraphicsLabel items among all items of the scene: the cast gives null for other
    // kinds, and a true comparison adds 1 to n.
    int labelItems() {
        int n = 0;
        for (QGraphicsItem* item : scene->items())
            n += dynamic_cast<QGraphicsLabel*>(item) != nullptr;
        return n;
    }

    glWidget view;
    std::unique_ptr<TestScene> scene;
};

TEST_F(SceneElementsTest, AxesMayShareANameAndTheFirstIsFound) {
    Axis3D* first = scene->addAxis3D(point(0, 0, 0), point(0, 0, 1), 4, QColor(255, 0, 0), 2, "axis");
    Axis3D* second = scene->addAxis3DFromPoints(point(0, 0, 0), point(1, 0, 0), QColor(0, 0, 255), 1, "axis");
    EXPECT_NE(first, second);
    EXPECT_EQ(scene->getAxes3D().size(), 2);
    // Both axes match this name, so the lookup has to keep to the order of the list: the one added
    // first wins.
    EXPECT_EQ(scene->getAxis3D("axis"), first);
    EXPECT_EQ(scene->getAxes3DContaining("xi").size(), 2);
    EXPECT_EQ(scene->uniqueAxis3DName("axis"), "axis_0");
    EXPECT_EQ(first->getColor(), QColor(255, 0, 0));

    // The extra holder keeps the axis alive through the removal. Without it the scene's list would
    // be the last holder, and the insertion below would get a pointer to a freed axis.
    second->retain();
    scene->removeAxis3D(second, true);
    EXPECT_EQ(scene->getAxes3D().size(), 1);
    scene->insertAxis3D(second);
    EXPECT_EQ(scene->getAxes3D().back(), second);
    second->release();
}

TEST_F(SceneElementsTest, LabelsOfTextAndImage) {
    Label3D* text = scene->addLabel3D(point(0, 0, 0), "2.5 mm", "NoteLabel", Qt::black, Qt::white);
    QImage picture(8, 8, QImage::Format_RGBA8888);
    picture.fill(Qt::red);
    Label3D* image = scene->addImageLabel3D(point(1, 0, 0), picture, "NoteLabel_0");
    EXPECT_EQ(scene->getLabel3D("NoteLabel"), text);
    EXPECT_EQ(scene->getLabel3D("NoteLabel_0"), image);
    // Text and image labels share one set of names: "NoteLabel" and the image's "NoteLabel_0" are
    // both taken, so the next free name ends in 1.
    EXPECT_EQ(scene->uniqueLabel3DName("NoteLabel"), "NoteLabel_1");
    EXPECT_EQ(scene->getLabels3DContaining("Note").size(), 2);
    // No other holder was taken, so the text pointer must not be read after this; the check looks
    // for the name instead.
    scene->removeLabel3D(text, true);
    EXPECT_EQ(scene->getLabel3D("NoteLabel"), nullptr);
}

TEST_F(SceneElementsTest, MeasureBringsThreeMarkersAndAnAxisAndTakesThemAway) {
    Measure3D* measure = scene->addMeasure3D(point(0, 0, 0), point(10, 0, 0), "width", "10", " mm");
    EXPECT_EQ(scene->measures3D.size(), 1u);
    ASSERT_EQ(scene->getMarkers3D().size(), 3);
    // The parts are found by the measurement's name with a dash and a role after it, so "width"
    // leads to "width-from", "width-to", "width-label" and "width-axis".
    EXPECT_NE(scene->getMarker3D("width-from"), nullptr);
    EXPECT_NE(scene->getMarker3D("width-to"), nullptr);
    EXPECT_NE(scene->getMarker3D("width-label"), nullptr);
    EXPECT_NE(scene->getAxis3D("width-axis"), nullptr);
    // The label items come with the three markers, the ends included, and have to follow them: 3
    // now, 0 after the removal, 3 again after the insertion.
    EXPECT_EQ(labelItems(), 3);

    // Kept alive by an undo record, taken out, and put back with new label items.
    measure->retain();
    scene->removeMeasure3D(measure, true);
    EXPECT_TRUE(scene->measures3D.empty());
    EXPECT_TRUE(scene->getMarkers3D().isEmpty());
    EXPECT_TRUE(scene->getAxes3D().isEmpty());
    EXPECT_EQ(labelItems(), 0);
    scene->insertMeasure3D(measure);
    EXPECT_EQ(scene->measures3D.size(), 1u);
    EXPECT_EQ(scene->getMarkers3D().size(), 3);
    EXPECT_EQ(scene->getAxes3D().size(), 1);
    EXPECT_EQ(labelItems(), 3);
    measure->release();

    scene->removeMeasure3D(measure, true);
    EXPECT_TRUE(scene->getMarkers3D().isEmpty());
    EXPECT_TRUE(scene->getAxes3D().isEmpty());
}

TEST_F(SceneElementsTest, ClearAllTakesMeasuresWithTheirParts) {
    scene->addMeasure3D(point(0, 0, 0), point(0, 5, 0), "gap", "5", " mm");
    // This axis and the label below belong to no measurement, so clearing has to empty the lists
    // of loose elements and of measurement parts alike.
    scene->addAxis3D(point(0, 0, 0), point(1, 0, 0), 1, QColor(), 1, "loose");
    scene->addLabel3D(point(0, 0, 0), "t", "label", Qt::black, Qt::white);
    scene->clearAll();
    EXPECT_TRUE(scene->measures3D.empty());
    EXPECT_TRUE(scene->getMarkers3D().isEmpty());
    EXPECT_TRUE(scene->getAxes3D().isEmpty());
    EXPECT_TRUE(scene->labels3D.empty());
    EXPECT_EQ(labelItems(), 0);
}

// The reference count of a scene element, read through the element's own member.
template <class T>
struct Counted : T {
    // Naming refCount through a class derived from T is what gives access to a protected member.
    // The member pointer itself belongs to the class that declares the count, so it can be applied
    // to a plain T, and no Counted object is needed.
    static int of(const T* e) { return e->*(&Counted::refCount); }
};

// The count is 0 for one holder: a measurement held by the scene alone reads 0, and two retain
// calls make it 2. The element must still be alive, since the number is read from it.
template <class T>
int countOf(const T* e) {
    return Counted<T>::of(e);
}

// Compares pointers, not names, so 2 would show an element listed twice and 0 one that was taken
// out.
template <class T>
int timesListed(const std::vector<T*>& list, const T* e) {
    return int(std::count(list.begin(), list.end(), e));
}

// A marker that counts its deletions.
class WatchedMarker : public Marker3D {
public:
    WatchedMarker(const QString& name, int* deletions_)
        : Marker3D(point(9, 9, 9), 1.0f, point(0, 0, 1), name, 1.0f), deletions(deletions_) {}
    // The override needs a virtual destructor in the base, so a deletion through a Marker3D
    // pointer is counted too.
    ~WatchedMarker() override { ++*deletions; }

private:
    // Points to a local variable of the test. That variable must outlive the marker, because the
    // destructor writes through this pointer.
    int* deletions;
};

// push puts a record straight on the undo list. By itself it neither trims that list nor touches
// the redo list, so a test decides exactly what the stack holds.
class TestStack : public UndoRedoObject3DStack {
public:
    using UndoRedoObject3DStack::redoList;
    using UndoRedoObject3DStack::undoList;
    void push(Change change) { undoList.append(std::move(change)); }
};

// The scene with an undo stack on it.
class SceneMeasuresTest : public SceneElementsTest {
protected:
    void SetUp() override {
        SceneElementsTest::SetUp();
        stack.setScene(scene.get());
    }
    void TearDown() override {
        // The records hold scene elements, so they let go of them while the scene is still there;
        // the base class deletes it next.
        stack.clear();
        SceneElementsTest::TearDown();
    }

    // The ends are the legs of a 3-4-5 triangle apart, so the distance is 5. Calling this twice
    // with one name gives two measurements that share their markers.
    Measure3D* addMeasure(const QString& name = "m") {
        return scene->addMeasure3D(point(0, 0, 0), point(3, 4, 0), name, "", "mm");
    }

    // Every part of the measurement is listed exactly `times` in the scene and counts as many holders
    // as the measurement does.
    void expectParts(const Measure3D* measure, int times) {
        // Even with `times` 0 the measurement must still have a holder, such as an undo record,
        // because its parts are read here.
        for (const Marker3D* marker :
             {measure->getFromMarker(), measure->getToMarker(), measure->getLabelMarker()}) {
            SCOPED_TRACE(marker->name.toStdString());
            EXPECT_EQ(timesListed(scene->markers3D, marker), times);
            // This equality holds for markers that one measurement uses alone. A marker shared by
            // two measurements has a holder for each and counts higher, so the sharing test checks
            // its counts directly.
            EXPECT_EQ(countOf(marker), countOf(measure));
        }
        EXPECT_EQ(timesListed(scene->axes3D, measure->getAxis()), times);
        EXPECT_EQ(countOf(measure->getAxis()), countOf(measure));
        EXPECT_EQ(timesListed(scene->measures3D, measure), times);
    }

    void expectEmpty() {
        EXPECT_TRUE(scene->measures3D.empty());
        EXPECT_TRUE(scene->markers3D.empty());
        EXPECT_TRUE(scene->axes3D.empty());
    }

    TestStack stack;
};

TEST_F(SceneMeasuresTest, BringsTwoEndsALineAndALabelWithTheDistance) {
    // In the first row the distance is 5, the midpoint (1.5, 2, 0) and the unit direction (3/5,
    // 4/5, 0); text, distance with two decimals and unit are joined as they are, giving "5.00mm".
    // In the second row both ends coincide, so there is no direction to normalise: (1, 0, 0) is
    // expected, with length 0.
    const struct {
        point from, to;
        const char* text;
        const char* unit;
        const char* label;
        point midpoint, direction;
        float length;
    } cases[] = {
        {{0, 0, 0}, {3, 4, 0}, "", "mm", "5.00mm", {1.5f, 2, 0}, {0.6f, 0.8f, 0}, 5},
        {{1, 1, 1}, {1, 1, 1}, "d = ", " mm", "d = 0.00 mm", {1, 1, 1}, {1, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Measure3D* measure = scene->addMeasure3D(c.from, c.to, "gap", c.text, c.unit);
        Marker3D* from = measure->getFromMarker();
        Marker3D* to = measure->getToMarker();
        Marker3D* label = measure->getLabelMarker();
        Axis3D* axis = measure->getAxis();
        EXPECT_EQ(scene->getMarker3D("gap-from"), from);
        EXPECT_EQ(scene->getMarker3D("gap-to"), to);
        EXPECT_EQ(scene->getMarker3D("gap-label"), label);
        EXPECT_EQ(scene->getAxis3D("gap-axis"), axis);
        EXPECT_EQ(measure->getName(), "gap");

        EXPECT_EQ(label->labelText, c.label);
        EXPECT_EQ(label->getPosition(), c.midpoint);
        EXPECT_EQ(label->getRadius(), 0.0f) << "only the label item shows";
        EXPECT_EQ(label->getColor(), QColor(145, 182, 212));
        for (Marker3D* end : {from, to}) {
            EXPECT_EQ(end->getColor(), QColor(255, 0, 0));
            EXPECT_FALSE(end->isPickable());
            EXPECT_TRUE(end->labelText.isEmpty());
        }
        EXPECT_EQ(from->getPosition(), c.from);
        EXPECT_EQ(to->getPosition(), c.to);

        EXPECT_EQ(axis->getOrigin(), c.from);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(axis->getDirection()[i], c.direction[i], 1e-6);
        EXPECT_FLOAT_EQ(axis->getLength(), c.length);
        EXPECT_EQ(axis->getLineWidth(), 2);
        EXPECT_TRUE(axis->isSeeThrough());
        EXPECT_TRUE(axis->isMeasureAxis());
        EXPECT_TRUE(axis->persistent) << "a project stores the measurement as its line";
        EXPECT_FALSE(from->isPersistent());

        // The next row uses the name "gap" again. Were this measurement still listed, the new one
        // would take over its markers, with the wrong positions and label.
        scene->removeMeasure3D(measure, true);
        expectEmpty();
    }
}

TEST_F(SceneMeasuresTest, ShowingRenamingRecolouringAndTheStoredFlag) {
    Measure3D* measure = addMeasure();
    Marker3D* from = measure->getFromMarker();
    Marker3D* to = measure->getToMarker();
    for (bool v : {true, false}) {
        SCOPED_TRACE(v);
        // Shows an end by hand first, so that setVisible has something to undo. An end that was
        // hidden all along would pass the check below whatever setVisible did.
        from->setVisible(true);
        measure->setVisible(v);
        EXPECT_EQ(measure->isVisible(), v);
        EXPECT_EQ(measure->getLabelMarker()->isVisible(), v);
        EXPECT_EQ(measure->getAxis()->isVisible(), v);
        EXPECT_FALSE(from->isVisible()) << "the ends stay hidden";
        EXPECT_FALSE(to->isVisible());
    }

    // The parts stay the same objects and take the new name over, so looking up the new names must
    // give the old pointers.
    measure->setName("M2");
    EXPECT_EQ(measure->getName(), "M2");
    EXPECT_EQ(scene->getMarker3D("M2-from"), from);
    EXPECT_EQ(scene->getMarker3D("M2-to"), to);
    EXPECT_EQ(scene->getMarker3D("M2-label"), measure->getLabelMarker());
    EXPECT_EQ(scene->getAxis3D("M2-axis"), measure->getAxis());

    measure->setColor(QColor(10, 20, 30));
    EXPECT_EQ(measure->getColor(), QColor(10, 20, 30));
    EXPECT_EQ(measure->getAxis()->getColor(), QColor(10, 20, 30));
    EXPECT_EQ(from->getColor(), QColor(255, 0, 0)) << "the markers keep their colours";

    EXPECT_FALSE(measure->getAxis()->stored);
    measure->setAxisFlag(true);
    EXPECT_TRUE(measure->getAxis()->stored);
}

// A holder that is not the last only counts: the shown measurement keeps all four parts.
TEST_F(SceneMeasuresTest, AnExtraHoldersReleaseKeepsThePartsShown) {
    Measure3D* measure = addMeasure();
    measure->setVisible(true);
    expectParts(measure, 1);
    // retain returns the element itself, which lets a record be filled with measure->retain() in
    // one expression.
    EXPECT_EQ(measure->retain(), measure);
    measure->retain();
    EXPECT_EQ(countOf(measure), 2);
    expectParts(measure, 1);
    measure->release();
    // Brings the count from 2 back to 0. That still means one holder, the scene, so the parts must
    // stay listed and visible.
    measure->release();
    EXPECT_EQ(countOf(measure), 0);
    expectParts(measure, 1);
    EXPECT_TRUE(measure->getAxis()->isVisible());
    EXPECT_TRUE(measure->getLabelMarker()->isVisible());

    scene->removeMeasure3D(measure, true);
    expectEmpty();
}

TEST_F(SceneMeasuresTest, RemovedWhileHeldTheScenePutsItBackWholeAndOnce) {
    Measure3D* measure = addMeasure();
    measure->retain();  // an undo record
    scene->removeMeasure3D(measure, true);
    // The removal took the scene's holder, 1 down to 0, and the parts out of their lists. They can
    // still be read because the record's holder is left.
    expectParts(measure, 0);
    EXPECT_EQ(countOf(measure), 0);
    // A release without a look in the list first would take the record's holder here and free the
    // measurement under it.
    scene->removeMeasure3D(measure, true);  // not listed: nothing happens
    EXPECT_EQ(countOf(measure), 0);

    scene->insertMeasure3D(measure);
    expectParts(measure, 1);
    EXPECT_EQ(countOf(measure), 1);
    EXPECT_NE(scene->getMarker3D("m-label"), nullptr);
    measure->release();
    expectParts(measure, 1);

    scene->removeMeasure3D(measure, true);
    expectEmpty();
}

TEST_F(SceneMeasuresTest, UndoRecordsTakeOutAndPutBackTheWholeMeasurement) {
    Measure3D* measure = addMeasure();
    // Deleting it: the record keeps it for undo.
    measure->retain();
    scene->removeMeasure3D(measure, true);
    // The record takes over the holder from the retain above, so the test does not release it
    // itself.
    stack.push({Change::RemovedAction, Change::MeasureKind, measure, nullptr, 0, "Delete"});
    // Two rounds show that the counts do not drift: undo makes the scene a holder again, 0 to 1,
    // and redo takes that away.
    for (int round = 0; round < 2; ++round) {
        stack.undo();
        expectParts(measure, 1);
        EXPECT_EQ(countOf(measure), 1);
        stack.redo();
        expectParts(measure, 0);
        EXPECT_EQ(countOf(measure), 0);
    }
    stack.undo();
    stack.clear();  // the record lets go; the scene still holds it
    expectParts(measure, 1);
    EXPECT_EQ(countOf(measure), 0);

    // Adding it: undo takes it out; the redo record is then its last holder.
    stack.push({Change::AddedAction, Change::MeasureKind, measure->retain(), nullptr, 0, "Measure"});
    stack.undo();
    expectParts(measure, 0);
    stack.redo();
    expectParts(measure, 1);
    stack.undo();
    // After the undo the record is the last holder, so clearing the stack frees the measurement.
    // The pointer must not be read any more, and the check looks at the lists alone.
    stack.clear();
    expectEmpty();
}

// The first of eleven records drops off the stack: the measurement stays shown, and stays what the
// project writer stores (a persistent measurement line in the axis list).
TEST_F(SceneMeasuresTest, ARecordDroppingOffTheStackKeepsTheMeasurementShown) {
    Measure3D* measure = addMeasure();
    measure->setVisible(true);
    stack.push({Change::AddedAction, Change::MeasureKind, measure->retain(), nullptr, 0, "Measure"});
    Object3D* arch = scene->addObject3D(octahedron(point(0, 0, 0), 1), "arch", false, false);
    // One record is on the stack already, so the tenth change makes eleven. The list keeps ten and
    // drops the oldest, whose holder goes with it: the measurement's count falls from 1 to 0.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(stack.addMeshChange(arch, "Smooth", 0));
    ASSERT_EQ(stack.undoList.size(), 10);
    EXPECT_EQ(stack.undoList.first().kind, Change::ObjectKind) << "the measurement's record is gone";

    expectParts(measure, 1);
    EXPECT_EQ(countOf(measure), 0);
    EXPECT_TRUE(measure->getAxis()->isVisible());
    EXPECT_TRUE(measure->getAxis()->isMeasureAxis() && measure->getAxis()->persistent);
}

// Names that are taken give a measurement the existing markers; each measurement counts them, so
// neither leaves the other with freed markers and the marker's own holder keeps it.
TEST_F(SceneMeasuresTest, SharedMarkersAreHeldByEveryMeasurementUsingThem) {
    int deletions = 0;
    // Takes the name that a measurement called "m" would give its first marker.
    auto* pin = new WatchedMarker("m-from", &deletions);
    scene->insertMarker3D(pin);
    pin->release();  // the scene's list is its one holder now
    ASSERT_EQ(countOf<Marker3D>(pin), 0);

    Measure3D* first = addMeasure();
    EXPECT_EQ(first->getFromMarker(), pin);
    // A marker found by its name is used but not owned; one that the measurement made itself is
    // owned.
    EXPECT_FALSE(first->ownsMarker(pin));
    EXPECT_TRUE(first->ownsMarker(first->getToMarker()));
    EXPECT_EQ(countOf<Marker3D>(pin), 1);
    // By now all three marker names are taken, so the second measurement shares each marker. Its
    // axis is its own, as axes may have the same name.
    Measure3D* second = addMeasure();
    Marker3D* to = first->getToMarker();
    EXPECT_EQ(second->getToMarker(), to);
    EXPECT_EQ(second->getLabelMarker(), first->getLabelMarker());
    EXPECT_NE(second->getAxis(), first->getAxis());
    EXPECT_EQ(countOf<Marker3D>(pin), 2);
    // The first measurement made this marker, so the two measurements are its holders and it
    // counts 1. The pin has a third holder of its own and counts 2.
    EXPECT_EQ(countOf(to), 1);
    EXPECT_EQ(timesListed(scene->markers3D, to), 1);

    // Taken out and put back while the other stays: its markers are not listed twice.
    second->retain();
    scene->removeMeasure3D(second, true);
    EXPECT_EQ(timesListed(scene->markers3D, to), 1) << "the first measurement still shows it";
    scene->insertMeasure3D(second);
    second->release();
    EXPECT_EQ(timesListed(scene->markers3D, to), 1);
    // The type is spelled out because the list holds Marker3D pointers and pin is a WatchedMarker:
    // the compiler would deduce two different types for T.
    EXPECT_EQ(timesListed<Marker3D>(scene->markers3D, pin), 1);

    // The measurement that made the shared markers goes first; they have to live on for the second
    // one.
    scene->removeMeasure3D(first, true);
    EXPECT_EQ(countOf(to), 0) << "held by the second measurement alone";
    EXPECT_EQ(countOf<Marker3D>(pin), 1);
    scene->removeMeasure3D(second, true);
    EXPECT_EQ(countOf<Marker3D>(pin), 0);
    EXPECT_EQ(timesListed<Marker3D>(scene->markers3D, pin), 1) << "the pin stays with its own holder";
    EXPECT_EQ(deletions, 0);
    scene->removeMarker3D(pin, true);
    EXPECT_EQ(deletions, 1);
    expectEmpty();
}

TEST_F(SceneMeasuresTest, ClearAllDeletesMeasurementsWithTheirSharedAndOwnParts) {
    for (bool sharerFirst : {false, true}) {
        SCOPED_TRACE(sharerFirst);
        int deletions = 0;
        auto* pin = new WatchedMarker("m-from", &deletions);
        scene->insertMarker3D(pin);
        pin->release();
        Measure3D* first = addMeasure();
        Measure3D* second = addMeasure();
        // Turns the list round for the second pass, so that the measurement that made the markers
        // comes first in one pass and the one that shares them in the other. Neither order may
        // free a marker too early.
        if (sharerFirst) std::swap(scene->measures3D[0], scene->measures3D[1]);
        EXPECT_NE(first, second);
        scene->clearAll();
        expectEmpty();
        // A count of 0 would mean that the pin outlived the clearing.
        EXPECT_EQ(deletions, 1);
    }
}

}  // namespace
