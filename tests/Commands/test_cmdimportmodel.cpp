// Opening documents through the window's open command: a project rebuilt by element name with its
// information shown and its notes handed on, refused files that keep the open document, opening refused
// while a load or a save runs, and model files routed by their suffix.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QSemaphore>
#include <QStackedWidget>
#include <QThreadPool>
#include <QToolButton>
#include <memory>

#include "../documents/project_bytes.h"
#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Measure3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/Plane3D.h"
#include "3DTools/Tools3d.h"
#include "3DView/overlays/treeviewframe.h"
#include "MeshKernel/MeshGenerator.h"
#include "builders/workers/workpool.h"
#include "documents/note.h"
#include "forms/mainwindowform.h"
#include "gl_test_support.h"
#include "mainwindow_fixture.h"
#include "project_load_support.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// What the four hand-over signals carried, in the order they came.
struct Received {
    QStringList order;
    // A value no case here sends, so a signal that never came can be told from one that carried -1
    // for a project without a scheme.
    int scheme = -100;
    QList<note*> notes;
};

// Each handler writes through the reference r, so r has to live as long as the command may emit.
// The context object ends the connections when it is destroyed.
void listen(CmdImportModel* command, QObject* context, Received& r) {
    QObject::connect(command, &Command::prefsLoaded, context, [&r](ProcessPrefs) { r.order << "prefs"; });
    QObject::connect(command, &Command::frolixLoaded, context, [&r](FrolixData) { r.order << "frolix"; });
    QObject::connect(command, &Command::notesLoaded, context, [&r](QList<note*> notes) {
        r.order << "notes";
        r.notes = notes;
    });
    QObject::connect(command, &Command::wizardLoaded, context, [&r](int scheme) {
        r.order << "wizard";
        r.scheme = scheme;
    });
}

// A missing label gives an empty string, so a renamed widget fails the text comparison instead of
// crashing the test.
QString labelText(MainWindow& window, const char* name) {
    auto* label = window.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// A project of scheme 1 with one element of each kind and the names the rebuild treats specially.
QString writeSampleProject(const QString& path) {
    // ProjectWriteData holds raw pointers, so this vector owns the meshes until the file is
    // written. The unique_ptr elements keep the mesh addresses stable while the vector grows.
    std::vector<std::unique_ptr<meshkernel::Mesh>> meshes;
    ProjectWriteData w;
    auto mesh = [&](const char* name, point centre, float radius, QColor colour) {
        meshes.emplace_back(octahedron(centre, radius));
        w.objects.push_back({name, meshes.back().get(), colour, 1.0f, true, false, false});
    };
    // This colour is not expected back: on opening, an arch by this name is shown in (255, 205,
    // 168).
    mesh("upperArch", {0, 0, 0}, 10, QColor(10, 20, 30));
    // An older expander name. The rebuild turns it into "exp-l_K4902_06D", from which the project
    // information shows "02_06D".
    mesh("exp-l_K4904_04D", {0, 0, 5}, 1, Qt::gray);
    // Holds "exp" without being an expander: it must not name the project's expander.
    mesh("label_Alexpo", {0, 0, 7}, 1, Qt::gray);
    // Comes back as "frameWork", hidden.
    mesh("frameWork_refined", {0, 0, -5}, 2, Qt::gray);
    mesh("supports", {0, 0, -6}, 1, Qt::gray);
    mesh("model_tag", {0, 0, 6}, 1, Qt::gray);
    // From this bar of length 8 the rebuild derives "bar_def_0" with the points x = 0, 1, 7 and 8:
    // both ends, and one point set in by 1 from each.
    w.curves.push_back({"bar_0", {{0, 0, 0}, {4, 0, 0}, {8, 0, 0}}, Qt::gray, 6, true, false, false});
    w.curves.push_back({"bar_0_old", {{0, 0, 0}, {8, 0, 0}}, Qt::gray, 6, true, false, false});
    // The last part of the name is the hole's radius: 1.5 is usable, "nan" and "-2" are not and
    // fall back to 0.5.
    for (const char* marker : {"rhole_2_1.5", "rhole_3_nan", "rhole_4_-2"})
        w.markers.push_back({marker, {1, 1, 1}, true, false, Qt::red, false});
    // The axis starts at (1, 2, 3) and runs 4 along z. Its far end is therefore (1, 2, 7) and its
    // label "4.00mm".
    w.measureAxes.push_back({"m1-axis", {1, 2, 3}, {0, 0, 1}, 4.0f, Qt::black, 1, true, false, true});
    w.axes.push_back({"axis_x", {0, 0, 0}, {1, 0, 0}, 5.0f, Qt::blue, 2, true, false, false});
    PlaneRecord plane;
    plane.name = "plane_a";
    plane.grid = true;
    plane.gridStep = 2.0f;
    w.planes.push_back(plane);
    // The notes are locals whose addresses go into w, which works because the file is written
    // before the function returns.
    note first, second;
    first.setTitle("First");
    second.setTitle("Second");
    w.notes = {&first, &second};
    w.scheme = 1;
    w.designerName = "Dr. Rossi";
    w.designerEmail = "rossi@example.com";
    return writeProjectFile(path, w);
}

QString writeArchProject(const QString& path) {
    std::unique_ptr<meshkernel::Mesh> arch(octahedron({0, 0, 0}, 3));
    ProjectWriteData w;
    w.objects.push_back({"upperArch", arch.get(), Qt::white, 1.0f, true, false, false});
    return writeProjectFile(path, w);
}

// The scene's measure list, reached through a pointer to a member of the base.
struct SceneAccess : CustomOpenGLScene {
    static constexpr auto measures = &SceneAccess::measures3D;
};

// Holds the application pool's only thread until opened (at the latest when it goes).
class PoolGate {
public:
    PoolGate() : threads(workPool()->maxThreadCount()) {
        workPool()->setMaxThreadCount(1);
        // The task captures this, so the gate must not go before the task has ended; the
        // destructor waits for that.
        workPool()->start([this] { semaphore.acquire(); });
    }
    // The order counts: without open() the wait would never return, and the thread count is put
    // back once the blocked task is gone.
    ~PoolGate() {
        open();
        workPool()->waitForDone();
        workPool()->setMaxThreadCount(threads);
    }
    // May be called by the test and again by the destructor: the flag limits it to one release for
    // the one acquire. A release that comes before the acquire is not lost, since the semaphore
    // keeps it.
    void open() {
        if (!opened) semaphore.release();
        opened = true;
    }

private:
    int threads;
    QSemaphore semaphore;
    bool opened = false;
};

// The fixture records what the window's own open command hands over, from before the first file is
// opened, so a test can check both the content and the order of the signals.
class OpenCommandTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        command = openCommand(*window);
        ASSERT_NE(command, nullptr);
        listen(command, &context, received);
    }
    // The notes arrive as raw pointers and are deleted here. They leave the scene first, and all
    // of it happens before the base class takes the window down, since scene() is needed until
    // then.
    void TearDown() override {
        for (note* n : received.notes) {
            n->removeFromScene(scene());
            delete n;
        }
        MainWindowTest::TearDown();
    }

    CmdImportModel* command = nullptr;
    QObject context;
    Received received;
};

}  // namespace

