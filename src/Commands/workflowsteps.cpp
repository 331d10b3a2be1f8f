/*
 * Maps each registered kind of workflow step to its caption, its scheme test and the factory of
 * its command, in one constant table. A step list is made by running a scheme id through the tests
 * and sorting the accepted kinds into enum order; the caller then looks up each kind's
 * registration and calls its factory. The lookups create no commands and change no state. The
 * small functions ahead of the table combine scheme families or give a command the one-argument
 * form that the table's factory pointer needs.
 */
#include "Commands/workflowsteps.h"

#include <QtGlobal>
#include <algorithm>

#include "Commands/bonding/cmdbrackets.h"
#include "Commands/bonding/cmdteethsegmenter.h"
#include "Commands/bonding/cmdtransferbite.h"
#include "Commands/cmdwizardchoice.h"
#include "Commands/distalizer/cmddigitaldistalizer.h"
#include "Commands/distalizer/cmddistalizertransferbite.h"
#include "Commands/distalizer/cmdfacemaskpositioner.h"
#include "Commands/distalizer/cmdwexaeditor.h"
#include "Commands/editing/cmdlocalchanges.h"
#include "Commands/expander/cmdarms.h"
#include "Commands/expander/cmdmakeorthoframe.h"
#include "Commands/expander/cmdmanualselection.h"
#include "Commands/expander/cmdretainerholes.h"
#include "Commands/expander/cmdretainersupports.h"
#include "Commands/expander/cmdsupports.h"
#include "Commands/expander/cmdunloadingareas.h"
#include "Commands/expander/cmdunloadingbars.h"
#include "Commands/ordering/cmdfrolix.h"
#include "Commands/positioning/cmdorthomodelsorienter.h"
#include "Commands/positioning/cmdrpepositioner.h"
#include "Commands/positioning/cmdtads.h"
#include "app/mainwindow.h"
#include "builders/schemetraits.h"

