// The object undo stack on a scene without OpenGL: recording, the limit, groups, mesh swaps, the replays
// of every element kind, clearing and the state signals.
#include <gtest/gtest.h>

#include <QColor>
#include <QList>
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "3DTools/undoredoobject3dstack.h"
#include "3DView/glwidget.h"
#include "scene_test_support.h"

namespace {

using Change = Object3DChange;
using meshkernel::point;

// Opens the two record lists to the tests. In both, the newest record is the last one, and that is
// where undo and redo start.
class TestStack : public UndoRedoObject3DStack {
public:
    using UndoRedoObject3DStack::redoList;
    using UndoRedoObject3DStack::undoList;

    // A record built by hand, for the kinds that no recording operation makes; it must hold its own
    // reference on the element.
    void push(Change change) { undoList.append(std::move(change)); }

    // Tags in list order, oldest record first. A tag of 0 is a step of its own; 1, 2 and 3 mark
    // the head, the middle and the end of a group.
    static QList<int> tags(const QList<Change>& list) {
        QList<int> found;
        for (const Change& c : list)
            found << c.tag;
        return found;
    }
};

// The state signals in the order they came, as (signal, value): 'u' for canUndo, 'r' for canRedo.
struct SignalLog {
    explicit SignalLog(UndoRedoObject3DStack& stack) {
        QObject::connect(&stack, &UndoRedoObject3DStack::canUndoSignal, &context, [this](bool on) {
            entries.push_back({'u', on});
        });
        QObject::connect(&stack, &UndoRedoObject3DStack::canRedoSignal, &context, [this](bool on) {
            entries.push_back({'r', on});
        });
    }
    std::vector<std::pair<char, bool>> take() { return std::exchange(entries, {}); }
    std::vector<std::pair<char, bool>> entries;
    QObject context;  // ends the connections with the log
};

class UndoStackTest : public ::testing::Test {
protected:
    // Without a scene the stack refuses to record, so each test of this fixture gets one first.
    void SetUp() override { stack.setScene(&scene); }

    // The new element starts with a refCount of 0: being in the scene does not show in the count,
    // a record on the stack does.
    Object3D* addObject(const QString& name) {
        return scene.addObject3D(octahedron(point(0, 0, 0), 1.0f), name, false, false);
    }
    bool inScene(Object3D* object) {
        return std::find(scene.objects3D.begin(), scene.objects3D.end(), object) != scene.objects3D.end();
    }