TEST_F(OpenCommandTest, AProjectIsRebuiltByNameAndHandedToTheWorkflow) {
    const QString path = writeSampleProject(file("case.3dw"));
    window->openDocument(path);
    // openDocument() returns while the file is still being read, so the busy page and the running
    // state can be checked before waiting.
    EXPECT_EQ(window->getUi()->labelWaitMessage->text(), "Loading file");
    EXPECT_TRUE(window->isCommandRunning());
    ASSERT_TRUE(waitForLoads(command));
    EXPECT_FALSE(window->isCommandRunning());
    EXPECT_TRUE(boxes.seen.isEmpty());

    // Elements under their stored names, older expander names brought up to date.
    Object3D* arch = scene()->getObject3D("upperArch");
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->getColor(), QColor(255, 205, 168));
    EXPECT_NE(scene()->getObject3D("exp-l_K4902_06D"), nullptr);
    EXPECT_EQ(scene()->getObject3D("exp-l_K4904_04D"), nullptr);
    EXPECT_EQ(scene()->getObject3D("model_tag"), nullptr);
    Object3D* copy = scene()->getObject3D("frameWork");
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isVisible());
    Object3D* supports = scene()->getObject3D("supports");
    ASSERT_NE(supports, nullptr);
    EXPECT_FALSE(supports->isVisible());

    // Curves: the outdated bar stays out; the bar gains its hidden definition.
    EXPECT_NE(scene()->getCurve3D("bar_0"), nullptr);
    EXPECT_EQ(scene()->getCurve3D("bar_0_old"), nullptr);
    Object3D* definition = scene()->getObject3D("bar_def_0");
    ASSERT_NE(definition, nullptr);
    EXPECT_FALSE(definition->isVisible());
    // The stored bar had its middle point at x = 4. The definition does not keep it, so these four
    // points are computed and not copied.
    const std::vector<point> expected = {{0, 0, 0}, {1, 0, 0}, {7, 0, 0}, {8, 0, 0}};
    EXPECT_EQ(definition->mesh->vertices, expected);

    // Retainer holes take their radius from the name when it is a usable size.
    struct Hole {
        const char* name;
        float radius;
    };
    // 0.5 is the fallback for a size that cannot be used. The exact comparison works because 1.5
    // and 0.5 are both representable as floats.
    for (const Hole& h : {Hole{"rhole_2_1.5", 1.5f}, Hole{"rhole_3_nan", 0.5f}, Hole{"rhole_4_-2", 0.5f}}) {
        Marker3D* marker = scene()->getMarker3D(h.name);
        ASSERT_NE(marker, nullptr) << h.name;
        EXPECT_EQ(marker->getRadius(), h.radius) << h.name;
        EXPECT_TRUE(marker->isPersistent()) << h.name;
    }
    Marker3D* measureEnd = scene()->getMarker3D("m1-to");
    ASSERT_NE(measureEnd, nullptr);
    EXPECT_EQ(measureEnd->getPosition(), point(1, 2, 7));
    Axis3D* measureLine = scene()->getAxis3D("m1-axis");
    ASSERT_NE(measureLine, nullptr);
    EXPECT_TRUE(measureLine->stored);
    EXPECT_TRUE(measureLine->isMeasureAxis());
    EXPECT_TRUE(measureLine->isVisible());
    EXPECT_FALSE(measureEnd->isVisible()) << "a measurement shows its line and label, not its ends";
    Marker3D* measureLabel = scene()->getMarker3D("m1-label");
    ASSERT_NE(measureLabel, nullptr);
    EXPECT_EQ(measureLabel->labelText, "4.00mm");
    EXPECT_TRUE(measureLabel->isVisible());
    EXPECT_NE(scene()->getAxis3D("axis_x"), nullptr);
    Plane3D* plane = scene()->getPlane3D("plane_a");
    ASSERT_NE(plane, nullptr);
    EXPECT_TRUE(plane->isGridShown());
    EXPECT_EQ(plane->getGridStep(), 2.0f);

    // The document, the project information and the hand-over.
    EXPECT_EQ(window->windowTitle(), "3DTavro Viewer 3.0.50 - case.3dw ");
    EXPECT_EQ(window->getDocumentPath(), path);
    EXPECT_EQ(labelText(*window, "lbDesigner"), "Dr. Rossi");
    EXPECT_EQ(labelText(*window, "lbExpanderModel"), "02_06D") << "the expander, not the label after it";
    EXPECT_EQ(labelText(*window, "lbProjectStatus"), "Completed");
    // The scheme comes last, so a listener that reacts to it already has the parameters, the order
    // and the notes.
    EXPECT_EQ(received.order, QStringList({"prefs", "frolix", "notes", "wizard"}));
    EXPECT_EQ(received.scheme, 1);
    ASSERT_EQ(received.notes.size(), 2);
    EXPECT_EQ(received.notes[0]->title(), "First");
    EXPECT_EQ(received.notes[1]->title(), "Second");
    // A note with a label has been drawn in the scene, which is why TearDown removes it from there
    // before deleting it.
    EXPECT_NE(received.notes[0]->label, nullptr);
}

