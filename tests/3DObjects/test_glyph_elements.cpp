// Markers, axes and labels without an OpenGL context: their fields, geometry, colours, reference counts
// and the rendered label image. Uploads and drawing are tested on a real context in tests/gl.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Label3D.h"
#include "3DObjects/Marker3D.h"

namespace {

using meshkernel::point;

// Everything written to Qt's debug stream while one is alive.
class DebugCapture {
public:
    // A capture-free lambda is used because qInstallMessageHandler takes a plain function pointer.
    // The handler therefore cannot reach the object, and the lines go to static storage shared by
    // all instances. Clearing them here drops what an earlier capture left.
    DebugCapture() {
        lines().clear();
        previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            lines().push_back(m.toStdString());
        });
    }
    // Puts back the handler that was installed before, so captures must end in the reverse order
    // of their creation.
    ~DebugCapture() { qInstallMessageHandler(previous); }
    // The function-local static outlives the capture, so the lines can still be read after it
    // ends.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> captured;
        return captured;
    }

private:
    QtMessageHandler previous;
};

// The getters are compared exactly, since 0.5 and 2.0 have exact float values and are handed back
// unchanged.
TEST(Marker3D, StartsVisiblePickableAndNotPersistent) {
    Marker3D m(point(1, 2, 3), 0.5f, point(1, 0, 0), "m1", 0.8f);
    EXPECT_EQ(m.getPosition(), point(1, 2, 3));
    EXPECT_EQ(m.getRadius(), 0.5f);
    EXPECT_EQ(m.name, "m1");
    EXPECT_TRUE(m.isVisible());
    EXPECT_TRUE(m.isPickable());
    EXPECT_FALSE(m.isSeeThrough());
    EXPECT_FALSE(m.isPersistent());
    EXPECT_FALSE(m.stored);
    EXPECT_TRUE(m.labelText.isEmpty());
    EXPECT_TRUE(m.toolTip.isEmpty());
    m.setPositionAndRadius(point(4, 5, 6), 2.0f);
    EXPECT_EQ(m.getPosition(), point(4, 5, 6));
    EXPECT_EQ(m.getRadius(), 2.0f);
}

// Colours are held as fractions and come back truncated to whole channels.
TEST(GlyphElementColour, ChannelsAreTruncatedWithFullAlpha) {
    // Truncated and rounded results differ in these values: 0.5 * 255 = 127.5 gives 127, 0.25 *
    // 255 = 63.75 gives 63, and 0.999 * 255 = 254.7 gives 254. Rounding would give 128, 64 and
    // 255.
    const struct {
        point colour;
        QColor expected;
    } cases[] = {
        {point(0.5f, 0.5f, 0.5f), QColor(127, 127, 127, 255)},
        {point(1, 0, 0.25f), QColor(255, 0, 63, 255)},
        {point(0.999f, 0.001f, 1), QColor(254, 0, 255, 255)},
    };
    for (const auto& c : cases) {
        Marker3D marker(point(0, 0, 0), 1, c.colour, "m", 1);
        Axis3D axis(point(0, 0, 0), point(1, 0, 0), 1, c.colour, 1, "a", nullptr);
        EXPECT_EQ(marker.getColor(), c.expected);
        EXPECT_EQ(axis.getColor(), c.expected);
    }
    Marker3D marker(point(0, 0, 0), 1, point(0, 0, 0), "m", 1);
    Axis3D axis(point(0, 0, 0), point(1, 0, 0), 1, point(0, 0, 0), 1, "a", nullptr);
    // The alpha of 10 is dropped and comes back as 255. Whole channels must survive the trip
    // through fractions: 128 has to return as 128, although reading truncates.
    marker.setColor(QColor(255, 128, 0, 10));
    axis.setColor(QColor(0, 51, 255));
    EXPECT_EQ(marker.getColor(), QColor(255, 128, 0, 255));
    EXPECT_EQ(axis.getColor(), QColor(0, 51, 255, 255));
}

// A subclass that records its deletion.
template <class Element>
class Watched : public Element {
public:
    // The flag comes first so that everything after it can be forwarded unchanged to whichever
    // constructor the element has.
    template <class... Args>
    explicit Watched(bool* deleted_, Args&&... args)
        : Element(std::forward<Args>(args)...), deleted(deleted_) {}
    // Runs when the element is deleted through its base pointer, as release() does. The flag must
    // outlive the element, because it is written here.
    ~Watched() override { *deleted = true; }

private:
    bool* deleted;
};

