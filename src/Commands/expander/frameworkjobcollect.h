// Filling the job record of a framework or retainer build (builders/workers/frameworkrecord.h) on the GUI
// thread, from the scene, the workflow, the command operations and the framework page.
//
//   collectFrameworkJob(scene, wizard, operations, tessellation, page, refusal)
//       fills a new record from the scene, the workflow, the command operations (arm kinds, expander
//       positions, collapsibility) and the framework page's states. Refuses, returning null with
//       `refusal` naming the missing element, when the pool thread would otherwise dereference null: an
//       "arm_def<N>_<scheme>" of a collected arm, a "retsupp_def_<N>" with fewer than four vertices, the
//       working model, or the refined model while band areas exist; and with retentions on, a retention
//       diameter not above 0. An expander position lacking its connectors or handlers object is left
//       out of all four expander lists, which stay paired by index. Before it returns the record, the
//       caches the workers would otherwise build inside scene meshes (vertex-to-face maps) are built.
//   startFrameworkJob(command, window, wizard, tessellation, busyTitle, refusedText, trim, completion)
//       a design command's build: collects the record from the window's scene (default page states),
//       lets `trim` cut it down, and launches it on the pool behind the window's busy page titled
//       busyTitle. `completion` gets the record on the GUI thread while `command` lives; a command gone
//       meanwhile (a new scheme) gets nothing, and the busy page is ended for it. False when nothing
//       started: a refusal, or a part of the trimmed record without size (partSizeRefusal), is shown as
//       the command's warning refusedText with the reason, and a failed launch ends the busy page. An
//       overload takes the framework page's states.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "builders/workers/frameworkrecord.h"

class Command;
class CustomOpenGLScene;
class MainWindow;
class Wizard;

// The framework page's states that the build reads.
struct FrameworkPageState {
    bool cbUseSingleTadsDirection = false;
    bool cbExportCompacted = false;
    bool retentionsEnabled = false;
    double retentionDiameter = 1.0;  // the spin box value; the record holds half of it
    double retentionDepth = 0.2;
};

// The cell of every build with retentions: the dimples need it whatever the tessellation preference.
inline constexpr double kRetentionCellSize = 0.149;

std::unique_ptr<WorkerMakeFramework> collectFrameworkJob(const CustomOpenGLScene& scene, const Wizard& wizard,
                                                         Command& operations, float tessellation,
                                                         const FrameworkPageState& page, QString& refusal);

bool startFrameworkJob(Command& command, MainWindow& window, const Wizard& wizard, float tessellation,
                       const QString& busyTitle, const QString& refusedText,
                       const std::function<void(WorkerMakeFramework&)>& trim,
                       std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion);
// The same with the framework page's states instead of the defaults.
bool startFrameworkJob(Command& command, MainWindow& window, const Wizard& wizard, float tessellation,
                       const FrameworkPageState& page, const QString& busyTitle, const QString& refusedText,
                       const std::function<void(WorkerMakeFramework&)>& trim,
                       std::function<void(std::unique_ptr<WorkerMakeFramework>)> completion);
