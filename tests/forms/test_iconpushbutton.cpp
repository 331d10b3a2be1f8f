// The step bar's push button: which state icon it shows, where it places icon and text, and the state
// fonts it reads from the style sheet that applies to it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include "forms/iconpushbutton.h"

namespace {

// Opens the state queries to the tests.
class ProbeButton : public IconPushButton {
public:
    using IconPushButton::currentFont;
    using IconPushButton::currentIcon;
    using IconPushButton::IconPushButton;
    // The event is built by hand and delivered synchronously, so the hover is in effect when this
    // returns, without a real pointer or a running event loop.
    void hover() {
        QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(this, &event);
    }
    void unhover() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(this, &event);
    }
};

// One flat-coloured picture per state, in a temporary folder.
class IconPushButtonTest : public testing::Test {
protected:
    // A fatal failure here makes googletest skip the test body, so no test goes on with half a set
    // of pictures. PNG is lossless, which is what lets the tests compare exact colours.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const auto& [name, colour] :
             {std::pair{"normal", QColor(255, 0, 0)}, std::pair{"hover", QColor(0, 255, 0)},
              std::pair{"pressed", QColor(0, 0, 255)}, std::pair{"disabled", QColor(255, 255, 0)}}) {
            // The picture is larger than the 20-pixel icon size the placement test asks for. QIcon
            // scales pictures down but not up, so a smaller one would be drawn short and the
            // measured span would be off.
            QPixmap pixmap(30, 30);
            pixmap.fill(colour);
            ASSERT_TRUE(pixmap.save(path(name)));
        }
    }
    QString path(const QString& name) const { return dir.filePath(name + ".png"); }
    // A null icon gives an invalid QColor, which equals none of the four state colours. Otherwise
    // a pixel near the middle of a small rendering stands for the whole flat picture.
    static QColor colourOf(const QIcon& icon) {
        return icon.isNull() ? QColor() : icon.pixmap(4, 4).toImage().pixelColor(2, 2);
    }
    // The button painted on white with a plain panel; returns the columns holding pure red.
    static std::pair<int, int> redColumns(IconPushButton& button) {
        // A fresh QImage has undefined contents, so it must be filled before anything is painted
        // on it.
        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        button.render(&image);
        // -1 marks "nothing found": a button without a visible icon returns {-1, -1}, which
        // callers have to check before they use the columns.
        int first = -1, last = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixelColor(x, y) == QColor(255, 0, 0)) {
                    // Columns are visited from left to right, so the first hit fixes the left edge
                    // and each later one moves the right edge. An icon covering columns 10 to 29
                    // gives {10, 29}, both ends included.
                    if (first < 0) first = x;
                    last = x;
                }
        return {first, last};
    }
    // The folder and its pictures are deleted with the fixture, after the test body and the
    // buttons in it are gone.
    QTemporaryDir dir;
};

}  // namespace

// Each row sets some state icons and then puts the button into a combination of states. Disabled
// beats pressed, and pressed beats hover. A state without an icon falls through to the next one:
// with no pressed icon, a button that is down shows green while hovered and red otherwise. A
// button hovered before it was disabled shows green if it has no disabled icon.
TEST_F(IconPushButtonTest, ShowsTheIconOfItsStateWithFallbacks) {
    struct Case {
        bool hover, pressed, disabled;  // which state icons are set (normal always is)
        bool enabled, down, hovered;
        QColor expected;
    };
    const QColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), yellow(255, 255, 0);
    const Case cases[] = {
        {true, true, true, true, false, false, red},     {true, true, true, true, false, true, green},
        {true, true, true, true, true, true, blue},      {true, true, true, false, true, true, yellow},
        {true, false, true, true, true, true, green},    {true, false, true, true, true, false, red},
        {false, false, false, true, false, true, red},   {true, true, false, false, false, true, green},
        {false, false, false, false, false, false, red},
    };
    for (const Case& c : cases) {
        ProbeButton button;
        button.setNormalIcon(path("normal"));
        // An empty path leaves that state without an icon, which is what triggers the fallback.
        button.setHoverIcon(c.hover ? path("hover") : QString());
        button.setPressedIcon(c.pressed ? path("pressed") : QString());
        button.setDisabledIcon(c.disabled ? path("disabled") : QString());
        // Hovered first: a disabled button takes no hover.
        if (c.hovered) button.hover();
        button.setEnabled(c.enabled);
        // This comes after setEnabled() because a QAbstractButton gives up its down state when it
        // becomes disabled. In the other order the yellow row would no longer test disabled
        // against pressed.
        button.setDown(c.down);
        SCOPED_TRACE(testing::Message()
                     << "enabled " << c.enabled << " down " << c.down << " hovered " << c.hovered);
        EXPECT_EQ(colourOf(button.currentIcon()), c.expected);
    }
    ProbeButton button;
    button.setNormalIcon(path("normal"));
    button.setHoverIcon(path("hover"));
    button.hover();
    button.unhover();
    EXPECT_EQ(colourOf(button.currentIcon()), red) << "leaving ends the hover";
    // With the hover over, a hover icon that is still set does not stand in for the normal one:
    // the result is a null icon.
    button.setNormalIcon(QString());
    EXPECT_TRUE(button.currentIcon().isNull());
    EXPECT_EQ(button.normalIcon(), QString());
}

