// The command message boxes, answered from a timer while they run modally, and the manifold check.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "command_test_support.h"

namespace {

// What a box showed, read while it runs.
struct Seen {
    // Stays false unless a box really came up, which tells a missing box from one with empty
    // texts.
    bool shown = false;
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;  // sorted by text: the layout orders them by platform and role
    // Keyed by the button text without its "&", the same form as in `buttons`.
    QMap<QString, QMessageBox::ButtonRole> roles;
    QString defaultButton;
    QWidget* parent = nullptr;
};

// Waits for the next message box and closes it with `answer`.
void answerNextBox(Seen& seen, std::function<void(QMessageBox*)> answer) {
    // Call this before the command that opens the box: that call blocks, and the timer fires
    // inside the box's own event loop. `seen` is held by reference and has to live until the box
    // is answered.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, &seen, answer] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until a message box is up and visible the timer simply tries again 5 ms later.
        if (!box || !box->isVisible()) return;
        // Stopped before anything else so that one call answers one box. The timer is deleted
        // later because this code is running from its own signal.
        timer->stop();
        timer->deleteLater();
        seen.shown = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.informativeText = box->informativeText();
        seen.icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            // Qt marks keyboard shortcuts with "&" in button texts; without removing it the
            // comparisons would depend on the platform.
            seen.buttons << b->text().remove('&');
            seen.roles[b->text().remove('&')] = box->buttonRole(b);
        }
        seen.buttons.sort();
        // A box may have no default button, which is recorded as an empty string.
        seen.defaultButton = box->defaultButton() ? box->defaultButton()->text().remove('&') : QString();
        seen.parent = box->parentWidget();
        // This comes last since the answer closes the box; everything has to be read before.
        answer(box);
    });
    timer->start();
}

std::function<void(QMessageBox*)> press(QMessageBox::StandardButton which) {
    // The box must offer the standard button asked for, as button() returns null otherwise.
    return [which](QMessageBox* box) { box->button(which)->click(); };
}

std::function<void(QMessageBox*)> pressText(const QString& text) {
    return [text](QMessageBox* box) {
        // Compares the text exactly as the box holds it, so the caller passes the very string
        // given to the command.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == text) b->click();
    };
}

class CommandMessagesTest : public CommandTest {
protected:
    Command command{nullptr, nullptr, false, 9, 0, &window};
    Seen seen;
};

TEST_F(CommandMessagesTest, OkBoxesOfferTheirButtonsAndAnswerOkOnly) {
    // The answer is set up first, as showWarning() does not return until its box is closed.
    answerNextBox(seen, press(QMessageBox::Ok));
    command.showWarning("Careful", "It may hurt");
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(seen.title, "3DTavro Viewer");
    EXPECT_EQ(seen.text, "Careful");
    EXPECT_EQ(seen.informativeText, "It may hurt");
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
    EXPECT_EQ(seen.buttons, QStringList({"OK"}));
    EXPECT_EQ(seen.parent, &window);

    for (auto [button, expected] : {std::pair{QMessageBox::Ok, true}, {QMessageBox::Cancel, false}}) {
        // Each box needs its own Seen, because answerNextBox() appends to the button list instead
        // of replacing it.
        Seen asked;
        answerNextBox(asked, press(button));
        EXPECT_EQ(command.askConfirmation("Remove?", "All of it"), expected);
        EXPECT_EQ(asked.icon, QMessageBox::Warning);
        EXPECT_EQ(asked.buttons, QStringList({"Cancel", "OK"}));
        EXPECT_EQ(asked.defaultButton, "OK");
        EXPECT_EQ(asked.title, "3DTavro Viewer");
    }
}

TEST_F(CommandMessagesTest, StaticBoxTakesItsIconAndParent) {
    struct Case {
        int icon;
        QMessageBox::StandardButton press;
        QStringList buttons;
        bool result;
    };
    // Only the information icon brings a Cancel button and with it a possible false. The value 17
    // is no icon of QMessageBox: the box then shows none, but still answers true to OK.
    const Case cases[] = {
        {QMessageBox::Warning, QMessageBox::Ok, {"OK"}, true},
        {QMessageBox::Information, QMessageBox::Ok, {"Cancel", "OK"}, true},
        {QMessageBox::Information, QMessageBox::Cancel, {"Cancel", "OK"}, false},
        {QMessageBox::Critical, QMessageBox::Ok, {"OK"}, true},
        {QMessageBox::NoIcon, QMessageBox::Ok, {"OK"}, true},
        {17, QMessageBox::Ok, {"OK"}, true},
    };
    QWidget parent;
    for (const Case& c : cases) {
        Seen box;
        answerNextBox(box, press(c.press));
        EXPECT_EQ(Command::showMessageBox(&parent, "Text", "More", c.icon), c.result) << c.icon;
        EXPECT_EQ(box.buttons, c.buttons) << c.icon;
        EXPECT_EQ(box.icon, c.icon == 17 ? QMessageBox::NoIcon : QMessageBox::Icon(c.icon)) << c.icon;
        EXPECT_EQ(box.parent, &parent);
        EXPECT_EQ(box.title, "3DTavro Viewer");
    }
}

