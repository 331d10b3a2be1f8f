// The overlays of the 3-D view: the message item and its tool bar, the message box, the view-button strip,
// the warning panel and the rubber-band rectangle. Fades are stepped with a hand-driven animation clock, so
// no test waits for real time.
#include <gtest/gtest.h>

#include <QAbstractAnimation>
#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionGraphicsItem>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <functional>
#include <memory>

#include "3DView/overlays/customopenglmessagebox.h"
#include "3DView/overlays/helponscene.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/overlaylogframe.h"
#include "3DView/overlays/overlaysupport.h"
#include "3DView/overlays/selectoritem.h"
#include "3DView/overlays/toolbaronscene.h"

namespace {

// Qt's animations read the time from the installed driver; this one moves only when told to. Qt expects
// the driver's time to count from its last start, so the clock keeps its own time and the start apart.
class ManualAnimationClock : public QAnimationDriver {
public:
    // Time on the clock's own scale, which keeps running across driver restarts; the fixture
    // measures its offsets from it.
    qint64 now() const { return m_now; }
    void advanceTo(qint64 ms) {
        // Taking the larger value keeps time from running backwards, so a step to a moment already
        // passed leaves the time where it is. advance() then makes Qt update the running
        // animations at once, inside this call.
        m_now = std::max(m_now, ms);
        advance();
    }
    // Qt reads this instead of wall time. With a start at 500 and the clock at 620 it reports 120,
    // while now() reports 620.
    qint64 elapsed() const override { return m_now - m_startedAt; }

protected:
    void start() override {
        // The start is noted before the base class announces the driver as running, so elapsed()
        // reads 0 until the clock is next moved.
        m_startedAt = m_now;
        QAnimationDriver::start();
    }

private:
    qint64 m_now = 0;
    qint64 m_startedAt = 0;
};

// Paints the item alone and returns the image, the item's origin at `origin`.
QImage paintItem(QGraphicsItem& item, QSize size, QPoint origin) {
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage has undefined contents. Clearing it makes each unpainted pixel read as alpha 0,
    // which the callers rely on when they compare pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Items may paint at negative coordinates, which would fall outside the image without this
    // shift.
    painter.translate(origin);
    QStyleOptionGraphicsItem option;
    item.paint(&painter, &option, nullptr);
    // The painter has to let go of the image before the image is handed to the caller.
    painter.end();
    return image;
}

// The box background is solid: its alpha is half the opacity. Sampled beside the text.
int backgroundAlpha(MessageOnScene& message) {
    // For the empty box (-20, -10, 40, 20) the origin becomes (21, 11) and the image 42 by 22. The
    // sample is then pixel (9, 11): 8 pixels in from the left edge, at half height, within the
    // 20-pixel side margin and so clear of the text.
    const QRectF box = message.boundingRect();
    const QPoint origin(static_cast<int>(-box.left()) + 1, static_cast<int>(-box.top()) + 1);
    const QImage image = paintItem(message, box.size().toSize() + QSize(2, 2), origin);
    return qAlpha(image.pixel(origin.x() + static_cast<int>(box.left()) + 8,
                              origin.y() + static_cast<int>(box.center().y())));
}

// A left click on the view's viewport; true when the press was taken.
bool click(QGraphicsView& view, QPoint at) {
    // The events go straight to the viewport and are handled before sendEvent returns, so callers
    // can check the outcome right after the click without running the event loop.
    const QPoint global = view.viewport()->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
    // The view copies the scene's verdict into the press event, so this is false when no item
    // under the point took it.
    return press.isAccepted();
}

// Fixture that runs the message's fades on the manual clock. A test shows a message, calls begin()
// to mark time zero, then calls stepTo() with milliseconds counted from that mark. The steps are
// absolute: stepTo(3000) followed by stepTo(4500) moves the clock by 1500.
class MessageOnSceneTest : public testing::Test {
protected:
    void SetUp() override {
        // The driver has to be in place before the first animation starts, otherwise that
        // animation would run on Qt's default timing.
        clock.install();
        // Qt stops the driver whenever no animation runs and then lets wall time into the next start; an
        // endless animation keeps it running, so that only the clock's steps count.
        keepClockRunning.setStartValue(0);
        keepClockRunning.setEndValue(1);
        // A loop count of -1 means the animation repeats until it is stopped.
        keepClockRunning.setLoopCount(-1);
        keepClockRunning.start();
        QCoreApplication::processEvents();
        // Qt's last tick may date from an earlier test: one step in place brings it up to the clock.
        clock.advanceTo(clock.now());
        // The scene takes ownership of an added item although the message is a member of the
        // fixture; TearDown takes it back.
        scene.addItem(&message);
    }
    void TearDown() override {
        // Ends the scene's ownership, so that the message is destroyed as a member and not by the
        // scene.
        scene.removeItem(&message);
        // Stopped while the clock is still installed, so this animation does not carry on under
        // Qt's default driver.
        keepClockRunning.stop();
        clock.uninstall();
    }
    // Animations register with the timer through the event loop before the first step counts.
    void stepTo(qint64 ms) {
        QCoreApplication::processEvents();
        clock.advanceTo(start + ms);
    }
    // Call this after showMessage: it lets the new animation register and then takes the current
    // clock time as the zero of the steps that follow.
    void begin() {
        QCoreApplication::processEvents();
        start = clock.now();
    }

