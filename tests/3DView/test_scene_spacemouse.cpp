// The scene as the 3-D mouse's listener, without OpenGL: what a motion does to the camera, the button
// functions, and samples from another thread arriving in order on the scene's thread.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "3DView/glwidget.h"
#include "3DView/spacemouselistener.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;
// Angles here are in radians. The all-zero sample test needs pi for a half turn.
constexpr double pi = std::numbers::pi;

using Matrix = std::array<std::array<double, 3>, 3>;

// Row-by-column product a * b. With column vectors b acts first and a second, so a factor on the
// left is a turn made after the one on the right. The result must start at zero because the loop
// adds into it.
Matrix multiply(const Matrix& a, const Matrix& b) {
    Matrix r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}
// Right-handed turn about one coordinate axis. Taking i and j as the next two axes in cyclic order
// keeps the sign of s right for each axis: for axis 1 they are 2 and 0, so the minus lands in
// r[2][0].
Matrix about(int axis, double angle) {
    Matrix r{};
    const double c = std::cos(angle), s = std::sin(angle);
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    r[axis][axis] = 1;
    r[i][i] = r[j][j] = c;
    r[i][j] = -s;
    r[j][i] = s;
    return r;
}
// The camera's three angles as a matrix: z, y, z turns, with g applied first. Different triples
// can give the same matrix, for example (a, b, g) and (a + pi, -b, g - pi).
Matrix fromAngles(double a, double b, double g) {
    return multiply(multiply(about(2, a), about(1, b)), about(2, g));
}

class SceneSpaceMouseTest : public ::testing::Test {
protected:
    void SetUp() override { scene.resize(800, 600); }

    // onMotion only queues the sample, so the posted events are delivered at once to let the
    // caller check the camera on the next line.
    void send(const SpaceMouseMotion& m) {
        scene.onMotion(m);
        QCoreApplication::sendPostedEvents(&scene);
    }
    // Compares matrices and not angles, since the scene may store an equal rotation as another
    // triple.
    void expectRotation(const Matrix& want) {
        const Matrix got = fromAngles(scene.alpha, scene.beta, scene.gamma);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(got[i][j], want[i][j], 1e-12) << i << "," << j;
    }

    glWidget view;
    // Declared after the view it points to, so it is built later and destroyed first.
    TestScene scene{&view};
};

TEST_F(SceneSpaceMouseTest, RotationsTurnAboutTheEyeAxes) {
    struct Case {
        SpaceMouseMotion motion;
        int axis;
        double angle;
    };
    // The fields are three translations, then three rotations. 1000 units turn by 0.4 rad, so -250
    // gives -0.1. The second rotation turns about eye z and the third about eye y with the
    // opposite sign.
    const Case cases[] = {
        {{0, 0, 0, 1000, 0, 0}, 0, 0.4},
        {{0, 0, 0, 0, 1000, 0}, 2, 0.4},
        {{0, 0, 0, 0, 0, 1000}, 1, -0.4},
        {{0, 0, 0, -250, 0, 0}, 0, -0.1},
    };
    for (const Case& c : cases) {
        scene.setViewAngles(0.3, 0.8, -0.4);
        scene.shift[0] = 0.5;
        const double scale = scene.scale;
        const Matrix before = fromAngles(scene.alpha, scene.beta, scene.gamma);
        send(c.motion);
        // The new turn stands on the left of the old rotation, which makes it a turn about the
        // fixed eye axes. On the right it would turn about the model's own axes.
        expectRotation(multiply(about(c.axis, c.angle), before));
        // The shift does not turn with the view.
        EXPECT_EQ(scene.shift[0], 0.5);
        EXPECT_EQ(scene.scale, scale);
    }
}