    // The scene is built with a pointer to the view, so the view is declared first and outlives
    // it.
    glWidget view;
    TestScene scene{&view};
    // Declared last: its records give their references back before the scene goes.
    TestStack stack;
};

TEST(UndoStackWithoutScene, RecordsNothingAndSignalsFalse) {
    glWidget view;
    TestScene scene{&view};
    Object3D* object = scene.addObject3D(octahedron(point(0, 0, 0), 1.0f), "model", false, false);
    TestStack stack;
    SignalLog log(stack);

    // The element itself is valid and in a scene. The refusals come from the stack alone, which
    // has not been given one.
    EXPECT_FALSE(stack.addObjectAdded(object, "Import Model", 0));
    EXPECT_FALSE(stack.addObjectsAdded({object}, "Load Models", 0));
    EXPECT_FALSE(stack.addMeshChange(object, "Smooth", 0)) << "nothing was recorded";
    // A refused record must not keep a reference, as no record would ever give it back.
    EXPECT_EQ(object->refCount, 0);
    EXPECT_TRUE(log.take().empty());

    stack.undo();
    stack.redo();
    using E = std::vector<std::pair<char, bool>>;
    // Undo and redo each report both states even without a scene, which makes four entries for the
    // two calls.
    EXPECT_EQ(log.take(), (E{{'u', false}, {'r', false}, {'u', false}, {'r', false}}));
    EXPECT_FALSE(stack.canUndo());

    // A stack that loses its scene keeps its records but touches nothing.
    stack.setScene(&scene);
    ASSERT_TRUE(stack.addObjectAdded(object, "Import Model", 0));
    stack.setScene(nullptr);
    // Neither undo() nor clear() may use up the record here: the size stays 1 and the object stays
    // in the scene.
    stack.undo();
    stack.clear();
    EXPECT_EQ(stack.undoList.size(), 1);
    EXPECT_EQ(scene.objects3D, std::vector<Object3D*>{object});
    // The scene is set again before the stack is destroyed, because clear() without one leaves the
    // records and their references alone.
    stack.setScene(&scene);
}

TEST_F(UndoStackTest, RefusesMissingElements) {
    EXPECT_FALSE(stack.addObjectAdded(nullptr, "Import Model", 0));
    EXPECT_FALSE(stack.addMeshChange(nullptr, "Smooth", 0));
    EXPECT_FALSE(stack.addObjectsAdded({}, "Load Models", 1));
    // A list of nothing but null elements counts as empty and is refused, just like {} above.
    EXPECT_FALSE(stack.addObjectsAdded({nullptr, nullptr}, "Load Models", 1));
    EXPECT_TRUE(stack.undoList.isEmpty());

    Object3D* a = addObject("a");
    // Null entries are left out of the record and the rest is kept, so two entries give a list of
    // one.
    ASSERT_TRUE(stack.addObjectsAdded({nullptr, a}, "Load Models", 1));
    // For a record made by addObjectsAdded() the object field points to a vector of elements, not
    // to an element, so the cast has to match the way the record was made.
    EXPECT_EQ(static_cast<std::vector<Object3D*>*>(stack.undoList.last().object)->size(), 1u);
}

TEST_F(UndoStackTest, EleventhRecordDisposesTheFirst) {
    std::vector<Object3D*> objects;
    for (int i = 0; i < 11; ++i) {
        objects.push_back(addObject(QString("o%1").arg(i)));
        ASSERT_TRUE(stack.addMeshChange(objects.back(), "Smooth", 0));
    }
    // Eleven steps against a limit of ten: the oldest goes from the front, and objects[1] becomes
    // the first record.
    ASSERT_EQ(stack.undoList.size(), 10);
    EXPECT_EQ(objects[0]->refCount, 0) << "the first record gave its reference back";
    // The ten records that stay hold one reference each on their own object.
    for (int i = 1; i < 11; ++i)
        EXPECT_EQ(objects[i]->refCount, 1);
    EXPECT_EQ(stack.undoList.first().object, objects[1]);
}

TEST_F(UndoStackTest, UndoTakesAnAddedElementOutAndRedoPutsItBack) {
    Object3D* object = addObject("upperArch");
    ASSERT_TRUE(stack.addObjectAdded(object, "Import Model", 0));
    SignalLog log(stack);
    using E = std::vector<std::pair<char, bool>>;

    stack.undo();
    EXPECT_FALSE(inScene(object));
    // refCount counts the holders beyond the first. In the scene and on the stack the object has
    // 1; once the undo takes it out of the scene, the record is the one holder left and the count
    // is 0, with the object still alive.
    EXPECT_EQ(object->refCount, 0) << "alive through the redo record alone";
    EXPECT_EQ(log.take(), (E{{'u', false}, {'r', true}}));
    ASSERT_EQ(stack.redoList.size(), 1);
    EXPECT_EQ(stack.redoList[0].description, "Import Model");

    stack.redo();
    EXPECT_TRUE(inScene(object));
    EXPECT_EQ(object->refCount, 1);
    EXPECT_EQ(log.take(), (E{{'u', true}, {'r', false}}));

    // An empty redo list changes nothing, but the current state is reported again.
    stack.redo();  // nothing left to redo
    EXPECT_EQ(log.take(), (E{{'u', true}, {'r', false}}));
}

TEST_F(UndoStackTest, GroupIsOneStepAndItsTagsComeBack) {
    Object3D* single = addObject("single");
    stack.addObjectAdded(single, "Import Model", 0);
    std::vector<Object3D*> group = {addObject("a"), addObject("b"), addObject("c")};
    // The tags come out as 1, 2, 3: head, middle and end of one step. The single element before
    // them has tag 0.
    for (int i = 0; i < 3; ++i)
        stack.addObjectAdded(group[i], "Load Models", i + 1);

    stack.undo();
    for (Object3D* o : group)
        EXPECT_FALSE(inScene(o));
    EXPECT_TRUE(inScene(single)) << "the step ends with the group";
    // The undo works from the end of the group to its head, so the records arrive on the redo side
    // as 3, 2, 1. The redo takes from the end of that list, begins with the head and so restores
    // the order 1, 2, 3.
    EXPECT_EQ(TestStack::tags(stack.redoList), (QList<int>{3, 2, 1}));
    EXPECT_EQ(stack.undoList.size(), 1);

    stack.redo();
    for (Object3D* o : group)
        EXPECT_TRUE(inScene(o));
    EXPECT_EQ(TestStack::tags(stack.undoList), (QList<int>{0, 1, 2, 3}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stack.undoList[i + 1].object, group[i]);
    EXPECT_TRUE(stack.redoList.isEmpty());
}

TEST_F(UndoStackTest, RecordingEmptiesTheRedoList) {
    Object3D* a = addObject("a");
    Object3D* b = addObject("b");
    stack.addObjectAdded(a, "Import Model", 0);
    stack.undo();
    ASSERT_TRUE(stack.canRedo());
    // The redo record was the last holder of a after the undo. Recording b discards that record,
    // so a must not be used from here on.
    stack.addObjectAdded(b, "Import Model", 0);
    EXPECT_FALSE(stack.canRedo());
    EXPECT_TRUE(stack.redoList.isEmpty());
}

TEST_F(UndoStackTest, MeshRecordsSwapMeshesWithoutCopying) {
    Object3D* object = addObject("upperArch");
    // The record is made before the edit and holds a copy of the mesh as it is now. Sharing the
    // pointer instead would let an edit in place change the recorded state as well.
    ASSERT_TRUE(stack.addMeshChange(object, "Smooth", 0));
    auto* recorded = static_cast<meshkernel::Mesh*>(stack.undoList.last().payload);
    ASSERT_NE(recorded, object->mesh) << "recording copies the mesh";
    EXPECT_EQ(recorded->vertices, object->mesh->vertices);

    meshkernel::Mesh* edited = octahedron(point(5, 0, 0), 2.0f);
    object->updateMesh(true, edited, false);

    stack.undo();
    // These checks compare addresses, not contents. The undo hands the recorded mesh to the object
    // and puts the edited one in the record, so each cycle moves two pointers and copies no
    // vertices.
    EXPECT_EQ(object->mesh, recorded);
    EXPECT_EQ(stack.redoList.last().payload, edited);
    stack.redo();
    EXPECT_EQ(object->mesh, edited);
    EXPECT_EQ(stack.undoList.last().payload, recorded);
    stack.undo();
    EXPECT_EQ(object->mesh, recorded) << "a second cycle exchanges the same meshes";
    EXPECT_EQ(stack.redoList.last().payload, edited);
}

// Trimming the tail of a group would leave records whose replay runs on into the neighbouring step.
TEST_F(UndoStackTest, TrimmingDropsWholeGroups) {
    std::vector<Object3D*> group = {addObject("a"), addObject("b"), addObject("c")};
    for (int i = 0; i < 3; ++i)
        stack.addObjectAdded(group[i], "Load Models", i + 1);
    // Three group records and seven single ones make exactly ten, so nothing is trimmed yet.
    for (int i = 0; i < 7; ++i)
        stack.addObjectAdded(addObject(QString("s%1").arg(i)), "Import Model", 0);
    ASSERT_EQ(stack.undoList.size(), 10);

    stack.addObjectAdded(addObject("s7"), "Import Model", 0);
    // The eleventh record makes room necessary. Dropping the head alone would be enough for the
    // limit but would leave tags 2 and 3 behind, so all three go and 11 - 3 = 8 remain. The
    // parentheses matter: QList<int>(8, 0) is eight zeros, while braces would give the two values
    // 8 and 0.
    EXPECT_EQ(TestStack::tags(stack.undoList), QList<int>(8, 0));
    for (Object3D* o : group)
        EXPECT_EQ(o->refCount, 0);

    // Eight undos empty the list, one for each single step. The redo after them must bring back
    // one record and not run on into the next.
    for (int i = 0; i < 8; ++i)
        stack.undo();
    stack.redo();
    EXPECT_EQ(stack.undoList.size(), 1) << "one redo is one step";
}

TEST_F(UndoStackTest, NewestGroupLongerThanTheLimitStaysWholeUntilTheNextStep) {
    std::vector<Object3D*> group;
    for (int i = 0; i < 12; ++i) {
        group.push_back(addObject(QString("g%1").arg(i)));
        // Tags 1, then ten times 2, then 3: one step of twelve records. It exceeds the limit of
        // ten, but trimming cannot shorten it without cutting the step apart.
        stack.addObjectAdded(group.back(), "Load Models", i == 0 ? 1 : (i == 11 ? 3 : 2));
    }
    EXPECT_EQ(stack.undoList.size(), 12);
    // A single undo takes out all twelve elements, which shows that the group was still complete.
    stack.undo();
    for (Object3D* o : group)
        EXPECT_FALSE(inScene(o));
    stack.redo();

    // The thirteenth record begins a new step, so the long group is no longer the newest one and
    // may go. It goes as a whole and leaves one record.
    stack.addObjectAdded(addObject("next"), "Import Model", 0);
    EXPECT_EQ(TestStack::tags(stack.undoList), (QList<int>{0}));
}

// A group whose head was discarded: its tail is replayed as one step and stops at the step beside it.
TEST_F(UndoStackTest, HeadlessGroupDoesNotDragANeighbourAlong) {
    Object3D* single = addObject("single");
    stack.addObjectAdded(single, "Import Model", 0);
    stack.addObjectAdded(addObject("head"), "Load Models", 1);
    // With true the newest undo record goes, here the head with tag 1. The group that follows is
    // then left with tags 2 and 3 behind the single step.
    stack.discardLast(true);
    Object3D* middle = addObject("middle");
    Object3D* last = addObject("last");
    stack.addObjectAdded(middle, "Load Models", 2);
    stack.addObjectAdded(last, "Load Models", 3);

    // The undo starts at tag 3 and takes tag 2. It finds no head with tag 1 and has to stop at the
    // record with tag 0.
    stack.undo();
    EXPECT_FALSE(inScene(middle));
    EXPECT_FALSE(inScene(last));
    EXPECT_TRUE(inScene(single));
    stack.undo();
    EXPECT_FALSE(inScene(single));

    // The redo list now reads 3, 2, 0 and is taken from its end. The single step comes first and
    // must not pull in the 2 beside it, although no head separates them.
    stack.redo();
    EXPECT_TRUE(inScene(single));
    EXPECT_FALSE(inScene(middle)) << "redo of the single step stops there";
    stack.redo();
    EXPECT_TRUE(inScene(middle));
    EXPECT_TRUE(inScene(last));
}

TEST_F(UndoStackTest, ClearAndDiscardGiveTheReferencesBack) {
    Object3D* a = addObject("a");
    Object3D* b = addObject("b");
    Object3D* c = addObject("c");
    stack.addObjectsAdded({a, b}, "Load Models", 0);
    stack.addMeshChange(c, "Smooth", 0);
    stack.addObjectAdded(c, "Import Model", 0);
    // Two records refer to c, one for its mesh and one for its arrival, and each holds its own
    // reference.
    EXPECT_EQ(c->refCount, 2);

    SignalLog log(stack);
    using E = std::vector<std::pair<char, bool>>;
    stack.discardLast(true);
    EXPECT_EQ(c->refCount, 1);
    EXPECT_EQ(log.take(), (E{{'u', true}, {'r', false}}));

    stack.undo();  // the mesh record moves to the redo side
    log.take();
    stack.discardLast(false);
    EXPECT_EQ(c->refCount, 0);
    EXPECT_TRUE(stack.redoList.isEmpty());
    // Discarding on the redo side reports canRedo first and then the full pair, so 'r' shows up
    // twice. canUndo is still true because the record for a and b is left.
    EXPECT_EQ(log.take(), (E{{'r', false}, {'u', true}, {'r', false}}));

    stack.clear();
    // The one record for the list held a reference on each of its elements, so clearing has to
    // release both a and b.
    EXPECT_EQ(a->refCount, 0);
    EXPECT_EQ(b->refCount, 0);
    EXPECT_FALSE(stack.canUndo());
    EXPECT_EQ(log.take(), (E{{'u', false}, {'r', false}}));
}

// One element of each kind with the scene's own operations on it.
struct KindCase {
    // Elements travel as void*, as in the records themselves, and the functions of a case cast
    // them back to the type that its kind stands for.
    const char* label;
    int kind;
    std::function<void*(TestScene&)> make;  // in the scene, with one reference for the record
    std::function<QColor(void*)> colour;
    std::function<QString(void*)> name;
    std::function<bool(TestScene&, void*)> inScene;
    std::function<void(TestScene&, void*)> takeOut;
};

// Looks for the pointer only and does not follow it. T comes from the list, so the element must be
// of that list's type.
template <class T>
bool listed(const std::vector<T*>& list, void* e) {
    return std::find(list.begin(), list.end(), static_cast<T*>(e)) != list.end();
}

std::vector<KindCase> kindCases() {
    // The elements of all kinds start out red and are named "e", so the tests below can expect the
    // same values for each. Every make function ends with retain(), because push() adds no
    // reference for the record.
    return {
        {"object", Change::ObjectKind,
         [](TestScene& s) -> void* {
             return s.addObject3DWithColor(octahedron(point(0, 0, 0), 1), "e", "", false, 1, 0, 0, false)
                 ->retain();
         },
         [](void* e) { return static_cast<Object3D*>(e)->getColor(); },
         [](void* e) { return static_cast<Object3D*>(e)->name; },
         [](TestScene& s, void* e) { return listed(s.objects3D, e); },
         [](TestScene& s, void* e) { s.removeObject3D(static_cast<Object3D*>(e), true); }},
        {"plane", Change::PlaneKind,
         [](TestScene& s) -> void* {
             PlaneData data;
             data.name = "e";
             data.colour = Qt::red;
             return s.addPlane3D(data)->retain();
         },
         [](void* e) { return static_cast<Plane3D*>(e)->getColor(); },
         [](void* e) { return static_cast<Plane3D*>(e)->getName(); },
         [](TestScene& s, void* e) { return listed(s.planes3D, e); },
         [](TestScene& s, void* e) { s.removePlane3D(static_cast<Plane3D*>(e), true); }},
        {"axis", Change::AxisKind,
         [](TestScene& s) -> void* {
             return s.addAxis3D(point(0, 0, 0), point(0, 0, 1), 1, Qt::red, 1, "e")->retain();
         },
         [](void* e) { return static_cast<Axis3D*>(e)->getColor(); },
         [](void* e) { return static_cast<Axis3D*>(e)->getName(); },
         [](TestScene& s, void* e) { return listed(s.axes3D, e); },
         [](TestScene& s, void* e) { s.removeAxis3D(static_cast<Axis3D*>(e), true); }},
        {"curve", Change::CurveKind,
         [](TestScene& s) -> void* {
             return s.addCurve3D({point(0, 0, 0), point(1, 0, 0)}, Qt::red, "e", 1)->retain();
         },
         [](void* e) { return static_cast<Curve3D*>(e)->getColor(); },
         [](void* e) { return static_cast<Curve3D*>(e)->getName(); },
         [](TestScene& s, void* e) { return listed(s.curves3D, e); },
         [](TestScene& s, void* e) { s.removeCurve3D(static_cast<Curve3D*>(e), true); }},
        {"marker", Change::MarkerKind,
         [](TestScene& s) -> void* {
             return s.addMarker3D(point(0, 0, 0), 1, Qt::red, "e", "", "", 1)->retain();
         },
         [](void* e) { return static_cast<Marker3D*>(e)->getColor(); },
         [](void* e) { return static_cast<Marker3D*>(e)->name; },
         [](TestScene& s, void* e) { return listed(s.markers3D, e); },
         [](TestScene& s, void* e) { s.removeMarker3D(static_cast<Marker3D*>(e), true); }},
        {"label", Change::LabelKind,
         [](TestScene& s) -> void* {
             // A label has two colours. The fill is the red one, and it is the one that a colour
             // record exchanges.
             return s.addLabel3D(point(0, 0, 0), "t", "e", Qt::black, Qt::red)->retain();
         },
         [](void* e) { return static_cast<Label3D*>(e)->fillColor; },
         [](void* e) { return static_cast<Label3D*>(e)->name; },
         [](TestScene& s, void* e) { return listed(s.labels3D, e); },
         [](TestScene& s, void* e) { s.removeLabel3D(static_cast<Label3D*>(e), true); }},
    };
}

TEST_F(UndoStackTest, ColourRecordsOfEveryKindExchangeColours) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.label);
        void* element = c.make(scene);
        // The element is red and the record carries blue. The undo makes the element blue and
        // leaves red in the record; the redo turns both round again.
        stack.push({Change::ColourAction, c.kind, element, new QColor(Qt::blue), 0, "Colour"});
        stack.undo();
        EXPECT_EQ(c.colour(element), QColor(Qt::blue));
        ASSERT_EQ(stack.redoList.size(), 1);
        EXPECT_EQ(*static_cast<QColor*>(stack.redoList.last().payload), QColor(Qt::red));
        stack.redo();
        EXPECT_EQ(c.colour(element), QColor(Qt::red));
        EXPECT_EQ(*static_cast<QColor*>(stack.undoList.last().payload), QColor(Qt::blue));
        // Releases the record and its reference, so that the next kind starts with empty lists.
        stack.clear();
    }
}

