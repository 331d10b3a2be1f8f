// The digital distalizer's road, walked in the shown window: the workflow page with the arches imported,
// the orientation from five double-clicked reference points, the teeth the distalizer stands on (both
// first molars and both first premolars) segmented from a buccal and a lingual point double-clicked as the
// prompts ask and every other tooth skipped, the distalizer design step entered; then saved, the program
// closed and started again, and the project opened with the segmented teeth.
//
// The road ends at the design for now: on the synthetic arches the segmented crowns are cut only about
// their occlusal caps, the step seats no part on them (and says so), and the bands, transfer bites, local
// changes and export cannot follow. The lingual end of a molar's margin lies between the crown and the palate
// sheet, where no turn of the view reaches it; the road aims at the nearest point of the crown that shows
// from below, as a user would.
#include <QPushButton>
#include <QRegularExpression>
#include <map>

#include "3DView/overlays/messageonscene.h"
#include "road_window.h"

namespace roads {
namespace {

class DistalizerRoad : public RoadTest {
protected:
    // The teeth the distalizer stands on: the tubes on the first molars, the attachments on the first
    // premolars.
    static constexpr const char* kTeeth[] = {"16", "26", "14", "24"};

    // The text over the view, where the prompts show.
    QString sceneMessage() {
        for (QGraphicsItem* item : scene().items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->text();
        return {};
    }
    // The tooth the prompt asks for ("1.6" in its text: "16"), and whether it asks for the lingual point.
    bool promptedTooth(QString& tooth, bool& lingual) {
        static const QRegularExpression prompt(QStringLiteral("pick the (buccal|lingual) on (\\d)\\.(\\d)"));
        const QRegularExpressionMatch m = prompt.match(sceneMessage());
        if (!m.hasMatch()) return false;
        lingual = m.captured(1) == QLatin1String("lingual");
        tooth = m.captured(2) + m.captured(3);
        return true;
    }

    // The buccal and the lingual end of each tooth's margin line, where crown and gum meet, as vertices of
    // the upper arch model: taken before the orientation moves the model, read after.
    struct ToothPoints {
        std::size_t buccal, lingual;
    };
    std::map<QString, ToothPoints> toothPoints(const std::vector<QString>& teeth) {
        std::map<QString, ToothPoints> found;
        const Mesh& m = *scene().getObject3D("upperArch")->mesh;
        const meshkernel::KDtree tree(m.vertices);
        auto vertexAt = [&](const point& standard) {
            const point at = upperArch.arch.turn * standard;
            return std::size_t(tree.nearest_index(at.data(), 100.0f));
        };
        for (const QString& number : teeth) {
            const synthetic::Tooth* t = turnedarch::tooth(upperArch.arch.teeth, number.toInt());
            point end[2] = {t->marginLine.front(), t->marginLine.front()};
            for (const point& p : t->marginLine) {
                if (meshkernel::dot(p - end[0], t->X) > 0) end[0] = p;
                if (meshkernel::dot(p - end[1], t->X) < 0) end[1] = p;
            }
            found[number] = {vertexAt(end[0]), vertexAt(end[1])};
        }
        return found;
    }

    // The standard views, the one that last showed a point first (the next point is often on the same
    // side).
    std::optional<point> inSomeView(const QString& model, const point& wanted, float reach) {
        if (std::optional<point> at = frontOf(model, wanted, reach)) return at;
        std::vector<QKeySequence> views = {
            QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down), QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Up),
            QKeySequence(Qt::SHIFT | Qt::Key_Down),           QKeySequence(Qt::SHIFT | Qt::Key_Up),
            QKeySequence(Qt::SHIFT | Qt::Key_Left),           QKeySequence(Qt::SHIFT | Qt::Key_Right)};
        std::stable_partition(views.begin(), views.end(),
                              [this](const QKeySequence& v) { return v == lastView; });
        for (const QKeySequence& view : views) {
            showView(view);
            showView(QKeySequence(Qt::SHIFT | Qt::Key_F));
            if (std::optional<point> at = frontOf(model, wanted, reach)) {
                lastView = view;
                return at;
            }
        }
        return std::nullopt;
    }
    // A double-click on the model as near `wanted` as shows: within `reach` in a standard view, else the
    // nearest point within `wider` that shows from below, as a user aims at what can be seen of the side
    // asked for.
    void doubleClickNear(const QString& model, const point& wanted, float reach, float wider) {
        std::optional<point> at = inSomeView(model, wanted, reach);
        if (!at) {
            showView(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down));
            showView(QKeySequence(Qt::SHIFT | Qt::Key_F));
            at = frontOf(model, wanted, wider);
        }
        ASSERT_TRUE(at.has_value()) << "no view shows the point on " << model.toStdString();
        doubleClickOn(*at);
    }
    QKeySequence lastView;