// An arch too large to refine is kept as read; the user is told on the view as the project opens, and
// only then.
TEST_F(OpenCommandTest, AnArchKeptAsReadIsToldWhenTheProjectOpens) {
    // The large arch comes first on purpose: the second pass then also shows that its message does
    // not linger over a project whose arch is small enough.
    for (const float radius : {1000.0f, 3.0f}) {
        SCOPED_TRACE(radius);
        std::unique_ptr<meshkernel::Mesh> arch(octahedron({0, 0, 0}, radius));
        ProjectWriteData w;
        w.objects.push_back({"upperArch", arch.get(), Qt::white, 1.0f, true, false, false});
        // Both elements point to the same mesh, which works because the data for the file does not
        // own its meshes.
        w.objects.push_back({"upper_undercut", arch.get(), Qt::white, 1.0f, false, false, false});
        const QString path = file(radius > 10 ? "huge.3dw" : "small.3dw");
        ASSERT_EQ(writeProjectFile(path, w), path);
        boxes.queue(QMessageBox::Ok);  // the discard question, once a project is open
        window->openDocument(path);
        ASSERT_TRUE(waitForLoads(command));
        ASSERT_EQ(window->getDocumentPath(), path);
        // One comparison serves both passes: the message has to be there for radius 1000 and
        // absent for radius 3.
        EXPECT_EQ(scene()->shownMessage().contains("too large to be refined"), radius > 10)
            << scene()->shownMessage().toStdString();
    }
}

