// The distalizer's transfer-bite step on the real main window, over the distalizer designed on the synthetic
// upper arch: what entry reads, the bite editors and their questions, the holes offset, the retention-hole
// markers, Sculpture, the transfer-bite build and its failure, the final models' inputs and both exports
// read back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <functional>
#include <nlohmann/json.hpp>

#include "Commands/distalizer/cmddistalizertransferbite.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/wizard.h"
#include "MeshKernel/components.h"
#include "builders/workers/distalizerexport.h"
#include "builders/workers/distalizerfinalmodels.h"
#include "builders/workers/transferbite.h"
#include "catalogue/distalizermodels.h"
#include "ddtransferbite_fixture.h"
#include "mesh_checks.h"

namespace {

using meshkernel::Mesh;
using meshkernel::point;

// The number of connected pieces is the number of entries in sizes; the first output vector is
// required by the call but not used here.
int componentCount(Mesh* m) {
    std::vector<int> components, sizes;
    meshkernel::findComponents(m, components, sizes, 0);
    return int(sizes.size());
}

// Checks what entry takes from the scene and what it creates itself. The first half looks at the
// plain design; the second half adds markers and a band object and enters again, so the order of
// the two halves matters.
TEST_F(DDTransferBiteTest, EntryReadsTheDesignAndMakesTheMissingBiteDefinitions) {
    startBite();
    EXPECT_EQ(bite->type(), 0);
    EXPECT_TRUE(bite->isMetal());
    EXPECT_FALSE(bite->hasTubesOnBands());
    EXPECT_EQ(bite->attachTooth(true), "24");
    EXPECT_EQ(bite->attachTooth(false), "14");
    for (const char* side : {"upp_left", "upp_right"}) {
        SCOPED_TRACE(side);
        ASSERT_NE(object(QString("bite_def_") + side), nullptr);
        // The mesh holds the bite's curve as vertices alone, so the tests below judge a stored
        // curve by its vertices and not by its faces.
        EXPECT_TRUE(object(QString("bite_def_") + side)->mesh->faces.empty()) << "a definition has no faces";
        EXPECT_NE(object(QString("bite_") + side), nullptr);
    }
    EXPECT_TRUE(bite->sideHasBite(true) && bite->sideHasBite(false));
    EXPECT_NEAR(ui()->dsbDDTransferBiteHolesOffset->value(), preferences->getTransferBiteHoleOffset(), 1e-6);
    EXPECT_TRUE(previewOn());
    EXPECT_FALSE(ui()->pbExportDD->isEnabled() || ui()->pbExportDDWebGL->isEnabled()) << "nothing built yet";
    // Defined and completed are separate states: the two bite definitions are enough for the
    // first, while the second stays false until transfer bites have been built.
    EXPECT_TRUE(bite->isDefined());
    EXPECT_FALSE(bite->isCompleted());

    // The half-transparent types are aesthetic; "DDBands" puts the tubes on bands; the markers check the
    // boxes.
    const struct {
        // A float because the type travels in the x coordinate of a marker: type 3 is written as
        // point(3, 0, 0) and read back as the int 3.
        float type;
        bool metal;
    } types[] = {{1, false}, {2, true}, {3, true}, {4, false}, {5, true}};
    addPlaceholder("DDBands");
    // Added once before the loop and without a DD_antHole beside it, so each pass expects the
    // posterior box checked and the anterior one clear.
    scene()->addMarker3D(point(), 0, Qt::magenta, "DD_postHole", "", "", 1.0f);
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        scene()->addMarker3D(point(), 0, Qt::red, "DDscheme", "", "", 1.0f)->setPosition(point(t.type, 0, 0));
        // Running the command repeats the entry, which reads the new DDscheme marker; adding the
        // marker alone is not what the test relies on.
        bite->runCommand();
        EXPECT_EQ(bite->type(), int(t.type));
        EXPECT_EQ(bite->isMetal(), t.metal);
        EXPECT_TRUE(bite->hasTubesOnBands());
        EXPECT_FALSE(ui()->cbAnteriorHole->isChecked());
        EXPECT_TRUE(ui()->cbPosteriorHole->isChecked());
    }
}