TEST_F(UndoStackTest, NameRecordsOfEveryKindExchangeNames) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.label);
        void* element = c.make(scene);
        // Works like the colour records: the new name is in the payload, and after the undo the
        // record must hold "e" for the redo to put back.
        stack.push({Change::NameAction, c.kind, element, new QString("renamed"), 0, "Rename"});
        stack.undo();
        EXPECT_EQ(c.name(element), "renamed");
        stack.redo();
        EXPECT_EQ(c.name(element), "e");
        EXPECT_EQ(*static_cast<QString*>(stack.undoList.last().payload), "renamed");
        stack.clear();
    }
}

TEST_F(UndoStackTest, RemovedRecordsOfEveryKindPutBackAndTakeOut) {
    for (const KindCase& c : kindCases()) {
        SCOPED_TRACE(c.label);
        void* element = c.make(scene);
        // Taken out of the scene before the record is pushed, as a deletion would leave it. The
        // reference from make keeps the element alive in between.
        c.takeOut(scene, element);
        ASSERT_FALSE(c.inScene(scene, element));
        // There is nothing to exchange, so the payload is null. The undo puts the element back and
        // the redo takes it out again.
        stack.push({Change::RemovedAction, c.kind, element, nullptr, 0, "Delete"});
        stack.undo();
        EXPECT_TRUE(c.inScene(scene, element));
        stack.redo();
        EXPECT_FALSE(c.inScene(scene, element));
        stack.clear();  // the last reference goes with the record
    }
}

// getColor() answers red while an object collides; that must not become the colour put back.
TEST_F(UndoStackTest, ColourOfACollidingObjectComesBackAsItsOwn) {
    Object3D* object =
        scene.addObject3DWithColor(octahedron(point(0, 0, 0), 1), "e", "", false, 0, 1, 0, false);
    // The object's own colour is green, and the flag stays set during both steps. Had the undo
    // saved what getColor() answers, the redo record would hold red and the object would end up
    // red.
    object->inCollision = true;
    stack.push(
        {Change::ColourAction, Change::ObjectKind, object->retain(), new QColor(Qt::blue), 0, "Colour"});
    stack.undo();
    stack.redo();
    // The flag has to be cleared before the check, or getColor() would answer red whatever colour
    // was restored.
    object->inCollision = false;
    EXPECT_EQ(object->getColor(), QColor(Qt::green));
}

}  // namespace
