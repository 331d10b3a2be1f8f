// The scene-editor base: the stored name, the handle numbers editors receive, the empty slots and their
// place in the meta-object that editors' own methods follow.
#include <gtest/gtest.h>

#include <QMetaMethod>

#include "Commands/SpecialConstructor.h"

namespace {

TEST(SpecialConstructorTest, NameTakesHyphensForUnderscores) {
    const struct {
        const char* given;
        const char* stored;
    } cases[] = {
        {"Bracket_Editor", "Bracket-Editor"},
        {"curve", "curve"},
        {"_a__b_", "-a--b-"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        const QString given(c.given);
        SpecialConstructor editor(given, nullptr);
        EXPECT_EQ(editor.getName(), c.stored);
        EXPECT_EQ(given, c.given) << "the argument stays as it was";
        EXPECT_EQ(editor.parent(), nullptr);
    }
}

TEST(SpecialConstructorTest, HandleNumberIsTheNamesLastThreeCharacters) {
    const struct {
        const char* name;
        int number;
    } cases[] = {
        {"Bracket-Editor_TRNX007", 7}, {"-12", -12},  {"curve_ROTXY-12", -12},
        {"Bracket-Editor_TRNX", 0},    {"1234", 234}, {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpecialConstructor::handlerNumber(c.name), c.number);
    }
}

TEST(SpecialConstructorTest, SlotsAreEmptyAndStandInTheirOrder) {
    SpecialConstructor editor("e", nullptr);
    HandlerOwner& owner = editor;
    // The base answers every event by doing nothing.
    owner.handlerSelected("e_TRNX007");
    owner.handlerSelected("");
    owner.updateHandler(7);
    owner.updateHandler("e_TRNX007");
    owner.transformHandlerCompleted(-1);
    owner.transformHandlerCompleted("e_TRNX007");
    owner.highlightedHandler("e_TRNX007", true);
    EXPECT_EQ(owner.getName(), "e");

    const QMetaObject* meta = editor.metaObject();
    const char* const order[] = {
        "handlerSelected(QString)",         "updateHandler(int)",
        "transformHandlerCompleted(int)",   "updateHandler(QString)",
        "highlightedHandler(QString,bool)", "transformHandlerCompleted(QString)",
    };
    ASSERT_EQ(meta->methodCount() - meta->methodOffset(), 6);
    for (int i = 0; i < 6; ++i) {
        const QMetaMethod m = meta->method(meta->methodOffset() + i);
        EXPECT_EQ(m.methodSignature(), order[i]);
        EXPECT_EQ(m.methodType(), QMetaMethod::Slot);
        EXPECT_EQ(m.access(), QMetaMethod::Public);
    }
}

}  // namespace