// The button is 160 pixels wide, so its middle lies between columns 79 and 80. Beside text the
// icon has to stay wholly within one half. Alone, it covers about columns 70 to 89, whose mean is
// 79.5.
TEST_F(IconPushButtonTest, PlacesTheIconLeftRightOrCentred) {
    struct Case {
        QString text;
        IconPushButton::IconPosition position;
        Qt::LayoutDirection direction;
    };
    // The second row pairs IconRight with a right-to-left layout and still expects the right half:
    // the position means the physical side and is not mirrored by the layout direction.
    const Case cases[] = {{"Prev", IconPushButton::IconLeft, Qt::LeftToRight},
                          {"Next", IconPushButton::IconRight, Qt::RightToLeft},
                          {"", IconPushButton::IconLeft, Qt::LeftToRight}};
    for (const Case& c : cases) {
        IconPushButton button;
        // Black text on a borderless white panel keeps pure red to the icon, whatever the platform
        // style would paint.
        button.setStyleSheet("IconPushButton { background-color: white; border: none; color: black; }");
        button.setLayoutDirection(c.direction);
        button.setText(c.text);
        button.setIconPosition(c.position);
        button.setIconSize(QSize(20, 20));
        button.setIconSpacing(8);
        button.setNormalIcon(path("normal"));
        button.resize(160, 40);
        const auto [first, last] = redColumns(button);
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_GE(first, 0) << "icon drawn";
        // A span of exactly 20 columns shows that the 30-pixel picture was scaled to the icon size
        // and not clipped.
        EXPECT_EQ(last - first + 1, 20);
        if (c.text.isEmpty())
            EXPECT_NEAR((first + last) / 2.0, 79.5, 1.0);
        else if (c.position == IconPushButton::IconLeft)
            EXPECT_LT(last, 80);
        else
            EXPECT_GT(first, 80);
    }
}

// The two buttons differ in nothing but their spacing, so style margins cancel out in the
// difference. Spacing counted twice would give 20 instead of 10.
TEST_F(IconPushButtonTest, SizeHintCountsIconSpacingAndTextOnce) {
    IconPushButton bare;
    IconPushButton spaced;
    for (IconPushButton* b : {&bare, &spaced}) {
        b->setIconSize(QSize(20, 20));
        b->setNormalIcon(path("normal"));
    }
    bare.setIconSpacing(0);
    spaced.setIconSpacing(10);
    // No text: the icon is centred, yet the spacing still widens the hint.
    EXPECT_EQ(spaced.sizeHint().width() - bare.sizeHint().width(), 10);
    EXPECT_EQ(spaced.minimumSizeHint(), spaced.sizeHint());
}

