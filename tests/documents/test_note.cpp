// The annotation record: its badge and scene objects, and its stream encoding read back from bytes.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <memory>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Label3D.h"
#include "3DView/glwidget.h"
#include "documents/note.h"
#include "scene_test_support.h"

namespace {

// Both helpers pin the same stream version, so the bytes compared below do not shift with the
// default of the Qt release in use.
QByteArray encode(const note& n) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(17);
    writeNote(out, &n);
    return bytes;
}

// readNote returns a raw pointer that the unique_ptr takes over. A refused note arrives as null,
// so callers check the result before using it.
std::unique_ptr<note> decode(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(17);
    return std::unique_ptr<note>(readNote(in));
}

// Sets every field away from its default. The line break, and values such as 1e-3f that have no
// exact binary form, let a lossy encoding show.
std::unique_ptr<note> sampleNote() {
    auto n = std::make_unique<note>();
    n->setType(note::Warning);
    n->setStatus(note::Rejected, false);
    n->setTitle(QStringLiteral("Arm too close"));
    n->setText(QStringLiteral("Check the left arm.\nIt touches the gum."));
    n->setPosition(1.5f, -2.25f, 1e-3f);
    n->setDirection(0.0f, 0.70710677f, -0.70710677f);
    return n;
}

// A null string is stored as length ffffffff, an empty one as length 0, so the two stay distinct.
// The 48 bytes are the six components of position and direction at 8 bytes each.
TEST(NoteStream, NullTitleIsWrittenAsNullAndReadBack) {
    note n;
    const QByteArray bytes = encode(n);
    // type, status, then the title's length.
    ASSERT_GE(bytes.size(), 12);
    EXPECT_EQ(bytes.mid(0, 12), QByteArray::fromHex("00000000 00000000 ffffffff"));
    // 8 + 4 (null title) + 48 + 4 (null text).
    EXPECT_EQ(bytes.size(), 8 + 4 + 48 + 4);
    auto back = decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->title().isNull());
    EXPECT_TRUE(back->text().isNull());
}

// 7 and 5 lie outside the named types and statuses. They must survive as they are, not be clamped
// to a known value.
TEST(NoteStream, RoundTripKeepsEveryFieldAndUnknownValues) {
    auto n = sampleNote();
    n->setType(7);
    n->setStatus(5, false);
    const QByteArray bytes = encode(*n);
    auto back = decode(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type(), 7);
    EXPECT_EQ(back->status(), 5);
    EXPECT_EQ(back->title(), n->title());
    EXPECT_EQ(back->text(), n->text());
    // The scene objects are not part of the stream, so a note that was just read belongs to no
    // scene.
    EXPECT_EQ(back->label, nullptr);
    EXPECT_EQ(back->axis, nullptr);
    // Position and direction have no getters: the second encoding shows them exact.
    EXPECT_EQ(encode(*back), bytes);
}

TEST(NoteStream, NullNoteWritesNothing) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    writeNote(out, nullptr);
    EXPECT_TRUE(bytes.isEmpty());
}

// Starts at zero bytes and stops one short of the whole. The stream status must report the failure
// too, not just the null result.
TEST(NoteStream, TruncatedAtEveryOffsetIsRefused) {
    const QByteArray bytes = encode(*sampleNote());
    for (int cut = 0; cut < bytes.size(); ++cut) {
        QDataStream in(bytes.left(cut));
        EXPECT_EQ(readNote(in), nullptr) << "cut at " << cut;
        EXPECT_NE(in.status(), QDataStream::Ok);
    }
}

// The title's length sits at offset 8, after type and status. fffffff0 is even and is not the null
// marker ffffffff, so only the missing data can get it refused.
TEST(NoteStream, LyingTextLengthIsRefused) {
    QByteArray bytes = encode(*sampleNote());
    // The title's byte count claims nearly 4 GiB.
    bytes.replace(8, 4, QByteArray::fromHex("fffffff0"));
    EXPECT_EQ(decode(bytes), nullptr);
    // An odd byte count cannot be UTF-16.
    bytes = encode(*sampleNote());
    bytes.replace(8, 4, QByteArray::fromHex("00000003"));
    EXPECT_EQ(decode(bytes), nullptr);
}

// The scene is built from the view's address, so view has to be declared first: it is then
// constructed before the scene and destroyed after it.
class NoteSceneTest : public ::testing::Test {
protected:
    glWidget view;
    TestScene scene{&view};
};

