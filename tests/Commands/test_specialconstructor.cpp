// The scene-editor base: the stored name, the handle numbers editors receive, the empty slots and their
// place in the meta-object that editors' own methods follow.
#include <gtest/gtest.h>

#include <QGraphicsItem>
#include <QMetaMethod>
#include <algorithm>
#include <functional>

#include "3DObjects/Handler3D.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/SpecialConstructor.h"
#include "scene_test_support.h"

namespace {

using meshkernel::point;

// Underscores are replaced one for one and not merged, so "_a__b_" becomes "-a--b-" with its
// length kept. The caller's string is compared again afterwards because the replacement must work
// on a copy.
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

// The number is read from the last three characters alone. "1234" is cut to "234" and gives 234,
// while "-12" keeps its sign. "RNX" is no number and gives 0, as does the empty name, so a result
// of 0 does not tell handle 000 from a name without a number.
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
    // The view is never shown: the scene's elements get no GPU data.
    glWidget view;
    TestScene scene{&view};
    SpecialConstructor editor("e", &scene);
    const point o(0, 0, 0), x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // The handle's name joins the editor's name, a type part and the number padded to three
    // digits: "e" and 7 give "e_TRNX007". The padding is what lets handlerNumber cut a fixed three
    // characters. The calls below use this exact name, so they address a handle that exists.
    Handler3D* handle = scene.addNumberedEditorHandler(&editor, 5, 7, o, x, y, z, o, 10, true, o);
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(handle->name, "e_TRNX007");
    // The message gets a text of its own so that a slot that cleared or replaced it would change
    // the state compared below.
    scene.updateMessage("kept");
    MessageOnScene* message = nullptr;
    for (QGraphicsItem* item : scene.items())
        if (auto* m = dynamic_cast<MessageOnScene*>(item)) message = m;
    ASSERT_NE(message, nullptr);
    // What a slot could touch: the editor, its handle and the scene.
    auto state = [&] {
        QStringList s{editor.getName(),
                      editor.objectName(),
                      QString::number(editor.children().size()),
                      QString::number(editor.dynamicPropertyNames().size()),
                      QString::number(scene.items().size()),
                      QString::number(scene.objects3D.size() + scene.markers3D.size() + scene.axes3D.size() +
                                      scene.curves3D.size() + scene.handlers3D.size()),
                      message->text(),
                      QString::number(int(message->isVisible()))};
        // The pointer is first looked up by address in the scene's list. Had a slot removed the
        // handle, reading its position would go through a dangling pointer, so the state ends here
        // instead.
        if (std::find(scene.handlers3D.begin(), scene.handlers3D.end(), handle) == scene.handlers3D.end())
            return s << "the handle is gone";
        const point p = handle->getPosition();
        return s << QString("%1 %2 %3").arg(p[0]).arg(p[1]).arg(p[2])
                 << QString("%1 %2 %3")
                        .arg(int(handle->isEnabled()))
                        .arg(int(handle->isActive()))
                        .arg(int(handle->isVisible()));
    };
    RepaintCounter repaints(&scene);
    const QStringList before = state();
    // The calls go through the interface type, not the editor's own class. The argument picks the
    // overload: 7 takes the int version, a string literal the QString one.
    HandlerOwner& owner = editor;
    const struct {
        const char* call;
        std::function<void()> make;
    } calls[] = {
        {"handlerSelected", [&] { owner.handlerSelected("e_TRNX007"); }},
        {"handlerSelected empty", [&] { owner.handlerSelected(""); }},
        {"updateHandler number", [&] { owner.updateHandler(7); }},
        {"updateHandler name", [&] { owner.updateHandler("e_TRNX007"); }},
        {"transformHandlerCompleted number", [&] { owner.transformHandlerCompleted(-1); }},
        {"transformHandlerCompleted name", [&] { owner.transformHandlerCompleted("e_TRNX007"); }},
        {"highlightedHandler on", [&] { owner.highlightedHandler("e_TRNX007", true); }},
        {"highlightedHandler off", [&] { owner.highlightedHandler("e_TRNX007", false); }},
    };
    // The base answers every event by doing nothing.
    for (const auto& c : calls) {
        SCOPED_TRACE(c.call);
        c.make();
        // Each call is compared with the one snapshot taken before the first call, so a change
        // made by one call also fails the later ones; the first trace reported names the culprit.
        EXPECT_EQ(state(), before);
        EXPECT_FALSE(repaints.requested());
    }

    const QMetaObject* meta = editor.metaObject();
    const char* const order[] = {
        "handlerSelected(QString)",         "updateHandler(int)",
        "transformHandlerCompleted(int)",   "updateHandler(QString)",
        "highlightedHandler(QString,bool)", "transformHandlerCompleted(QString)",
    };
    // methodOffset is the index of the first method the class declares itself, so the difference
    // leaves out what QObject brings. A derived editor's own methods are numbered after these six;
    // adding, removing or reordering a slot here shifts or changes those indexes.
    ASSERT_EQ(meta->methodCount() - meta->methodOffset(), 6);
    for (int i = 0; i < 6; ++i) {
        // Qt reports signatures in normalised form, where a const QString& parameter reads
        // QString. The two overloaded names therefore differ only in their parameter list.
        const QMetaMethod m = meta->method(meta->methodOffset() + i);
        EXPECT_EQ(m.methodSignature(), order[i]);
        EXPECT_EQ(m.methodType(), QMetaMethod::Slot);
        EXPECT_EQ(m.access(), QMetaMethod::Public);
    }
}

}  // namespace