TEST_F(CommandMessagesTest, ChoiceBoxesAnswerByTheClickedButton) {
    answerNextBox(seen, pressText("Keep"));
    // The first text stands for true and the second for false, so clicking "Keep" gives false.
    EXPECT_FALSE(command.askTwoChoices("Which?", "Choose", "Replace", "Keep"));
    EXPECT_EQ(seen.icon, QMessageBox::Question);
    EXPECT_EQ(seen.buttons, QStringList({"Keep", "Replace"}));
    EXPECT_EQ(seen.roles["Replace"], QMessageBox::YesRole);
    EXPECT_EQ(seen.roles["Keep"], QMessageBox::NoRole);
    EXPECT_EQ(seen.title, "3DTavro Viewer");
    Seen again;
    answerNextBox(again, pressText("Replace"));
    EXPECT_TRUE(command.askTwoChoices("Which?", "Choose", "Replace", "Keep"));

    // The answer is the button's place among the parameters, whatever its text says.
    const QStringList texts = {"3", "1", "2"};
    for (int place = 1; place <= 3; ++place) {
        Seen three;
        answerNextBox(three, pressText(texts[place - 1]));
        EXPECT_EQ(command.askThreeChoices("Where?", "Pick one", texts[0], texts[1], texts[2]), place);
        EXPECT_EQ(three.icon, QMessageBox::Question);
        EXPECT_EQ(three.buttons, QStringList({"1", "2", "3"}));
        EXPECT_EQ(three.roles["2"], QMessageBox::ActionRole);
    }

    Seen closed;
    // Closing without clicking a choice gives 0, which no button place uses since they start at 1.
    answerNextBox(closed, [](QMessageBox* box) { box->reject(); });
    EXPECT_EQ(command.askThreeChoices("Where?", "Pick one", "A", "B", "C"), 0);
}

TEST_F(CommandMessagesTest, TheChoiceAnswererAnswersBothChoiceQuestionsWithoutABox) {
    // Any box shown despite the answerer is closed and counted, so that a fault cannot hang the test.
    int boxes = 0;
    // The guard can fire only while an event loop runs, and here that would be the loop of an
    // unwanted box.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&boxes] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            box->reject();
        }
    });
    guard.start(5);

    QStringList asked;
    int answer = 0;
    // `answer` and `asked` are captured by reference, so the loop changes the reply by assigning
    // to `answer` without setting the function again.
    command.setChoiceAnswer([&](const QString& text, const QString& info, const QStringList& choices) {
        asked << text + " | " + info + " | " + choices.join(" / ");
        return answer;
    });
    const struct {
        int answer;
        bool two;  // askTwoChoices: only the first choice is true
    } cases[] = {{1, true}, {2, false}, {0, false}};
    // The three-way question passes the number through unchanged, while the two-way one turns it
    // into "is it 1": both 2 and the dismissal 0 become false.
    for (const auto& c : cases) {
        answer = c.answer;
        // Cleared each round, so the comparison below shows exactly one call for each question,
        // with its texts and its choices in order.
        asked.clear();
        EXPECT_EQ(command.askTwoChoices("Which?", "Choose", "Replace", "Keep"), c.two) << c.answer;
        EXPECT_EQ(command.askThreeChoices("Where?", "Pick one", "A", "B", "C"), c.answer);
        EXPECT_EQ(asked, QStringList({"Which? | Choose | Replace / Keep", "Where? | Pick one | A / B / C"}));
    }
    answer = 3;
    EXPECT_EQ(command.askThreeChoices("Where?", "Pick one", "A", "B", "C"), 3);
    EXPECT_EQ(boxes, 0);
    // The guard has to stop before a real box is wanted again, or it could reject that box before
    // "B" is clicked.
    guard.stop();

    // Without an answerer the box asks again.
    command.setChoiceAnswer({});
    Seen box;
    answerNextBox(box, pressText("B"));
    EXPECT_EQ(command.askThreeChoices("Where?", "Pick one", "A", "B", "C"), 2);
    EXPECT_TRUE(box.shown);
}

// Each face is three indices into `vertices`. As with the other mesh helpers, the result goes to
// add() and is not deleted here.
meshkernel::Mesh* triangles(std::vector<meshkernel::point> vertices, std::vector<std::array<int, 3>> faces) {
    auto* m = new meshkernel::Mesh;
    m->vertices = std::move(vertices);
    for (const auto& f : faces)
        m->faces.push_back({f[0], f[1], f[2]});
    return m;
}

TEST_F(CommandMessagesTest, ManifoldCheckRefusesOnlyNonManifoldMeshes) {
    MessageOnScene* message = nullptr;
    // The message is an item of the scene, so it is found by its type among all of them. Without
    // it the visibility checks below would have nothing to look at, hence the assertion.
    for (QGraphicsItem* item : scene.items())
        if (auto* m = dynamic_cast<MessageOnScene*>(item)) message = m;
    ASSERT_NE(message, nullptr);

    Object3D* closed = add("closed");
    EXPECT_FALSE(command.checkNotManifold(closed));
    // An open sheet is a manifold with boundary.
    Object3D* open =
        add("open", triangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}, {{0, 1, 2}, {1, 3, 2}}));
    // The two triangles share the edge from 1 to 2, and the other four edges belong to one face
    // each, which is allowed.
    EXPECT_FALSE(command.checkNotManifold(open));
    // Still hidden after two accepted meshes, so the message seen at the end comes from the
    // refused one.
    EXPECT_FALSE(message->isVisible());

    // Three triangles on one edge.
    Object3D* fin = add("fin", triangles({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}},
                                         {{0, 1, 2}, {1, 0, 3}, {0, 1, 4}}));
    // True means refused: the edge from 0 to 1 belongs to all three faces. The refusal also brings
    // up the message in the scene.
    EXPECT_TRUE(command.checkNotManifold(fin));
    EXPECT_TRUE(message->isVisible());
}

}  // namespace