// The blocks form one sequence on the same step: the editor opened in one block is the one closed
// in the next, so they cannot be reordered or run alone.
TEST_F(DDTransferBiteTest, OneBiteEditorAtATimeAndEveryEditDiscardsTheTransferBites) {
    startBite();
    // Placeholders under the result names stand for built bites, so discarding can be tested
    // without running the build.
    addPlaceholder("transfer_bite_upp_left");
    addPlaceholder("transfer_bite_upp_right");
    {
        SCOPED_TRACE("checked and cancelled: nothing changes");
        // One refusal is queued, for the first question only. The later blocks queue nothing, and
        // their questions count as accepted.
        answers = {false};
        ui()->pbEditLeftTransferBite->setChecked(true);
        // value(0) gives an empty string when nothing was asked, so a missing question fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(asked.value(0),
                  "Edit left transfer bite? | Are you sure you want to change the transfer bite?");
        EXPECT_FALSE(ui()->pbEditLeftTransferBite->isChecked());
        EXPECT_FALSE(bite->isEditing());
        EXPECT_NE(object("transfer_bite_upp_left"), nullptr);
        EXPECT_NE(object("transfer_bite_upp_right"), nullptr);
    }
    {
        SCOPED_TRACE("accepted: the left editor, no transfer bites");
        ui()->pbEditLeftTransferBite->setChecked(true);
        EXPECT_TRUE(bite->isEditing());
        // The side is a number: 2 for the left bite here, 1 for the right one further down.
        EXPECT_EQ(bite->editedSide(), 2);
        EXPECT_EQ(object("transfer_bite_upp_left"), nullptr);
        EXPECT_EQ(object("transfer_bite_upp_right"), nullptr);
        EXPECT_FALSE(previewOn()) << "no build while a bite is edited";
        EXPECT_FALSE(ui()->pbExportDD->isEnabled() || ui()->pbExportDDWebGL->isEnabled());
    }
    {
        SCOPED_TRACE("the right one checked: the left curve stored, the right editor open");
        // Emptied on purpose while the editor is open: the vertices can only be there again if
        // closing the editor writes its curve back.
        object("bite_def_upp_left")->mesh->vertices.clear();
        asked.clear();
        ui()->pbEditRightTransferBite->setChecked(true);
        // Switching sides costs one question, for the editor being opened; closing the left one
        // adds none. It is asked although no transfer bite is left, unlike the question of the
        // holes offset.
        EXPECT_EQ(asked.size(), 1);
        EXPECT_FALSE(object("bite_def_upp_left")->mesh->vertices.empty())
            << "the editor's curve written back";
        EXPECT_FALSE(ui()->pbEditLeftTransferBite->isChecked());
        EXPECT_EQ(bite->editedSide(), 1);
        EXPECT_TRUE(bite->isEditing());
    }
    {
        SCOPED_TRACE("unchecked: no question, stored, Finalize again");
        // Put in while the right editor is open, so its absence afterwards shows that closing an
        // editor discards the results too, not just opening one.
        addPlaceholder("transfer_bite_upp_right");
        object("bite_def_upp_right")->mesh->vertices.clear();
        asked.clear();
        ui()->pbEditRightTransferBite->setChecked(false);
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_FALSE(bite->isEditing());
        EXPECT_FALSE(object("bite_def_upp_right")->mesh->vertices.empty());
        EXPECT_EQ(object("transfer_bite_upp_right"), nullptr);
        EXPECT_TRUE(previewOn());
    }
    {
        SCOPED_TRACE("leaving stores the open curve; cleaning removes the transfer bites only");
        ui()->pbEditLeftTransferBite->setChecked(true);
        ASSERT_TRUE(bite->isEditing());
        object("bite_def_upp_left")->mesh->vertices.clear();
        // Leaving has to do the same as unchecking the button: close the editor, clear the button
        // and store the curve, or the last edit would be lost.
        bite->leaveCommand();
        EXPECT_FALSE(bite->isEditing());
        EXPECT_FALSE(ui()->pbEditLeftTransferBite->isChecked());
        EXPECT_FALSE(object("bite_def_upp_left")->mesh->vertices.empty());
        addPlaceholder("transfer_bite_upp_left");
        addPlaceholder("transfer_bite_upp_right");
        bite->cleanResults();
        EXPECT_EQ(object("transfer_bite_upp_left"), nullptr);
        EXPECT_EQ(object("transfer_bite_upp_right"), nullptr);
        // Definitions and bite bodies are the input of the next build, so cleaning the results
        // must leave them in place.
        EXPECT_NE(object("bite_def_upp_left"), nullptr);
        EXPECT_NE(object("bite_upp_left"), nullptr);
    }
}

