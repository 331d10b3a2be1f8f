// The framework step's label, model label and TAD analogs on the real main window, driven through the
// tool tabs' edits and buttons.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "framework_command_fixture.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// Compared as a whole with the message on the scene, line break included.
const char* const kTooLong = "Label too long!\nPlease reduce the number of characters";
const char* const kTooShort = "Support bar 1 is too short to hold the label.";
// How far the centre of the label's vertices may lie from that of the plate's box, which is the one placed.
constexpr float kGlyphOffset = 0.4f;

// Helpers to lay down a bar and to read back what an edit of the label or model label left in the
// scene.
class FrameworkLabelTest : public FrameworkCommandTest {
protected:
    // Support bar 1's definition: vertices only, along x.
    void addDefinition(std::vector<point> vertices) {
        // The mesh gets no faces; the vertices alone give the bar its course.
        auto* mesh = new Mesh;
        mesh->vertices = std::move(vertices);
        scene()->addObject3D(mesh, "bar_def_1", false, true);
    }
    // An empty string means that no message is showing: a hidden message item counts the same as
    // none at all.
    QString sceneMessage() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* m = dynamic_cast<MessageOnScene*>(item)) return m->isVisible() ? m->text() : QString();
        return {};
    }
    // Serves objects and markers alike, since both have a name. Sorting makes the comparison
    // independent of the order in which the scene returns them.
    template <class Element>
    static QStringList namesOf(const QList<Element*>& elements) {
        QStringList names;
        for (const Element* e : elements)
            names << e->name;
        std::sort(names.begin(), names.end());
        return names;
    }
    QStringList labels() { return namesOf(scene()->getObjects3DContaining("label")); }
    QStringList modelLabels() { return namesOf(scene()->getMarkers3DContaining("name_")); }
    // The middle of the box around the vertices, not their average, so letters with many vertices
    // do not pull it to one side.
    point boxCentre(const Object3D* o) {
        meshkernel::BoundingBox b;
        for (const point& v : o->mesh->vertices)
            b.add(v);
        return b.center();
    }
};

}  // namespace

TEST_F(FrameworkLabelTest, TheLabelFitsGreyOrTooLongRed) {
    // "AB" has ample room on a bar of 40, while "LABEL" is too long for one of 8. The long text is
    // still placed, only in red and with the message.
    const struct {
        float barLength;
        const char* text;
        QColor colour;
        const char* message;
    } cases[] = {
        {40, "AB", QColor(100, 100, 100), ""},
        {8, "LABEL", QColor(202, 53, 83), kTooLong},
    };
    for (const auto& k : cases) {
        // The definition of the row before would otherwise stay under the same name, and its
        // message could still be showing.
        scene()->removeObject3DNamed("bar_def_1", false);
        scene()->hideMessage();
        addDefinition({point(-k.barLength / 2, 10, 0), point(k.barLength / 2, 10, 0)});
        startFrame();
        // Connected after the start, so the single change counted below comes from the edit and
        // not from the initialisation.
        SignalRecord<> changed(frame.get(), &Command::definitionChanged);
        frame->label()->setText(k.text);
        const QString name = QString("label_") + k.text;
        ASSERT_EQ(labels(), QStringList({name})) << k.text;
        Object3D* label = scene()->getObject3D(name);
        EXPECT_EQ(label->getColor(), k.colour) << k.text;
        EXPECT_FLOAT_EQ(label->getAlpha(), 0.5f);
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(label->persistent) << "stored with the project";
        // 2 mm below the bar's middle; the plate's box is placed, the glyphs stand a little off it.
        const point c = boxCentre(label);
        // Along the bar the text is centred closely. Across it and in height the glyphs may stand
        // off by up to kGlyphOffset.
        EXPECT_NEAR(c[0], 0.0f, 0.01f) << k.text;
        EXPECT_NEAR(c[1], 10.0f, kGlyphOffset) << k.text;
        EXPECT_NEAR(c[2], -2.0f, kGlyphOffset) << k.text;
        EXPECT_EQ(sceneMessage(), k.message) << k.text;
        EXPECT_EQ(changed.count(), 1);
        EXPECT_TRUE(frame->removeLabel()->isEnabled());
        // The label outlives the command, and the next command would start its edit from it, so it
        // is removed by name.
        frame->leaveCommand();
        frame.reset();
        scene()->removeObject3DNamed(name, false);
    }
}

