// The framework command made for a test's window, its questions answered from `answers` in order (Ok when
// they run out) and each recorded in `asked` as "text | information"; not yet started, so a test can set
// more answerers before initWithPreselections.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

#include "Commands/expander/cmdmakeorthoframe.h"

inline std::unique_ptr<CmdMakeOrthoFrame> makeAnsweredFramework(MainWindow* window, QStringList& asked,
                                                                QList<bool>& answers) {
    std::unique_ptr<CmdMakeOrthoFrame> frame(qobject_cast<CmdMakeOrthoFrame*>(createMakeOrthoFrame(window)));
    if (!frame) return frame;
    frame->setConfirmation([&asked, &answers](const QString& text, const QString& info) {
        asked << text + " | " + info;
        return answers.isEmpty() ? true : answers.takeFirst();
    });
    return frame;
}
