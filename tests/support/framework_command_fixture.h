// The framework step's fixture: the band areas fixture's window and synthetic arch, and the framework
// command started as the workflow starts it, its questions answered from `answers` (yes when empty).
#pragma once

#include <algorithm>
#include <memory>

#include "Commands/expander/cmdmakeorthoframe.h"
#include "framework_command_start.h"
#include "manual_selection_fixture.h"
#include "scene_test_support.h"
#include "signal_record.h"

class FrameworkCommandTest : public ManualSelectionJobTest {
protected:
    void TearDown() override {
        if (frame) frame->leaveCommand();
        frame.reset();
        ManualSelectionJobTest::TearDown();
    }
    void startFrame() {
        frame = makeAnsweredFramework(window.get(), asked, answers);
        ASSERT_NE(frame, nullptr);
        frameAdded = std::make_unique<SignalRecord<>>(frame.get(), &Command::definitionAdded);
        frame->initWithPreselections();
        settle();
    }
    // The limit only keeps a hang from blocking the suite.
    bool buildEnded() {
        const bool ended = waitUntil([this] { return !frame->isJobRunning(); }, 240000);
        settle();
        return ended;
    }
    Object3D* addPlaceholder(const QString& name) {
        return scene()->addObject3D(octahedron(meshkernel::point(0, 0, 0), 1), name, false, false);
    }
    // Without the working model the build is refused before launch: a quick sign that a rebuild ran.
    bool rebuildWasAsked() {
        return std::any_of(boxes.seen.begin(), boxes.seen.end(),
                           [](const SeenBox& box) { return box.text == "The framework cannot be built."; });
    }

    std::unique_ptr<CmdMakeOrthoFrame> frame;
    std::unique_ptr<SignalRecord<>> frameAdded;
};