TEST_F(OpenCommandTest, AFileThatCannotBeReadKeepsTheOpenDocument) {
    const QString open = writeArchProject(file("open.3dw"));
    window->openDocument(open);
    ASSERT_TRUE(waitForLoads(command));
    ASSERT_EQ(window->getDocumentPath(), open);
    // A snapshot of the signals sent so far. A refused file must add none, so the list is compared
    // unchanged after each case.
    const QStringList handedOver = received.order;

    QByteArray valid;
    {
        // A real project cut in half provides the truncated case: its beginning is valid and the
        // data ends in the middle.
        QFile f(writeSampleProject(file("valid.3dw")));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        valid = f.readAll();
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The files fail at different depths: too short for a header, a wrong first number, a body
    // that breaks off, and a count of 0x7FFFFFFF elements with no data behind it.
    const Case cases[] = {
        {"not a project", "x"},
        {"wrong magic", Bytes().i32(0x12345678).i32(25).data},
        {"truncated", valid.left(valid.size() / 2)},
        {"element count beyond the file", Bytes().i32(project::kMagic).i32(25).i32(0x7FFFFFFF).data},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeBytes(file(QString("%1.3dw").arg(c.name)), c.bytes);
        // Entered by hand beforehand, so the check below shows that a failed open takes an
        // existing entry out, not merely that it adds none.
        preferences->addRecentDocument(path);
        boxes.seen.clear();
        boxes.queue(QMessageBox::Ok);  // the discard question
        window->openDocument(path);
        ASSERT_TRUE(waitForLoads(command));
        // Two boxes are due, in this order: the discard question, because a project is open, and
        // then the report of the failed read.
        ASSERT_TRUE(waitUntil([&] { return boxes.seen.size() == 2; }));
        EXPECT_EQ(boxes.seen[0].text, "New document");
        EXPECT_EQ(boxes.seen[1].text, "The document cannot be opened.");
        EXPECT_TRUE(boxes.seen[1].informative.contains(path));
        EXPECT_TRUE(window->getUi()->frameFeedBack->isHidden()) << "the open project has no framework";
        EXPECT_NE(scene()->getObject3D("upperArch"), nullptr);
        EXPECT_EQ(window->getDocumentPath(), open);
        EXPECT_FALSE(window->isCommandRunning());
        EXPECT_FALSE(preferences->getRecentDocuments().contains(path));
        EXPECT_EQ(received.order, handedOver);
    }
}

TEST_F(OpenCommandTest, AModelFileIsRefusedAsNoProjectAndTheOpenDocumentStays) {
    const QString open = writeArchProject(file("open.3dw"));
    window->openDocument(open);
    ASSERT_TRUE(waitForLoads(command));
    std::unique_ptr<meshkernel::Mesh> shape(octahedron({0, 0, 0}, 2));
    ASSERT_TRUE(shape->save(file("model.stl").toLocal8Bit().constData()));
    // The command is called directly, past the window's openDocument(), so no discard question
    // comes and a single box is expected. False means that nothing was started, so there is no
    // load to wait for.
    EXPECT_FALSE(command->loadFile(file("model.stl")));
    ASSERT_TRUE(waitUntil([&] { return boxes.seen.size() == 1; }));
    EXPECT_EQ(boxes.seen[0].text, "The document cannot be opened.");
    EXPECT_TRUE(boxes.seen[0].informative.contains("not a project file"));
    EXPECT_FALSE(command->isLoading());
    EXPECT_EQ(window->getDocumentPath(), open);
    EXPECT_EQ(scene()->getObject3D("model"), nullptr);
}

TEST_F(OpenCommandTest, AFailedOpenPushesNoGoodEntryOutOfTheRecentList) {
    QStringList good;
    // Each new file goes to the front of both lists, so good runs from good5 down to good0 like
    // the recent list.
    for (int i = 0; i < 6; ++i) {
        good.prepend(writeArchProject(file(QString("good%1.3dw").arg(i))));
        preferences->addRecentDocument(good.first());
    }
    window->updateRecentMenu();
    // A precondition: the recent list holds all six entries. Without it, an entry pushed out by
    // the broken file could not be told from one that never fitted.
    ASSERT_EQ(preferences->getRecentDocuments(), good);
    const QString broken = writeBytes(file("broken.3dw"), "x");
    window->openDocument(broken);
    ASSERT_TRUE(waitForLoads(command));
    ASSERT_TRUE(waitUntil([&] { return boxes.seen.size() == 1; }));
    EXPECT_EQ(preferences->getRecentDocuments(), good);

    // A good open is entered once it has been read.
    window->openDocument(good.last());
    ASSERT_TRUE(waitForLoads(command));
    // good0 was the oldest entry, so finding it in front shows that a successful open moves an
    // entry up.
    EXPECT_EQ(preferences->getRecentDocuments().value(0), good.last());
}

TEST_F(OpenCommandTest, AFailedOpenWithNoProjectOpenOffersNoApproval) {
    const QString path = writeBytes(file("broken.3dw"), "x");
    window->openDocument(path);
    ASSERT_TRUE(waitForLoads(command));
    // One box and not two: with no project open there is nothing to discard, so only the failure
    // is reported.
    ASSERT_TRUE(waitUntil([&] { return boxes.seen.size() == 1; }));
    EXPECT_TRUE(window->getUi()->frameFeedBack->isHidden());
    EXPECT_FALSE(window->isCommandRunning());
}

TEST_F(OpenCommandTest, AnsweringCancelToTheDiscardQuestionStartsNothing) {
    const QString open = writeArchProject(file("open.3dw"));
    window->openDocument(open);
    ASSERT_TRUE(waitForLoads(command));
    const QString other = writeArchProject(file("other.3dw"));
    boxes.queue(QMessageBox::Cancel);
    window->openDocument(other);
    // Checked without waiting, because a cancelled question must leave nothing running. The
    // window's path still names the first project.
    EXPECT_FALSE(command->isLoading());
    EXPECT_FALSE(preferences->getRecentDocuments().contains(other));
    EXPECT_EQ(window->getDocumentPath(), open);
}

TEST_F(OpenCommandTest, OpeningIsRefusedWhileALoadOrASaveRuns) {
    const QString first = writeArchProject(file("first.3dw"));
    const QString second = writeArchProject(file("second.3dw"));
    // The pool's only thread waits on the gate, so the first load stays pending while the refusal
    // boxes run their own event loops.
    PoolGate gate;
    window->openDocument(first);
    ASSERT_TRUE(command->isLoading());
    window->openDocument(second);
    QAction* openEntry = nullptr;
    // The menu entry is a second way in besides openDocument(). It is found by its visible text,
    // so a change of that text has to be made here too.
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == "Open project...") openEntry = a;
    ASSERT_NE(openEntry, nullptr);
    openEntry->trigger();
    EXPECT_TRUE(command->isLoading());
    // Opened after both attempts have been refused; had the first load ended sooner, the later
    // attempt would have been allowed.
    gate.open();
    ASSERT_TRUE(waitForLoads(command));
    ASSERT_TRUE(waitUntil([&] { return boxes.seen.size() == 2; }));
    for (const SeenBox& box : boxes.seen)
        EXPECT_EQ(box.informative,
                  "Another document is being loaded or saved.\nPlease wait until it has finished.");
    EXPECT_EQ(window->getDocumentPath(), first);
    EXPECT_FALSE(preferences->getRecentDocuments().contains(second));
    // A single scheme signal means that one load ran to its end and the refused ones were not
    // queued behind it.
    EXPECT_EQ(received.order.count("wizard"), 1);

    // A save shows the busy page with the controls locked, as the load does.
    window->setBusy(true, "Saving document", true, false);
    boxes.seen.clear();
    window->openDocument(second);
    EXPECT_FALSE(command->isLoading());
    ASSERT_TRUE(waitUntil([&] { return boxes.seen.size() == 1; }));
    window->setBusy(false, QString(), true, false);
    EXPECT_EQ(window->getDocumentPath(), first);
}

