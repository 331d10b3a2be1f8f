// A design step's command on the main window, made by its workflow factory and started as the workflow
// starts a step. Questions go through the command's answerer: `answers` in order (Ok when they run out),
// each recorded in `asked` as "text | information"; `added` and `changed` record the definition signals.
// Tearing down leaves the command, then resets the document.
#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "Commands/command.h"
#include "mainwindow_fixture.h"
#include "signal_record.h"

template <class Cmd>
class CommandStepTest : public MainWindowTest {
protected:
    void TearDown() override {
        if (command) command->leaveCommand();
        command.reset();
        if (window) window->resetDocument();
        MainWindowTest::TearDown();
    }
    void startStep(Command* (*factory)(MainWindow*)) {
        command.reset(qobject_cast<Cmd*>(factory(window.get())));
        ASSERT_NE(command, nullptr);
        command->setConfirmation([this](const QString& text, const QString& info) {
            asked << text + " | " + info;
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        added = std::make_unique<SignalRecord<>>(command.get(), &Command::definitionAdded);
        changed = std::make_unique<SignalRecord<>>(command.get(), &Command::definitionChanged);
        command->initWithPreselections();
        settle();
    }

    std::unique_ptr<Cmd> command;
    std::unique_ptr<SignalRecord<>> added, changed;
    QList<bool> answers;
    QStringList asked;
};
