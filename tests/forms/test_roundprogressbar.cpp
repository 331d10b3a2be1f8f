// The round progress indicator of the step bar: the value it keeps, and where it paints the reached part,
// the rest of the circle and its background, in each style and colour group.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>
#include <QPropertyAnimation>
#include <cmath>
#include <limits>

#include "forms/qroundprogressbar.h"

namespace {

const QColor kReached(255, 0, 0);
const QColor kRest(0, 0, 255);
const QColor kBackground(0, 255, 0);

// A 100 x 100 indicator whose colours tell the painted parts apart.
class RoundProgressBarTest : public testing::Test {
protected:
    void SetUp() override {
        bar.resize(100, 100);
        QPalette palette;
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Window, kBackground);
            palette.setColor(group, QPalette::Base, kRest);
            palette.setColor(group, QPalette::Highlight, kReached);
            palette.setColor(group, QPalette::Text, Qt::black);
        }
        palette.setColor(QPalette::Disabled, QPalette::Highlight, Qt::transparent);
        bar.setPalette(palette);
    }
    QImage paint() {
        QImage image(bar.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        bar.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    // The pixel at `radius` from the centre, `clock` hours round from twelve o'clock.
    static QColor at(const QImage& image, double clock, double radius) {
        const double angle = clock / 12.0 * 2.0 * M_PI;
        return image.pixelColor(static_cast<int>(50 + radius * std::sin(angle)),
                                static_cast<int>(50 - radius * std::cos(angle)));
    }

    QRoundProgressBar bar;
};

}  // namespace

TEST_F(RoundProgressBarTest, KeepsItsValueWithinZeroToHundred) {
    struct Case {
        double set;
        double kept;
    };
    // A NaN keeps the value shown before it.
    const Case cases[] = {{40.0, 40.0}, {0.0, 0.0},     {100.0, 100.0},
                          {-5.0, 0.0},  {250.0, 100.0}, {std::numeric_limits<double>::quiet_NaN(), 100.0}};
    for (const Case& c : cases) {
        bar.setValue(c.set);
        EXPECT_EQ(bar.value(), c.kept) << c.set;
    }
}

TEST_F(RoundProgressBarTest, ValueIsAnAnimatableProperty) {
    EXPECT_TRUE(bar.setProperty("value", 30.0));
    EXPECT_EQ(bar.value(), 30.0);

    QPropertyAnimation animation(&bar, "value");
    animation.setStartValue(30.0);
    animation.setEndValue(80.0);
    animation.setDuration(1000);
    // Paused, so that only the steps set here count.
    animation.start();
    animation.pause();
    animation.setCurrentTime(500);
    EXPECT_GT(bar.value(), 30.0);
    EXPECT_LT(bar.value(), 80.0);
    animation.setCurrentTime(1000);
    EXPECT_EQ(bar.value(), 80.0);
}

TEST_F(RoundProgressBarTest, FillsClockwiseFromTwelveInEveryStyle) {
    struct Case {
        QRoundProgressBar::BarStyle style;
        double ring;  // a radius on the painted circle
    };
    const Case cases[] = {
        {QRoundProgressBar::Donut, 42}, {QRoundProgressBar::Pie, 30}, {QRoundProgressBar::Line, 44}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        bar.setBarStyle(c.style);
        bar.setOutlinePenWidth(6);
        bar.setDataPenWidth(10);
        bar.setValue(25);
        QImage image = paint();
        EXPECT_EQ(at(image, 1.5, c.ring), kReached);
        EXPECT_EQ(at(image, 4.5, c.ring), kRest);
        EXPECT_EQ(at(image, 10.5, c.ring), kRest);
        EXPECT_EQ(image.pixelColor(1, 1), kBackground);  // outside the circle

        bar.setValue(0);
        image = paint();
        EXPECT_EQ(at(image, 1.5, c.ring), kRest);

        bar.setValue(100);
        image = paint();
        EXPECT_EQ(at(image, 10.5, c.ring), kReached);
        EXPECT_EQ(at(image, 4.5, c.ring), kReached);
    }
}

TEST_F(RoundProgressBarTest, LineStyleLeavesTheMiddleAndDisabledColoursApply) {
    bar.setBarStyle(QRoundProgressBar::Line);
    bar.setOutlinePenWidth(6);
    bar.setDataPenWidth(10);
    bar.setDecimals(0);
    bar.setValue(100);
    QImage image = paint();
    EXPECT_EQ(at(image, 1.5, 44), kReached);
    EXPECT_EQ(at(image, 1.5, 30), kBackground);  // inside the line, beside the number

    // The main window makes the reached part transparent while the indicator is disabled.
    bar.setEnabled(false);
    image = paint();
    EXPECT_EQ(at(image, 1.5, 44), kRest);
}