TEST_F(OpenCommandTest, ModelFilesAreImportedByTheirSuffix) {
    // A command apart from the window's open command, with a listener of its own. Being a local,
    // it goes at the end of the test while the window still exists.
    CmdImportModel import(nullptr, nullptr, false, 9, 0, window.get());
    Received imported;
    listen(&import, &context, imported);

    std::unique_ptr<meshkernel::Mesh> shape(octahedron({0, 0, 0}, 2));
    ASSERT_TRUE(shape->save(file("arch.stl").toLocal8Bit().constData()));
    ASSERT_TRUE(shape->save(file("lower.ply").toLocal8Bit().constData()));
    // Saved under the lower-case suffix and renamed afterwards, so the upper-case spelling is put
    // to the reader and not to the mesh writer.
    QFile::rename(file("lower.ply"), file("lower.PLY"));
    writeBytes(file("tooth.OBJ"), "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    // Line by line: a point, a point with a normal, two numbers that are skipped, tabs that make a
    // single word and are skipped, and three words read as (0, 0, 0). Three points remain.
    writeBytes(file("points.asc"), "1 2 3\n4  5  6 0 0 1\n7 8\n1\t2\t3\nx y z\n");
    struct Case {
        const char* file;
        const char* element;
        size_t vertices;
    };
    const Case cases[] = {
        {"arch.stl", "arch", 6},
        {"lower.PLY", "lower", 6},
        {"tooth.OBJ", "tooth", 3},
        // Runs of blanks separate like one; two numbers are skipped, tabs do not separate, words read 0.
        {"points.asc", "points", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // loadFile() says merely whether a load was started. The element can be looked up after
        // waitForLoads().
        ASSERT_TRUE(import.loadFile(file(c.file)));
        EXPECT_EQ(window->getUi()->labelWaitMessage->text(), "Importing file");
        ASSERT_TRUE(waitForLoads(&import));
        Object3D* element = scene()->getObject3D(c.element);
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->mesh->vertices.size(), c.vertices);
        // Unlike opening a project, an import changes the document, so the title carries the
        // asterisk.
        EXPECT_TRUE(window->windowTitle().endsWith("*"));
    }
    // The third point comes from the line "x y z", whose words each read as 0.
    EXPECT_EQ(scene()->getObject3D("points")->mesh->vertices[2], point(0, 0, 0));
    // Only the six-number line brings a normal.
    std::unique_ptr<WorkerDataIM> points(readPointListFile(file("points.asc"), "points"));
    ASSERT_NE(points->mesh, nullptr);
    // Three points but one normal: the list is not filled up to match the vertices, so the two
    // must not be indexed together.
    EXPECT_EQ(points->mesh->normals, std::vector<point>({{0, 0, 1}}));
    // Not the initial -100: the signal was sent, and it carried the value for no scheme.
    EXPECT_EQ(imported.scheme, -1);
    EXPECT_TRUE(boxes.seen.isEmpty());
    // A second import of a name in use gets a free one; the import is one undo step.
    ASSERT_TRUE(import.loadFile(file("arch.stl")));
    ASSERT_TRUE(waitForLoads(&import));
    ASSERT_NE(scene()->getObject3D("arch_0"), nullptr);
    // One undo removes the whole second import and leaves the first "arch" in place.
    window->getUndoStack()->undo();
    EXPECT_EQ(scene()->getObject3D("arch_0"), nullptr);
    EXPECT_NE(scene()->getObject3D("arch"), nullptr);

    // Unreadable files are reported with the reader's reason and add nothing.
    QByteArray lying(84, '\0');
    lying[80] = 2;  // two triangles claimed, none stored
    // The text is 11 + 5 * 19 = 106 bytes long, so it passes the 84-byte minimum and has to be
    // refused for being text.
    writeBytes(file("ascii.stl"), "solid arch\n" + QByteArray("facet normal 0 0 1\n").repeated(5));
    writeBytes(file("tiny.stl"), "solid");
    writeBytes(file("lying.stl"), lying);
    struct Bad {
        const char* file;
        const char* reason;
    };
    // Each reason is a fragment of the reader's message. The missing .asc file is worded
    // differently from the missing .stl and .obj ones.
    const Bad bads[] = {
        {"missing.stl", "for reading"},        {"missing.asc", "No such file"},
        {"missing.obj", "for reading"},        {"ascii.stl", "only binary STL is read"},
        {"lying.stl", "declares 2 triangles"}, {"tiny.stl", "shorter than the 84 bytes"},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.file);
        boxes.seen.clear();
        const int before = scene()->getObjects3D(false).size();
        // True even for a missing file: the suffix decides whether a load starts, and the failure
        // is reported later by the reader.
        ASSERT_TRUE(import.loadFile(file(bad.file)));
        ASSERT_TRUE(waitForLoads(&import));
        ASSERT_TRUE(waitUntil([&] { return boxes.seen.size() == 1; }));
        EXPECT_EQ(boxes.seen[0].text, "The model cannot be imported.");
        EXPECT_TRUE(boxes.seen[0].informative.contains(file(bad.file)))
            << boxes.seen[0].informative.toStdString();
        EXPECT_TRUE(boxes.seen[0].informative.contains(bad.reason))
            << boxes.seen[0].informative.toStdString();
        EXPECT_EQ(scene()->getObjects3D(false).size(), before);
    }
}