    // The segmentation sequence: the distalizer's teeth from their two points as the prompts ask, every
    // other tooth skipped.
    void segmentTeeth(const std::map<QString, ToothPoints>& points) {
        ASSERT_EQ(currentPage(), ui().pageTeethSegmenter);
        ASSERT_NO_FATAL_FAILURE(click(ui().pbStartSegmentation));
        for (int guard = 0; guard < 80 && ui().pbStartSegmentation->isChecked(); ++guard) {
            QString tooth;
            bool lingual = false;
            ASSERT_TRUE(promptedTooth(tooth, lingual)) << sceneMessage().toStdString();
            const auto wanted = points.find(tooth);
            if (wanted == points.end()) {
                ASSERT_NO_FATAL_FAILURE(click(ui().pbSkipToothDefinition));
                continue;
            }
            SCOPED_TRACE(tooth.toStdString() + (lingual ? " lingual" : " buccal"));
            const Mesh& arch = *scene().getObject3D("upperArch")->mesh;
            const point at = arch.vertices[lingual ? wanted->second.lingual : wanted->second.buccal];
            ASSERT_NO_FATAL_FAILURE(doubleClickNear("upperArch", at, 1.5f, 6.0f));
            ASSERT_TRUE(waitIdle());
            shot("segmented-" + tooth + (lingual ? "-lingual" : "-buccal"));
        }
        EXPECT_FALSE(ui().pbStartSegmentation->isChecked());
        for (const char* t : kTeeth) {
            EXPECT_NE(scene().getObject3D(QStringLiteral("tooth_") + t), nullptr) << t;
            EXPECT_NE(scene().getCurve3D(QStringLiteral("marginLine_") + t), nullptr) << t;
        }
    }
};

TEST_F(DistalizerRoad, FromTheArchesThroughTheSegmentationToTheDesignSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(arches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbDigitalDistalizer, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 54);
    const std::map<QString, ToothPoints> points = toothPoints({"16", "26", "14", "24"});
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());

    // The teeth; the segmented ones let the workflow go on.
    ASSERT_NO_FATAL_FAILURE(segmentTeeth(points));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();

    // The distalizer design: entering the step seats the attachments and tubes on the segmented teeth.
    ASSERT_NO_FATAL_FAILURE(nextTo(ui().pageDD));
    shot("distalizer-design");
    // The step seats its parts on the four teeth, or names those it could not seat them on.
    bool seated = true;
    for (const char* t : kTeeth)
        seated = seated && scene().getObject3D(QStringLiteral("bracket_") + t);
    if (!seated)
        EXPECT_TRUE(sceneMessage().startsWith("The distalizer could not be seated on these teeth"))
            << sceneMessage().toStdString();

    // Saved, the program closed and started again, the project opened: the segmented teeth are back.
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen("distalizer.3dw"));
    EXPECT_EQ(wizard().scheme(), 54);
    for (const char* t : kTeeth) {
        EXPECT_NE(scene().getObject3D(QStringLiteral("tooth_") + t), nullptr) << t;
        EXPECT_NE(scene().getCurve3D(QStringLiteral("marginLine_") + t), nullptr) << t;
    }
}

}  // namespace
}  // namespace roads