    // Declared first and therefore destroyed last, after the animation and the message that depend
    // on it.
    ManualAnimationClock clock;
    QVariantAnimation keepClockRunning;
    QGraphicsScene scene;
    MessageOnScene message;
    qint64 start = 0;
};

}  // namespace

// ---- MessageOnScene: opacity, measurement, fades and clicks

TEST_F(MessageOnSceneTest, FadeValueSetsOpacity) {
    struct Case {
        int fade;
        int opacity;
    };
    // Fades in over 0..4, opaque 5..200, fades out over 201..255; values outside 0..255 stay transparent.
    const Case cases[] = {{0, 0},     {1, 51},  {4, 204}, {5, 255}, {120, 255}, {200, 255},
                          {201, 250}, {254, 4}, {255, 0}, {-10, 0}, {300, 0}};
    // Gives the message a text and shows it without a fade, so the opacity measured below comes
    // from setFade alone.
    message.updateMessage("Opacity");
    int changes = 0;
    QObject::connect(&message, &MessageOnScene::valueChanged, [&changes] { ++changes; });
    for (const Case& c : cases) {
        // The expected values follow 255 * fade / 5 on the way in and 255 * (255 - fade) / 55 on
        // the way out, truncated. Fade 1 gives 51 and a background alpha of 25; fade 254 gives
        // 4.6, so 4, and an alpha of 2.
        message.setFade(c.fade);
        // The value is kept as given even when it is out of range: -10 and 300 read back unchanged
        // while the box is transparent.
        EXPECT_EQ(message.fade(), c.fade);
        EXPECT_EQ(backgroundAlpha(message), c.opacity / 2) << "fade " << c.fade;
    }
    // Setting the fade directly does not emit valueChanged.
    EXPECT_EQ(changes, 0);
}