// Four-TAD-arm schemes lay the label on the curve even when the definition exists; a bar too short to
// lay a text on gives no label and says so, where a missing bar says nothing.
TEST_F(FrameworkLabelTest, TheBarThatCarriesTheLabel) {
    // The definition lies at y = 0 and the curve at y = 5, so the centre's y tells which of the
    // two carried the label. A definition of one point is not passed over for the usable curve
    // beside it. Two points are enough for a definition but not for a curve.
    const struct {
        const char* what;
        int scheme;
        std::vector<point> definition, curve;
        bool placed;
        point centre;
        const char* message;
    } cases[] = {
        {"the definition",
         0,
         {{-20, 0, 0}, {20, 0, 0}},
         {{-20, 5, 0}, {0, 5, 0}, {20, 5, 0}},
         true,
         {0, 0, -2},
         ""},
        {"four TAD arms: the curve",
         6,
         {{-20, 0, 0}, {20, 0, 0}},
         {{-20, 5, 0}, {0, 5, 0}, {20, 5, 0}},
         true,
         {0, 5, -2},
         ""},
        {"no definition: the curve", 0, {}, {{-20, 5, 0}, {0, 5, 0}, {20, 5, 0}}, true, {0, 5, -2}, ""},
        {"a one-point definition",
         0,
         {{3, 0, 0}},
         {{-20, 5, 0}, {0, 5, 0}, {20, 5, 0}},
         false,
         {},
         kTooShort},
        {"a two-point curve", 6, {}, {{-20, 5, 0}, {20, 5, 0}}, false, {}, kTooShort},
        {"no bar", 0, {}, {}, false, {}, ""},
    };
    for (const auto& k : cases) {
        // The scheme and the bars must be in place before the command starts and the text is set.
        wizard->setScheme(k.scheme);
        scene()->hideMessage();
        if (!k.definition.empty()) addDefinition(k.definition);
        if (!k.curve.empty()) scene()->addCurve3D(k.curve, Qt::green, "bar_1", 1);
        // An old label goes in every case.
        scene()->addObject3D(octahedron(point(0, 0, 0), 1), "label_old", false, false);
        startFrame();
        frame->label()->setText("AB");
        EXPECT_EQ(sceneMessage(), k.message) << k.what;
        if (k.placed) {
            ASSERT_EQ(labels(), QStringList({"label_AB"})) << k.what;
            const point c = boxCentre(scene()->getObject3D("label_AB"));
            // The two bars are 5 apart and the tolerance is 0.4, so a label on the wrong bar
            // cannot pass.
            EXPECT_LT(meshkernel::dist(c, k.centre), kGlyphOffset)
                << k.what << ": " << c[0] << " " << c[1] << " " << c[2];
        } else {
            // The old label is gone even where no new one could be placed.
            EXPECT_TRUE(labels().isEmpty()) << k.what << ": " << labels().join(",").toStdString();
        }
        frame->leaveCommand();
        frame.reset();
        // Run after each row whatever it held. The curve is looked up first because some rows add
        // none.
        for (const char* name : {"bar_def_1", "label_AB", "label_old"})
            scene()->removeObject3DNamed(name, false);
        if (Curve3D* curve = scene()->getCurve3D("bar_1")) scene()->removeCurve3D(curve, false);
    }
}

