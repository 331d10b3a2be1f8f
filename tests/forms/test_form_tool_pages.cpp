// The main window form's model editor, transfer bite, distalizer, order and TAD guide pages as the tools
// meet them: where the stacks hold them, the page shown after the set-up, the signals the tools connect to
// (the form connects none), and each page drawn in the real main window.
#include <gtest/gtest.h>

#include <QImage>
#include <QMainWindow>
#include <QMetaMethod>

#include "form_fixture.h"
#include "form_page_checks.h"
#include "mainwindow_fixture.h"

namespace {

using ToolPages = FormPageTest;

}  // namespace

// Both stacks are read before the loop touches them, because the loop leaves each one on its last
// row's page and the start state could no longer be seen.
TEST_F(ToolPages, StacksReachEveryPageByItsIndexAndStartOnTheDistalizerPage) {
    // Right after the set-up the command column shows the distalizer page and the editor its tool list.
    EXPECT_EQ(ui.stackedWidgetCommandUI->currentIndex(), 22);
    EXPECT_EQ(ui.stackedWidgetCommandUI->currentWidget(), ui.pageDD);
    EXPECT_EQ(ui.sWEditorToolsUI->currentWidget(), ui.pageTools);

    // The command stack is covered from index 20 to 25 and the editor's inner stack from 0 to 4. A
    // page inserted ahead of these shifts the later ones: one more page before the model editor
    // would put it at 21 and fail its row and those after it.
    const struct {
        QStackedWidget* stack;
        int index;
        QWidget* page;
    } rows[] = {
        {ui.stackedWidgetCommandUI, 20, ui.pageEditor},
        {ui.stackedWidgetCommandUI, 21, ui.pageTransferBite},
        {ui.stackedWidgetCommandUI, 22, ui.pageDD},
        {ui.stackedWidgetCommandUI, 23, ui.pageDDTransferBite},
        {ui.stackedWidgetCommandUI, 24, ui.pageFrolix},
        {ui.stackedWidgetCommandUI, 25, ui.pageTADSGuide},
        {ui.sWEditorToolsUI, 0, ui.pageTools},
        {ui.sWEditorToolsUI, 1, ui.pageClusters},
        {ui.sWEditorToolsUI, 2, ui.pageDeleteFaces},
        {ui.sWEditorToolsUI, 3, ui.pageFillHoles},
        {ui.sWEditorToolsUI, 4, ui.pageLocalSmooth},
    };
    // Each row is tried both ways, index to page and page to index. QStackedWidget ignores an
    // index out of range and keeps its current page, so a missing page shows up as the wrong
    // current widget rather than as a crash.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.page->objectName().toStdString());
        r.stack->setCurrentIndex(r.index);
        EXPECT_EQ(r.stack->currentWidget(), r.page);
        EXPECT_EQ(r.stack->indexOf(r.page), r.index);
    }
}

