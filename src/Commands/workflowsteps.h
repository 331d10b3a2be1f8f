// The design workflow's steps: for each kind of step the command that serves it, the caption of its step
// button and the schemes that have it. One table (workflowsteps.cpp) holds the registrations; nothing else
// decides which design commands a workflow has.
//
//   stepKindsForScheme(id)   the kinds of the scheme's steps: every registered kind that accepts the id,
//                            in the order of StepKind (the workflow order); no scheme (-1) gives the
//                            workflow choice alone
//   stepRegistration(kind)   the kind's registration; null when no line registers it
//   stepRegistrations()      the table, one line per registered kind
//
// The Wizard puts the scheme's steps after its review step, one numbered button each, and remakes them
// whenever the scheme changes. Registering a kind is one line of the table:
//   {StepKind::X, QT_TRANSLATE_NOOP("Wizard", "Caption\ntext"), schemetraits::family, factory}
// The caption is the button's untranslated text, shown through the translation in context "Wizard". The
// factory makes the command on the main window as the window's own commands are made; the owner says who
// deletes it. A factory that gives null leaves its step out of the list (with a log line).
//
// Pure lookups on a constant table: safe on any thread. The factories run on the GUI thread.
#pragma once

#include <span>
#include <vector>

class Command;
class MainWindow;

// In workflow order: a scheme's steps come in this order. TADs precede the orientation, whose reference
// point reads the screws.
enum class StepKind {
    WorkflowChoice,
    Tads,
    Orientation,
    Segmentation,
    TadGuide,
    Expander,
    Distalizer,
    Bands,
    UnloadingAreas,
    UnloadingBars,
    InternalShapes,
    Arms,
    Supports,
    RetainerHoles,
    RetainerSupports,
    Framework,
    Brackets,
    TransferBite,
    DistalizerTransferBite,
    FaceMask,
    WexaEditor,
    WexaModel,
    Order,
};

// Who deletes a step's command.
enum class StepOwner {
    Scheme,  // made for each step list and deleted with it
    Wizard,  // made once, when first listed, and kept by the Wizard for its life (the workflow choice)
    Window,  // the main window's own command: the Wizard uses it and never deletes it
};

struct StepRegistration {
    StepKind kind;
    const char* caption;          // untranslated; context "Wizard"
    bool (*accepts)(int scheme);  // the schemes that have the step
    Command* (*create)(MainWindow* mainWindow);
    StepOwner owner = StepOwner::Scheme;
};

std::span<const StepRegistration> stepRegistrations();
const StepRegistration* stepRegistration(StepKind kind);
std::vector<StepKind> stepKindsForScheme(int scheme);
