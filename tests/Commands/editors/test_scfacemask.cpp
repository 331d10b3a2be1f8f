// The face-mask editor on the real scene and the synthetic face (synthetic, not clinical): construction
// and its refusals, the frames' handles and their limits, the placement checks, the pad rebuild, the
// front sensor, the definition object kept current, and one drawn frame with a red support.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "3DObjects/Handler3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "Commands/editors/scFaceMask.h"
#include "MeshKernel/XForm.h"
#include "MeshKernel/filter.h"
#include "gl_test_support.h"
#include "scene_view_fixture.h"
#include "signal_record.h"
#include "synthetic_face.h"
#include "turn_about.h"

namespace {

using meshkernel::point;
using meshkernel::xform;

constexpr double kDegree = 3.14159265358979 / 180.0;

float gap(const point& a, const point& b) {
    return meshkernel::dist(a, b);
}

class FaceMaskTest : public SceneViewFixture {
protected:
    void TearDown() override {
        editor.reset();
        SceneViewFixture::TearDown();
    }
    scFaceMask* open(const QString& name = "facemask") {
        editor.reset();
        QString why;
        editor = scFaceMask::create(name, QColor(Qt::white), 1, scene(), &why);
        EXPECT_TRUE(editor) << why.toStdString();
        return editor.get();
    }
    Object3D* object(const char* name) { return scene()->getObject3D(name); }
    // One drag step as the controller makes it: the handle moved, then the step slots; release ends it.
    void drag(Handler3D* h, const xform& step) {
        h->transform(step, false);
        editor->updateHandler(HandlerOwner::handlerNumber(h->name));
        editor->updateHandler(h->name);
    }
    void release(Handler3D* h) {
        editor->transformHandlerCompleted(HandlerOwner::handlerNumber(h->name));
        editor->transformHandlerCompleted(h->name);
    }
    // Moves a translation handle to the given distance from the frame's origin along its own axis.
    void dragTo(Handler3D* h, const point& axis, int frame, float distance) {
        const point target = editor->origin(frame) + distance * meshkernel::normalized(axis);
        const point d = target - h->getPosition();
        drag(h, xform::trans(d[0], d[1], d[2]));
    }
    void tilt(int frame, double degrees) {
        Handler3D* r = editor->rotateHandle(frame);
        drag(r, turnAbout(r->getPivot(), r->getAxisY(), degrees * kDegree));
    }
    std::unique_ptr<scFaceMask> editor;
};

TEST_F(FaceMaskTest, DefaultFramesOnTheFaceFitEverywhere) {
    syntheticface::addFace(scene());
    scFaceMask* e = open();
    ASSERT_TRUE(e);
    SignalRecord<bool> spy(e, &scFaceMask::defined);
    EXPECT_TRUE(e->updateParts());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(std::get<0>(spy.calls[std::size_t(0)]));
    const scFaceMask::Checks& c = e->lastChecks();
    EXPECT_TRUE(c.frontSupport && c.chinSupport && c.frontShape && c.chinShape);
    for (const char* part : {"FM_FrontSup", "FM_FrontShape", "FM_ChinSup", "FM_ChinShape"})
        EXPECT_EQ(object(part)->getColor(), QColor(Qt::green)) << part;
    for (const char* part : {"FM_Bar", "FM_FrontCon", "FM_ChinCon", "FM_ChinHoler", "CrossUpp", "CrossLow"})
        EXPECT_TRUE(object(part)) << part;
    EXPECT_FALSE(object("FM_ChinHoler")->isVisible());
    EXPECT_FALSE(object("CrossUpp")->persistent);
    // The definition: hidden, saved, the landmarks and the default axes.
    Object3D* def = object("facemask_def");
    ASSERT_TRUE(def);
    EXPECT_FALSE(def->isVisible());
    ASSERT_EQ(def->mesh->vertices.size(), 8u);
    EXPECT_EQ(def->mesh->vertices[0], scene()->getMarker3D("refFrontPt")->getPosition());
    EXPECT_EQ(def->mesh->vertices[4], point(41.5f, 0, 0));
    EXPECT_EQ(def->mesh->vertices[5], point(33, 0, 0));
    // The crests face straight ahead, as far as the mesh's vertex normals tell.
    EXPECT_NEAR(gap(e->axisX(0), point(0, 25, 0)), 0, 1.0f);
    EXPECT_NEAR(gap(e->axisZ(1), point(0, 0, -16)), 0, 0.5f);
    // The handles' names, positions and pivots.
    EXPECT_EQ(e->viewPanHandle(0)->name, "facemask_VIEWPAN_000");
    EXPECT_EQ(e->rotateHandle(1)->name, "facemask_ROTZX_001");
    EXPECT_EQ(e->moveYHandle(0)->getPosition(), e->origin(0) + e->axisY(0));
    EXPECT_EQ(e->moveXHandle(1)->getPivot(), e->origin(1));
    EXPECT_NEAR(gap(e->rotateHandle(0)->getPosition(),
                    e->origin(0) + e->axisX(0) + 15.0f * meshkernel::normalized(e->axisX(0))),
                0, 1e-3f);
}

// The face as the orientation leaves it, where the mask is designed: front +Z, vertical +Y, x = 0 the
// mid-plane. A face-mask patient's chin stands ahead of the brow: the bar bends below and ahead of the front
// connector, and the default frames fit. On the convex default face the bend passes above the front
// connector and the chin support's bar grows beyond its length.
TEST_F(FaceMaskTest, DefaultFramesOnTheOrientedFace) {
    // The face's own (x, y, z) to (-x, z, y): a half turn.
    const xform oriented = turnAbout(point(0, 0, 0), point(0, 1, 1), 180 * kDegree);
    const struct {
        const char* what;
        syntheticface::Profile profile;
        bool fits;
    } rows[] = {{"a face-mask patient", syntheticface::maskPatient(), true},
                {"the convex default face", syntheticface::Profile(), false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        editor.reset();
        scene()->clearAll();
        meshkernel::Mesh* m = syntheticface::faceMesh(96, 120, point(), true, row.profile);
        meshkernel::apply_xform(m, oriented, false, true);
        m->need_normals(true);
        scene()->addObject3D(m, "face", false, false);
        scene()->addMarker3D(oriented * syntheticface::browPoint(row.profile), 1, Qt::yellow, "refFrontPt",
                             "", "", 1);
        scene()->addMarker3D(oriented * syntheticface::chinPoint(row.profile), 1, Qt::yellow, "refPogonionPt",
                             "", "", 1);
        ASSERT_TRUE(open());
        const scFaceMask::Checks& c = editor->lastChecks();
        EXPECT_TRUE(c.frontSupport && c.frontShape && c.chinShape);
        EXPECT_EQ(c.chinSupport, row.fits) << "chin length " << c.chinLength;
        EXPECT_EQ(editor->isValid(), row.fits);
        // The bar's bend, its frame's origin, against the front connector.
        const point bend = object("FM_Bar")->mesh->getFrameOrigin();
        const point front = editor->moveXHandle(0)->getPosition();
        EXPECT_EQ(bend[1] < front[1], row.fits) << "the bend is " << (bend[1] - front[1]) << " above";
        EXPECT_EQ(bend[2] > front[2], row.fits) << "the bend is " << (bend[2] - front[2]) << " ahead";
    }
}

// The definition from a face normal at the landmark: (0.6, 0.8, 0) loses its x; along x it leaves no
// X axis, and the Z axis falls back to x.
TEST_F(FaceMaskTest, DefinitionFromTheLandmarkNormals) {
    const struct {
        point normal;
        point x, z;
    } rows[] = {{point(0.6f, 0.8f, 0), point(0, 20, 0), point(0, 0, -20)},
                {point(1, 0, 0), point(0, 0, 0), point(20, 0, 0)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.normal[0]);
        editor.reset();
        scene()->clearAll();
        // A small sheet through both landmarks with the row's normal at the front one.
        auto* m = new meshkernel::Mesh;
        const point u = meshkernel::normalized(meshkernel::cross(row.normal, point(0, 0, 1)));
        const point v = meshkernel::normalized(meshkernel::cross(row.normal, u));
        for (int i = -3; i <= 3; ++i)
            for (int j = -3; j <= 3; ++j)
                m->vertices.push_back(float(i) * u + float(j) * v);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                const int a = i * 7 + j;
                m->faces.push_back({a, a + 7, a + 1});
                m->faces.push_back({a + 1, a + 7, a + 8});
            }
        m->need_normals(true);
        if (meshkernel::dot(m->normals[0], row.normal) < 0) m->flip();
        m->need_normals(true);
        scene()->addObject3D(m, "face", false, false);
        scene()->addMarker3D(point(0, 0, 0), 1, Qt::yellow, "refFrontPt", "", "", 1);
        scene()->addMarker3D(point(0, 0, 0), 1, Qt::yellow, "refPogonionPt", "", "", 1);
        scFaceMask direct("facemask", Qt::white, 1, scene());
        EXPECT_NEAR(gap(direct.axisX(0), row.x), 0, 1e-4f);
        EXPECT_NEAR(gap(direct.axisZ(0), row.z), 0, 1e-4f);
        EXPECT_EQ(direct.axisY(0), point(41.5f, 0, 0));
        if (row.x == point(0, 0, 0)) {
            EXPECT_EQ(direct.moveXHandle(0)->getPosition(), direct.origin(0));
        }
    }
}

// What the editor cannot work without is refused up front, with the reason.
TEST_F(FaceMaskTest, RefusesWhatItCannotWorkWith) {
    const struct {
        const char* what;
        bool face, landmarks, storedDefinition;
        point offset;
        bool accepted;
    } rows[] = {
        {"no face", false, true, false, point(), false},
        {"no landmarks, no definition", true, false, false, point(), false},
        {"a stored definition needs no landmarks", true, false, true, point(), true},
        {"the face misses the mid-plane near the origins", true, true, false, point(300, 0, 0), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        editor.reset();
        scene()->clearAll();
        if (row.face) scene()->addObject3D(syntheticface::faceMesh(64, 48, row.offset), "face", false, false);
        if (row.landmarks) {
            scene()->addMarker3D(syntheticface::browPoint() + row.offset, 1, Qt::yellow, "refFrontPt", "", "",
                                 1);
            scene()->addMarker3D(syntheticface::chinPoint() + row.offset, 1, Qt::yellow, "refPogonionPt", "",
                                 "", 1);
        }
        if (row.storedDefinition) {
            auto* m = new meshkernel::Mesh;
            m->vertices = {syntheticface::browPoint(),
                           syntheticface::chinPoint(),
                           point(0, 25, 0),
                           point(0, 25, 0),
                           point(41.5f, 0, 0),
                           point(33, 0, 0),
                           point(0, 0, -20),
                           point(0, 0, -16)};
            scene()->addObject3D(m, "facemask_def", false, true);
        }
        QString why;
        auto e = scFaceMask::create("facemask", Qt::white, 1, scene(), &why);
        EXPECT_EQ(bool(e), row.accepted) << why.toStdString();
        if (!row.accepted) {
            EXPECT_FALSE(why.isEmpty());
            EXPECT_FALSE(scene()->getObject3D("FM_Bar")) << "a refusal leaves the scene alone";
        }
    }
}

// A stored definition of another size is replaced from the landmarks; one of eight is kept.
TEST_F(FaceMaskTest, StoredDefinitionsOfEightAreReadBack) {
    syntheticface::addFace(scene());
    auto* nine = new meshkernel::Mesh;
    nine->vertices.assign(9, point(1, 2, 3));
    scene()->addObject3D(nine, "facemask_def", false, true);
    open();
    EXPECT_EQ(object("facemask_def")->mesh->vertices.size(), 8u);
    EXPECT_EQ(editor->origin(0), syntheticface::browPoint());
    // Stretched and stored at the end of the drag; a new editor continues from there.
    dragTo(editor->moveXHandle(0), editor->axisX(0), 0, 30);
    release(editor->moveXHandle(0));
    const std::vector<point> stored = object("facemask_def")->mesh->vertices;
    EXPECT_EQ(stored, editor->definitionPoints()) << "the drag's end writes the definition";
    EXPECT_NEAR(meshkernel::len(stored[2]), 30, 1e-3f);
    open();
    EXPECT_EQ(editor->definitionPoints(), stored);
}

// Each translation handle stops at its frame's minimum; the axis keeps its last accepted length.
TEST_F(FaceMaskTest, AxisLengthsStopAtTheirMinimum) {
    syntheticface::addFace(scene());
    open();
    const struct {
        int frame, axis;
        float minimum;
    } rows[] = {{0, 0, 15}, {0, 1, 25}, {0, 2, 18}, {1, 0, 7}, {1, 1, 13}, {1, 2, 10}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame * 3 + row.axis);
        auto handle = [&] {
            return row.axis == 0   ? editor->moveXHandle(row.frame)
                   : row.axis == 1 ? editor->moveYHandle(row.frame)
                                   : editor->moveZHandle(row.frame);
        };
        auto stored = [&] {
            return row.axis == 0   ? editor->axisX(row.frame)
                   : row.axis == 1 ? editor->axisY(row.frame)
                                   : editor->axisZ(row.frame);
        };
        const point axis = meshkernel::normalized(stored());
        dragTo(handle(), axis, row.frame, row.minimum + 2);
        EXPECT_NEAR(meshkernel::len(stored()), row.minimum + 2, 1e-3f) << "accepted";
        dragTo(handle(), axis, row.frame, row.minimum - 4);
        EXPECT_NEAR(gap(handle()->getPosition(), editor->origin(row.frame) + row.minimum * axis), 0, 1e-3f);
        EXPECT_NEAR(meshkernel::len(stored()), row.minimum + 2, 1e-3f) << "the last accepted length stays";
    }
}

// A quarter turn about the frame's Y axis swaps X and Z (one reversed) and keeps every length.
TEST_F(FaceMaskTest, AQuarterTiltSwapsXAndZ) {
    syntheticface::addFace(scene());
    open();
    const point X = editor->axisX(0), Y = editor->axisY(0), Z = editor->axisZ(0);
    tilt(0, 90);
    const point X2 = editor->axisX(0), Z2 = editor->axisZ(0);
    EXPECT_NEAR(meshkernel::len(X2), meshkernel::len(X), 1e-3f);
    EXPECT_NEAR(meshkernel::len(Z2), meshkernel::len(Z), 1e-3f);
    EXPECT_NEAR(gap(editor->axisY(0), Y), 0, 1e-3f);
    EXPECT_NEAR(std::fabs(meshkernel::dot(meshkernel::normalized(X2), meshkernel::normalized(Z))), 1, 1e-4f);
    EXPECT_NEAR(std::fabs(meshkernel::dot(meshkernel::normalized(Z2), meshkernel::normalized(X))), 1, 1e-4f);
    EXPECT_NEAR(gap(editor->moveZHandle(0)->getPosition(), editor->origin(0) + Z2), 0, 1e-3f);
}

TEST_F(FaceMaskTest, PlacingTwiceMovesNothing) {
    syntheticface::addFace(scene());
    open();
    tilt(0, 10);
    const char* parts[] = {"FM_Bar",        "FM_FrontCon", "FM_FrontSup",
                           "FM_FrontShape", "FM_ChinCon",  "FM_ChinShape"};
    std::vector<std::vector<point>> before;
    for (const char* p : parts)
        before.push_back(object(p)->mesh->vertices);
    editor->placeParts(true);
    for (std::size_t i = 0; i < std::size(parts); ++i) {
        float worst = 0;
        for (std::size_t v = 0; v < before[i].size(); ++v)
            worst = std::max(worst, gap(before[i][v], object(parts[i])->mesh->vertices[v]));
        EXPECT_LT(worst, 1e-3f) << parts[i];
    }
}

// The supports' angle limits: about 25.8 degrees in front, 41.4 at the chin.
TEST_F(FaceMaskTest, SupportsTurnRedBeyondTheirAngle) {
    syntheticface::addFace(scene());
    const struct {
        int frame;
        double degrees;
        bool green;
    } rows[] = {{0, 23, true}, {0, -23, true}, {0, 28, false}, {1, 38, true}, {1, 44, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.degrees);
        editor.reset();
        scene()->removeObject3D(object("facemask_def"), false);
        open();
        tilt(row.frame, row.degrees);
        const scFaceMask::Checks& c = editor->lastChecks();
        const bool support = row.frame == 0 ? c.frontSupport : c.chinSupport;
        const float length = row.frame == 0 ? c.frontLength : c.chinLength;
        ASSERT_TRUE(length >= 10 && length <= 103) << "the length is not what fails";
        EXPECT_EQ(support, row.green);
        EXPECT_EQ(object(row.frame == 0 ? "FM_FrontSup" : "FM_ChinSup")->getColor(),
                  QColor(row.green ? Qt::green : Qt::red));
        if (!row.green) {
            EXPECT_FALSE(editor->isValid());
        }
    }
}

// The bar's lengths: 10 to 112 for the front support, 10 to 103 for the chin's.
TEST_F(FaceMaskTest, SupportsTurnRedOutsideTheirLengths) {
    syntheticface::addFace(scene());
    open();
    bool seen[2][3] = {};  // per support: below, within, above
    for (float x = 7; x <= 140; x += 3) {
        dragTo(editor->moveXHandle(0), editor->axisX(0), 0, x);
        const scFaceMask::Checks& c = editor->lastChecks();
        const float lengths[2] = {c.frontLength, c.chinLength}, tops[2] = {112, 103};
        const bool results[2] = {c.frontSupport, c.chinSupport};
        for (int s = 0; s < 2; ++s) {
            const bool within = lengths[s] >= 10 && lengths[s] <= tops[s];
            EXPECT_EQ(results[s], within) << "front X " << x << " support " << s << " length " << lengths[s];
            seen[s][lengths[s] < 10 ? 0 : within ? 1 : 2] = true;
        }
    }
    EXPECT_TRUE(seen[0][0] && seen[0][1] && seen[0][2]) << "the front support's both limits were crossed";
    EXPECT_TRUE(seen[1][0] && seen[1][1]) << "the chin support's lower limit was crossed";
}

// A pad twice as wide overhangs the face: its rim rays miss and it turns red in the same update.
TEST_F(FaceMaskTest, AWidenedPadOverhangsTheFace) {
    syntheticface::addFace(scene());
    open();
    Object3D* shape = object("FM_FrontShape");
    auto width = [&] {
        float lo = 1e9f, hi = -1e9f;
        const meshkernel::Mesh* m = shape->mesh;
        for (const point& p : m->vertices) {
            const float x =
                meshkernel::dot(p - m->getFrameOrigin(), meshkernel::normalized(m->getFrameAxisX()));
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
        return hi - lo;
    };
    const float before = width();
    SignalRecord<bool> spy(editor.get(), &scFaceMask::defined);
    dragTo(editor->moveYHandle(0), editor->axisY(0), 0, 83);
    EXPECT_NEAR(width() / before, 2.0f, 1e-3f);
    EXPECT_FALSE(editor->lastChecks().frontShape);
    EXPECT_EQ(shape->getColor(), QColor(Qt::red));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_FALSE(std::get<0>(spy.calls[std::size_t(0)]));
    dragTo(editor->moveYHandle(0), editor->axisY(0), 0, 41.5f);
    EXPECT_EQ(shape->getColor(), QColor(Qt::green));
    EXPECT_TRUE(editor->isValid());
}

// A pad resize that fits does not make the mask buildable while a support is red.
TEST_F(FaceMaskTest, AResizeKeepsARedSupportsVerdict) {
    syntheticface::addFace(scene());
    open();
    tilt(0, 30);
    ASSERT_FALSE(editor->lastChecks().frontSupport);
    SignalRecord<bool> spy(editor.get(), &scFaceMask::defined);
    dragTo(editor->moveZHandle(0), editor->axisZ(0), 0, 22);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_TRUE(editor->lastChecks().frontShape);
    EXPECT_FALSE(std::get<0>(spy.calls[std::size_t(0)]));
    EXPECT_FALSE(editor->isValid());
}

// The origin slides over the profile points gathered about its start and never leaves them.
TEST_F(FaceMaskTest, TheOriginSnapsToTheProfile) {
    syntheticface::addFace(scene());
    open();
    const point start = editor->origin(0);
    Handler3D* pan = editor->viewPanHandle(0);
    drag(pan, xform::trans(0, 0, 8));
    const point moved = editor->origin(0);
    EXPECT_NEAR(moved[0], 0, 1e-4f);
    EXPECT_GT(moved[2], start[2] + 4);
    EXPECT_EQ(pan->getPosition(), moved);
    EXPECT_EQ(editor->moveYHandle(0)->getPosition(), moved + editor->axisY(0));
    // Step by step up the brow: the origin ends on the highest profile point it may reach.
    for (int i = 0; i < 12; ++i)
        drag(pan, xform::trans(0, 0, 3));
    const point top = editor->origin(0);
    EXPECT_LE(gap(top, start), 25.0f);
    EXPECT_GT(top[2], start[2] + 15);
    // A leap beyond every profile point finds none near and leaves the origin where it was.
    drag(pan, xform::trans(0, 0, 400));
    EXPECT_EQ(editor->origin(0), top);
    EXPECT_EQ(pan->getPosition(), top);
}

// Names that are no handle of the two frames change nothing.
TEST_F(FaceMaskTest, ForeignHandleNamesChangeNothing) {
    syntheticface::addFace(scene());
    open();
    const std::vector<point> before = editor->definitionPoints();
    SignalRecord<bool> spy(editor.get(), &scFaceMask::defined);
    for (const char* name : {"facemask_VIEWROTATION_000", "facemask_TRNX_002", "facemask_ROTZX_-01",
                             "facemask", "facemask_VIEWPAN"}) {
        editor->updateHandler(QString(name));
        editor->updateHandler(HandlerOwner::handlerNumber(name));
    }
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(editor->definitionPoints(), before);
}

// The sensor: added with its holder in the middle at offset 1, then to the side, measured back by a
// new editor, and removed with its holder.
TEST_F(FaceMaskTest, FrontSensorComesAndGoesWithItsHolder) {
    syntheticface::addFace(scene());
    open();
    SignalRecord<bool> spy(editor.get(), &scFaceMask::defined);
    editor->showSensor(true);
    Object3D* sensor = object("FM_FrontSensor");
    ASSERT_TRUE(sensor);
    ASSERT_TRUE(object("FM_FrontHoler"));
    EXPECT_FALSE(object("FM_FrontHoler")->isVisible());
    EXPECT_EQ(sensor->getColor(), QColor(Qt::magenta));
    EXPECT_EQ(spy.count(), 1) << "the checks ran again";
    const point A0 = editor->origin(0);
    EXPECT_NEAR(gap(sensor->mesh->getFrameOrigin(), A0), 1.0f, 0.05f);
    // Shown again: only made visible, nothing re-placed.
    sensor->setVisible(false);
    editor->showSensor(true);
    EXPECT_TRUE(sensor->isVisible());
    EXPECT_EQ(spy.count(), 1);
    editor->setSensorOffset(5);
    EXPECT_NEAR(gap(sensor->mesh->getFrameOrigin(), A0), 5.0f, 0.05f);
    open();
    EXPECT_NEAR(editor->getSensorOffset(), 5.0f, 0.05f);
    EXPECT_EQ(editor->getSensorPosition(), 0);
    // Sideways: 0.65 of the front width, 26.975, along the frame's Y axis.
    for (int side : {1, -1}) {
        editor->setSensorPosition(side);
        const point o = object("FM_FrontSensor")->mesh->getFrameOrigin();
        EXPECT_NEAR(o[0], side * 26.975f, 5.0f);
        EXPECT_GT(side * o[0], 20.0f);
    }
    open();
    EXPECT_EQ(editor->getSensorPosition(), -1);
    editor->showSensor(false);
    EXPECT_FALSE(object("FM_FrontSensor"));
    EXPECT_FALSE(object("FM_FrontHoler"));
    editor->setSensorOffset(3);
    EXPECT_EQ(editor->getSensorOffset(), 3.0f);
    EXPECT_FALSE(object("FM_FrontSensor"));
}

// A project holding only one of the two gets the pair back when the sensor is shown, and loses both
// when it is hidden.
TEST_F(FaceMaskTest, ALoneSensorOrHolderIsCompleted) {
    for (const char* lone : {"FM_FrontSensor", "FM_FrontHoler"}) {
        SCOPED_TRACE(lone);
        editor.reset();
        scene()->clearAll();
        syntheticface::addFace(scene());
        auto* m = new meshkernel::Mesh;
        m->vertices = {point(0, 0, 0), point(1, 0, 0), point(0, 1, 0)};
        m->faces = {{0, 1, 2}};
        scene()->addObject3D(m, lone, false, false);
        open();
        editor->setSensorOffset(2);  // no sensor yet: nothing to move
        editor->showSensor(true);
        Object3D* sensor = object("FM_FrontSensor");
        Object3D* holder = object("FM_FrontHoler");
        ASSERT_TRUE(sensor && holder);
        EXPECT_GT(sensor->mesh->vertices.size(), 3u);
        EXPECT_GT(holder->mesh->vertices.size(), 3u);
        EXPECT_NEAR(gap(sensor->mesh->getFrameOrigin(), holder->mesh->getFrameOrigin()), 0, 1e-3f)
            << "moved as one";
        editor->showSensor(false);
        EXPECT_FALSE(object("FM_FrontSensor"));
        EXPECT_FALSE(object("FM_FrontHoler"));
    }
}

// Drawn: the front support turns red on the screen once its frame tilts too far.
TEST_F(FaceMaskTest, ARedSupportIsDrawnRed) {
    syntheticface::addFace(scene());
    open();
    tilt(0, 30);
    Object3D* support = object("FM_FrontSup");
    ASSERT_EQ(support->getColor(), QColor(Qt::red));
    // Only the support, seen along its own axis from the front.
    QStringList shown{"FM_FrontSup"};
    scene()->setObjectsVisibilityByName(false, shown);
    const point o = support->mesh->getFrameOrigin();
    scene()->setViewDirection(point(1, 0, 0), point(0, 0, 1), point(0, -1, 0));
    scene()->fitViewToBox(o - point(15, 15, 15), o + point(15, 15, 15), false);
    scene()->update();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    readFramebuffer(viewport());
    scene()->update();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    const QImage image = readFramebuffer(viewport());
    int red = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 100 && c.red() > 2 * c.green() + 30 && c.red() > 2 * c.blue() + 30) ++red;
        }
    EXPECT_GT(red, 50) << "red support pixels";
}

}  // namespace