TEST_F(FrameworkLabelTest, AnUnderscoreIsRefusedAndTheLastTextKept) {
    addDefinition({point(-20, 0, 0), point(20, 0, 0)});
    startFrame();
    // Both edits first take a valid text, so that there is something to fall back to. The message
    // is then hidden so that the one read below comes from the refusal.
    frame->label()->setText("AB");
    frame->modelLabel()->setText("M1");
    scene()->hideMessage();

    // "rhole_" would turn the label into a retainer hole for the later steps.
    frame->label()->setText("rhole_0_0.45");
    EXPECT_EQ(frame->label()->text(), "AB");
    EXPECT_EQ(labels(), QStringList({"label_AB"}));
    EXPECT_EQ(sceneMessage(), "A label cannot contain \"_\".");

    // Both refusals give the same words, so the first message has to go before the second edit is
    // tried.
    scene()->hideMessage();
    frame->modelLabel()->setText("M_1");
    EXPECT_EQ(frame->modelLabel()->text(), "M1");
    EXPECT_EQ(modelLabels(), QStringList({"name_M1"}));
    EXPECT_EQ(sceneMessage(), "A label cannot contain \"_\".");

    // The edit goes on from the accepted text.
    frame->label()->setText("ABC");
    // The new label replaces the one kept through the refusal.
    EXPECT_EQ(labels(), QStringList({"label_ABC"}));
}

TEST_F(FrameworkLabelTest, RemovingTheLabelAndTheWarningSign) {
    addDefinition({point(-20, 0, 0), point(20, 0, 0)});
    startFrame();
    EXPECT_FALSE(frame->removeLabel()->isEnabled());
    frame->removeLabel()->click();
    EXPECT_TRUE(asked.isEmpty()) << "an empty edit asks nothing";

    frame->label()->setText("AB");
    // One refusal is queued: the first press asks and keeps the label. At the second press the
    // queue is used up and the removal goes through.
    answers << false;
    frame->removeLabel()->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Remove the label | Are you sure you want to delete the label?");
    EXPECT_EQ(labels(), QStringList({"label_AB"}));
    frame->removeLabel()->click();
    EXPECT_TRUE(labels().isEmpty());
    EXPECT_TRUE(frame->label()->text().isEmpty());

    // With the checks disabled the sign stays alone, and it can still be removed.
    wizard->setSecurityChecksDisabled(true);
    frame->label()->setText("AB");
    frame->removeLabel()->click();
    // The sign's name is the label prefix with no text after it, so it is still found among the
    // labels.
    EXPECT_EQ(labels(), QStringList({"label_"}));
    EXPECT_GT(scene()->getObject3D("label_")->mesh->faces.size(), 0u);
    // Emptying the edit by hand leads to the same sign as the button does. The removal button
    // stays enabled although the edit is empty, because the sign is still there.
    frame->label()->setText("C");
    frame->label()->setText("");
    EXPECT_EQ(labels(), QStringList({"label_"}));
    EXPECT_TRUE(frame->removeLabel()->isEnabled());
}

TEST_F(FrameworkLabelTest, TheModelLabelMarkerIsRenamedNotDoubled) {
    startFrame();
    EXPECT_FALSE(frame->removeModelLabel()->isEnabled());
    frame->modelLabel()->setText("A");
    ASSERT_EQ(modelLabels(), QStringList({"name_A"}));
    // The pointer is kept to show below that a new text renames this very marker. The marker is
    // hidden and lies at the origin: its name is what carries the text.
    Marker3D* marker = scene()->getMarker3D("name_A");
    EXPECT_FALSE(marker->isVisible());
    EXPECT_TRUE(marker->isPersistent());
    EXPECT_EQ(marker->getColor(), QColor(Qt::red));
    EXPECT_LT(meshkernel::dist(marker->getPosition(), point(0, 0, 0)), 1e-6f);
    EXPECT_TRUE(frame->removeModelLabel()->isEnabled());

    // A space is accepted, unlike the underscore.
    frame->modelLabel()->setText("Anna B");
    EXPECT_EQ(modelLabels(), QStringList({"name_Anna B"}));
    EXPECT_EQ(scene()->getMarker3D("name_Anna B"), marker);

    answers << false;
    frame->removeModelLabel()->click();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], "Remove the model label | Are you sure you want to delete the model label?");
    EXPECT_EQ(modelLabels().size(), 1);
    frame->removeModelLabel()->click();
    EXPECT_TRUE(modelLabels().isEmpty());
    EXPECT_TRUE(frame->modelLabel()->text().isEmpty());
    EXPECT_FALSE(frame->removeModelLabel()->isEnabled());
    frame->removeModelLabel()->click();
    // The two questions are the refused and the accepted removal; the last press adds none.
    EXPECT_EQ(asked.size(), 2) << "an empty edit asks nothing";
}

