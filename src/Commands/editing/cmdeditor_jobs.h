// The editor's pool jobs (healing, hole identification, hole filling), launched one way: behind the busy
// page (the editor keeps its own locks), with the record's stop flag registered for the quit, the scene
// held for reading (pooljob.h), and `running` pointing at the record while the job owns it.
//
//   launchEditorJob(editor, window, title, record, body, running, done)
//       true when the job runs; `done` then gets the record on the GUI thread, with `running` null again.
//       False, busy page and flag undone and the record freed, when the launch was refused.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "app/mainwindow.h"
#include "builders/workers/buildstop.h"
#include "builders/workers/pooljob.h"

template <class Record>
bool launchEditorJob(QObject* editor, MainWindow* window, const QString& title,
                     std::unique_ptr<Record> record, Record* (*body)(Record*), Record*& running,
                     std::function<void(std::unique_ptr<Record>)> done) {
    window->setBusy(true, title, true, true);
    running = record.get();
    addBuildStop(&record->stop);
    Record** slot = &running;
    auto* watcher = launchPoolJob<Record>(
        std::move(record), body, editor, window,
        [slot, done = std::move(done)](std::unique_ptr<Record> finished) {
            *slot = nullptr;
            done(std::move(finished));
        },
        [](Record* finished) { removeBuildStop(&finished->stop); });
    if (watcher) return true;
    running = nullptr;
    window->setBusy(false, QString(), true, true);
    return false;
}