// The angles are not zero, so a pan that was turned with the view would miss the expected shifts.
TEST_F(SceneSpaceMouseTest, TranslationZoomsFirstAndThenPansUnrotated) {
    scene.setViewAngles(0.3, 0.8, -0.4);
    scene.scale = 2.0;
    scene.shift[0] = 1.0;
    scene.shift[1] = -1.0;
    scene.shift[2] = 3.0;
    send({10, 20, 30, 0, 0, 0});
    // 30 units of z zoom by 1 + 30 * 0.0001 = 1.003. The pans below, 10 * 0.0003 and 20 * 0.0003,
    // are divided by this new scale. Dividing by the old 2.0 would be off by about 4e-6, far
    // beyond the tolerance. The y pan has its sign reversed.
    const double s = 2.0 * 1.003;
    EXPECT_NEAR(scene.scale, s, 1e-12);
    EXPECT_NEAR(scene.shift[0], 1.0 + 0.003 / s, 1e-12);
    EXPECT_NEAR(scene.shift[1], -1.0 - 0.006 / s, 1e-12);
    EXPECT_EQ(scene.shift[2], 3.0);
}

TEST_F(SceneSpaceMouseTest, AZoomFactorNotAboveZeroStaysPositive) {
    // At 0.0001 per unit the plain factor would be 0, -1 and -99999.
    for (double tz : {-10000.0, -20000.0, -1e9}) {
        scene.scale = 1.0;
        send({0, 0, tz, 0, 0, 0});
        EXPECT_GT(scene.scale, 0.0) << tz;
        EXPECT_LT(scene.scale, 0.1) << tz;
    }
}

// A sample without movement may still rewrite the angles as an equal triple. In the first case a
// half turn moves between the outer angles and the middle one changes sign. In the second the
// middle angle is 0, both outer turns are about z, and their sum 0.3 + 0.4 ends up in gamma. The
// third stays as it is.
TEST_F(SceneSpaceMouseTest, AllZeroSampleKeepsTheViewAndRepaints) {
    struct Case {
        double a, b, g;
        double wantA, wantB, wantG;
    };
    const Case cases[] = {
        {-0.5, 0.7, 0.2, pi - 0.5, -0.7, 0.2 - pi},
        {0.3, 0.0, 0.4, 0.0, 0.0, 0.7},
        {1.0, 0.5, -0.25, 1.0, 0.5, -0.25},
    };
    for (const Case& c : cases) {
        scene.setViewAngles(c.a, c.b, c.g);
        const Matrix before = fromAngles(c.a, c.b, c.g);
        const double scale = scene.scale;
        RepaintCounter repaints(&scene);
        send({});
        EXPECT_TRUE(repaints.requested());
        EXPECT_NEAR(scene.alpha, c.wantA, 1e-12);
        EXPECT_NEAR(scene.beta, c.wantB, 1e-12);
        EXPECT_NEAR(scene.gamma, c.wantG, 1e-12);
        expectRotation(before);
        EXPECT_EQ(scene.scale, scale);
    }
}