// Declared without a body: an element type added to the typed suite needs its own specialisation,
// or the tests do not link.
template <class Element>
Element* makeWatched(bool* deleted);

template <>
Marker3D* makeWatched<Marker3D>(bool* deleted) {
    return new Watched<Marker3D>(deleted, point(0, 0, 0), 1.0f, point(1, 1, 1), QString("m"), 1.0f);
}
template <>
Axis3D* makeWatched<Axis3D>(bool* deleted) {
    // A point in third place selects the constructor from two end points. A number there would be
    // the length in the form that takes a direction.
    return new Watched<Axis3D>(deleted, point(0, 0, 0), point(0, 0, 1), point(1, 1, 1), 1, QString("a"),
                               nullptr);
}
template <>
Label3D* makeWatched<Label3D>(bool* deleted) {
    // The text and tag are wrapped in QString, so forwarding passes on finished strings and the
    // text constructor is chosen rather than the picture one.
    return new Watched<Label3D>(deleted, point(0, 0, 0), QString("7.5"), QString("l"), QColor(Qt::white),
                                QColor(Qt::blue), nullptr, nullptr);
}

template <class Element>
class ReferenceCount : public ::testing::Test {};
using Elements = ::testing::Types<Marker3D, Axis3D, Label3D>;
// Runs the test body below once for each listed type, so the three classes are held to the same
// counting rule.
TYPED_TEST_SUITE(ReferenceCount, Elements);

// Count 0 is the one holder: its release deletes; every retain adds a release that only lets go.
TYPED_TEST(ReferenceCount, ReleaseDeletesOnlyWhenNoFurtherHolderIsLeft) {
    // Two retains bring the count from 0 to 2 and two releases bring it back to 0 with the element
    // still alive. The third release deletes it, after which the pointer must not be used.
    bool deleted = false;
    TypeParam* element = makeWatched<TypeParam>(&deleted);
    EXPECT_EQ(element->retain(), element);
    element->retain();
    element->release();
    element->release();
    EXPECT_FALSE(deleted);
    element->release();
    EXPECT_TRUE(deleted);
}