namespace {

// Ignores the id, so the step using it is listed even for -1, when no scheme is chosen.
bool everyScheme(int) {
    return true;
}

// The expander schemes, the Mirvo schemes and the retainers build a framework.
bool hasFrameworkStep(int id) {
    // Tests both the Framework and the Order lines, so a change here adds or removes the two steps
    // together.
    return schemetraits::hasSupportsStep(id) || schemetraits::isPellam(id);
}

// The arches are oriented on their symmetry plane; in the face-mask scheme the face is.
bool hasOrientationStep(int id) {
    return schemetraits::hasModelOrientation(id) || schemetraits::isFaceMask(id);
}

// Makes a new command on each call. Its line is marked StepOwner::Wizard, so the caller has to
// keep the first one instead of calling again for each step list.
Command* createWorkflowChoice(MainWindow* mainWindow) {
    return new CmdWizardChoice(nullptr, nullptr, false, 9, 0, mainWindow);
}

Command* createSegmentation(MainWindow* mainWindow) {
    return createTeethSegmentation(mainWindow);
}

// The window makes its bracket command for the direct start from the review; the step uses the same one.
Command* windowBrackets(MainWindow* mainWindow) {
    // Creates nothing, unlike the other factories: the pointer stays the window's, which is why
    // its line says StepOwner::Window. Without a window it gives null, and the step is then left
    // out.
    return mainWindow ? mainWindow->getBracketsCommand() : nullptr;
}

// The local changes on the Wexa's final model "wexa" (edit mode 2).
Command* createWexaModelChanges(MainWindow* mainWindow) {
    // The trailing 2 is the edit mode; the command class is a general one, and this argument
    // selects its work on the Wexa model.
    return new CmdLocalChanges(nullptr, nullptr, false, 0, 0, mainWindow, 2);
}

Command* createTransferBite(MainWindow* mainWindow) {
    return new CmdTransferBite(nullptr, nullptr, false, 9, 0, mainWindow);
}

// One line per kind; the order of the lines is free (the lists follow StepKind).
const StepRegistration kSteps[] = {
    {StepKind::WorkflowChoice, QT_TRANSLATE_NOOP("Wizard", "Workflow"), everyScheme, createWorkflowChoice,
     StepOwner::Wizard},
    {StepKind::Tads, QT_TRANSLATE_NOOP("Wizard", "TADs\nidentification"), schemetraits::isTad, createTads},
    {StepKind::Orientation, QT_TRANSLATE_NOOP("Wizard", "Model\norientation"), hasOrientationStep,
     createOrthoModelsOrienter},
    {StepKind::Segmentation, QT_TRANSLATE_NOOP("Wizard", "Teeth\nsegmentation"),
     schemetraits::hasTeethSegmentation, createSegmentation},
    {StepKind::Expander, QT_TRANSLATE_NOOP("Wizard", "Expander\npositioning"), schemetraits::hasExpanderStep,
     createRPEPositioner},
    {StepKind::Distalizer, QT_TRANSLATE_NOOP("Wizard", "Distalizer\ndesign"),
     schemetraits::isDigitalDistalizer, createDigitalDistalizer},
    {StepKind::DistalizerTransferBite, QT_TRANSLATE_NOOP("Wizard", "Transfer\nbite"),
     schemetraits::isDigitalDistalizer, createDistalizerTransferBite},
    {StepKind::Bands, QT_TRANSLATE_NOOP("Wizard", "Band\nareas"), schemetraits::hasBands,
     createManualSelection},
    {StepKind::UnloadingAreas, QT_TRANSLATE_NOOP("Wizard", "Unloading\nareas"), schemetraits::isWexa,
     createUnloadingAreas},
    {StepKind::UnloadingBars, QT_TRANSLATE_NOOP("Wizard", "Unloading\nbars"), schemetraits::isWexa,
     createUnloadingBars},
    {StepKind::InternalShapes, QT_TRANSLATE_NOOP("Wizard", "Internal\nshapes"), schemetraits::isWexa,
     createInternalShapes},
    {StepKind::Arms, QT_TRANSLATE_NOOP("Wizard", "Arms\ndefinition"), schemetraits::hasArmsStep, createArms},
    {StepKind::Supports, QT_TRANSLATE_NOOP("Wizard", "Supports\ndefinition"), schemetraits::hasSupportsStep,
     createSupports},
    {StepKind::RetainerHoles, QT_TRANSLATE_NOOP("Wizard", "Retainer\nholes"), schemetraits::isPellam,
     createRetainerHoles},
    {StepKind::RetainerSupports, QT_TRANSLATE_NOOP("Wizard", "Retainer\nsupports"), schemetraits::isPellam,
     createRetainerSupports},
    {StepKind::Framework, QT_TRANSLATE_NOOP("Wizard", "Framework\ncreation"), hasFrameworkStep,
     createMakeOrthoFrame},
    {StepKind::Brackets, QT_TRANSLATE_NOOP("Wizard", "Brackets\nplacement"), schemetraits::isBracket,
     windowBrackets, StepOwner::Window},
    {StepKind::TransferBite, QT_TRANSLATE_NOOP("Wizard", "Transfer\nbite"), schemetraits::isIndirectBonding,
     createTransferBite},
    {StepKind::FaceMask, QT_TRANSLATE_NOOP("Wizard", "Face mask\ndesign"), schemetraits::isFaceMask,
     createFaceMaskPositioner},
    {StepKind::WexaEditor, QT_TRANSLATE_NOOP("Wizard", "Wexa\neditor"), schemetraits::isWexa,
     createWexaEditor},
    {StepKind::WexaModel, QT_TRANSLATE_NOOP("Wizard", "Wexa\nmodel"), schemetraits::isWexa,
     createWexaModelChanges},
    {StepKind::Order, QT_TRANSLATE_NOOP("Wizard", "Frolix\nTry Frolix!"), hasFrameworkStep, createFrolix},
};

}  // namespace

// The span views the static table, so it stays valid for the whole run and callers need no copy.
std::span<const StepRegistration> stepRegistrations() {
    return kSteps;
}

// The returned pointer refers into the static table and must not be deleted. Callers have to
// handle null: StepKind::TadGuide, for example, is in the enum but has no line in the table.
const StepRegistration* stepRegistration(StepKind kind) {
    // The first match wins, so a second line for the same kind would never be found here, though
    // stepKindsForScheme would list that kind twice.
    for (const StepRegistration& step : kSteps)
        if (step.kind == kind) return &step;
    return nullptr;
}

// Tests every line of the table against the id. A kind is listed on its scheme test alone; whether
// its factory gives a command shows only when the caller runs it.
std::vector<StepKind> stepKindsForScheme(int scheme) {
    std::vector<StepKind> kinds;
    for (const StepRegistration& step : kSteps)
        if (step.accepts(scheme)) kinds.push_back(step.kind);
    // The enum's declaration order decides the workflow order, so moving an enumerator moves its
    // step. DistalizerTransferBite stands right after Distalizer in the table, yet sorts behind
    // Bands, Arms and Framework wherever a scheme has those too.
    std::sort(kinds.begin(), kinds.end());
    return kinds;
}
