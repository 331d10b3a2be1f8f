// The colour scale over the 3-D view: its fill (ramp red at the top, three bands for three steps), the
// white ticks between steps, the texts it writes and where, and its size changes in a scene.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>
#include <vector>

#include "3DView/overlays/measurelegend.h"

namespace {

// A paint device that keeps every text drawn on it, with its position and the font's pixel size.
struct DrawnText {
    QString text;
    QPointF at;
    int pixelSize;
};

class TextRecorder : public QPaintDevice {
public:
    class Engine : public QPaintEngine {
    public:
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & QPaintEngine::DirtyFont) pixelSize = state.font().pixelSize();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Shapes are not recorded (the base would turn polygons back and forth for ever).
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            texts.push_back({item.text(), p, pixelSize});
        }
        Type type() const override { return QPaintEngine::User; }
        std::vector<DrawnText> texts;
        int pixelSize = 0;
    };
    QPaintEngine* paintEngine() const override { return &engine; }
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
            case PdmHeight:
                return 1000;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(devicePixelRatioFScale());
            default:
                return 24;
        }
    }
    mutable Engine engine;
};

std::vector<DrawnText> textsOf(MeasureLegend& legend) {
    TextRecorder device;
    QPainter painter(&device);
    legend.paint(&painter, nullptr, nullptr);
    painter.end();
    return device.engine.texts;
}

// The legend painted alone; the half-pixel shift puts the 1-pixel ticks on whole rows.
QImage paintLegend(MeasureLegend& legend) {
    QImage image(2 * legend.width, legend.height, QImage::Format_ARGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    painter.translate(legend.width + 0.5, legend.height / 2 + 0.5);
    legend.paint(&painter, nullptr, nullptr);
    return image;
}

bool isWhite(const QColor& c) {
    return c.red() > 240 && c.green() > 240 && c.blue() > 240;
}

}  // namespace

TEST(MeasureLegendTest, FillIsRedAtTheTopAndThreeBandsForThreeSteps) {
    struct Case {
        int steps;
        double fraction;  // of the height, from the top
        QColor expected;
    };
    const Case cases[] = {
        {10, 0.03, QColor(255, 0, 0)}, {10, 0.975, QColor(53, 76, 178)}, {7, 0.03, QColor(255, 0, 0)},
        {3, 0.15, QColor(0, 0, 255)},  {3, 0.5, QColor(0, 255, 0)},      {3, 0.85, QColor(255, 0, 0)},
    };
    for (const Case& c : cases) {
        MeasureLegend legend(-5.0f, 5.0f, c.steps, 30, 400);
        const QImage image = paintLegend(legend);
        // The middle column of the 20-pixel bar, on a row away from any tick.
        const int row = int(c.fraction * 400);
        const QColor got = image.pixelColor(10, row);
        SCOPED_TRACE(testing::Message() << c.steps << " steps, row " << row);
        EXPECT_NEAR(got.red(), c.expected.red(), 3);
        EXPECT_NEAR(got.green(), c.expected.green(), 3);
        EXPECT_NEAR(got.blue(), c.expected.blue(), 3);
    }
}

TEST(MeasureLegendTest, DrawsWhiteTicksBetweenStepsOverTheBarOnly) {
    MeasureLegend legend(-5.0f, 5.0f, 10, 30, 400);
    const QImage image = paintLegend(legend);
    // Steps are 40 pixels high; ticks from the left edge to the bar's middle (x 0 to 20 in the image).
    for (int i = 1; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(isWhite(image.pixelColor(5, 40 * i)));
        EXPECT_FALSE(isWhite(image.pixelColor(5, 40 * i + 20)));
    }
    EXPECT_FALSE(isWhite(image.pixelColor(5, 20)));
}

TEST(MeasureLegendTest, WritesInfinitiesAndSignedBoundaryValues) {
    MeasureLegend legend(-5.0f, 5.0f, 10, 30, 400);
    const auto texts = textsOf(legend);
    QStringList written;
    for (const auto& t : texts)
        written << t.text;
    EXPECT_EQ(written, QStringList({"+∞", "+4.0", "+3.0", "+2.0", "+1.0", "0.0", "-1.0", "-2.0", "-3.0",
                                    "-4.0", "-∞"}));
    ASSERT_EQ(texts.size(), 11u);
    // Each label stands on its boundary, to the right of the bar; the font is 12 pixels at 96 dpi.
    for (size_t i = 1; i + 1 < texts.size(); ++i)
        EXPECT_GT(texts[i].at.y(), texts[i - 1].at.y());
    EXPECT_GE(texts[1].at.x(), -8.0);
    EXPECT_EQ(texts.front().pixelSize, 12);
}

TEST(MeasureLegendTest, PercentagesOnlyWithOneValuePerStep) {
    struct Case {
        QList<float> percentages;
        qsizetype drawn;
    };
    const Case cases[] = {{{}, 0}, {{10.0f, 20.0f}, 0}, {{12.5f, 25.0f, 62.5f}, 3}};
    for (const Case& c : cases) {
        MeasureLegend legend(0.0f, 3.0f, 3, 30, 300);
        legend.percentages = c.percentages;
        qsizetype drawn = 0;
        for (const auto& t : textsOf(legend))
            if (t.text.endsWith('%')) ++drawn;
        EXPECT_EQ(drawn, c.drawn) << c.percentages.size() << " values";
    }
    MeasureLegend legend(0.0f, 3.0f, 3, 30, 300);
    legend.percentages = {12.5f, 25.0f, 62.5f};
    const auto texts = textsOf(legend);
    // "+∞" then "12.5%" half a step (50 pixels) lower.
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "12.5%");
    EXPECT_NEAR(texts[1].at.y() - texts[0].at.y(), 50.0, 0.01);
}

TEST(MeasureLegendTest, FewerThanOneStepDrawsOneStep) {
    for (int steps : {0, -2}) {
        MeasureLegend legend(-1.0f, 1.0f, steps, 30, 200);
        QStringList written;
        for (const auto& t : textsOf(legend))
            written << t.text;
        EXPECT_EQ(written, QStringList({"+∞", "-∞"})) << steps;
    }
}

TEST(MeasureLegendTest, FontFollowsTheScreenScale) {
    MeasureLegend legend(-5.0f, 5.0f, 10, 30, 400);
    legend.dpiScale = 1.5f;
    EXPECT_EQ(textsOf(legend).front().pixelSize, 18);
}

TEST(MeasureLegendTest, ResizingMovesTheItemInTheSceneIndex) {
    QGraphicsScene scene;
    auto* legend = new MeasureLegend(-5.0f, 5.0f, 10, 30, 400);
    scene.addItem(legend);
    EXPECT_EQ(legend->boundingRect(), QRectF(-30, -200, 60, 400));
    EXPECT_TRUE(scene.items(QPointF(-50, 350)).isEmpty());
    legend->setSize(60, 801);
    EXPECT_EQ(legend->boundingRect(), QRectF(-60, -400, 120, 801));
    EXPECT_TRUE(scene.items(QPointF(-50, 350)).contains(legend));
}
