// The distalizer design step on the real main window, started as the workflow starts it, over the
// synthetic upper arch (synthetic_arch_scene.h: "upperArch", "tooth_N", "marginLine_N") or over no arch.
#pragma once

#include <QGraphicsItem>
#include <QMenuBar>

#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/overlays/messageonscene.h"
#include "Commands/distalizer/cmddigitaldistalizer.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"
#include "log_capture.h"
#include "synthetic_arch_scene.h"

// Drives the design step in a real window and reads back what it did. A test that wants teeth
// calls loadArch() before start(), since the step looks at the scene on entry; the other helpers
// then query the scene, the message and the navigation.
class DistalizerCommandTest : public CommandStepTest<CmdDigitalDistalizer> {
protected:
    Ui_MainWindow* ui() { return window->getUi(); }
    // The upper arch with its segmented teeth.
    void loadArch() {
        // A failed ASSERT below returns from loadArch() only; the calling test runs on.
        teeth = loadSyntheticArch(scene(), synthetic::ArchParams{});
        ASSERT_FALSE(teeth.empty()) << "the synthetic arch could not be made";
    }
    void start() {
        // Capture begins before the step exists, so lines logged during its entry are caught too.
        logcapture::startCapture();
        startStep(createDigitalDistalizer);
    }
    MessageOnScene* messageItem() {
        for (QGraphicsItem* item : scene()->items())
            if (auto* message = dynamic_cast<MessageOnScene*>(item)) return message;
        return nullptr;
    }
    // A missing item and an empty text both read as an empty string.
    QString message() { return messageItem() ? messageItem()->text() : QString(); }
    void clearMessage() {
        if (messageItem()) messageItem()->setText(QString());
    }
    bool navigationLocked() {
        return ui()->frameNavigation->isHidden() && !ui()->wizardframe->isEnabled() &&
               !window->findChild<QMenuBar*>()->isEnabled();
    }
    // Not the negation of navigationLocked(): a half-freed page, say frame shown but menu bar
    // disabled, fails both.
    bool navigationFree() {
        return !ui()->frameNavigation->isHidden() && ui()->wizardframe->isEnabled() &&
               window->findChild<QMenuBar*>()->isEnabled() &&
               !ui()->frameNavigation->sizePolicy().retainSizeWhenHidden();
    }
    Object3D* object(const QString& name) { return scene()->getObject3D(name); }
    Marker3D* marker(const QString& name) { return scene()->getMarker3D(name); }
    int markerCount(const QString& name) {
        int n = 0;
        // Counts duplicates, which a lookup by name cannot show.
        for (Marker3D* m : scene()->getMarkers3D())
            if (m->name == name) ++n;
        return n;
    }

    std::vector<synthetic::Tooth> teeth;
};