TEST_F(DDTransferBiteTest, TheHolesOffsetAsksOnlyOverBuiltBitesAndACancelPutsItBack) {
    startBite();
    const double first = ui()->dsbDDTransferBiteHolesOffset->value();
    addPlaceholder("transfer_bite_upp_left");
    answers = {false};
    ui()->dsbDDTransferBiteHolesOffset->setValue(0.12);
    // The whole list is compared, so exactly one question is allowed: putting the old value back
    // must not raise a second one.
    EXPECT_EQ(asked, QStringList{"Change holes offset | Are you sure?"});
    EXPECT_NEAR(ui()->dsbDDTransferBiteHolesOffset->value(), first, 1e-9);
    EXPECT_NE(object("transfer_bite_upp_left"), nullptr);

    // The same 0.12 works again only because the cancel restored the first value. A spin box
    // signals changes only, so if 0.12 had stayed, this call would do nothing and the bite would
    // remain.
    ui()->dsbDDTransferBiteHolesOffset->setValue(0.12);
    EXPECT_EQ(object("transfer_bite_upp_left"), nullptr);
    asked.clear();
    ui()->dsbDDTransferBiteHolesOffset->setValue(0.05);
    EXPECT_TRUE(asked.isEmpty()) << "no transfer bite, no question";
    EXPECT_NEAR(ui()->dsbDDTransferBiteHolesOffset->value(), 0.05, 1e-9);
    EXPECT_TRUE(previewOn());
}

// A hole is stored as the mere presence of a marker, so the test counts markers by name after
// switching the boxes on and off.
TEST_F(DDTransferBiteTest, EachRetentionHoleIsOneHiddenMarkerWhileItsBoxIsChecked) {
    startBite();
    const auto count = [&](const QString& name) { return markerCount(name); };
    ui()->cbAnteriorHole->setChecked(true);
    ui()->cbAnteriorHole->setChecked(false);
    // Two checks with one uncheck between them must leave one marker; a count of 2 would mean that
    // unchecking does not remove it.
    ui()->cbAnteriorHole->setChecked(true);
    bite->runCommand();  // entry reads the markers back
    EXPECT_TRUE(ui()->cbAnteriorHole->isChecked());
    EXPECT_EQ(count("DD_antHole"), 1);
    EXPECT_EQ(count("DD_postHole"), 0);
    Marker3D* hole = marker("DD_antHole");
    EXPECT_FALSE(hole->isVisible());
    EXPECT_TRUE(hole->isPersistent());
    EXPECT_FALSE(hole->isPickable());
    EXPECT_EQ(hole->getPosition(), point(0, 0, 0));
    // Both boxes are on for a moment, so clearing the anterior one also shows that the posterior
    // marker is left alone.
    ui()->cbPosteriorHole->setChecked(true);
    ui()->cbAnteriorHole->setChecked(false);
    EXPECT_EQ(count("DD_antHole"), 0);
    EXPECT_EQ(count("DD_postHole"), 1);
    EXPECT_TRUE(window->isModified());
}

// "Sculpture" opens the local changes on a refined copy of the bands, frozen at the band offset plus a
// clearance; Cancel comes back to the step.
TEST_F(DDTransferBiteTest, SculptureHandsTheBandsOverWithTheBandOffsetPlusAClearance) {
    startBite();
    window->getWizard()->setBandIntOffset(0.002f);
    // The band offset of 0.002 is raised to the floor of 0.004 and the clearance of 0.15 is added,
    // giving 0.154. With 0.3 below, the floor has no effect and the sum is 0.45.
    EXPECT_NEAR(bite->sculptOffset(), 0.154f, 1e-6f) << "the offset never below 0.004";
    window->getWizard()->setBandIntOffset(0.3f);
    EXPECT_NEAR(bite->sculptOffset(), 0.45f, 1e-6f);
    addPlaceholder("DDBands");
    ui()->pbDDSculpture->click();
    CmdLocalChanges* local = nullptr;
    for (QObject* c : window->getCommands())
        if (auto* l = qobject_cast<CmdLocalChanges*>(c)) local = l;
    ASSERT_NE(local, nullptr);
    ASSERT_TRUE(local->isEditing());
    // The edited object is the refined copy and not DDBands itself, which is why Cancel can drop
    // it without touching the bands.
    EXPECT_EQ(local->edited(), object("DDBands_refined"));
    EXPECT_NEAR(local->frozenDistance(), 0.45f, 1e-6f);
    EXPECT_EQ(ui()->stackedWidgetCommandUI->currentWidget(), ui()->pageLocalChanges);
    ui()->pbCancelChanges->click();
    EXPECT_EQ(object("DDBands_refined"), nullptr) << "a copy made at the start goes with Cancel";
    EXPECT_EQ(ui()->stackedWidgetCommandUI->currentWidget(), ui()->pageDDTransferBite);
}

