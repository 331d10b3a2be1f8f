// The main window form's model orientation page (10): its widgets and cells, the movement grid built
// out of row order and the focus order that follows from it, the fields left at the spin-box default,
// where extra height goes, the texts and the signals the orientation tool connects to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

using ModelOrientationPage = FormPageTest;

}  // namespace

// Thirteen children are checked against one table, then the object counts guard against extras
// that no row mentions.
TEST_F(ModelOrientationPage, WidgetsStandInTheirPlacesWithTheirProperties) {
    // The index depends on the order in which pages are added to the stack, so a page inserted
    // ahead of this one shifts it and fails here.
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageOrientOrthoModels), 10);
    QWidget* const page = ui.pageOrientOrthoModels;
    // A cell with one number is the item index in a box layout; one with two is row and column in
    // the grid. The indices in verticalLayout_52 skip 1 and 4, taken by the nested layouts, and 6
    // and 8, taken by the spacers.
    const WidgetRow rows[] = {
        {ui.l0_Orient, "l0_Orient", "QLabel", page, {ui.verticalLayout_52, 0}},
        {ui.pbPickRefsPoints, "pbPickRefsPoints", "QPushButton", page, {ui.horizontalLayout, 0}},
        {ui.pbResetRefsPoints, "pbResetRefsPoints", "QPushButton", page, {ui.horizontalLayout, 1}},
        {ui.line_56, "line_56", "QFrame", page, {ui.verticalLayout_52, 2}},
        {ui.l1_Orient, "l1_Orient", "QLabel", page, {ui.verticalLayout_52, 3}},
        // Rows transversal, longitudinal, sagittal, whatever the creation order.
        {ui.lbTransf0_Orient, "lbTransf0_Orient", "QLabel", page, {ui.gridLayoutMovements, 0, 0}},
        {ui.dsbTransf0_Orient, "dsbTransf0_Orient", "QDoubleSpinBox", page, {ui.gridLayoutMovements, 0, 1}},
        {ui.lbTransf1_Orient, "lbTransf1_Orient", "QLabel", page, {ui.gridLayoutMovements, 1, 0}},
        {ui.dsbTransf1_Orient, "dsbTransf1_Orient", "QDoubleSpinBox", page, {ui.gridLayoutMovements, 1, 1}},
        {ui.lbTransf2_Orient, "lbTransf2_Orient", "QLabel", page, {ui.gridLayoutMovements, 2, 0}},
        {ui.dsbTransf2_Orient, "dsbTransf2_Orient", "QDoubleSpinBox", page, {ui.gridLayoutMovements, 2, 1}},
        {ui.pbResetMovements, "pbResetMovements", "QPushButton", page, {ui.verticalLayout_52, 5}},
        {ui.pbRedefineOrientation, "pbRedefineOrientation", "QPushButton", page, {ui.verticalLayout_52, 7}},
    };
    for (const WidgetRow& r : rows) {
        SCOPED_TRACE(r.name);
        expectWidget(&window, r);
        // QSize(0, 0) means that no explicit minimum was set; the size hint still keeps the widget
        // from collapsing in its layout.
        EXPECT_EQ(r.widget->minimumSize(), QSize(0, 0));
        EXPECT_TRUE(r.widget->styleSheet().isEmpty());
        EXPECT_TRUE(r.widget->isEnabled());
        // isHidden() reports only a widget's own hidden state. isVisible() would also depend on
        // the window being shown and on this page being the current one.
        EXPECT_FALSE(r.widget->isHidden());
        // The cast yields null for labels, spin boxes and the line, so only the push buttons reach
        // this check.
        if (auto* b = qobject_cast<QPushButton*>(r.widget)) {
            EXPECT_FALSE(b->isCheckable());
        }
    }
    expectFrames({{ui.line_56, QFrame::HLine, QFrame::Sunken}});
    // 14 widgets, 3 layouts and 2 spacers.
    const FormObjects objects = formObjectsOf(page);
    EXPECT_EQ(objects.widgets, 14);
    EXPECT_EQ(objects.layouts, 3);
    EXPECT_EQ(objects.spacers, 2);
}