TEST_F(MessageOnSceneTest, BoxFitsTheMeasuredLines) {
    // Measured with the same font request as the expected box. If the family is not installed, Qt
    // substitutes another one, so fixed pixel numbers would not hold on each machine.
    const QFontMetrics metrics(QFont("Poppins", 20));
    const int top = metrics.boundingRect("Top line").height();
    // The last line has no tall letters, so its height can differ from the first line's. That is
    // what shows which of the two heights sets the top of the box.
    const int bottom = metrics.boundingRect("x").height();
    const int width = metrics.boundingRect("Top line").width();
    struct Case {
        QString text;
        QRectF box;
    };
    // The padding is 20 at each side and 10 above and below, so an empty text still leaves a 40 by
    // 20 box. With a width of 80 and line heights of 25 and 12, the second box would be (-60, -16,
    // 120, 57).
    const Case cases[] = {
        {"", QRectF(-20, -10, 40, 20)},
        // The empty middle line adds no height; the box starts half the last line above the position.
        {"Top line\n\nx", QRectF(-(width + 40) / 2.0, -(bottom + 20) / 2.0, width + 40, top + bottom + 20)},
    };
    for (const Case& c : cases) {
        message.setText(c.text);
        EXPECT_EQ(message.boundingRect(), c.box) << c.text.toStdString();
        // The shape decides where clicks hit, so the whole box is clickable and not just the
        // letters.
        EXPECT_EQ(message.shape().boundingRect(), c.box);
    }
}