TEST_F(SceneSpaceMouseTest, ButtonFunctions) {
    // The model lies away from the origin, so fitting has to change the camera set in the loop.
    scene.addObject3D(octahedron(point(5, 0, 0), 2.0f), "model", false, false);
    int dialogs = 0, previous = 0, next = 0;
    QObject::connect(&scene, &CustomOpenGLScene::showSpaceMouseDialog, [&] { ++dialogs; });
    QObject::connect(&scene, &CustomOpenGLScene::goPrevious, [&] { ++previous; });
    QObject::connect(&scene, &CustomOpenGLScene::goNext, [&] { ++next; });
    struct Case {
        int function;
        int dialogs, previous, next;
        bool fits;
    };
    // Function number, expected signal counts, and whether the view is fitted: 0 asks for the
    // dialog, 1 fits, 2 and 3 step back and forward, and 4 and 7 do nothing.
    const Case cases[] = {
        {0, 1, 0, 0, false}, {1, 0, 0, 0, true},  {2, 0, 1, 0, false},
        {3, 0, 0, 1, false}, {4, 0, 0, 0, false}, {7, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        dialogs = previous = next = 0;
        scene.setViewAngles(0.3, 0.8, -0.4);
        scene.scale = 7.0;
        scene.shift[0] = scene.shift[1] = scene.shift[2] = 0.25;
        scene.onButtonFunction(c.function);
        // Nothing happens on the calling side: the function waits for the scene's thread.
        EXPECT_EQ(dialogs + previous + next, 0);
        QCoreApplication::sendPostedEvents(&scene);
        EXPECT_EQ(dialogs, c.dialogs) << c.function;
        EXPECT_EQ(previous, c.previous) << c.function;
        EXPECT_EQ(next, c.next) << c.function;
        EXPECT_NEAR(scene.alpha, 0.3, 1e-12) << c.function;
        EXPECT_NEAR(scene.beta, 0.8, 1e-12) << c.function;
        if (c.fits) {
            const double fitted = scene.scale;
            EXPECT_NE(fitted, 7.0);
            // Fitting again must give exactly the same scale, which shows that the button did what
            // fitView(false) does.
            scene.fitView(false);
            EXPECT_EQ(scene.scale, fitted);
        } else {
            EXPECT_EQ(scene.scale, 7.0) << c.function;
            EXPECT_EQ(scene.shift[0], 0.25) << c.function;
        }
    }
}

TEST_F(SceneSpaceMouseTest, ListeningFlag) {
    EXPECT_FALSE(scene.isListening());
    scene.setListening(true);
    EXPECT_TRUE(scene.isListening());
    scene.setListening(false);
    EXPECT_FALSE(scene.isListening());
}

TEST_F(SceneSpaceMouseTest, SamplesFromAnotherThreadArriveInOrder) {
    // Zoom and pan do not commute, so only the same order gives the same camera.
    std::vector<SpaceMouseMotion> samples;
    // The moduli share no factor, so no sample repeats within the 10000. z stays within -50 to 50,
    // a zoom factor between 0.995 and 1.005.
    for (int i = 0; i < 10000; ++i)
        samples.push_back({double(i % 7) - 3, double(i % 5), double((i * 37) % 101) - 50, double(i % 3) - 1,
                           double(i % 11) - 5, 0});
    // Gets the same samples from this thread, starting from the same size as the fixture's scene.
    TestScene reference(&view);
    reference.resize(800, 600);
    for (const SpaceMouseMotion& m : samples)
        reference.onMotion(m);
    QCoreApplication::sendPostedEvents(&reference);

    const double scale = scene.scale;
    std::thread reader([&] {
        for (const SpaceMouseMotion& m : samples)
            scene.onMotion(m);
    });
    // After the join all samples are queued and the reader no longer touches the scene, so the
    // camera can be read here.
    reader.join();
    EXPECT_EQ(scene.scale, scale);  // nothing applied before the scene's thread runs them
    QCoreApplication::sendPostedEvents(&scene);
    EXPECT_NE(scene.scale, scale);
    // Exact comparison is right: the same operations in the same order give the same doubles.
    EXPECT_EQ(scene.scale, reference.scale);
    EXPECT_EQ(scene.shift[0], reference.shift[0]);
    EXPECT_EQ(scene.shift[1], reference.shift[1]);
    EXPECT_EQ(scene.alpha, reference.alpha);
    EXPECT_EQ(scene.beta, reference.beta);
    EXPECT_EQ(scene.gamma, reference.gamma);
}

// Qt discards events posted to an object when it is destroyed. The test passes if neither flush
// runs a call on the deleted scene.
TEST_F(SceneSpaceMouseTest, CallsQueuedForADestroyedSceneAreDropped) {
    auto* gone = new TestScene(&view);
    gone->onMotion({0, 0, 100, 0, 0, 0});
    gone->onButtonFunction(1);
    delete gone;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