TEST_F(DDTransferBiteTest, FinalizeBuildsTwoClosedTransferBitesAndANullSideIsReported) {
    startBite();
    ui()->pbPreviewDDTransferBite->click();
    // The click returns while the build is still running, so the busy state and the locked
    // navigation have to be checked before finished() waits for the end.
    EXPECT_TRUE(bite->isBuilding());
    EXPECT_TRUE(window->isSceneReadBusy());
    EXPECT_TRUE(navigationLocked());
    ASSERT_TRUE(finished());
    EXPECT_TRUE(boxes.seen.isEmpty()) << boxes.seen.value(0).informative.toStdString();
    for (const char* name : {"transfer_bite_upp_left", "transfer_bite_upp_right"}) {
        SCOPED_TRACE(name);
        ASSERT_NE(object(name), nullptr);
        Mesh* m = object(name)->mesh;
        EXPECT_FALSE(m->faces.empty());
        EXPECT_EQ(meshchecks::borderEdges(*m), 0) << "closed";
        // One piece means that the cuts for the openings have not split the bite or left loose
        // fragments.
        EXPECT_EQ(componentCount(m), 1);
    }
    EXPECT_FALSE(object("bite_upp_left")->isVisible());
    EXPECT_TRUE(bite->isCompleted());
    EXPECT_TRUE(exportsOn());
    EXPECT_TRUE(navigationFree());
    EXPECT_FALSE(window->isSceneReadBusy());
    EXPECT_EQ(ui()->stackedWidgetCommandUI->currentWidget(), ui()->pageDDTransferBite);

    // A left tube cut that no boolean takes: the left side gives nothing and says why; only the molar cuts
    // of a side with a bite body are taken, so without the left body the same cut is passed over.
    Mesh* open = new Mesh(*object("cut_26")->mesh);
    // Removing one triangle opens the surface, so the copy no longer bounds a solid; the original
    // cut_26 is replaced by it under the same name, where the build looks it up.
    open->faces.pop_back();
    scene()->removeObject3DNamed("cut_26", false);
    scene()->addObject3D(open, "cut_26", false, true);
    ui()->dsbDDTransferBiteHolesOffset->setValue(0.1);  // discards the bites
    // The answer is queued before the click because the message box appears during the run and
    // needs a reply for the test to go on.
    boxes.queue(QMessageBox::Ok);
    ui()->pbPreviewDDTransferBite->click();
    EXPECT_TRUE(bite->isBuilding());
    ASSERT_TRUE(finished());
    // The box may come after the build has ended, so it is waited for separately. The assertion
    // also protects the seen[0] reads below; on failure it prints which of the two bites exist.
    ASSERT_TRUE(waitUntil([&] { return !boxes.seen.isEmpty(); }))
        << (object("transfer_bite_upp_left") != nullptr) << (object("transfer_bite_upp_right") != nullptr);
    EXPECT_EQ(boxes.seen[0].text, "The transfer bite has not been built.");
    EXPECT_EQ(boxes.seen[0].informative, kTransferBiteOpeningsFailedText);
    EXPECT_EQ(object("transfer_bite_upp_left"), nullptr);
    EXPECT_FALSE(bite->isCompleted());
    EXPECT_FALSE(ui()->pbExportDD->isEnabled());
    EXPECT_TRUE(navigationFree());

    boxes.seen.clear();
    scene()->removeObject3DNamed("bite_upp_left", false);
    ui()->pbPreviewDDTransferBite->click();
    ASSERT_TRUE(finished());
    // Pending events are handled first, so that a late message box would be recorded before the
    // list is checked to be empty.
    settle();
    EXPECT_TRUE(boxes.seen.isEmpty());
    EXPECT_NE(object("transfer_bite_upp_right"), nullptr);
}

}  // namespace
