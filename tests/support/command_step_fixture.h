// A design step's command on the main window, started as the workflow starts a step. Questions go through
// the command's answerers: confirmations take `answers` in order (Ok when they run out), each recorded in
// `asked` as "text | information"; choice questions take `choices` in order (a closed box, 0, when they
// run out), recorded as "text | information | first / second ..."; `added` and `changed` record the
// definition signals.
#pragma once

#include <QList>
#include <QStringList>
#include <memory>

#include "Commands/command.h"
#include "mainwindow_fixture.h"
#include "signal_record.h"

class AnsweredStepTest : public MainWindowTest {
protected:
    // Takes `made` into `command` (a failure when it is no Cmd), hooks up the answerer and the signal
    // records, then starts it.
    template <class Cmd>
    void startCommand(std::unique_ptr<Cmd>& command, Command* made) {
        command.reset(qobject_cast<Cmd*>(made));
        ASSERT_NE(command, nullptr);
        command->setConfirmation([this](const QString& text, const QString& info) {
            asked << text + " | " + info;
            return answers.isEmpty() ? true : answers.takeFirst();
        });
        command->setChoiceAnswer(
            [this](const QString& text, const QString& info, const QStringList& offered) {
                asked << text + " | " + info + " | " + offered.join(" / ");
                return choices.isEmpty() ? 0 : choices.takeFirst();
            });
        added = std::make_unique<SignalRecord<>>(command.get(), &Command::definitionAdded);
        changed = std::make_unique<SignalRecord<>>(command.get(), &Command::definitionChanged);
        command->initWithPreselections();
        settle();
    }
    // Leaves the command as the workflow does on moving on, then resets the document.
    template <class Cmd>
    void endStep(std::unique_ptr<Cmd>& command) {
        if (command) command->leaveCommand();
        command.reset();
        if (window) window->resetDocument();
    }

    std::unique_ptr<SignalRecord<>> added, changed;
    QList<bool> answers;
    QList<int> choices;
    QStringList asked;
};

// The command made by the step's workflow factory; tearing down leaves it, then resets the document.
template <class Cmd>
class CommandStepTest : public AnsweredStepTest {
protected:
    void TearDown() override {
        endStep(command);
        AnsweredStepTest::TearDown();
    }
    void startStep(Command* (*factory)(MainWindow*)) { startCommand(command, factory(window.get())); }

    std::unique_ptr<Cmd> command;
};