// parseFont() changes just the attributes it recognises and leaves the rest of the font alone.
// Weights are "bold", "900" and "normal", matched with their case; "600" and "Bold" change
// nothing. A size is read as its leading whole number whatever the unit, so "14px" gives 14 and
// "1.5em" gives 1, while 0 is ignored. The "font" shorthand is not read.
TEST(IconPushButtonFontTest, ParsesWeightSizeAndStyleOnly) {
    struct Case {
        const char* body;
        int weight;
        int points;
        bool italic;
    };
    // The starting font: weight 400, 10 points, upright.
    const Case cases[] = {
        {"font-weight: bold", 700, 10, false},
        {"font-weight:900", 700, 10, false},
        {"font-weight: 600", 400, 10, false},
        {"font-weight: Bold", 400, 10, false},
        {"font-weight: lighter", 400, 10, false},
        {"font-size: 1.5em", 400, 1, false},
        {"font-size: 14px", 400, 14, false},
        {"font-size: 0pt", 400, 10, false},
        {"font-style: italic", 400, 10, true},
        {"font-style: oblique", 400, 10, false},
        {"font: bold 20pt; color: red", 400, 10, false},
    };
    for (const Case& c : cases) {
        // A new font for each row, because parseFont() edits it in place and an earlier row would
        // otherwise leak into the next.
        QFont font;
        font.setPointSize(10);
        font.setWeight(QFont::Normal);
        IconPushButton::parseFont(c.body, font);
        EXPECT_EQ(font.weight(), c.weight) << c.body;
        EXPECT_EQ(font.pointSize(), c.points) << c.body;
        EXPECT_EQ(font.italic(), c.italic) << c.body;
    }
    // Starting from bold is the only way to see "normal" take effect, since the table's font has
    // that weight already.
    QFont bold;
    bold.setWeight(QFont::Bold);
    IconPushButton::parseFont("font-weight: normal", bold);
    EXPECT_EQ(bold.weight(), QFont::Normal);
}

// The style sheet belongs to the parent, so the button has to find its rules through its
// ancestors. The hover rule sets only a weight and adds to the 16 points of the plain rule.
TEST(IconPushButtonFontTest, ReadsTheStepBarRulesPerState) {
    QWidget bar;
    bar.setStyleSheet(
        "IconPushButton { font-size: 16pt; background-color: transparent; color : white; } "
        "IconPushButton:disabled { color: rgb(84, 176, 223) } IconPushButton:hover { font-weight: bold; }");
    // The parent owns the button and deletes it when bar goes out of scope.
    auto* button = new ProbeButton(&bar);
    button->setText("Next");
    bar.show();
    EXPECT_TRUE(button->customFontEnabled());
    EXPECT_EQ(button->currentFont().pointSize(), 16);
    EXPECT_NE(button->currentFont().weight(), QFont::Bold);
    // Taken before the hover: bold text is usually wider, and a hint that followed the current
    // font would make the layout jump under the pointer.
    const QSize hint = button->sizeHint();
    button->hover();
    EXPECT_EQ(button->currentFont().weight(), QFont::Bold);
    EXPECT_EQ(button->sizeHint(), hint) << "measured in every state's font";
    // No leave event is sent, so this also shows that the hover rule stops applying once the
    // button is disabled.
    button->setEnabled(false);
    EXPECT_NE(button->currentFont().weight(), QFont::Bold) << "the disabled rule sets no font";
}

// The state is matched before the name. "tbNext" hovered takes 22 from its own hover rule, not 14
// from the general one. "a.b" has a named rule without a state, so it shows 30 at rest, yet
// hovered it takes the general hover rule's 14.
TEST(IconPushButtonFontTest, NamedRulesWinAndNamesMatchLiterally) {
    struct Case {
        const char* name;
        int normalPoints;
        int hoverPoints;
    };
    const char* sheet =
        "IconPushButton#a.b { font-size: 30pt } IconPushButton#aXb { font-size: 31pt } "
        "IconPushButton#tbNext:hover { font-size: 22pt } IconPushButton { font-size: 12pt } "
        "IconPushButton:hover { font-size: 14pt }";
    // "a.b" is not a pattern: it never matches the rule for "aXb".
    const Case cases[] = {{"tbNext", 12, 22}, {"", 12, 14}, {"a.b", 30, 14}, {"aYb", 12, 14}};
    for (const Case& c : cases) {
        ProbeButton button;
        button.setObjectName(c.name);
        button.setStyleSheet(sheet);
        button.show();
        EXPECT_EQ(button.currentFont().pointSize(), c.normalPoints) << c.name;
        button.hover();
        EXPECT_EQ(button.currentFont().pointSize(), c.hoverPoints) << c.name;
    }
}

TEST(IconPushButtonFontTest, WithoutStyleSheetUsesTheWidgetFont) {
    // A sheet on the application could also supply font rules, so the test stops here if one is
    // set.
    ASSERT_TRUE(qApp->styleSheet().isEmpty());
    ProbeButton button;
    button.setText("Prev");
    button.show();
    button.hover();
    EXPECT_FALSE(button.customFontEnabled());
    EXPECT_EQ(button.currentFont(), button.font());
}