TEST(Axis3D, GeometryFromPointsOrFromDirectionAndLength) {
    // The far end is origin + direction * length. From (1,1,0) to (4,5,0) the difference is
    // (3,4,0), so the length is 5 and the direction (0.6, 0.8, 0). Equal points have no direction
    // and fall back to x with length 0. A direction passed in is not normalised: (0,0,2) with
    // length 3 ends at z = 6.
    const struct {
        const char* name;
        // Holds a recipe instead of an axis, so one table can cover both constructors. The caller
        // owns the result.
        std::function<Axis3D*()> make;
        point direction;
        float length;
        std::array<float, 6> ends;
    } cases[] = {
        {"two points",
         [] { return new Axis3D(point(0, 0, 0), point(0, 0, 4), point(1, 0, 0), 2, "a", nullptr); },
         point(0, 0, 1),
         4,
         {0, 0, 0, 0, 0, 4}},
        {"equal points",
         [] { return new Axis3D(point(1, 2, 3), point(1, 2, 3), point(1, 0, 0), 2, "a", nullptr); },
         point(1, 0, 0),
         0,
         {1, 2, 3, 1, 2, 3}},
        {"direction kept unnormalised",
         [] { return new Axis3D(point(0, 0, 0), point(0, 0, 2), 3, point(1, 0, 0), 2, "a", nullptr); },
         point(0, 0, 2),
         3,
         {0, 0, 0, 0, 0, 6}},
        {"diagonal points",
         [] { return new Axis3D(point(1, 1, 0), point(4, 5, 0), point(1, 0, 0), 2, "a", nullptr); },
         point(0.6f, 0.8f, 0),
         5,
         {1, 1, 0, 4, 5, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Axis3D> axis(c.make());
        EXPECT_FLOAT_EQ(axis->getDirection()[0], c.direction[0]);
        EXPECT_FLOAT_EQ(axis->getDirection()[1], c.direction[1]);
        EXPECT_FLOAT_EQ(axis->getDirection()[2], c.direction[2]);
        EXPECT_FLOAT_EQ(axis->getLength(), c.length);
        // Compared with a tolerance because the far end is recomputed: 1 + 0.6 * 5 need not be
        // exactly 4 in floats.
        const std::array<float, 6> ends = axis->endPoints();
        for (int i = 0; i < 6; ++i)
            EXPECT_NEAR(ends[i], c.ends[i], 1e-5f) << i;
    }
}

TEST(Axis3D, SettersKeepWhatTheyDoNotName) {
    Axis3D axis(point(0, 0, 0), point(0, 0, 2), 3, point(1, 0, 0), 4, "a", nullptr);
    // The length of 3 stays, so the far end moves to (1,0,0) + 3 * (0,1,0) = (1,3,0).
    axis.setOriginAndDirection(point(1, 0, 0), point(0, 1, 0));
    EXPECT_EQ(axis.getLength(), 3.0f);
    EXPECT_EQ(axis.endPoints(), (std::array<float, 6>{1, 0, 0, 1, 3, 0}));
    // Replaces origin, direction and length together, while the line width of 4 stays.
    axis.setGeometry(point(0, 0, 0), point(1, 0, 0), 2);
    EXPECT_EQ(axis.endPoints(), (std::array<float, 6>{0, 0, 0, 2, 0, 0}));
    EXPECT_EQ(axis.getLineWidth(), 4);

    // Being a measurement's line makes an axis persistent; ceasing to be one does not undo that.
    EXPECT_TRUE(axis.persistent);
    axis.setMeasureAxis(false);
    EXPECT_TRUE(axis.persistent);
    // Cleared by hand so that the next call has to set it again; otherwise the flag left from
    // construction would satisfy the check.
    axis.persistent = false;
    axis.setMeasureAxis(true);
    EXPECT_TRUE(axis.isMeasureAxis());
    EXPECT_TRUE(axis.persistent);
    axis.setMeasureAxis(false);
    EXPECT_FALSE(axis.isMeasureAxis());
    EXPECT_TRUE(axis.persistent);
}

TEST(Axis3D, WithoutAContextHasNoBufferAndDrawsNothing) {
    Axis3D axis(point(0, 0, 0), point(0, 0, 1), point(1, 0, 0), 1, "a", nullptr);
    EXPECT_FALSE(axis.vertexBuffer.isCreated());
    // The program is null, so draw() has to return before using it.
    axis.draw(nullptr, false);
    // New geometry must not create a buffer either while there is no view.
    axis.setGeometry(point(0, 0, 0), point(1, 0, 0), 2);
    EXPECT_FALSE(axis.vertexBuffer.isCreated());
}

// Measures with the font the label is expected to use, the application font enlarged by 10 points,
// so the expected size follows whatever font the machine has.
QRect textRect(const QString& text) {
    QFont font = QApplication::font();
    font.setPointSizeF(font.pointSizeF() + 10);
    return QFontMetrics(font).boundingRect(text);
}

// The tolerance is inclusive and applies to each channel on its own. Alpha counts too, so a
// transparent pixel does not pass for an opaque one of the same colour.
bool close(const QColor& got, const QColor& want, int tolerance) {
    return std::abs(got.red() - want.red()) <= tolerance &&
           std::abs(got.green() - want.green()) <= tolerance &&
           std::abs(got.blue() - want.blue()) <= tolerance &&
           std::abs(got.alpha() - want.alpha()) <= tolerance;
}

TEST(LabelImage, IsTheTextRectangleGrownByThirtyByTen) {
    for (const QString& text : {QString(), QString("12.5 mm"), QString("Wy|")}) {
        SCOPED_TRACE(text.toStdString());
        const QImage image = renderLabelImage(text, Qt::white, Qt::blue);
        const QRect r = textRect(text);
        EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
        EXPECT_EQ(image.width(), r.width() + 30);
        EXPECT_EQ(image.height(), r.height() + 10);
    }
    // Empty text measures 0 x 0, which leaves the bare margins.
    EXPECT_EQ(renderLabelImage("", Qt::white, Qt::blue).size(), QSize(30, 10));
}

// The box fills the image: outline on all four sides, rounded transparent corners, fill inside.
TEST(LabelImage, BoxLiesInsideTheImage) {
    const QColor text(255, 255, 255), fill(0, 0, 255);
    // Empty text gives the smallest box, 30 x 10. Its outline is probed at (1,5), (28,5), (15,1)
    // and (15,8), and its fill at (5,5) and (24,5).
    for (const QString& label : {QString(), QString("12.5 mm")}) {
        SCOPED_TRACE(label.toStdString());
        const QImage image = renderLabelImage(label, text, fill);
        const int w = image.width(), h = image.height();
        // Naming the type of the first pair fixes the element type for the bare braces after it.
        // The wide tolerance allows for an outline blended with its surroundings.
        for (auto [x, y] : {std::pair{1, h / 2}, {w - 2, h / 2}, {w / 2, 1}, {w / 2, h - 2}})
            EXPECT_TRUE(close(image.pixelColor(x, y), text, 40)) << "outline at " << x << ", " << y;
        for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}})
            EXPECT_EQ(image.pixelColor(x, y).alpha(), 0) << "corner at " << x << ", " << y;
        // Five pixels from either end lies past the outline but before the text, so the plain fill
        // shows and the tolerance can be tight.
        for (auto [x, y] : {std::pair{5, h / 2}, {w - 6, h / 2}})
            EXPECT_TRUE(close(image.pixelColor(x, y), fill, 2)) << "fill at " << x << ", " << y;
    }
}

