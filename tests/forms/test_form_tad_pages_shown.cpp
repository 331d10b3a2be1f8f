// The local changes, TAD locator, Wexa and face mask pages in the real main window: where the tools find
// them, what the form shows first, that each page draws something of its own, and that the form leaves
// their controls unconnected while offering every signal the tools connect to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <map>
#include <memory>
#include <string>

#include "form_page_checks.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"

namespace {

using TadPagesInTheMainWindow = MainWindowTest;

// Makes the page current before grabbing it, since the stack only sizes and shows its current
// page. Pending events are handled in between so that the picture has the final layout. The page
// stays current afterwards, which the visibility check in the loop below relies on.
QImage grabShown(Ui_MainWindow* ui, QWidget* page) {
    ui->stackedWidgetCommandUI->setCurrentWidget(page);
    QApplication::processEvents();
    return page->grab().toImage();
}

}  // namespace

TEST_F(TadPagesInTheMainWindow, PagesAreReachableAndEachDrawsItsOwnContent) {
    Ui_MainWindow* ui = window->getUi();
    QStackedWidget* stack = ui->stackedWidgetCommandUI;
    // The indexes are written out as numbers, so moving a page within the stack fails the test
    // even if each page still works.
    const struct {
        QWidget* page;
        int index;
    } pages[] = {
        {ui->pageLocalChanges, 11}, {ui->pageTadsLocator, 12},        {ui->pageWexaEditor, 17},
        {ui->pageWexaEditor2, 18},  {ui->pageFaceMaskPositioner, 19},
    };
    // An empty page as it stood in the stack before these pages were built, for comparison.
    auto* empty = new QWidget;
    // `addWidget` appends, so the indexes of the form's own pages do not shift. The stack becomes
    // the owner of the widget, which is why nothing deletes it here.
    stack->addWidget(empty);
    const QImage blank = grabShown(ui, empty);
    // A null image would differ from any real picture, and the comparisons below would then pass
    // without proving anything.
    ASSERT_FALSE(blank.isNull());
    for (const auto& p : pages) {
        // Adds the page's name to any failure in this pass, as the checks are the same for all
        // five pages.
        SCOPED_TRACE(p.page->objectName().toStdString());
        EXPECT_EQ(stack->widget(p.index), p.page);
        const QImage shown = grabShown(ui, p.page);
        EXPECT_TRUE(p.page->isVisible());
        // Images of different sizes are never equal. Only with the sizes matched does the next
        // line show that the page drew something.
        EXPECT_EQ(shown.size(), blank.size());
        EXPECT_NE(shown, blank);
    }
    // The inner stack's second page shows the abort button in place of the expander picture.
    stack->setCurrentWidget(ui->pageTadsLocator);
    const QImage expander = ui->swCentralTool->grab().toImage();
    // The picture of the inner stack's first page was taken just above; from here on its second
    // page is current, so the order of grab and switch must stay.
    ui->swCentralTool->setCurrentWidget(ui->page);
    QApplication::processEvents();
    EXPECT_NE(ui->swCentralTool->grab().toImage(), expander);
}

TEST(TadPagesAfterSetUp, StacksShowTheirFirstPages) {
    initMainWindowFormResources();
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    // The outer stack opens on index 22 and not on 0, so whoever needs another page must select
    // it. The inner stack does start at 0.
    EXPECT_EQ(ui.stackedWidgetCommandUI->currentIndex(), 22);
    EXPECT_EQ(ui.stackedWidgetCommandUI->currentWidget(), ui.pageDD);
    EXPECT_EQ(ui.swCentralTool->currentWidget(), ui.Page1);
    EXPECT_EQ(ui.swCentralTool->currentIndex(), 0);
    // The inner stack's pages have names that are easy to confuse: `Page1` is at index 0 and
    // `page` at index 1.
    EXPECT_EQ(ui.swCentralTool->indexOf(ui.page), 1);
}

