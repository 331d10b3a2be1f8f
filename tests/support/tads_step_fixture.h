// The TADs step's command on the real main window, made by the test (not the workflow's), driven as the
// user drives it: the page's widgets clicked and the scene's pointPickedOnObject emitted.
#pragma once

#include <QPushButton>
#include <memory>

#include "Commands/positioning/cmdtads.h"
#include "Commands/wizard.h"
#include "command_step_fixture.h"
#include "forms/mainwindowform.h"

class TadsStepTest : public AnsweredStepTest {
protected:
    void SetUp() override {
        AnsweredStepTest::SetUp();
        ui = window->getUi();
        wizard = window->getWizard();
    }
    void TearDown() override {
        endStep(command);
        AnsweredStepTest::TearDown();
    }
    QPushButton* pickButton(int index) {
        QPushButton* buttons[] = {ui->pbPickTADS1, ui->pbPickTADS2, ui->pbPickTADS3,
                                  ui->pbPickTADS4, ui->pbPickTADS5, ui->pbPickTADS6};
        return buttons[index];
    }
    void pick(const meshkernel::point& p, const QString& on) {
        emit scene()->pointPickedOnObject(p, 0, on);
        settle();
    }

    Ui_MainWindow* ui = nullptr;
    Wizard* wizard = nullptr;
    std::unique_ptr<CmdTADS> command;
};