TEST_F(FrameworkLabelTest, TheEditsStartFromTheScene) {
    // Both texts must be in the scene before the command starts. The edits show what follows the
    // prefix: "label_XY 7" gives "XY 7" and "name_Q" gives "Q".
    scene()->addObject3D(octahedron(point(0, 0, 0), 1), "label_XY 7", false, false);
    Marker3D* marker = scene()->addMarker3D(point(0, 0, 0), 1.0f, Qt::red, "name_Q", "", "", 1.0f);
    marker->setVisible(false);
    startFrame();
    EXPECT_EQ(frame->label()->text(), "XY 7");
    EXPECT_EQ(frame->modelLabel()->text(), "Q");
    EXPECT_TRUE(frame->removeLabel()->isEnabled());
    EXPECT_TRUE(frame->removeModelLabel()->isEnabled());
    EXPECT_TRUE(frame->tools()->isTabEnabled(frame->tools()->count() - 1)) << "the label tab";
}

TEST_F(FrameworkLabelTest, AnalogsAtTheScrewsAreNeverStored) {
    // The screws carry the numbers 0 and 2, so the analogs must take theirs from the screw's name
    // and not from a running count.
    const point origins[2] = {{-10, -9, -15}, {10, -9, -30}};
    const int tads[2] = {0, 2};
    for (int i = 0; i < 2; ++i) {
        Mesh* screw = octahedron(origins[i], 0.5f);
        // Turned a quarter about z: the analog takes the screw's axes.
        screw->setFrame(origins[i], origins[i], point(0, 1, 0), point(-1, 0, 0), point(0, 0, 1));
        scene()->addObject3D(screw, QString("screw_%1").arg(tads[i]), false, false);
    }
    wizard->setScheme(6);
    startFrame();
    // Ticking the arches' export box is what brings the analogs into the scene, one for each
    // screw.
    ui->cbExportArches->setChecked(true);
    ASSERT_EQ(namesOf(scene()->getObjects3DContaining("analog_")), QStringList({"analog_0", "analog_2"}));
    for (int i = 0; i < 2; ++i) {
        Object3D* analog = scene()->getObject3D(QString("analog_%1").arg(tads[i]));
        EXPECT_EQ(analog->getColor(), QColor(255, 191, 0));
        EXPECT_FLOAT_EQ(analog->getAlpha(), 0.5f);
        EXPECT_FALSE(analog->persistent);
        EXPECT_LT(meshkernel::dist(analog->mesh->getFrameOrigin(), origins[i]), 1e-4f);
        EXPECT_LT(meshkernel::dist(analog->mesh->getFrameAxisX(), point(0, 1, 0)), 1e-4f);
        // The catalogue analog runs along its y axis, from -0.5 to 11: here along -x.
        const point c = boxCentre(analog);
        // The middle of -0.5 to 11 is 5.25. With the analog's y axis along -x, the screw at x =
        // -10 gives -15.25 and the one at 10 gives 4.75.
        EXPECT_NEAR(c[0], origins[i][0] - 5.25f, 0.05f);
    }

    // Hiding removes every analog, also one whose screw has gone.
    scene()->removeObject3DNamed("screw_2", false);
    ui->cbExportArches->setChecked(false);
    EXPECT_TRUE(scene()->getObjects3DContaining("analog_").isEmpty());
}