// The second note finds the plain names taken and gets the suffix _0 on both its axis and its
// label.
TEST_F(NoteSceneTest, TwoNotesGetUniqueNamesAndStayOutOfProjects) {
    note first, second;
    first.setDirection(0, 0, 1);
    second.setDirection(0, 0, 1);
    first.addToScene(&scene, false);
    second.addToScene(&scene, true);
    ASSERT_TRUE(first.axis && first.label && second.axis && second.label);
    EXPECT_EQ(first.axis->getName(), "NoteAxis");
    EXPECT_EQ(first.label->name, "NoteLabel");
    EXPECT_EQ(second.axis->getName(), "NoteAxis_0");
    EXPECT_EQ(second.label->name, "NoteLabel_0");
    EXPECT_FALSE(first.axis->persistent);
    // Whatever the highlight, the line starts dark grey and 3 wide.
    EXPECT_EQ(second.axis->getLineWidth(), 3);
    EXPECT_EQ(second.axis->getColor(), QColor(Qt::darkGray));

    // Removal must clear the note's own pointers as well as the scene's entries, or the note would
    // keep pointers to objects that have left the scene.
    first.removeFromScene(&scene);
    EXPECT_EQ(first.axis, nullptr);
    EXPECT_EQ(first.label, nullptr);
    EXPECT_EQ(scene.getAxis3D("NoteAxis"), nullptr);
    EXPECT_EQ(scene.getLabel3D("NoteLabel"), nullptr);
    second.removeFromScene(&scene);
    // Nothing left to remove: no effect.
    second.removeFromScene(&scene);
    // The note has no line in the scene now, so changing the highlight has to work without one.
    second.setHighlighted(true);
}

// The label goes at position + 8 * direction: 2 + 8 * 0.5 = 6 in y. A zero direction leaves it on
// the position itself. The note is removed and added again so that the label is placed anew.
TEST_F(NoteSceneTest, LabelSitsEightDirectionsAway) {
    note n;
    n.setPosition(1, 2, 3);
    n.setDirection(0, 0, 0);
    n.addToScene(&scene, false);
    EXPECT_EQ(n.label->getPosition(), meshkernel::point(1, 2, 3));
    n.removeFromScene(&scene);
    n.setDirection(0, 0.5f, 0);
    n.addToScene(&scene, false);
    EXPECT_EQ(n.label->getPosition(), meshkernel::point(1, 6, 3));
    n.removeFromScene(&scene);
}

// Status 5 has no colour of its own and stays dark grey, but still widens to 5.
TEST_F(NoteSceneTest, HighlightedLineFollowsTheStatus) {
    struct Case {
        int status;
        bool highlighted;
        QColor colour;
        int width;
    } cases[] = {
        {note::Open, true, Qt::darkGray, 5},      {note::Accepted, true, Qt::green, 5},
        {note::Rejected, true, Qt::red, 5},       {5, true, Qt::darkGray, 5},
        {note::Rejected, false, Qt::darkGray, 3},
    };
    note n;
    n.addToScene(&scene, false);
    // One note runs through all the cases, so the last one also shows that width and colour go
    // back once the highlight is off.
    for (const Case& c : cases) {
        n.setStatus(c.status, c.highlighted);
        EXPECT_EQ(n.axis->getColor(), c.colour) << c.status;
        EXPECT_EQ(n.axis->getLineWidth(), c.width) << c.status;
    }
    n.removeFromScene(&scene);
}

TEST(NoteBadge, ColourByStatusAndIconByType) {
    // Just inside the outline, the fill shows.
    auto fillAt = [](int status, bool highlighted) {
        return noteBadgeImage(0, status, highlighted).pixelColor(8, 50);
    };
    // An unknown status such as 5 takes the same gold fill as Open.
    EXPECT_EQ(fillAt(note::Open, false), QColor(255, 215, 0));
    EXPECT_EQ(fillAt(5, false), QColor(255, 215, 0));
    EXPECT_EQ(fillAt(note::Accepted, false), QColor(0, 255, 0));
    EXPECT_EQ(fillAt(note::Rejected, false), QColor(255, 0, 0));
    // The outline: the fill colour, dark grey when highlighted.
    EXPECT_EQ(noteBadgeImage(0, note::Accepted, false).pixelColor(2, 50), QColor(0, 255, 0));
    EXPECT_EQ(noteBadgeImage(0, note::Accepted, true).pixelColor(2, 50), QColor(Qt::darkGray));
    // Outside the rounded corner: transparent.
    EXPECT_EQ(noteBadgeImage(0, 0, false).pixelColor(0, 0).alpha(), 0);

    // Any type but 0 is a warning.
    EXPECT_EQ(noteBadgeImage(7, 0, false), noteBadgeImage(note::Warning, 0, false));
    // Without this check, a badge that ignored the type altogether would pass the comparison
    // above.
    EXPECT_NE(noteBadgeImage(note::Question, 0, false), noteBadgeImage(note::Warning, 0, false));
}

}  // namespace