// Signals are looked up by their text signature in the control's meta-object, so a control swapped
// for a class without that signal fails here at run time. The second half then proves that no
// connection is attached to the signal yet.
TEST_F(ToolPages, ControlsOfferTheSignalsTheToolsTakeAndTheFormConnectsNone) {
    // Controls are held as plain QObject pointers so that buttons, sliders, spin boxes, line edits
    // and combo boxes fit one table; metaObject() is virtual and still gives the real class. A
    // control with several signals has one row for each, as the radius sliders do with three.
    const struct {
        QObject* control;
        const char* signal;
    } rows[] = {
        // Model editor frame and tool list.
        {ui.pbApplyEditorChanges, "clicked()"},
        {ui.pbCancelEditorChanges, "clicked()"},
        {ui.pbUndoEditorChange, "clicked()"},
        {ui.pbRedoEditorChange, "clicked()"},
        {ui.pbEditorToolAutomaticCleaning, "clicked()"},
        {ui.pbEditorToolClean, "clicked()"},
        {ui.pbEditorDeleteClusters, "clicked()"},
        {ui.pbEditorDeleteFaces, "clicked()"},
        {ui.pbEditorFillHoles, "clicked()"},
        {ui.pbEditorLocalSmooth, "clicked()"},
        {ui.pbEditorSmoothBoundaries, "clicked()"},
        // Clusters and holes.
        {ui.pbClustersSmallers, "clicked()"},
        {ui.pbClustersNone, "clicked()"},
        {ui.pbClusterLess, "clicked()"},
        {ui.pbDeleteSelectedClusters, "clicked()"},
        {ui.pbDeleteSelectedClustersCancel, "clicked()"},
        {ui.pbHolesSelectAll, "clicked()"},
        {ui.pbHolesSelectNone, "clicked()"},
        {ui.pbHolesSelectLess, "clicked()"},
        {ui.pbPrevHole, "clicked()"},
        {ui.pbNextHole, "clicked()"},
        {ui.pbHolesFill, "clicked()"},
        {ui.pbHolesFillCancel, "clicked()"},
        // Brushes: value changes, and press and release while the radius is edited.
        {ui.hsSelectionRadius, "valueChanged(int)"},
        {ui.hsSelectionRadius, "sliderPressed()"},
        {ui.hsSelectionRadius, "sliderReleased()"},
        {ui.pbDefaultRadius_Edit_DelFaces, "clicked()"},
        {ui.pbPrefRadius1_Edit_DelFaces, "clicked()"},
        {ui.pbPrefRadius2_Edit_DelFaces, "clicked()"},
        {ui.pbSelectionClean, "clicked()"},
        {ui.pbSelectionInvert, "clicked()"},
        {ui.pbDeleteSelectedFaces, "clicked()"},
        {ui.pbDeleteSelectedFacesCancel, "clicked()"},
        {ui.hsEditorLSmoothRadius, "valueChanged(int)"},
        {ui.hsEditorLSmoothRadius, "sliderPressed()"},
        {ui.hsEditorLSmoothRadius, "sliderReleased()"},
        {ui.hsEditorLSmoothStrength, "valueChanged(int)"},
        {ui.pbDefaultRadius_Edit_LocalSmooth, "clicked()"},
        {ui.pbPrefRadius1_Edit_LocalSmooth, "clicked()"},
        {ui.pbPrefRadius2_Edit_LocalSmooth, "clicked()"},
        {ui.pbEditorLSmoothUndo, "clicked()"},
        {ui.pbEditorLSmoothRedo, "clicked()"},
        {ui.pbEditorLSmooth, "clicked()"},
        {ui.pbEditorLSmoothCancel, "clicked()"},
        // Transfer bite.
        {ui.pbEditUpperTransferBite, "toggled(bool)"},
        {ui.pbEditLowerTransferBite, "toggled(bool)"},
        {ui.pbEditTransferBite, "toggled(bool)"},
        {ui.pbResetTransferBite, "clicked()"},
        {ui.pbPreviewTransferBite, "clicked()"},
        {ui.pbExportTransferBite, "clicked()"},
        {ui.dsbTransferBiteHolesOffset, "valueChanged(double)"},
        // Distalizer.
        {ui.cbDigitalDistalizerType, "currentIndexChanged(int)"},
        {ui.pbCAnteriorRight, "toggled(bool)"},
        {ui.pbCAnteriorLeft, "toggled(bool)"},
        {ui.pbCMiddleRight, "toggled(bool)"},
        {ui.pbCMiddleLeft, "toggled(bool)"},
        {ui.pbCPosteriorRight, "toggled(bool)"},
        {ui.pbCPosteriorLeft, "toggled(bool)"},
        {ui.pbConformRight, "toggled(bool)"},
        {ui.pbConformLeft, "toggled(bool)"},
        {ui.dsbOffRight, "valueChanged(double)"},
        {ui.dsbOffLeft, "valueChanged(double)"},
        {ui.dsbDDGap, "valueChanged(double)"},
        // Distalizer transfer bites.
        {ui.pbEditRightTransferBite, "toggled(bool)"},
        {ui.pbEditLeftTransferBite, "toggled(bool)"},
        {ui.pbResetRightTransferBite, "clicked()"},
        {ui.pbResetLeftTransferBite, "clicked()"},
        {ui.dsbDDTransferBiteHolesOffset, "valueChanged(double)"},
        {ui.pbPreviewDDTransferBite, "clicked()"},
        {ui.cbAnteriorHole, "toggled(bool)"},
        {ui.cbPosteriorHole, "toggled(bool)"},
        {ui.pbDDSculpture, "clicked()"},
        {ui.pbExportDD, "clicked()"},
        {ui.pbExportDDWebGL, "clicked()"},
        // Order.
        {ui.pbFrolixSubmitOrder, "clicked()"},
        {ui.leFrolixOrderName, "textChanged(QString)"},
        {ui.cbFrolixOrderType, "currentIndexChanged(int)"},
        // TAD guide.
        {ui.pbSelectBandsGuide, "toggled(bool)"},
        {ui.hsTGLocalSelectionRadius, "valueChanged(int)"},
        {ui.hsTGLocalSelectionRadius, "sliderPressed()"},
        {ui.hsTGLocalSelectionRadius, "sliderReleased()"},
        {ui.pbTGDefaultRadius_Bands, "clicked()"},
        {ui.pbTGPrefRadius1_Bands, "clicked()"},
        {ui.pbTGPrefRadius2_Bands, "clicked()"},
        {ui.pbCleanBandsGuide, "clicked()"},
        {ui.pbPreviewGuide, "clicked()"},
    };
    // The trace holds the object name and the signal, since the name alone would not tell the rows
    // of one slider apart. In the disconnect below, the null receiver and the empty QMetaMethod
    // are wildcards for any receiver and any slot.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.control->objectName().toStdString() + " " + r.signal);
        // The lookup includes inherited signals, so clicked() is found on a QPushButton although
        // QAbstractButton declares it. The signature must be in Qt's normalized form, such as
        // "textChanged(QString)" without const or reference, or the result is -1.
        const int index = r.control->metaObject()->indexOfSignal(r.signal);
        // This must stop the test: method(-1) gives an invalid QMetaMethod, which disconnect takes
        // as "any signal", so the check below would no longer be about this row's signal.
        ASSERT_GE(index, 0);
        // Breaking every connection of the signal reports whether there was one.
        EXPECT_FALSE(
            QObject::disconnect(r.control, r.control->metaObject()->method(index), nullptr, QMetaMethod()));
    }
    // The tube selector offers the index signal too; its own matching listens to it, nothing of the form.
    EXPECT_GE(ui.cbFrolixTubeSelector->metaObject()->indexOfSignal("currentIndexChanged(int)"), 0);
}