TEST_F(MessageOnSceneTest, FadesInStaysAndEndsByKind) {
    struct Case {
        const char* name;
        bool persistent;
        bool longFade;
        // The first moment, in milliseconds, with full opacity. For the short message 5 / 255 of
        // 4000 is 78.4, hence 80; for the long one 5 / 255 of 8000 is 156.9, hence 160; for the
        // persistent one 5 / 200 of 4000 is exactly 100.
        qint64 opaqueFrom;   // fade 5: 5 / 255 of the duration, 5 / 200 when the message stays
        qint64 opaqueUntil;  // still fully opaque here
        qint64 end;
        bool staysShown;
    };
    const Case cases[] = {
        {"short", false, false, 80, 3100, 4000, false},
        {"long", false, true, 160, 6200, 8000, false},
        {"persistent", true, false, 100, 3900, 4000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        message.showMessage("Notice", c.persistent, c.longFade, true);
        begin();
        EXPECT_TRUE(message.isVisible());
        // Ten milliseconds earlier the fade is still below 5: the short message is at 70 * 255 /
        // 4000 = 4.5.
        stepTo(c.opaqueFrom - 10);
        EXPECT_LT(backgroundAlpha(message), 127);
        stepTo(c.opaqueFrom);
        EXPECT_EQ(backgroundAlpha(message), 127);
        // Just before the fade-out, which begins above 200: 3100 * 255 / 4000 is 197.6, and so is
        // 6200 * 255 / 8000. The persistent message runs to 200 only and is at 195 here.
        stepTo(c.opaqueUntil);
        EXPECT_EQ(backgroundAlpha(message), 127);
        EXPECT_TRUE(message.isVisible());
        stepTo(c.end + 100);
        EXPECT_EQ(message.isVisible(), c.staysShown);
        // The fade value returns to 0 at the end for the persistent message too. Its opacity must
        // then come from elsewhere, since a fade of 0 set directly means transparent.
        EXPECT_EQ(message.fade(), 0);
        if (c.staysShown) {
            EXPECT_EQ(backgroundAlpha(message), 127);
        }
        // Puts the shared message back to hidden, so the next case does not start from a
        // persistent one that is still shown.
        message.hideMessage();
    }
}

TEST_F(MessageOnSceneTest, ClickHidesWhileFadingOrWhenAllowed) {
    // Mouse events reach scene items through a view, so the click needs one even though nothing
    // looks at the screen.
    QGraphicsView view(&scene);
    view.resize(400, 300);
    view.show();
    struct Case {
        const char* name;
        bool persistentAtClick;
        bool persistentAtHide;
        bool clickAfterFade;
        bool hiddenByClick;
    };
    // While the fade runs, a click hides the message whatever the flags are. Once a persistent
    // message rests, the click hides it unless the flag given as the last argument of showMessage
    // is set.
    const Case cases[] = {
        {"fading", false, false, false, true},
        {"fading, kept on hide", true, true, false, true},
        {"resting, closes on click", true, false, true, true},
        {"resting, kept on hide", true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int presses = 0;
        const QMetaObject::Connection counter =
            QObject::connect(&message, &MessageOnScene::pressed, [&presses] { ++presses; });
        message.showMessage("Click me", c.persistentAtClick, false, c.persistentAtHide);
        begin();
        // The fade lasts 4000 ms: 1000 falls in its opaque middle, 4100 is just past its end.
        stepTo(c.clickAfterFade ? 4100 : 1000);
        // An invisible item receives no mouse events, so the checks after this point would mean
        // nothing.
        ASSERT_TRUE(message.isVisible());

        // The box surrounds the item's position, so that point lies inside it whatever the text
        // measures.
        EXPECT_TRUE(click(view, view.mapFromScene(message.scenePos())));
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(message.isVisible(), !c.hiddenByClick);

        // Whatever the click did, no fade is left to bring the message back or change it.
        const bool visible = message.isVisible();
        stepTo(9000);
        EXPECT_EQ(message.isVisible(), visible);
        // The lambda refers to the presses counter of this round, which goes out of scope here, so
        // the connection must not outlive it.
        QObject::disconnect(counter);
        message.hideMessage();
    }
}

TEST_F(MessageOnSceneTest, UpdateShowsAtOnceAndStays) {
    message.updateMessage("Readout 1.00 mm");
    EXPECT_TRUE(message.isVisible());
    // Opaque with no clock step at all, so no fade-in takes place.
    EXPECT_EQ(backgroundAlpha(message), 127);

    // An empty text hides the message instead of leaving an empty box.
    message.updateMessage("");
    EXPECT_FALSE(message.isVisible());
}

// Every later message must outlive the fade that an earlier call started.
TEST_F(MessageOnSceneTest, EarlierFadeNeverTouchesALaterMessage) {
    struct Case {
        const char* name;
        std::function<void(MessageOnScene&)> follow;
        qint64 checkAt;  // past the first fade's end, before the second message would end
    };
    const Case cases[] = {
        {"second message", [](MessageOnScene& m) { m.showMessage("Second", false, false, false); }, 4500},
        {"update", [](MessageOnScene& m) { m.updateMessage("Readout"); }, 9000},
        {"hide, then update",
         [](MessageOnScene& m) {
             m.hideMessage();
             m.updateMessage("Readout");
         },
         9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        message.showMessage("First", false, false, false);
        begin();
        // One second before the first fade would end at 4000, so that fade is still running when
        // the follow-up call arrives.
        stepTo(3000);
        c.follow(message);
        // For the second message, 4500 is 1500 ms into its own fade, at 1500 * 255 / 4000 = 95,
        // fully opaque. A leftover first fade would have hidden it at 4000. The updates have no
        // end of their own and are checked at 9000, well after that moment.
        stepTo(c.checkAt);
        EXPECT_TRUE(message.isVisible());
        EXPECT_EQ(backgroundAlpha(message), 127);
        message.hideMessage();
    }
}

// ---- ToolBarOnScene

TEST(ToolBarOnScene, PlacesAndOwnsItsWidgets) {
    QGraphicsScene scene;
    // Created on the heap because the test deletes it by hand to see what it takes along.
    auto* bar = new ToolBarOnScene(&scene);
    scene.addItem(bar);
    EXPECT_EQ(bar->zValue(), 65);
    EXPECT_TRUE(bar->flags() & QGraphicsItem::ItemIgnoresTransformations);

    // Constructed with the bar as its parent. The QPointer becomes null when the object is
    // destroyed, which lets the test observe the deletion.
    QPointer<MessageOnScene> child = new MessageOnScene(bar);
    bar->addItem(child, QPointF(10, 20));
    EXPECT_EQ(child->pos(), QPointF(10, 20));

    // A widget of the scene that the scene has already deleted is skipped, not deleted twice.
    auto* loose = new QGraphicsWidget;
    scene.addItem(loose);
    bar->addItem(loose, QPointF(5, 5));
    EXPECT_EQ(loose->pos(), QPointF(5, 5));
    delete loose;

    // A null widget is accepted and ignored.
    bar->addItem(nullptr, QPointF(1, 1));

    delete bar;
    EXPECT_TRUE(child.isNull());
    // Empty because the bar and its child are gone and the loose widget was deleted earlier.
    EXPECT_TRUE(scene.items().isEmpty());
}

// ---- customOpenGLMessageBox

namespace {

// Stands in for the 3-D view's scene: whatever the items leave unaccepted would turn or zoom the view.
class NavigationScene : public QGraphicsScene {
public:
    int zooms = 0;
    int presses = 0;

protected:
    void wheelEvent(QGraphicsSceneWheelEvent* event) override {
        // The base class runs first because it delivers the event to the items; only afterwards
        // does isAccepted() tell whether one of them took it. Counting before that call would say
        // nothing about the items.
        QGraphicsScene::wheelEvent(event);
        if (!event->isAccepted()) ++zooms;
    }
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override {
        QGraphicsScene::mousePressEvent(event);
        if (!event->isAccepted()) ++presses;
    }
};

// Show the box before calling this: the buttons are ordered by their x position, which the layout
// settles when the box is shown. Names that do not exist in the box's mode are skipped, so the
// size of the result is the number of buttons present.
std::vector<QPushButton*> buttonsLeftToRight(customOpenGLMessageBox& box) {
    std::vector<QPushButton*> buttons;
    for (const char* name : {"pbOk", "pbApply", "pbCancel"})
        if (auto* b = box.findChild<QPushButton*>(name)) buttons.push_back(b);
    std::sort(buttons.begin(), buttons.end(), [](QPushButton* a, QPushButton* b) { return a->x() < b->x(); });
    return buttons;
}

}  // namespace

TEST(InterfaceScaleFactor, GrowsOnlyAboveNinetySixDpi) {
    const std::pair<qreal, double> cases[] = {{72, 1.0}, {96, 1.0}, {120, 1.25}, {144, 1.5}};
    // The factor is dpi / 96 and never below 1: 120 / 96 gives 1.25, while 72 / 96 = 0.75 is
    // raised to 1.
    for (const auto& [dpi, factor] : cases)
        EXPECT_DOUBLE_EQ(interfaceScaleFactor(dpi), factor) << dpi;
}

TEST(customOpenGLMessageBox, ButtonsAndAnswersByMode) {
    struct Case {
        int mode;
        std::vector<std::pair<QString, int>> buttons;  // left to right, with their answers
    };
    // Mode 7 stands for a value outside 0 to 2, which gives the same single button as mode 1.
    const Case cases[] = {
        {0, {{"pbOk", 0}, {"pbCancel", -1}}},
        {1, {{"pbOk", 0}}},
        {2, {{"pbOk", 0}, {"pbApply", 1}, {"pbCancel", -1}}},
        {7, {{"pbOk", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        customOpenGLMessageBox box("Question", "Keep the change?", c.mode, nullptr, nullptr, 1.0);
        box.show();
        const std::vector<QPushButton*> buttons = buttonsLeftToRight(box);
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->objectName(), c.buttons[i].first);
            EXPECT_TRUE(buttons[i]->text().isEmpty());
            std::vector<int> answers;
            const auto connection = QObject::connect(&box, &customOpenGLMessageBox::answer,
                                                     [&answers](int a) { answers.push_back(a); });
            // Each answer closes the box, so it is shown again before the next button is clicked.
            box.show();
            buttons[i]->click();
            EXPECT_FALSE(box.isVisible());
            // Comparing the whole list also checks that one click emits exactly one answer.
            EXPECT_EQ(answers, std::vector<int>{c.buttons[i].second});
            // The lambda writes to this round's vector. Left connected, it would be called again
            // by the next button's click, after the vector is gone.
            QObject::disconnect(connection);
        }
        EXPECT_EQ(box.findChild<QLabel*>("lbTitle")->text(), "Question");
        EXPECT_EQ(box.findChild<QLabel*>("lbText")->text(), "Keep the change?");
        EXPECT_FALSE(box.findChild<QLabel*>("lbIcon")->pixmap().isNull());
    }
}

TEST(customOpenGLMessageBox, SizesFollowTheScaleFactor) {
    struct Case {
        double scale;
        QSize buttonMin, buttonMax, iconMin, iconMax;
        int gap;
    };
    // At 1.25 the exact values would be 62.5 for the button height, 187.5 for the largest icon and
    // 37.5 for the gap.
    const Case cases[] = {
        {1.0, {200, 50}, {300, 50}, {100, 100}, {150, 150}, 30},
        {1.5, {300, 75}, {450, 75}, {150, 150}, {225, 225}, 45},
        {1.25, {250, 62}, {375, 62}, {125, 125}, {187, 187}, 37},  // truncated, not rounded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        customOpenGLMessageBox box("Title", "Text", 2, nullptr, nullptr, c.scale);
        box.show();
        const std::vector<QPushButton*> buttons = buttonsLeftToRight(box);
        ASSERT_EQ(buttons.size(), 3u);
        for (QPushButton* b : buttons) {
            EXPECT_EQ(b->minimumSize(), c.buttonMin);
            EXPECT_EQ(b->maximumSize(), c.buttonMax);
            // The width may grow between its limits with the layout, but the height has equal
            // limits and is therefore fixed.
            EXPECT_GE(b->width(), c.buttonMin.width());
            EXPECT_EQ(b->height(), c.buttonMin.height());
        }
        // QRect::right() is the last column inside the rectangle, so one more is subtracted to
        // count the pixels between two buttons. A button at 0 that is 200 wide has right() 199;
        // with the next one at 230 the gap is 230 - 199 - 1 = 30.
        for (size_t i = 1; i < buttons.size(); ++i)
            EXPECT_GE(buttons[i]->x() - buttons[i - 1]->geometry().right() - 1, c.gap);
        const auto* icon = box.findChild<QLabel*>("lbIcon");
        EXPECT_EQ(icon->minimumSize(), c.iconMin);
        EXPECT_EQ(icon->maximumSize(), c.iconMax);
    }
}

TEST(customOpenGLMessageBox, TakesPressesAndWheelTurnsOverIt) {
    NavigationScene scene;
    // A fixed scene rectangle keeps the scene from resizing itself to its items, so the point
    // beside the box stays part of it.
    scene.setSceneRect(0, 0, 1200, 900);
    auto* box = new customOpenGLMessageBox("Error", "Something failed", 1, nullptr);
    // The proxy owns the box and the scene owns the proxy, so neither is deleted here.
    QGraphicsProxyWidget* proxy = scene.addWidget(box);
    proxy->setZValue(100);
    proxy->setPos(100, 100);
    QGraphicsView view(&scene);
    view.resize(1200, 900);
    view.show();

    const auto turnWheel = [&view](QPoint at) {
        // An angle delta of 120 is one notch of an ordinary mouse wheel.
        QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
    };
    const QPoint overBox = view.mapFromScene(proxy->mapToScene(QPointF(20, 20)));
    const QPoint beside = view.mapFromScene(QPointF(1100, 850));

    turnWheel(overBox);
    click(view, overBox);
    EXPECT_EQ(scene.zooms, 0);
    EXPECT_EQ(scene.presses, 0);
    // The press was swallowed by the box without counting as an answer, which would have closed
    // it.
    EXPECT_TRUE(box->isVisible());

    // The counterpart of the check above: the same two actions away from the box do reach the
    // scene, so the zeros were not due to events that never arrived.
    turnWheel(beside);
    click(view, beside);
    EXPECT_EQ(scene.zooms, 1);
    EXPECT_EQ(scene.presses, 1);
}

// ---- OverlayLogFrame

TEST(OverlayLogFrame, OffersTheViewButtonsAndATipLabel) {
    OverlayLogFrame frame;
    struct Case {
        QToolButton* button;
        const char* name;
        const char* tip;
    };
    const Case cases[] = {
        {frame.getFitViewButton(), "tbFitView", "Fit View"},
        {frame.getRotationCenterButton(), "tbRotationCenter", "Rotation Center"},
        {frame.getFrontButton(), "tbFront", "Front View"},
        {frame.getBackButton(), "tbBack", "Back View"},
        {frame.getLeftButton(), "tbLeft", "Left View"},
        {frame.getRightButton(), "tbRight", "Right View"},
        {frame.getTopButton(), "tbTop", "Top View"},
        {frame.getBottomButton(), "tbBottom", "Bottom View"},
    };
    // Qt applies a style sheet when a widget is polished, at the latest on first show, so the
    // icons that come from it are checked after this call.
    frame.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.button, nullptr);
        EXPECT_EQ(c.button->objectName(), c.name);
        EXPECT_EQ(c.button->toolTip(), c.tip);
        EXPECT_TRUE(c.button->text().isEmpty());
        EXPECT_EQ(c.button->iconSize(), QSize(32, 32));
        // The style sheet gives every view button its icon; the rotation centre has its own.
        EXPECT_FALSE(c.button->icon().isNull());
        // isHidden() tells whether the button itself was hidden, so the rotation centre button is
        // expected to start hidden and the others not.
        EXPECT_EQ(c.button->isHidden(), c.button == frame.getRotationCenterButton());
    }
    EXPECT_FALSE(frame.styleSheet().isEmpty());

    auto* label = frame.findChild<QLabel*>("lbMessage");
    EXPECT_TRUE(label->text().isEmpty());
    frame.setMessage("Usage tip: Double left mouse button click for define a point.");
    EXPECT_EQ(label->text(), "Usage tip: Double left mouse button click for define a point.");
    frame.setMessage("");
    EXPECT_TRUE(label->text().isEmpty());
}

// ---- HelpOnScene

TEST(HelpOnScene, WarningShowsIconAndTipUntilSwitchedOff) {
    QGraphicsScene scene;
    HelpOnScene panel(&scene);
    EXPECT_EQ(panel.objectName(), "HelpOnSceneFrame");
    // The scene passed to the constructor does not become the panel's parent; the panel is a local
    // object that the test itself destroys.
    EXPECT_EQ(panel.parentWidget(), nullptr);
    struct Case {
        // A pointer to the setter, so that both warnings go through the same checks.
        void (HelpOnScene::*set)(bool);
        const char* label;
        const char* tip;
    };
    const Case cases[] = {
        {&HelpOnScene::setSecurityChecksWarning, "lbMessage", "Security checks disabled!"},
        {&HelpOnScene::setUndercutsWarning, "lbMessage1", "Undercuts correction disabled!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* label = panel.findChild<QLabel*>(c.label);
        ASSERT_NE(label, nullptr);
        // No icon is shown until the warning is switched on.
        EXPECT_TRUE(label->pixmap().isNull());
        (panel.*c.set)(true);
        EXPECT_FALSE(label->pixmap().isNull());
        EXPECT_EQ(label->toolTip(), c.tip);
        (panel.*c.set)(false);
        EXPECT_TRUE(label->pixmap().isNull());
        EXPECT_TRUE(label->toolTip().isEmpty());
    }
}

// ---- SelectorItem

TEST(SelectorItem, FixedCornerThenMovingCorner) {
    SelectorItem selector;
    EXPECT_EQ(selector.zValue(), 65);
    EXPECT_TRUE(selector.flags() & QGraphicsItem::ItemIgnoresTransformations);
    EXPECT_FALSE(selector.hasPoints());

    // The first point sets both corners, so the rectangle exists but has no size yet.
    selector.addPoint(QPointF(10, 10));
    EXPECT_TRUE(selector.hasPoints());
    EXPECT_EQ(selector.boundingRect(), QRectF(10, 10, 0, 0));
    selector.movePoint(QPointF(50, 40));
    EXPECT_EQ(selector.boundingRect(), QRectF(10, 10, 40, 30));

    // A second point only moves the moving corner: the rectangle waits for the next move.
    selector.addPoint(QPointF(100, 100));
    EXPECT_EQ(selector.boundingRect(), QRectF(10, 10, 40, 30));
    selector.movePoint(QPointF(60, 70));
    // From the fixed corner (10, 10) to (60, 70); the point (100, 100) leaves no trace in the
    // result.
    EXPECT_EQ(selector.boundingRect(), QRectF(10, 10, 50, 60));
    // Moving back shrinks it around the fixed corner.
    selector.movePoint(QPointF(0, 5));
    // The moving corner is now above and to the left of the fixed one. The rectangle is
    // normalised, running from (0, 5) to (10, 10), so its width and height stay positive.
    EXPECT_EQ(selector.boundingRect(), QRectF(0, 5, 10, 5));
    EXPECT_EQ(selector.shape().boundingRect(), QRectF(0, 5, 10, 5));

    selector.reset();
    EXPECT_FALSE(selector.hasPoints());
    EXPECT_EQ(selector.boundingRect(), QRectF());
}

TEST(SelectorItem, DrawsTheTruncatedRectangleInItsColour) {
    struct Case {
        bool adding;
        QRgb hue;
    };
    const Case cases[] = {{true, qRgb(0, 0, 255)}, {false, qRgb(0, 255, 0)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.adding);
        SelectorItem selector;
        // Without points nothing is painted, so the image has to equal a fully transparent one.
        EXPECT_TRUE(paintItem(selector, QSize(20, 20), QPoint()) == [] {
            QImage empty(20, 20, QImage::Format_ARGB32);
            empty.fill(Qt::transparent);
            return empty;
        }());

        // The second corner lies to the left of and below the first, and all coordinates have
        // fractions. Truncated, the corners are (100, 50) and (20, 80). Rounding would give 101
        // and 81 and fill one more column and row, which the checks at 100 and 80 would catch.
        selector.addPoint(QPointF(100.7, 50.2));
        selector.movePoint(QPointF(20.4, 80.9));
        selector.setAdding(c.adding);
        const QImage image = paintItem(selector, QSize(130, 110), QPoint());
        // Inside: the fill over nothing.
        EXPECT_EQ(image.pixel(60, 65), qRgba(qRed(c.hue), qGreen(c.hue), qBlue(c.hue), 80));
        // The fill covers whole pixels from (20, 50), 80 wide and 30 high: rows 50..79, columns 20..99.
        const auto rowHasFill = [&image](int y) {
            // The scan stays two pixels clear of the corners, so the outline of the left and right
            // sides does not interfere. One pixel of alpha 80 is enough, because the outline may
            // cover part of an edge row with a different alpha.
            for (int x = 22; x < 98; ++x)
                if (qAlpha(image.pixel(x, y)) == 80) return true;
            return false;
        };
        const auto columnHasFill = [&image](int x) {
            for (int y = 52; y < 78; ++y)
                if (qAlpha(image.pixel(x, y)) == 80) return true;
            return false;
        };
        EXPECT_TRUE(rowHasFill(79));
        EXPECT_FALSE(rowHasFill(80));
        EXPECT_TRUE(rowHasFill(50));
        EXPECT_FALSE(rowHasFill(49));
        EXPECT_TRUE(columnHasFill(99));
        EXPECT_FALSE(columnHasFill(100));
        EXPECT_FALSE(columnHasFill(19));
        // The outline is drawn in the full hue somewhere on the edge.
        bool outline = false;
        for (int x = 20; x <= 100; ++x)
            outline = outline || image.pixel(x, 80) == (c.hue | 0xff000000);
        EXPECT_TRUE(outline);
    }
}