TEST(Label3D, WithoutAContextKeepsTheImageSizeButNoTexture) {
    Label3D text(point(1, 2, 3), "12.5 mm", "l1", Qt::white, Qt::blue, nullptr, nullptr);
    // The image is painted without OpenGL, so its size is known although no texture was made; 0 is
    // the id OpenGL reserves for no texture.
    EXPECT_EQ(text.getImageRect().size(), renderLabelImage("12.5 mm", Qt::white, Qt::blue).size());
    EXPECT_EQ(text.textureId(), 0u);
    EXPECT_TRUE(text.isVisible());
    EXPECT_EQ(text.fillColor, QColor(Qt::blue));
    EXPECT_EQ(text.getText(), "12.5 mm");
    text.draw(nullptr, 800, 600);

    Label3D picture(point(0, 0, 0), QImage(64, 32, QImage::Format_RGBA8888), "l2", nullptr, nullptr);
    EXPECT_EQ(picture.getImageRect().size(), QSize(64, 32));
    EXPECT_EQ(picture.fillColor, QColor(Qt::transparent));
    EXPECT_TRUE(picture.getText().isEmpty());
}

// A picture label has no text to render again: a new fill colour leaves its picture.
TEST(Label3D, FillColourRendersTextLabelsAndKeepsPictures) {
    Label3D picture(point(0, 0, 0), QImage(64, 32, QImage::Format_RGBA8888), "p", nullptr, nullptr);
    picture.setFillColor(Qt::red);
    EXPECT_EQ(picture.fillColor, QColor(Qt::red));
    EXPECT_EQ(picture.getImageRect().size(), QSize(64, 32));

    Label3D text(point(0, 0, 0), "", "t", Qt::white, Qt::blue, nullptr, nullptr);
    // Swaps the rendered image for a picture but keeps the text, so renderText() can bring back
    // the 30 x 10 box of the empty string.
    text.setImage(QImage(64, 32, QImage::Format_RGBA8888));
    text.renderText();
    EXPECT_EQ(text.getImageRect().size(), QSize(30, 10));
    // A null image is accepted and leaves a null rectangle.
    text.setImage(QImage());
    EXPECT_TRUE(text.getImageRect().isNull());
}

TEST(Label3D, DeletedWhileRetainedSaysHowManyHoldersAreLeft) {
    // The number reported is the retains plus the first holder: 3 retains give 4 references.
    // Without a retain, deletion is silent.
    const struct {
        int retains;
        std::vector<std::string> lines;
    } cases[] = {
        {0, {}},
        {1, {"ERROR: Label  \"tag\" still have 2 references"}},
        {3, {"ERROR: Label  \"tag\" still have 4 references"}},
    };
    for (const auto& c : cases) {
        auto* label = new Label3D(point(0, 0, 0), "x", "tag", Qt::white, Qt::blue, nullptr, nullptr);
        for (int i = 0; i < c.retains; ++i)
            label->retain();
        // Starts after the label is built and retained, so only what its deletion writes is
        // collected.
        const DebugCapture capture;
        // Deletes directly instead of through release(), which would only lower the count while
        // holders remain.
        delete label;
        EXPECT_EQ(DebugCapture::lines(), c.lines) << c.retains;
    }
}

}  // namespace