TEST_F(ModelOrientationPage, LayoutsAndSpacers) {
    // A QSpacerItem is not a QObject, so a null entry marks its position in the expected item
    // list.
    QObject* const spacer = nullptr;
    // The nine stretch factors pair with the nine items. Both spacers have the same size and
    // policy, so the single 1 on the last item is what sends spare height to the bottom rather
    // than to item 6.
    expectBoxLayout({ui.verticalLayout_52,
                     "verticalLayout_52",
                     ui.pageOrientOrthoModels,
                     6,
                     QMargins(11, 11, 11, 11),
                     {ui.l0_Orient, ui.horizontalLayout, ui.line_56, ui.l1_Orient, ui.gridLayoutMovements,
                      ui.pbResetMovements, spacer, ui.pbRedefineOrientation, spacer},
                     {0, 0, 0, 0, 0, 0, 0, 0, 1}});
    // This row is nested in the page's column, so zero margins keep its buttons in line with the
    // other items instead of adding to the outer 11 pixels.
    expectBoxLayout({ui.horizontalLayout,
                     "horizontalLayout",
                     nullptr,
                     6,
                     QMargins(0, 0, 0, 0),
                     {ui.pbPickRefsPoints, ui.pbResetRefsPoints},
                     {}});
    // QGridLayout::spacing() returns a value only when horizontal and vertical spacing agree and
    // -1 otherwise, so this one check covers both directions.
    EXPECT_EQ(ui.gridLayoutMovements->spacing(), 6);
    EXPECT_EQ(ui.gridLayoutMovements->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(ui.gridLayoutMovements->rowCount(), 3);
    EXPECT_EQ(ui.gridLayoutMovements->columnCount(), 2);
    for (int item : {6, 8})
        expectSpacer(ui.verticalLayout_52, item, {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

TEST_F(ModelOrientationPage, MovementGridIsBuiltOutOfRowOrderAndTabFollowsIt) {
    // Qt appends children to their parent as they are created, so this list records creation
    // order, which differs from the grid's rows: dsbTransf1_Orient comes before dsbTransf0_Orient.
    EXPECT_EQ(
        childWidgetNames(ui.pageOrientOrthoModels),
        (QStringList{"l0_Orient", "pbPickRefsPoints", "pbResetRefsPoints", "line_56", "l1_Orient",
                     "dsbTransf1_Orient", "dsbTransf0_Orient", "lbTransf1_Orient", "lbTransf2_Orient",
                     "dsbTransf2_Orient", "lbTransf0_Orient", "pbResetMovements", "pbRedefineOrientation"}));
    // Tab goes from the row 1 field to row 0 and then to row 2.
    QStringList focus;
    // The focus chain is a ring through the whole window, so the walk ends on returning to the
    // page and isAncestorOf() drops widgets from elsewhere. The bit test also accepts policies
    // that include TabFocus, such as StrongFocus, and the qt_ prefix excludes the line edit inside
    // each spin box.
    for (QWidget* at = ui.pageOrientOrthoModels->nextInFocusChain(); at != ui.pageOrientOrthoModels;
         at = at->nextInFocusChain())
        if (ui.pageOrientOrthoModels->isAncestorOf(at) && (at->focusPolicy() & Qt::TabFocus) &&
            !at->objectName().startsWith("qt_"))
            focus << at->objectName();
    EXPECT_EQ(focus,
              (QStringList{"pbPickRefsPoints", "pbResetRefsPoints", "dsbTransf1_Orient", "dsbTransf0_Orient",
                           "dsbTransf2_Orient", "pbResetMovements", "pbRedefineOrientation"}));
}

TEST_F(ModelOrientationPage, MovementFieldsKeepTheSpinBoxDefault) {
    // The orientation tool gives them their signed range when it starts.
    for (QDoubleSpinBox* box : {ui.dsbTransf0_Orient, ui.dsbTransf1_Orient, ui.dsbTransf2_Orient}) {
        // With this range a spin box clamps what it is given: setValue(-5) would leave 0.0 and
        // setValue(150) would leave 99.99.
        expectSpinBox({box, 0.0, 99.99, 1.0, 0.0});
        EXPECT_TRUE(box->suffix().isEmpty());
        EXPECT_TRUE(box->prefix().isEmpty());
        // Comparing with a fresh spin box ties the expectation to Qt's own default instead of a
        // fixed constant.
        EXPECT_EQ(box->focusPolicy(), QDoubleSpinBox().focusPolicy());
    }
}

TEST_F(ModelOrientationPage, ExtraHeightGathersAtTheBottom) {
    // This comes first because the checks below read the item geometry it leaves behind.
    expectOnlyTheBottomSpacerGrows(ui.pageOrientOrthoModels, ui.verticalLayout_52, 700, 900);
    // The redefine button stays under the reset button, the middle spacer's 40 pixels between them (a box
    // layout puts no spacing after a spacer).
    EXPECT_EQ(ui.verticalLayout_52->itemAt(6)->geometry().height(), 40);
    // QRect::bottom() is top + height - 1, hence the + 1; the 6 is the layout spacing between the
    // button and the spacer. A reset button at top 300 with height 24 has bottom 323, so the
    // redefine button starts at 323 + 1 + 6 + 40 = 370.
    EXPECT_EQ(ui.verticalLayout_52->itemAt(7)->geometry().top(),
              ui.verticalLayout_52->itemAt(5)->geometry().bottom() + 1 + 6 + 40);
}

TEST_F(ModelOrientationPage, CaptionsComeFromTheTranslationLayerAndTheFieldsGetNone) {
    // Retranslation has to run before the comparison, which reads the texts it sets. The three
    // spin boxes and line_56 have no entry in the table.
    retranslateMarked();
    expectMarkedTexts(&window, {ui.pageOrientOrthoModels},
                      {
                          {"l0_Orient", "Tools", ""},
                          {"pbPickRefsPoints", "Orient with\nrefs points", ""},
                          {"pbResetRefsPoints", "Reset\norientation", ""},
                          {"l1_Orient", "Movements", ""},
                          {"lbTransf1_Orient", "Longitudinal", ""},
                          {"lbTransf2_Orient", "Sagittal", ""},
                          {"lbTransf0_Orient", "Transversal", ""},
                          {"pbResetMovements", "Reset position", ""},
                          {"pbRedefineOrientation", "Redefine orientation", ""},
                      });
}

TEST_F(ModelOrientationPage, ControlsOfferTheToolsSignalsAndTheFormConnectsNone) {
    // These are the same seven controls that Tab reaches. The signatures are spelled with their
    // argument types because Qt matches signals by full signature, so valueChanged(double) cannot
    // be confused with an overload taking text.
    expectToolSignalsUnconnected({
        {ui.pbPickRefsPoints, "clicked()"},
        {ui.pbResetRefsPoints, "clicked()"},
        {ui.pbResetMovements, "clicked()"},
        {ui.pbRedefineOrientation, "clicked()"},
        {ui.dsbTransf0_Orient, "valueChanged(double)"},
        {ui.dsbTransf1_Orient, "valueChanged(double)"},
        {ui.dsbTransf2_Orient, "valueChanged(double)"},
    });
}