TEST(TadPagesSignals, FormConnectsNothingAndOffersWhatTheToolsConnectTo) {
    initMainWindowFormResources();
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    // A fresh widget of each class on the pages, for the connections Qt makes on its own.
    std::map<std::string, std::unique_ptr<QWidget>> fresh;
    // The keys are the exact class names reported by the meta object, since they are looked up by
    // `className()` below. A widget of a further class placed on one of these pages needs its own
    // entry here.
    fresh["QWidget"] = std::make_unique<QWidget>();
    fresh["QFrame"] = std::make_unique<QFrame>();
    fresh["QLabel"] = std::make_unique<QLabel>();
    fresh["QPushButton"] = std::make_unique<QPushButton>();
    fresh["QToolButton"] = std::make_unique<QToolButton>();
    fresh["QCheckBox"] = std::make_unique<QCheckBox>();
    fresh["QRadioButton"] = std::make_unique<QRadioButton>();
    fresh["QSlider"] = std::make_unique<QSlider>();
    fresh["QDoubleSpinBox"] = std::make_unique<QDoubleSpinBox>();
    fresh["QGroupBox"] = std::make_unique<QGroupBox>();
    fresh["QStackedWidget"] = std::make_unique<QStackedWidget>();
    fresh["QScrollArea"] = std::make_unique<QScrollArea>();
    for (QWidget* page : {ui.pageLocalChanges, ui.pageTadsLocator, ui.pageWexaEditor, ui.pageWexaEditor2,
                          ui.pageFaceMaskPositioner}) {
        // The search goes through all levels, so controls inside frames, group boxes and the inner
        // stack are included, but the page itself is not.
        for (QWidget* w : page->findChildren<QWidget*>()) {
            // The scroll area's and spin boxes' own parts are wired by Qt itself.
            if (w->objectName().isEmpty() || w->objectName().startsWith("qt_")) continue;
            SCOPED_TRACE(w->objectName().toStdString());
            auto same = fresh.find(w->metaObject()->className());
            // Ends the test for a class without a reference widget, because the next line would
            // otherwise dereference the end iterator. The message names the class to add.
            ASSERT_NE(same, fresh.end()) << w->metaObject()->className();
            // The result lists what is connected on the form's widget beyond the fresh one of the
            // same class, so an empty string means that the form added no connection.
            EXPECT_EQ(connectedSignals(w, same->second.get()), "");
        }
    }

    // Signals are written as text with their argument types, so a control of the wrong class is
    // noticed: a plain QSpinBox, for example, has no `valueChanged(double)`. Buttons may appear
    // with `clicked()` or `clicked(bool)`, as Qt registers both forms because the argument has a
    // default value. The radius slider has three rows, as the start and end of a drag are separate
    // signals from the change of value.
    const struct {
        QObject* control;
        const char* signal;
    } offered[] = {
        // Local changes, as its tool connects them.
        {ui.pbApplyChanges, "clicked()"},
        {ui.pbCancelChanges, "clicked()"},
        {ui.pbUndoLocalChange, "clicked()"},
        {ui.pbRedoLocalChange, "clicked()"},
        {ui.pbDefaultRadius_LocalChanges, "clicked()"},
        {ui.pbPrefRadius1_LocalChanges, "clicked()"},
        {ui.pbPrefRadius2_LocalChanges, "clicked()"},
        {ui.hsLocalSmoothRadius, "valueChanged(int)"},
        {ui.hsLocalSmoothRadius, "sliderPressed()"},
        {ui.hsLocalSmoothRadius, "sliderReleased()"},
        {ui.hsLocalSmoothStrength, "valueChanged(int)"},
        {ui.hsLocalAddRemoveStrength, "valueChanged(int)"},
        {ui.pbSmoothTool, "clicked()"},
        {ui.pbAddRemoveTool, "clicked()"},
        {ui.pbUpperActiveArch, "clicked(bool)"},
        {ui.pbLowerActiveArch, "clicked(bool)"},
        {ui.pbExportInternalModels, "clicked()"},
        {ui.cbShowWexaPreviewMode, "toggled(bool)"},
        {ui.cbShowArchesModels, "toggled(bool)"},
        {ui.pbTubeLeft_LocalChanges, "clicked(bool)"},
        {ui.pbTubeRight_LocalChanges, "clicked(bool)"},
        // TAD locator.
        {ui.pbPickTADS1, "clicked()"},
        {ui.pbPickTADS6, "clicked()"},
        {ui.pbAbortIdentification, "clicked()"},
        {ui.pbConfirmManualPosition, "clicked()"},
        {ui.cbRingTolerant_TADS, "toggled(bool)"},
        {ui.cbRingOvalized_TADS, "toggled(bool)"},
        {ui.dsbRingDiameter, "valueChanged(double)"},
        {ui.dsbRingHeight, "valueChanged(double)"},
        {ui.dsbCustomRingHoleDiameter, "valueChanged(double)"},
        {ui.dsbCustomRingHeight, "valueChanged(double)"},
        {ui.dsbArmThickness, "valueChanged(double)"},
        {ui.pbRedefineRingSizes, "clicked()"},
        {ui.cbTadsAxis, "toggled(bool)"},
        {ui.cbTADSaxis1, "toggled(bool)"},
        {ui.cbTADSaxis6, "toggled(bool)"},
        {ui.rbUseModelInsertDirection, "clicked(bool)"},
        {ui.rbUseAverageInsertDirection, "clicked(bool)"},
        {ui.pbImportUpperRefAdditional, "clicked()"},
        {ui.pbEditRefAdditional, "clicked()"},
        {ui.pbRemoveUpperRefAdditional, "clicked()"},
        {ui.pbAlignRefModel, "toggled(bool)"},
        {ui.pbUndoLastPoint, "clicked()"},
        {ui.pbResetPairPoints, "clicked()"},
        {ui.pbAlignFineRefModel, "clicked()"},
        {ui.pbResetToOriginal, "clicked()"},
        // Wexa pages.
        {ui.pbDefineUpperBound, "clicked(bool)"},
        {ui.pbDefineLowerBound, "clicked(bool)"},
        {ui.pbEditTemplateSurface, "toggled(bool)"},
        {ui.pbResetCurve, "clicked()"},
        {ui.pbUndoCurvePoint, "clicked()"},
        {ui.pbUndoEditPoint, "clicked()"},
        {ui.pbRedoEditPoint, "clicked()"},
        {ui.pbResetTemplate, "clicked()"},
        {ui.cbWexaDistances, "toggled(bool)"},
        {ui.pbExportUnloadedModels_2, "clicked()"},
        // Face mask.
        {ui.dsbFaceOffset, "valueChanged(double)"},
        {ui.dsbMaskFrontTickness, "valueChanged(double)"},
        {ui.dsbMaskChinTickness, "valueChanged(double)"},
        {ui.dsbSensorOffset, "valueChanged(double)"},
        {ui.cbFaceSensorSlot, "toggled(bool)"},
        {ui.cbSensorOnLeft, "toggled(bool)"},
        {ui.cbSensorOnCenter, "toggled(bool)"},
        {ui.cbSensorOnRight, "toggled(bool)"},
        {ui.pbResetMask, "clicked()"},
        {ui.pbRedefineMask, "clicked()"},
        {ui.pbMakeMask, "clicked()"},
        {ui.pbExportMaskModels, "clicked()"},
    };
    // The check does not stop at the first failure, so one run names every control and signal that
    // do not match.
    for (const auto& o : offered)
        EXPECT_TRUE(offersSignal(o.control, o.signal))
            << o.control->objectName().toStdString() << " " << o.signal;
}
