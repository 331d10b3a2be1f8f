// The annotation file from and to bytes: the exact layout, a lossless round trip (unknown types and
// statuses included), and damaged files refused whole with nothing handed out.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <memory>

#include "documents/annotationfile.h"
#include "documents/note.h"

namespace {

// Adjacent string literals are joined before the call, so callers can set one 32-bit field on a
// line; eight hex digits give four bytes, most significant first.
QByteArray hex(const char* text) {
    return QByteArray::fromHex(text);
}

// Position and direction are the same for the notes built here. They are checked by encoding
// decoded notes again, so a change to these values needs no change in the expectations.
std::unique_ptr<note> makeNote(int type, int status, const QString& title, const QString& text) {
    auto n = std::make_unique<note>();
    n->setType(type);
    n->setStatus(status, false);
    n->setTitle(title);
    n->setText(text);
    n->setPosition(1.5f, -2.25f, 3.0f);
    n->setDirection(0.0f, 0.6f, 0.8f);
    return n;
}

// Reads from a fresh buffer positioned at its first byte. On success the caller owns the raw
// pointers put in the list and has to delete them; the refusal tests expect an empty list and so
// free nothing.
bool decode(const QByteArray& bytes, QList<note*>& notes, QString* error = nullptr) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return annotations::decodeAnnotations(&buffer, notes, error);
}

// An empty file is twelve bytes: two fixed header words and a 32-bit count of zero. Both
// directions are checked, so encoder and decoder cannot drift together unnoticed.
TEST(AnnotationFile, WithoutNotesIsTheHeaderAndAZeroCount) {
    EXPECT_EQ(annotations::encodeAnnotations({}), hex("DADAC0C0"
                                                      "00000019"
                                                      "00000000"));
    QList<note*> notes;
    EXPECT_TRUE(decode(hex("DADAC0C0"
                           "00000019"
                           "00000000"),
                       notes));
    EXPECT_TRUE(notes.isEmpty());
}

TEST(AnnotationFile, NotesComeBackExactlyAndInOrder) {
    const auto question = makeNote(note::Question, note::Accepted, "Contact", "<b>not bold</b> & \"quoted\"");
    // Values the program does not know are carried, not refused.
    const auto odd = makeNote(7, 9, QString::fromUtf8("Spazio \u26A0"), "line one\nline two");
    const QByteArray bytes = annotations::encodeAnnotations({question.get(), odd.get()});

    QList<note*> notes;
    // Stops the test here on failure, because the checks below index the list.
    ASSERT_TRUE(decode(bytes, notes));
    ASSERT_EQ(notes.size(), 2);
    EXPECT_EQ(notes[0]->type(), note::Question);
    EXPECT_EQ(notes[0]->status(), note::Accepted);
    EXPECT_EQ(notes[0]->title(), "Contact");
    EXPECT_EQ(notes[0]->text(), "<b>not bold</b> & \"quoted\"");
    EXPECT_EQ(notes[1]->type(), 7);
    EXPECT_EQ(notes[1]->status(), 9);
    EXPECT_EQ(notes[1]->text(), "line one\nline two");
    // Positions and directions have no getters: the bytes written again say they are unchanged.
    EXPECT_EQ(annotations::encodeAnnotations({notes[0], notes[1]}), bytes);
    qDeleteAll(notes);
}

// Shortens a valid file to each length from zero to one byte less than whole. The cuts therefore
// also fall inside the header, inside strings and between the two notes, where the count still
// promises two.
TEST(AnnotationFile, EveryCutOfAFileIsRefused) {
    const auto a = makeNote(note::Warning, note::Open, "A", "first");
    const auto b = makeNote(note::Question, note::Rejected, "B", "second");
    const QByteArray bytes = annotations::encodeAnnotations({a.get(), b.get()});
    for (int length = 0; length < bytes.size(); ++length) {
        // List and message are new on each pass, so a leftover from an earlier length cannot
        // satisfy the checks.
        QList<note*> notes;
        QString error;
        EXPECT_FALSE(decode(bytes.left(length), notes, &error)) << length;
        EXPECT_TRUE(notes.isEmpty()) << length;
        EXPECT_FALSE(error.isEmpty()) << length;
    }
}

TEST(AnnotationFile, HostileHeadersAreRefused) {
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // The fields before the damaged one are valid, so decoding gets as far as the value in
    // question. FFFFFFFF is -1 as a signed count, and 7FFFFFFF promises 2147483647 notes with four
    // bytes left. The title length 7FFFFFFE is even, so its parity gives no reason to refuse it,
    // while the length 1 has its one byte present and is odd.
    const Case cases[] = {
        {"another magic", hex("DADAC0C1"
                              "00000019"
                              "00000000")},
        {"a negative count", hex("DADAC0C0"
                                 "00000019"
                                 "FFFFFFFF")},
        {"a count far beyond the data", hex("DADAC0C0"
                                            "00000019"
                                            "7FFFFFFF"
                                            "00000000")},
        // One note whose title claims 2 GB.
        {"a text longer than the data", hex("DADAC0C0"
                                            "00000019"
                                            "00000001"
                                            "00000000"
                                            "00000000"
                                            "7FFFFFFE"
                                            "0041")},
        // A title of an odd byte count is no UTF-16 text.
        {"a text of odd length", hex("DADAC0C0"
                                     "00000019"
                                     "00000001"
                                     "00000000"
                                     "00000000"
                                     "00000001"
                                     "41")},
    };
    for (const Case& c : cases) {
        QList<note*> notes;
        QString error;
        EXPECT_FALSE(decode(c.bytes, notes, &error)) << c.what;
        EXPECT_TRUE(notes.isEmpty()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

}  // namespace