// The pages in the main window the application builds: each draws something other than an empty page.
class ToolPagesInTheMainWindow : public MainWindowTest {};

// An empty page is drawn first as the reference, then each page is drawn in the same stack and
// compared with that picture and with the pictures before it.
TEST_F(ToolPagesInTheMainWindow, EveryPageDrawsItsControls) {
    Ui_MainWindow* form = window->getUi();
    QStackedWidget* stack = form->stackedWidgetCommandUI;
    auto* empty = new QWidget;
    // addWidget appends, so the indexes of the form's own pages stay as they are, and it makes the
    // stack the parent. If an ASSERT ends the test early, the stack still deletes the page.
    stack->addWidget(empty);
    stack->setCurrentWidget(empty);
    settle();
    // The whole stack is grabbed, not the page, so that the blank and the later pictures share
    // their size and surroundings and differ only by what the page draws.
    const QImage blank = stack->grab().toImage();
    // A null picture would differ from any real one, and the comparisons with the blank would then
    // pass without proving anything.
    ASSERT_FALSE(blank.isNull());

    // The first five rows show the same outer page and differ only in the inner one, so they also
    // test that switching the inner stack changes what is drawn.
    const struct {
        QWidget* page;
        QWidget* toolPage;  // the editor's inner page to show, or null
    } rows[] = {
        {form->pageEditor, form->pageTools},
        {form->pageEditor, form->pageClusters},
        {form->pageEditor, form->pageDeleteFaces},
        {form->pageEditor, form->pageFillHoles},
        {form->pageEditor, form->pageLocalSmooth},
        {form->pageTransferBite, nullptr},
        {form->pageDD, nullptr},
        {form->pageDDTransferBite, nullptr},
        {form->pageFrolix, nullptr},
        {form->pageTADSGuide, nullptr},
    };
    std::vector<QImage> grabs;
    // Comparing with every earlier picture makes 45 comparisons for the ten rows. A switch that
    // had no effect would give two equal pictures and fail.
    for (const auto& r : rows) {
        const QString name = (r.toolPage ? r.toolPage : r.page)->objectName();
        SCOPED_TRACE(name.toStdString());
        stack->setCurrentWidget(r.page);
        if (r.toolPage) form->sWEditorToolsUI->setCurrentWidget(r.toolPage);
        settle();
        // isVisible() is true only when the ancestors are shown as well, so this also needs the
        // main window itself to be on display.
        ASSERT_TRUE(r.page->isVisible());
        const QImage image = stack->grab().toImage();
        // Images of different sizes compare as unequal, so a resized stack could satisfy the next
        // check without any control being drawn. Equal sizes leave the content as the thing
        // compared.
        EXPECT_EQ(image.size(), blank.size());
        EXPECT_NE(image, blank);
        for (const QImage& other : grabs)
            EXPECT_NE(image, other);
        grabs.push_back(image);
    }
    // removeWidget takes the page out of the stack without deleting it, so the delete has to
    // follow.
    stack->removeWidget(empty);
    delete empty;
}