namespace {

// A project of the scheme with the handle of the central expander, screw 0 and arm definitions 0 and 2
// stored without their directions.
QString writeArmProject(const QString& path, int scheme) {
    std::vector<std::unique_ptr<meshkernel::Mesh>> meshes;
    ProjectWriteData w;
    // Returns the mesh so that a caller can still set its frame axis. The pointer stays valid as
    // the vector grows, since the vector owns the meshes through unique_ptr.
    auto add = [&](const QString& name, std::vector<point> vertices) {
        meshes.emplace_back(new meshkernel::Mesh);
        meshes.back()->vertices = std::move(vertices);
        w.objects.push_back({name, meshes.back().get(), Qt::gray, 1.0f, false, false, false});
        return meshes.back().get();
    };
    // The triangle lies in the xy plane, which gives the handle the normal (0, 0, 1) that the test
    // expects.
    add(Command::handlersObjectName(0), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    add("screw_0", {{0, 0, 0}})->frame_axis_y = point(0, 0, -1);
    // Screw 2 points along -y and screw 0 along -z, so a third arm that took the wrong screw's
    // axis would show.
    add("screw_2", {{0, 0, 0}})->frame_axis_y = point(0, -1, 0);
    // Five points here and three in the other definition. The last two take the handle's normal
    // and those before them the screw's axis, so the split is 3 + 2 and 1 + 2.
    add("arm_def0", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
    add("arm_def2", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    w.scheme = scheme;
    return writeProjectFile(path, w);
}

// A definition keeps its directions in the mesh's colour list, x, y and z in the first three
// components. An empty result means that none were set.
std::vector<point> directions(Object3D* element) {
    std::vector<point> out;
    for (const meshkernel::Color& c : element->mesh->colors)
        out.emplace_back(c[0], c[1], c[2]);
    return out;
}

}  // namespace

TEST_F(OpenCommandTest, ArmDefinitionsGetTheirDirectionsBack) {
    const point screwAxis(0, 0, -1), handleNormal(0, 0, 1);
    struct Case {
        int scheme;
        bool thirdArm;  // schemes 2 to 5 have two arms only
    };
    // The same elements are opened under both schemes, so the difference in the third arm comes
    // from the scheme alone.
    for (const Case& c : {Case{3, false}, Case{6, true}}) {
        SCOPED_TRACE(c.scheme);
        const QString path = writeArmProject(file(QString("arms%1.3dw").arg(c.scheme)), c.scheme);
        boxes.queue(QMessageBox::Ok);  // the discard question for the second project
        window->openDocument(path);
        ASSERT_TRUE(waitForLoads(command));
        ASSERT_NE(scene()->getObject3D("arm_def0"), nullptr);
        EXPECT_EQ(directions(scene()->getObject3D("arm_def0")),
                  std::vector<point>({screwAxis, screwAxis, screwAxis, handleNormal, handleNormal}));
        const std::vector<point> third = directions(scene()->getObject3D("arm_def2"));
        if (c.thirdArm)
            EXPECT_EQ(third, std::vector<point>({point(0, -1, 0), handleNormal, handleNormal}));
        else
            EXPECT_TRUE(third.empty());
    }
}

TEST_F(OpenCommandTest, AFrameworkSavedWithoutSupportsIsRepairedOrKept) {
    struct Case {
        const char* name;
        // A raw pointer that the loop hands to a unique_ptr when the case runs, so a table entry
        // must not be used a second time.
        meshkernel::Mesh* framework;
        int scheme;
        float radius;
    };
    const Case cases[] = {
        // No undercut model: the supports' rule of the workflow-less scheme selects nothing to cut.
        {"sphere", meshkernel::MeshGenerator().sphere(40, 20), -1, 1.0f},
        // Scheme 16 cuts the first bar's thin tube, which holds all of this small one.
        {"inside the bar", octahedron({0, 0, 0}, 0.3f), 16, 0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<meshkernel::Mesh> stored(c.framework);
        ProjectWriteData w;
        w.objects.push_back({"frameWork", stored.get(), Qt::gray, 1.0f, true, false, false});
        std::vector<point> bar;
        // Nine points from x = -2 to x = 2 in steps of 0.5, so the bar runs through both
        // frameworks, which are centred on the origin.
        for (int i = -4; i <= 4; ++i)
            bar.push_back(point(0.5f * float(i), 0, 0));
        w.curves.push_back({"bar_0", bar, Qt::gray, 6, true, false, false});
        w.scheme = c.scheme;
        const QString path = writeProjectFile(file(QString("%1.3dw").arg(c.name)), w);
        boxes.queue(QMessageBox::Ok);
        window->openDocument(path);
        ASSERT_TRUE(waitForLoads(command));
        Object3D* framework = scene()->getObject3D("frameWork");
        ASSERT_NE(framework, nullptr);
        // The same number of faces as stored means that the framework was not cut down.
        EXPECT_EQ(framework->mesh->faces.size(), stored->faces.size());
        float radius = 0;
        point centre;
        framework->getBoundingSphere(centre, radius);
        // The tolerance is 15 percent of the radius: 0.15 for the sphere and 0.045 for the small
        // octahedron.
        EXPECT_NEAR(radius, c.radius, 0.15f * c.radius);
    }
}

// A TAD scheme puts the catalogue's fastener on every screw, in the screw's frame.
TEST_F(OpenCommandTest, ATadSchemePlacesAFastenerOnEachScrew) {
    // Set off from the origin by 10, so a fastener left unplaced at the origin would miss the
    // checks on its position by far.
    std::unique_ptr<meshkernel::Mesh> screw(octahedron({10, 0, 0}, 1));
    ProjectWriteData w;
    w.objects.push_back({"screw_1", screw.get(), Qt::gray, 1.0f, true, false, false});
    w.scheme = 3;
    window->openDocument(writeProjectFile(file("tad.3dw"), w));
    ASSERT_TRUE(waitForLoads(command));
    Object3D* placedScrew = scene()->getObject3D("screw_1");
    Object3D* fastener = scene()->getObject3D("fastener_1");
    ASSERT_NE(placedScrew, nullptr);
    ASSERT_NE(fastener, nullptr);
    // The exact counts identify the catalogue's mesh, so they have to be changed along with it.
    EXPECT_EQ(fastener->mesh->vertices.size(), 3171u);
    EXPECT_EQ(fastener->mesh->faces.size(), 6338u);
    // Elements that are not persistent stay out of a saved project; the fastener is placed afresh
    // from the screw on opening.
    EXPECT_FALSE(fastener->persistent);
    const point origin = placedScrew->mesh->getFrameOrigin();
    EXPECT_LT(dist(fastener->mesh->getFrameOrigin(), origin), 1e-4f);
    point centre;
    float radius = 0;
    fastener->getBoundingSphere(centre, radius);
    // The frame's origin alone could be right while the vertices stayed behind, so the centre of
    // the shape itself is checked as well.
    EXPECT_LT(dist(centre, origin), 0.2f);
    // The fastener takes the screw's number and not a running one: with screw_1 alone there is no
    // fastener_0.
    EXPECT_EQ(scene()->getObject3D("fastener_0"), nullptr);
}

TEST_F(OpenCommandTest, AnIndirectBondingProjectLosesItsTransferBites) {
    std::vector<std::unique_ptr<meshkernel::Mesh>> meshes;
    ProjectWriteData w;
    // The names hold "bite_" both at the start and in the middle, so a rule that looked at
    // prefixes alone would leave transfer_bite_upper behind.
    for (const char* name : {"upperArch", "transfer_bite_upper", "bite_def_1", "bite_2"}) {
        meshes.emplace_back(octahedron({0, 0, 0}, 1));
        w.objects.push_back({name, meshes.back().get(), Qt::gray, 1.0f, true, false, false});
    }
    w.curves.push_back({"bite_line", {{0, 0, 0}, {1, 0, 0}}, Qt::gray, 6, true, false, false});
    w.scheme = 42;
    window->openDocument(writeProjectFile(file("bonding.3dw"), w));
    ASSERT_TRUE(waitForLoads(command));
    EXPECT_NE(scene()->getObject3D("upperArch"), nullptr);
    // Searches by part of the name, as the elements differ in what surrounds it. The curve lives
    // in a list of its own and is checked separately.
    EXPECT_TRUE(scene()->getObjects3DContaining("bite_").isEmpty());
    EXPECT_EQ(scene()->getCurve3D("bite_line"), nullptr);
    EXPECT_EQ(received.scheme, 42);
}

TEST_F(OpenCommandTest, NotesOfAnOpenedProjectAreDrawnAsTheToggleSays) {
    std::unique_ptr<meshkernel::Mesh> arch(octahedron({0, 0, 0}, 10));
    note pin;
    pin.setTitle("Pin");
    pin.setPosition(5, 0, 5);
    pin.setDirection(0.4f, 0, 0.4f);
    auto* view = window->findChild<QOpenGLWidget*>();
    ASSERT_NE(view, nullptr);
    auto* toggle = scene()->getTreeViewFrame()->findChild<QToolButton*>("tbToggleAnnotations");
    ASSERT_NE(toggle, nullptr);
    // update() merely schedules a repaint, so the events have to run before the framebuffer is
    // read; otherwise the picture would be the previous one.
    auto frame = [&] {
        view->update();
        settle();
        return readFramebuffer(view);
    };
    // The review of an indirect-bonding project starts with its editors' annotations switched off.
    for (int scheme : {1, 42}) {
        SCOPED_TRACE(scheme);
        ProjectWriteData w;
        w.objects.push_back({"upperArch", arch.get(), Qt::white, 1.0f, true, false, false});
        w.notes = {&pin};
        w.scheme = scheme;
        // Clears the project of the previous pass, so no discard question appears and none of its
        // notes are left in the picture.
        window->resetDocument();
        window->openDocument(writeProjectFile(file(QString("notes%1.3dw").arg(scheme)), w));
        ASSERT_TRUE(waitForLoads(command));
        // The project resumes on its workflow step (the arch is defined); the review is chosen on the bar.
        ASSERT_TRUE(chooseReviewStep(*window));
        settle();
        ASSERT_TRUE(toggle->isVisible());
        ASSERT_TRUE(toggle->isChecked());
        for (Axis3D* axis : scene()->getAxes3DContaining("NoteAxis"))
            EXPECT_TRUE(axis->isVisible());
        for (Label3D* label : scene()->getLabels3DContaining("NoteLabel"))
            EXPECT_TRUE(label->isVisible());
        // Three pictures are compared: shown, hidden and shown again. The last equals the first,
        // so the difference in between comes from the toggle and not from a view that moved.
        const QImage shown = frame();
        toggle->click();
        const QImage hidden = frame();
        toggle->click();
        EXPECT_NE(shown, hidden) << "the pin is in the picture";
        EXPECT_EQ(frame(), shown);
    }
}

TEST_F(OpenCommandTest, SlidersShowTheOpacityEachRowsElementIsDrawnWith) {
    struct Row {
        int group;
        const char* element;
    };
    const Row rows[] = {
        {UpperArchGroup, "upperArch"},      {LowerArchGroup, "lowerArch"},
        {ExpanderGroup, "exp-l_K4902_06D"}, {FrameWorkGroup, "frameWork"},
        {SupportsGroup, "supports"},        {TadsGroup, "screw_1"},
        {FastenerGroup, "fastener_1"},      {UpperBracketsGroup, "bracket_13"},
        {UpperJigsGroup, "jig_13"},         {UpperDischargesGroup, "udisc"},
        {UpperLeftBarGroup, "bar_1"},
    };
    TreeViewFrame* panel = scene()->getTreeViewFrame();
    // A plain review, a TAD scheme, indirect bonding and the distalizer, whose review leaves the panel
    // to show what it finds.
    for (int scheme : {1, 3, 42, 54}) {
        SCOPED_TRACE(scheme);
        std::vector<std::unique_ptr<meshkernel::Mesh>> meshes;
        ProjectWriteData w;
        float at = 0;
        for (const Row& row : rows) {
            // The centres lie 3 apart and the radius is 1, so the elements do not touch one
            // another.
            meshes.emplace_back(octahedron({at += 3, 0, 0}, 1));
            // 0.52 is neither fully opaque nor hidden, so a slider left at a default value would
            // not match it.
            w.objects.push_back({row.element, meshes.back().get(), Qt::white, 0.52f, true, false, false});
        }
        w.scheme = scheme;
        window->resetDocument();
        window->openDocument(writeProjectFile(file(QString("opacity%1.3dw").arg(scheme)), w));
        ASSERT_TRUE(waitForLoads(command));
        for (const Row& row : rows) {
            Object3D* element = scene()->getObject3D(row.element);
            ASSERT_NE(element, nullptr) << row.element;
            // A hidden element counts as 0 whatever its alpha. Otherwise 0.52 becomes 52; the
            // rounding absorbs the float error of the product.
            const float drawn = element->isVisible() ? std::round(element->getAlpha() * 100.0f) : 0.0f;
            EXPECT_EQ(panel->getGroupOpacity(row.group), drawn) << row.element;
        }
        // The loop would also accept a hidden arch with its slider at 0. For this scheme the arch
        // has to be visible with its stored opacity, so the value is pinned.
        if (scheme == 54) EXPECT_EQ(panel->getGroupOpacity(UpperArchGroup), 52.0f);
    }
}

TEST_F(OpenCommandTest, ProjectsOfTheSameMeshAreSeenByTheirSchemesView) {
    // A height field: edge-on along y, face-on along z.
    std::unique_ptr<meshkernel::Mesh> field(new meshkernel::Mesh);
    // Sixteen vertices, row by row, so the vertex at (x, y) has the index y * 4 + x. The height
    // follows (x * y) % 3: at (1, 2) it is 0.2 and at (3, 3) it is 0.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            field->vertices.push_back(point(float(x), float(y), 0.1f * float((x * y) % 3)));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            const int i = y * 4 + x;
            // Two triangles for each of the nine cells. For the first cell they are (0, 1, 5) and
            // (0, 5, 4), which share the diagonal from 0 to 5.
            field->faces.push_back(meshkernel::Mesh::Face(i, i + 1, i + 5));
            field->faces.push_back(meshkernel::Mesh::Face(i, i + 5, i + 4));
        }
    // Applies a view and reads back its direction, so the expected values come from the tools
    // themselves. The lambdas passed in capture nothing and so convert to the function pointer.
    auto directionOf = [&](void (*view)(Tools3D*)) {
        view(window->getTools3D());
        return scene()->getViewDirection();
    };
    const point working = directionOf([](Tools3D* t) { t->workingView(true); });
    const point front = directionOf([](Tools3D* t) { t->frontView(); });
    // If the two views looked the same way, the cases below could not tell them apart.
    ASSERT_GT(dist(working, front), 0.5f);
    auto expectDirection = [&](const point& expected) {
        EXPECT_LT(dist(scene()->getViewDirection(), expected), 1e-4f);
    };

    // Loading fits the view without turning it; the review start then takes the scheme's view: the front
    // view for the Wexa, bonding and distalizer schemes, the arch's working view for every other, a
    // project of no scheme (a plain model's) included.
    struct Case {
        int scheme;
        point view;
    };
    for (const Case& c : {Case{-1, working}, Case{0, working}, Case{1, working}, Case{23, front},
                          Case{42, front}, Case{54, front}}) {
        SCOPED_TRACE(c.scheme);
        ProjectWriteData w;
        w.objects.push_back({"field", field.get(), Qt::white, 1.0f, true, false, false});
        w.scheme = c.scheme;
        window->resetDocument();
        // Turns the view away first, so a direction left over from the previous case cannot
        // satisfy the check.
        scene()->setViewAngles(0.3, 0.4, 0.5);
        window->openDocument(writeProjectFile(file(QString("field%1.3dw").arg(c.scheme)), w));
        ASSERT_TRUE(waitForLoads(command));
        expectDirection(c.view);
    }
}

// Names in a project file may repeat. Each measurement keeps markers of its own, as does a marker of the
// file named like a measurement's part: the later measurement of a name is read under the first free
// "<name>_<i>", every other element under its stored name.
TEST_F(OpenCommandTest, MeasurementsOfARepeatedNameKeepTheirOwnParts) {
    ProjectWriteData w;
    // The first "m1" keeps its name, the second becomes "m1_0", and "m2" has to give way to the
    // marker "m2-label" and becomes "m2_0".
    w.measureAxes.push_back({"m1-axis", {0, 0, 0}, {1, 0, 0}, 4.0f, Qt::black, 1, true, false, false});
    w.measureAxes.push_back({"m1-axis", {0, 10, 0}, {1, 0, 0}, 6.0f, Qt::black, 1, true, false, false});
    w.measureAxes.push_back({"m2-axis", {0, 20, 0}, {1, 0, 0}, 7.0f, Qt::black, 1, true, false, false});
    // This marker holds one of the names that the measurement "m2" would need for its parts. It
    // keeps its name although it belongs to no measurement.
    w.markers.push_back({"m2-label", {5, 5, 5}, true, false, Qt::green, false});
    window->openDocument(writeProjectFile(file("repeated.3dw"), w));
    ASSERT_TRUE(waitForLoads(command));

    const struct {
        const char* name;
        const char* label;
        float y;
    } measurements[] = {{"m1", "4.00mm", 0}, {"m1_0", "6.00mm", 10}, {"m2_0", "7.00mm", 20}};
    for (const auto& m : measurements) {
        SCOPED_TRACE(m.name);
        Marker3D* label = scene()->getMarker3D(QString("%1-label").arg(m.name));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->labelText, m.label);
        Marker3D* to = scene()->getMarker3D(QString("%1-to").arg(m.name));
        ASSERT_NE(to, nullptr);
        // The axes run along x, so the far end keeps the y of its start. The distinct values 0, 10
        // and 20 show which record each measurement was built from.
        EXPECT_EQ(to->getPosition()[1], m.y);
        Axis3D* line = scene()->getAxis3D(QString("%1-axis").arg(m.name));
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(line->isMeasureAxis());
    }
    Marker3D* marker = scene()->getMarker3D("m2-label");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getPosition(), point(5, 5, 5));
    // An empty text and the stored position show that the marker was not taken over as the label
    // of a measurement.
    EXPECT_TRUE(marker->labelText.isEmpty());
    EXPECT_TRUE(marker->isPersistent());

    // The first measurement goes alone.
    std::vector<Measure3D*>& measures = scene()->*SceneAccess::measures;
    ASSERT_EQ(measures.size(), 3u);
    // Both measurements were stored as "m1-axis". Removing the first must take its own label along
    // and leave the parts of "m1_0" alone, which would fail if the two shared markers.
    scene()->removeMeasure3D(measures.front(), true);
    EXPECT_EQ(scene()->getMarker3D("m1-label"), nullptr);
    Marker3D* second = scene()->getMarker3D("m1_0-label");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->labelText, "6.00mm");
    EXPECT_NE(scene()->getMarker3D("m1_0-from"), nullptr);
    EXPECT_NE(scene()->getMarker3D("m1_0-to"), nullptr);
}
