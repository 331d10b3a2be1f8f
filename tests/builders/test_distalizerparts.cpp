// The distalizer's parts on the teeth: the tooth axis from the margin line, the tube seated on the first
// molar (real or offset surface) with its jig test, the attachment moved to the tube's height; and the arm
// inputs read back from the parts' meshes and the bend handles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <utility>

#include "MeshKernel/TriangleBVH.h"
#include "MeshKernel/filter.h"
#include "MeshKernel/mesh_remove.h"
#include "builders/distalizerparts.h"
#include "catalogue/distalizermodels.h"

#include "bracket_test_fixtures.h"

namespace {

using namespace brackettest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

float along(const point& p, const point& origin, const point& axis) {
    return meshkernel::dot(p - origin, axis);
}

// The synthetic arch with the distalizer's first seating done as the side rebuild starts it: tube on the
// molar 16, attachment on 13, each with jig and cut.
class SeatingTest : public ArchFixture {
protected:
    void SetUp() override {
        ArchFixture::SetUp();
        if (HasFatalFailure()) return;
        seedParts(0.0f);
    }
    void seedParts(float offset) {
        const BracketPlacer placer(scene(), 2, 0, offset);
        Placed placed;
        ASSERT_TRUE(placer.placeOnTemporaryTooth({"16", "13"}, placed.brackets, placed.jigs, placed.cuts,
                                                 placed.collisions, &placed.teeth));
        ASSERT_EQ(placed.teeth, QStringList({"16", "13"}));
        for (int i = 0; i < placed.teeth.size(); ++i) {
            const QString N = placed.teeth[i];
            for (const QString& name : {"bracket_" + N, "jig_" + N, "cut_" + N})
                scene()->removeObject3DNamed(name, false);
            scene()->addObject3D(std::exchange(placed.brackets[i], nullptr), "bracket_" + N, false, false);
            scene()->addObject3D(std::exchange(placed.jigs[i], nullptr), "jig_" + N, false, false);
            scene()->addObject3D(std::exchange(placed.cuts[i], nullptr), "cut_" + N, false, true);
        }
    }
    // The element, or null; the three part elements of a tooth.
    Object3D* element(const QString& name) { return scene()->getObject3D(name); }
    std::array<Object3D*, 3> parts(const QString& N) {
        return {element("bracket_" + N), element("jig_" + N), element("cut_" + N)};
    }
    // The scene's "tooth_N" replaced by the given mesh, as a new segmentation would.
    void replaceTooth(const QString& N, Mesh* mesh) {
        scene()->removeObject3DNamed("tooth_" + N, false);
        scene()->addObject3D(mesh, "tooth_" + N, false, false);
    }
    void replaceMargin(const QString& N, std::vector<point> points) {
        scene()->removeCurve3D(scene()->getCurve3D("marginLine_" + N), false);
        scene()->addCurve3D(std::move(points), Qt::green, "marginLine_" + N, 1);
    }
    point tubeY() { return element("bracket_16")->mesh->getFrameAxisY(); }
};

// The crossing on the facial (+X) side gives the margin end whichever side the walk meets first. The
// margin line is tilted so that the two crossings lie at different heights along the axis.
TEST_F(SeatingTest, ToothAxisEndsTakeTheFacialCrossing) {
    const synthetic::Tooth& t = tooth("13", upper);
    std::vector<point> tilted = t.marginLine;
    for (point& p : tilted)
        p += t.Z * (0.3f * along(p, t.origin, t.X));
    // The stored loop starts just past the facial crossing, so its walk meets the lingual one first.
    const std::size_t n = tilted.size();
    struct Case {
        const char* name;
        std::size_t firstPoint;
    } cases[] = {{"lingual crossing first", 0}, {"facial crossing first", n / 2}};
    float crownTop = -1e30f;
    for (const point& v : t.crown->vertices)
        crownTop = std::max(crownTop, along(v, t.origin, t.Z));
    float facial = 0, lingual = 0;  // heights along Z of the two crossings
    for (std::size_t i = 0; i < n; ++i) {
        const point& a = tilted[i];
        const point& b = tilted[(i + 1) % n];
        const float sa = along(a, t.origin, t.Y), sb = along(b, t.origin, t.Y);
        if (sa * sb > 0) continue;
        const point c = a + (b - a) * (sa / (sa - sb));
        (along(c, t.origin, t.X) > 0 ? facial : lingual) = along(c, t.origin, t.Z);
    }
    ASSERT_GT(std::fabs(facial - lingual), 1.0f) << "the tilt must tell the sides apart";
    for (const Case& c : cases) {
        std::vector<point> loop(tilted.begin() + std::ptrdiff_t(c.firstPoint), tilted.end());
        loop.insert(loop.end(), tilted.begin(), tilted.begin() + std::ptrdiff_t(c.firstPoint));
        replaceMargin("13", loop);
        point crownEnd, marginEnd;
        ASSERT_TRUE(toothAxisEnds("13", scene(), crownEnd, marginEnd)) << c.name;
        EXPECT_NEAR(meshkernel::dist(crownEnd, t.origin + crownTop * t.Z), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(meshkernel::dist(marginEnd, t.origin + facial * t.Z), 0.0f, 1e-4f) << c.name;
    }
}

TEST_F(SeatingTest, ToothAxisEndsRefuseWithoutTwoCrossings) {
    const synthetic::Tooth& t = tooth("13", upper);
    std::vector<point> beside = t.marginLine;
    for (point& p : beside)
        p += 20.0f * t.Y;
    struct Case {
        const char* name;
        std::function<void()> prepare;
    } cases[] = {
        {"margin line beside the plane", [&] { replaceMargin("13", beside); }},
        {"a single margin point", [&] { replaceMargin("13", {t.origin + t.X}); }},
        {"no margin line", [&] { scene()->removeCurve3D(scene()->getCurve3D("marginLine_13"), false); }},
        {"no tooth", [&] { scene()->removeObject3DNamed("tooth_13", false); }},
    };
    for (const Case& c : cases) {
        c.prepare();
        point crownEnd(7, 7, 7), marginEnd(8, 8, 8);
        EXPECT_FALSE(toothAxisEnds("13", scene(), crownEnd, marginEnd)) << c.name;
        EXPECT_EQ(crownEnd, point(7, 7, 7)) << c.name;
        EXPECT_EQ(marginEnd, point(8, 8, 8)) << c.name;
    }
}

// With offset 0 the plain tube sits on the molar; with 0.3 the offset-molar tube sits 0.3 mm out. Its
// frame keeps the old base normal and turns X across it and the arch direction.
TEST_F(SeatingTest, TubeSeatsOnTheMolarOrItsOffsetSurface) {
    const synthetic::Tooth& t = tooth("16", upper);
    const meshkernel::TriangleBVH molar(t.crown.get());
    const point direction = t.Y;
    struct Case {
        float offset;
        int model;  // the catalogue variant of the molar tube
    } cases[] = {{0.0f, 0}, {0.3f, 3}};
    for (const Case& c : cases) {
        const point oldOrigin = element("bracket_16")->mesh->getFrameOrigin(), Y = tubeY();
        ASSERT_TRUE(placeTubeOnTooth("16", scene(), direction, 0, c.offset)) << c.offset;
        const Mesh* tube = element("bracket_16")->mesh;
        const point H = tube->getFrameOrigin();
        EXPECT_NEAR(molar.signedDistance(H), c.offset, 0.03f) << c.offset;
        EXPECT_NEAR(meshkernel::len(meshkernel::cross(H - oldOrigin, Y)), 0.0f, 1e-3f)
            << "seated under the old origin along the base normal";
        EXPECT_NEAR(meshkernel::dist(tube->getFrameAxisY(), Y), 0.0f, 1e-6f);
        const point X = meshkernel::normalized(meshkernel::cross(Y, direction));
        EXPECT_NEAR(meshkernel::dist(tube->getFrameAxisX(), X), 0.0f, 1e-6f);
        EXPECT_NEAR(meshkernel::dist(tube->getFrameAxisZ(), meshkernel::normalized(meshkernel::cross(X, Y))),
                    0.0f, 1e-6f);
        const std::unique_ptr<Mesh> model(ddAttachmentMesh("16", c.model));
        ASSERT_TRUE(model);
        EXPECT_EQ(tube->vertices.size(), model->vertices.size()) << c.offset;
        // Rigidly moved: the model's distances between vertices are kept.
        EXPECT_NEAR(meshkernel::dist(tube->vertices.front(), tube->vertices.back()),
                    meshkernel::dist(model->vertices.front(), model->vertices.back()), 1e-3f);
        for (Object3D* part : parts("16"))
            EXPECT_EQ(part->mesh->getFrameOrigin(), H) << part->name.toStdString();
        EXPECT_TRUE(element("bracket_16")->isVisible());
        EXPECT_FLOAT_EQ(element("bracket_16")->getAlpha(), 1.0f);
        EXPECT_FALSE(element("cut_16")->isVisible());
    }
}

// A jig that encloses a vertex of the molar's seating surface is red and shown, one that encloses none
// blue and hidden. The tube stands out of the synthetic molar, so its jig is clear; a vertex added to the
// crown near a jig vertex (no face uses it, so the seat and the jig stay where they were) lies inside the
// jig by `depth` along the jig's inward normal, or outside for a negative depth, the offset carrying it
// further in.
TEST_F(SeatingTest, TubeJigRedAndShownOnlyWhenItEnclosesTheMolar) {
    const synthetic::Tooth& t = tooth("16", upper);
    struct Case {
        const char* name;
        float offset;
        bool addVertex;
        float depth;
        bool collides;
    } cases[] = {
        {"the synthetic molar", 0.0f, false, 0.0f, false},
        {"the synthetic molar, offset", 0.3f, false, 0.0f, false},
        {"a crown vertex inside", 0.0f, true, 0.1f, true},
        {"a crown vertex inside, offset", 0.3f, true, 0.1f, true},
        {"only the offset surface inside", 0.3f, true, -0.25f, true},
    };
    for (const Case& c : cases) {
        replaceTooth("16", new Mesh(*t.crown));
        ASSERT_TRUE(placeTubeOnTooth("16", scene(), t.Y, 0, c.offset)) << c.name;
        if (c.addVertex) {
            Mesh jig(element("jig_16")->mesh, false, false);
            jig.need_normals(true);
            const meshkernel::TriangleBVH inside(&jig);
            auto* crown = new Mesh(*t.crown);
            bool added = false;
            for (std::size_t i = 0; i < jig.vertices.size() && !added; ++i) {
                const point n = jig.normals[i], v = jig.vertices[i] - c.depth * n;
                const float before = inside.signedDistance(v),
                            after = inside.signedDistance(v - c.offset * n);
                if ((c.depth > 0 ? before < -0.02f : before > 0.1f) && after < -0.02f) {
                    crown->vertices.push_back(v);
                    crown->normals.push_back(-n);
                    added = true;
                }
            }
            ASSERT_TRUE(added) << c.name;
            replaceTooth("16", crown);
            ASSERT_TRUE(placeTubeOnTooth("16", scene(), t.Y, 0, c.offset)) << c.name;
        }
        Object3D* jig = element("jig_16");
        ASSERT_TRUE(jig);
        EXPECT_EQ(jig->getColor(), c.collides ? QColor(Qt::red) : QColor(Qt::blue)) << c.name;
        EXPECT_EQ(jig->isVisible(), c.collides) << c.name;
        EXPECT_FLOAT_EQ(jig->getAlpha(), 0.4f) << c.name;
    }
}

TEST_F(SeatingTest, TubeCutOnlyWhereOneWas) {
    const point direction = tooth("16", upper).Y;
    ASSERT_TRUE(placeTubeOnTooth("16", scene(), direction, 0, 0.0f));
    ASSERT_TRUE(element("cut_16"));
    EXPECT_FALSE(element("cut_16")->isVisible());
    scene()->removeObject3DNamed("cut_16", false);
    ASSERT_TRUE(placeTubeOnTooth("16", scene(), direction, 0, 0.0f));
    EXPECT_EQ(element("cut_16"), nullptr);
}

// The attachment moves across the tube's height plane onto the tooth under its old place along the arch.
TEST_F(SeatingTest, AttachmentMovesToTheHeightPlane) {
    const synthetic::Tooth& t = tooth("13", upper);
    ASSERT_TRUE(placeTubeOnTooth("16", scene(), tooth("16", upper).Y, 0, 0.0f));
    const point tubeX = element("bracket_16")->mesh->getFrameAxisX();
    const Mesh* old = element("bracket_13")->mesh;
    const point O = old->getFrameOrigin(), Y = old->getFrameAxisY();
    const point C = O + 0.8f * tubeX;
    placeAttachmentAtHeight("13", scene(), C, tubeX, 0, true);
    const Mesh* moved = element("bracket_13")->mesh;
    ASSERT_NE(moved, nullptr);
    const point H = moved->getFrameOrigin();
    const point u = meshkernel::normalized(Y - tubeX * meshkernel::dot(Y, tubeX));
    EXPECT_NEAR(along(H, C, tubeX), 0.0f, 1e-3f) << "on the height plane";
    EXPECT_NEAR(meshkernel::TriangleBVH(t.crown.get()).signedDistance(H), 0.0f, 1e-3f) << "on the tooth";
    EXPECT_NEAR(meshkernel::len(meshkernel::cross(H - (O + 0.8f * tubeX), u)), 0.0f, 1e-3f)
        << "under the old origin moved onto the plane";
    EXPECT_NEAR(meshkernel::dist(moved->getFrameAxisX(), tubeX), 0.0f, 1e-6f);
    EXPECT_NEAR(meshkernel::dist(moved->getFrameAxisY(), u), 0.0f, 1e-6f);
    for (Object3D* part : parts("13")) {
        ASSERT_TRUE(part);
        EXPECT_EQ(part->mesh->getFrameOrigin(), H) << part->name.toStdString();
    }
    EXPECT_TRUE(element("jig_13")->isVisible());
    EXPECT_FALSE(element("cut_13")->isVisible());
}

TEST_F(SeatingTest, AttachmentOpacity) {
    ASSERT_TRUE(placeTubeOnTooth("16", scene(), tooth("16", upper).Y, 0, 0.0f));
    const point tubeX = element("bracket_16")->mesh->getFrameAxisX();
    struct Case {
        const char* tooth;
        bool opaque;
        float alpha;
    } cases[] = {{"13", false, 0.5f}, {"13", true, 1.0f}, {"16", false, 1.0f}};
    for (const Case& c : cases) {
        const point C = element(QString("bracket_") + c.tooth)->mesh->getFrameOrigin();
        placeAttachmentAtHeight(c.tooth, scene(), C, tubeX, 0, c.opaque);
        for (Object3D* part : parts(c.tooth)) {
            ASSERT_TRUE(part) << c.tooth;
            EXPECT_FLOAT_EQ(part->getAlpha(), c.alpha) << part->name.toStdString() << " opaque " << c.opaque;
        }
    }
}

// Whatever stops a seating, every part element stays as it was. The cases run in order on one scene, each
// keeping what the ones before it changed.
TEST_F(SeatingTest, AFailedSeatingChangesNothing) {
    const synthetic::Tooth& molar = tooth("16", upper);
    const point direction = molar.Y;
    auto sideways = [&](const QString& N) {
        Mesh* m = element("bracket_" + N)->mesh;
        const point O = m->getFrameOrigin() + 40.0f * m->getFrameAxisX();
        m->setFrame(O, O, m->getFrameAxisX(), m->getFrameAxisY(), m->getFrameAxisZ());
    };
    const point tubeX = molar.Z;
    struct Case {
        const char* name;
        QString tooth;
        std::function<void()> prepare;
        std::function<bool()> seat;  // false when the call reports a failure
    } cases[] = {
        {"tube direction not a number", "16", [] {},
         [&] { return placeTubeOnTooth("16", scene(), point(kNaN, 0, 0), 0, 0.0f); }},
        {"tube ray misses", "16", [&] { sideways("16"); },
         [&] { return placeTubeOnTooth("16", scene(), direction, 0, 0.0f); }},
        {"no molar", "16", [&] { scene()->removeObject3DNamed("tooth_16", false); },
         [&] { return placeTubeOnTooth("16", scene(), direction, 0, 0.0f); }},
        {"height plane not a number", "13", [] {},
         [&] {
             placeAttachmentAtHeight("13", scene(), point(0, kNaN, 0), tubeX, 0, true);
             return false;
         }},
        {"attachment ray misses", "13", [&] { sideways("13"); },
         [&] {
             placeAttachmentAtHeight("13", scene(), element("bracket_13")->mesh->getFrameOrigin(), tubeX, 0,
                                     true);
             return false;
         }},
        {"no attachment tooth", "13", [&] { scene()->removeObject3DNamed("tooth_13", false); },
         [&] {
             placeAttachmentAtHeight("13", scene(), element("bracket_13")->mesh->getFrameOrigin(), tubeX, 0,
                                     true);
             return false;
         }},
    };
    for (const Case& c : cases) {
        c.prepare();
        struct Before {
            Object3D* object;
            Mesh* mesh;
            point origin;
        };
        std::vector<Before> before;
        for (Object3D* part : parts(c.tooth))
            before.push_back({part, part->mesh, part->mesh->getFrameOrigin()});
        EXPECT_FALSE(c.seat()) << c.name;
        const auto after = parts(c.tooth);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(after[i], before[i].object) << c.name;
            EXPECT_EQ(after[i]->mesh, before[i].mesh) << c.name;
            EXPECT_EQ(after[i]->mesh->getFrameOrigin(), before[i].origin) << c.name;
        }
    }
}

// The readers of the arm inputs, on part meshes whose vertices carry their index.
class ArmInputTest : public BracketScene {
protected:
    // "bracket_N" with vertices (i, 0, 0), then four frame markers at origin o and o + the axes.
    Object3D* part(const QString& N, int leading, point o, point ax, point ay, point az) {
        auto* m = new Mesh;
        for (int i = 0; i < leading; ++i)
            m->vertices.push_back(point(float(i), 0, 0));
        for (const point& p : {o, o + ax, o + ay, o + az})
            m->vertices.push_back(p);
        m->setFrame(point(9, 9, 9), point(9, 9, 9), point(0, 1, 0), point(0, 0, 1), point(1, 0, 0));
        scene()->removeObject3DNamed("bracket_" + N, false);
        return scene()->addObject3D(m, "bracket_" + N, false, false);
    }
    void bendHandle(const QString& name, point position) {
        scene()->addMarker3D(position, 0.2f, Qt::red, name, "", "", 1)->setPosition(position);
    }
};

TEST_F(ArmInputTest, ProfileIsTheRangeBeforeTheMarkersLastFirst) {
    constexpr int extra = 3;  // vertices of the part before its profile
    struct Case {
        int type, count;
    } cases[] = {{0, 37}, {1, 40}, {2, 4}, {3, 37}, {4, 40}, {5, 4}};
    for (const Case& c : cases) {
        part("13", extra + c.count, point(), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
        const std::vector<point> right = ddArmProfile("13", c.type, scene(), false);
        const std::vector<point> left = ddArmProfile("13", c.type, scene(), true);
        ASSERT_EQ(int(right.size()), c.count) << c.type;
        ASSERT_EQ(int(left.size()), c.count) << c.type;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(right[i][0], float(extra + c.count - 1 - i)) << c.type << " right " << i;
            EXPECT_EQ(left[i], right[c.count - 1 - i]) << c.type << " left " << i;
        }
    }
}

TEST_F(ArmInputTest, ProfileEmptyWhereItCannotBeRead) {
    part("13", 40, point(), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    part("23", 10, point(), point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));
    struct Case {
        const char* name;
        QString tooth;
        int type;
    } cases[] = {{"type below 0", "13", -1},
                 {"type above 5", "13", 6},
                 {"no element", "12", 0},
                 {"too few vertices for 37 points", "23", 0}};
    for (const Case& c : cases)
        EXPECT_TRUE(ddArmProfile(c.tooth, c.type, scene(), false).empty()) << c.name;
}

TEST_F(ArmInputTest, FrameFromMarkersOrTheMeshFrame) {
    const point o(1, 2, 3);
    part("13", 5, o, point(2, 0, 0), point(0, 0, 0), point(0, 0, -3));
    point origin, x, y, z;
    ASSERT_TRUE(ddAttachmentFrame("13", scene(), true, origin, x, y, z));
    EXPECT_EQ(origin, o);
    EXPECT_EQ(x, point(1, 0, 0));
    EXPECT_EQ(y, point(1, 0, 0)) << "a marker on the origin gives (1, 0, 0)";
    EXPECT_EQ(z, point(0, 0, -1));
    ASSERT_TRUE(ddAttachmentFrame("13", scene(), false, origin, x, y, z));
    EXPECT_EQ(origin, point(9, 9, 9));
    EXPECT_EQ(x, point(0, 1, 0));
    EXPECT_EQ(y, point(0, 0, 1));
    EXPECT_EQ(z, point(1, 0, 0));
}

TEST_F(ArmInputTest, MissingElementLeavesTheFrameUntouched) {
    auto* three = new Mesh;
    three->vertices = {point(), point(1, 0, 0), point(0, 1, 0)};
    scene()->addObject3D(three, "bracket_23", false, false);
    struct Case {
        const char* name;
        QString tooth;
        bool fromMarkers;
    } cases[] = {{"no element, markers", "13", true},
                 {"no element, mesh frame", "13", false},
                 {"three vertices", "23", true}};
    for (const Case& c : cases) {
        point origin(5, 5, 5), x(6, 6, 6), y(7, 7, 7), z(8, 8, 8);
        EXPECT_FALSE(ddAttachmentFrame(c.tooth, scene(), c.fromMarkers, origin, x, y, z)) << c.name;
        EXPECT_EQ(origin, point(5, 5, 5)) << c.name;
        EXPECT_EQ(x, point(6, 6, 6)) << c.name;
        EXPECT_EQ(y, point(7, 7, 7)) << c.name;
        EXPECT_EQ(z, point(8, 8, 8)) << c.name;
    }
}

// The bend lives in y of "cHand_1" (right) and z of "cHand_2" (left); a value that is not a number, as a
// damaged project may hold, reads as no handle.
TEST_F(ArmInputTest, BendFromTheSideHandle) {
    bendHandle("cHand_1", point(-1, 2.5f, -1));
    bendHandle("cHand_2", point(-1, -1, 3.5f));
    float bend = 0;
    ASSERT_TRUE(ddBendFromMarker(scene(), 0, bend));
    EXPECT_EQ(bend, 2.5f);
    ASSERT_TRUE(ddBendFromMarker(scene(), 1, bend));
    EXPECT_EQ(bend, 3.5f);
    struct Case {
        const char* name;
        int side;
        std::function<void()> prepare;
    } cases[] = {
        {"right not a number", 0, [&] { scene()->getMarker3D("cHand_1")->setPosition(point(0, kNaN, 0)); }},
        {"left infinite", 1,
         [&] {
             scene()->getMarker3D("cHand_2")->setPosition(
                 point(0, 0, std::numeric_limits<float>::infinity()));
         }},
        {"no handle", 1, [&] { scene()->removeMarker3D(scene()->getMarker3D("cHand_2"), false); }},
        {"no such side", 2, [] {}},
    };
    for (const Case& c : cases) {
        c.prepare();
        bend = 42;
        EXPECT_FALSE(ddBendFromMarker(scene(), c.side, bend)) << c.name;
        EXPECT_EQ(bend, 42) << c.name;
    }
}

TEST_F(ArmInputTest, InputsOfASide) {
    const point Oa(10, 0, 0), Ot(0, 0, -20);
    part("23", 4, Oa, point(1, 0, 0), point(0, 1, 0), point(0, 0, 1));  // type 2: four profile points
    part("26", 0, Ot, point(0, 0, 1), point(0, 1, 0), point(-1, 0, 0));
    DDArmInputs in;
    ASSERT_TRUE(ddArmInputs("23", "26", 2, scene(), 1, 5.0f, in));
    ASSERT_EQ(in.profile.size(), 4u);
    EXPECT_EQ(in.profile.front(), point(0, 0, 0)) << "left: as stored";
    EXPECT_EQ(in.tubeOrigin, Ot);
    EXPECT_EQ(in.tubeX, point(0, 0, 1));
    EXPECT_EQ(in.attachmentOrigin, Oa);
    EXPECT_EQ(in.bendPoint, point(10, 0, -5));
    EXPECT_NEAR(meshkernel::dist(in.direction, meshkernel::normalized(point(10, 0, 15))), 0.0f, 1e-6f);
    EXPECT_FALSE(ddArmInputs("23", "26", 2, scene(), 1, kNaN, in)) << "bend not a number";
    EXPECT_FALSE(ddArmInputs("23", "16", 2, scene(), 1, 5.0f, in)) << "no tube";
    EXPECT_FALSE(ddArmInputs("23", "26", 7, scene(), 1, 5.0f, in)) << "no profile for the type";
}

}  // namespace
