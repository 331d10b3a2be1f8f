// The retainer's road, walked in the shown window: the workflow page with the arches imported, the
// orientation from five double-clicked reference points, the band areas painted over the first molars,
// a hole double-clicked in the middle of the first area, two supports double-clicked across the palate
// between the bands' ends, their preview, the retainer built and exported as a case file with the case's
// texts typed into its dialog; then saved, the program closed and started again, and the project opened
// with every step's result.
#include <QDataStream>
#include <QDialogButtonBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "road_window.h"

namespace roads {
namespace {

class RetainerRoad : public RoadTest {
protected:
    // Types the case's texts into the case dialog once it shows, and clicks its OK button.
    void typeCaseWhenAsked(QTimer& poll, bool& typed) {
        QObject::connect(&poll, &QTimer::timeout, [this, &poll, &typed] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->inherits("PellamDialog") || !modal->isVisible()) return;
            poll.stop();
            for (const auto& [name, text] : kCase) {
                auto* edit = modal->findChild<QLineEdit*>(name);
                if (!edit) return;
                QTest::mouseClick(edit, Qt::LeftButton);
                QTest::keyClicks(edit, text);
            }
            auto* buttons = modal->findChild<QDialogButtonBox*>();
            if (!buttons) return;
            click(buttons->button(QDialogButtonBox::Ok));
            typed = true;
        });
        poll.start(20);
    }
    static constexpr std::pair<const char*, const char*> kCase[] = {
        {"lePatientName", "Road test"}, {"leCaseID", "R-1"}, {"leColor", "blue"}};
};

TEST_F(RetainerRoad, HolesSupportsAndTheRetainerBuiltSavedAndOpenedAgain) {
    ASSERT_NO_FATAL_FAILURE(arches());
    ASSERT_NO_FATAL_FAILURE(startWorkflow(ui().tbRetainer, {&upperArch, &lowerArch}));
    ASSERT_EQ(wizard().scheme(), 10);
    const std::vector<std::size_t> molars = firstMolars();
    ASSERT_NO_FATAL_FAILURE(orientUpperArch());
    ASSERT_NO_FATAL_FAILURE(paintBands(molars));
    // Leaving the band step builds its areas.
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1"})
        ASSERT_NE(scene().getObject3D(name), nullptr) << name;

    // A hole in the middle of the first area, double-clicked where it shows from below.
    ASSERT_EQ(currentPage(), ui().pageRetainerHoles);
    const Mesh& area = *scene().getObject3D("selection_0")->mesh;
    point centre(0, 0, 0);
    for (const point& v : area.vertices)
        centre += v;
    centre = centre / float(area.vertices.size());
    showView(QKeySequence(Qt::SHIFT | Qt::ALT | Qt::Key_Down));
    ASSERT_NO_FATAL_FAILURE(click(ui().pbAddRetainerHole));
    ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(wizard().workingArchName(), centre, 4.0f));
    EXPECT_EQ(ui().lwRetainerHoles->count(), 1);
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));

    // Two supports across the palate, each from the front (then the back) end of one area to the other's.
    ASSERT_EQ(currentPage(), ui().pageRetainerSupports);
    shot("retainer-supports-page");
    for (int support : {0, 1}) {
        SCOPED_TRACE(support);
        ASSERT_NO_FATAL_FAILURE(click(support == 0 ? ui().pbRSupport0 : ui().pbRSupport1));
        for (const char* band : {"band_0", "band_1"}) {
            const point at = furthest(band, support == 0);
            ASSERT_NO_FATAL_FAILURE(doubleClickOnModel(band, at, 1.5f));
        }
        EXPECT_NE(scene().getCurve3D(QStringLiteral("retsupp_%1").arg(support)), nullptr);
        EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbPreview_Retainer_Support));
    EXPECT_NE(scene().getObject3D("frameWork_preview"), nullptr);

    // The framework step builds the retainer.
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().tbNext));
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbRebuildFrameWork));
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    const Object3D* retainer = scene().getObject3D("frameWork");
    ASSERT_NE(retainer, nullptr);
    EXPECT_GT(retainer->mesh->faces.size(), 0u);

    // The case file: its dialog answered by typing, the file named; read back, it holds the typed texts,
    // the retainer and both arches.
    ASSERT_TRUE(ui().pbExport3DW->isVisible());
    const QString caseFile = file("retainer.3dk");
    files.queue(caseFile);
    QTimer poll;
    bool typed = false;
    typeCaseWhenAsked(poll, typed);
    boxes.seen.clear();
    boxes.queue(QMessageBox::Ok);
    ASSERT_NO_FATAL_FAILURE(clickAndWait(ui().pbExport3DW));
    EXPECT_TRUE(typed) << "the case dialog never showed";
    ASSERT_FALSE(boxes.seen.isEmpty());
    EXPECT_EQ(boxes.seen.last().text, "The framework has been exported.")
        << boxes.seen.last().informative.toStdString();
    QFile written(caseFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QDataStream in(&written);
    in.setVersion(QDataStream::Qt_5_6);
    quint32 magic = 0;
    qint32 version = 0;
    QString texts[3];
    in >> magic >> version >> texts[0] >> texts[1] >> texts[2];
    EXPECT_EQ(magic, 0xC0C0DADAu);
    EXPECT_EQ(version, 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(texts[i], QString::fromLatin1(kCase[i].second));
    // Each model: a flag, then its mesh stream, of which only the vertex count is kept.
    const auto model = [&in]() -> qint32 {
        bool present = false;
        in >> present;
        if (!present) return -1;
        qint32 n = 0;
        float f = 0;
        qint32 index = 0;
        in >> n;
        const qint32 vertices = n;
        for (qint32 i = 0; i < 3 * n && in.status() == QDataStream::Ok; ++i)
            in >> f;
        in >> n;
        for (qint32 i = 0; i < 3 * n && in.status() == QDataStream::Ok; ++i)
            in >> index;
        in >> n;
        for (qint32 i = 0; i < n && in.status() == QDataStream::Ok; ++i)
            in >> f;
        in >> n;
        for (qint32 i = 0; i < 3 * n + 15 && in.status() == QDataStream::Ok; ++i)
            in >> f;
        return vertices;
    };
    EXPECT_EQ(model(), qint32(scene().getObject3D("frameWork")->mesh->vertices.size())) << "the retainer";
    model();  // the supports, when the build keeps them apart
    EXPECT_GT(model(), 0) << "the upper arch";
    EXPECT_GT(model(), 0) << "the lower arch";
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    boxes.seen.clear();

    // Saved, the program closed and started again, the project opened: every step's result is back.
    ASSERT_NO_FATAL_FAILURE(saveCloseAndReopen("retainer.3dw"));
    EXPECT_EQ(wizard().scheme(), 10);
    for (const char* name : {"selection_0", "selection_1", "band_0", "band_1", "frameWork"})
        EXPECT_NE(scene().getObject3D(name), nullptr) << name;
    for (const char* curve : {"retsupp_0", "retsupp_1"})
        EXPECT_NE(scene().getCurve3D(curve), nullptr) << curve;
    EXPECT_NE(scene().getMarker3D("rhole_0_0.45"), nullptr) << "the hole";
}

}  // namespace
}  // namespace roads
