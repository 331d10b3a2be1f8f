// The main window form's model editor page: its frame, the tool stack and the five tool pages (tool list,
// clusters, face deletion, holes, local smoothing), their layouts, creation order, brush sliders, the
// selection modes and the texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QRadioButton>
#include <QSlider>

#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// Qt's own default for a widget's maximum width and height, so a row that states {kUnlimited,
// kUnlimited} expects a maximum size that was never lowered. The separator rows pair it with a
// height of 1: free to widen, fixed in thickness.
constexpr int kUnlimited = QWIDGETSIZE_MAX;
// Rule with a selector, for a style sheet set on a container: it reaches the push buttons below
// that container. The four buttons at the foot of the local smoothing page carry this same text on
// themselves, where the selector matches the button itself.
const char* const k25em = "QPushButton { min-height: 2.5em; }";
// The same height as a bare declaration without a selector, the form Qt accepts when the style
// sheet belongs to the very widget it styles. The two strings give equal heights but are different
// property values, so a row must name the one its widget really holds.
const char* const kButton25em = "min-height: 2.5em;";

using ModelEditorPage = FormPageTest;

}  // namespace

// Checks the static state of the page: who is whose child, size limits, style sheets, frame styles
// and title alignment. Nothing is shown here, so real pixel heights are left to the test that
// opens the window.
TEST_F(ModelEditorPage, FrameAndToolStackHoldTheirWidgets) {
    // The position in the outer command stack is part of the contract: adding or removing a page
    // ahead of this one shifts the number, and whatever selects pages by index then lands
    // elsewhere.
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageEditor), 20);
    QWidget* const page = ui.pageEditor;
    // A "min-height" rule on the button or on a page or frame above it replaces the button's minimum
    // height when the button is polished during the set-up, the form's pixels included: those heights are
    // left out here and checked on screen. The separator rule of the main window caps lines at 1 pixel.
    const QSize styled(0, -1);
    // Width 0 is still a stated minimum, while the height of -1 marks the part left out. The two
    // names hold the same value; button is used for the undo and exit rows, styled for the tool
    // pages.
    const QSize button = styled;
    // Used as a maximum size: the width is unbounded and the height is held to the single pixel
    // that the main window's separator rule allows.
    const QSize line(kUnlimited, 1);
    // A row reads widget, object name, class and parent, then optionally minimum size, maximum
    // size and style sheet. The fields are positional, so a row that only wants to state a style
    // sheet must spell out both sizes first. Style texts are given as the form holds them: the
    // exit frame's ends with a line break, which is why k25em does not stand there, and the hole
    // navigator's has no semicolon before its closing brace.
    expectPageWidgets(
        &window,
        {
            {ui.pageEditor, "pageEditor", "QWidget", ui.stackedWidgetCommandUI},
            {ui.lbModelEditor, "lbModelEditor", "QLabel", page},
            {ui.line_36, "line_36", "QFrame", page, {0, 0}, line},
            {ui.sWEditorToolsUI, "sWEditorToolsUI", "QStackedWidget", page},
            {ui.frUndoRedo, "frUndoRedo", "QFrame", page, {0, 0}, {kUnlimited, kUnlimited}, k25em},
            {ui.pbUndoEditorChange, "pbUndoEditorChange", "QPushButton", ui.frUndoRedo, button},
            {ui.pbRedoEditorChange, "pbRedoEditorChange", "QPushButton", ui.frUndoRedo, button},
            {ui.line_35, "line_35", "QFrame", page, {0, 0}, line},
            {ui.frEditorExit,
             "frEditorExit",
             "QFrame",
             page,
             {0, 0},
             {kUnlimited, kUnlimited},
             "QPushButton { min-height: 2.5em; }\n"},
            {ui.pbApplyEditorChanges, "pbApplyEditorChanges", "QPushButton", ui.frEditorExit, button},
            {ui.pbCancelEditorChanges, "pbCancelEditorChanges", "QPushButton", ui.frEditorExit, button},
            // The tool list.
            {ui.pageTools,
             "pageTools",
             "QWidget",
             ui.sWEditorToolsUI,
             {0, 0},
             {kUnlimited, kUnlimited},
             k25em},
            {ui.lbEditorTools, "lbEditorTools", "QLabel", ui.pageTools},
            {ui.pbEditorToolAutomaticCleaning, "pbEditorToolAutomaticCleaning", "QPushButton", ui.pageTools,
             styled},
            {ui.pbEditorToolClean, "pbEditorToolClean", "QPushButton", ui.pageTools, styled},
            {ui.pbEditorDeleteClusters, "pbEditorDeleteClusters", "QPushButton", ui.pageTools, styled},
            {ui.pbEditorDeleteFaces, "pbEditorDeleteFaces", "QPushButton", ui.pageTools, styled},
            {ui.pbEditorFillHoles, "pbEditorFillHoles", "QPushButton", ui.pageTools, styled},
            {ui.pbEditorLocalSmooth, "pbEditorLocalSmooth", "QPushButton", ui.pageTools, styled},
            {ui.pbEditorSmoothBoundaries, "pbEditorSmoothBoundaries", "QPushButton", ui.pageTools, styled},
            // Clusters.
            {ui.pageClusters, "pageClusters", "QWidget", ui.sWEditorToolsUI},
            {ui.label_8, "label_8", "QLabel", ui.pageClusters},
            {ui.lbClusters, "lbClusters", "QLabel", ui.pageClusters},
            {ui.lbSelectedClusters, "lbSelectedClusters", "QLabel", ui.pageClusters},
            {ui.frClustersSelections,
             "frClustersSelections",
             "QFrame",
             ui.pageClusters,
             {0, 0},
             {kUnlimited, kUnlimited},
             "QPushButton { min-height: 2em; }"},
            {ui.pbClustersNone, "pbClustersNone", "QPushButton", ui.frClustersSelections, styled},
            {ui.pbClustersSmallers, "pbClustersSmallers", "QPushButton", ui.frClustersSelections, styled},
            {ui.pbClusterLess, "pbClusterLess", "QPushButton", ui.frClustersSelections, styled},
            {ui.pbDeleteSelectedClusters,
             "pbDeleteSelectedClusters",
             "QPushButton",
             ui.pageClusters,
             styled,
             {kUnlimited, kUnlimited},
             kButton25em},
            {ui.pbDeleteSelectedClustersCancel,
             "pbDeleteSelectedClustersCancel",
             "QPushButton",
             ui.pageClusters,
             styled,
             {kUnlimited, kUnlimited},
             kButton25em},
            // Face deletion.
            {ui.pageDeleteFaces, "pageDeleteFaces", "QWidget", ui.sWEditorToolsUI},
            {ui.label_11, "label_11", "QLabel", ui.pageDeleteFaces},
            {ui.lbDeleteFaces, "lbDeleteFaces", "QLabel", ui.pageDeleteFaces},
            {ui.hsSelectionRadius, "hsSelectionRadius", "QSlider", ui.pageDeleteFaces},
            {ui.lbSelectionRadius, "lbSelectionRadius", "QLabel", ui.pageDeleteFaces, {40, 0}},
            {ui.pbDefaultRadius_Edit_DelFaces, "pbDefaultRadius_Edit_DelFaces", "QPushButton",
             ui.pageDeleteFaces},
            {ui.pbPrefRadius1_Edit_DelFaces, "pbPrefRadius1_Edit_DelFaces", "QPushButton",
             ui.pageDeleteFaces},
            {ui.pbPrefRadius2_Edit_DelFaces, "pbPrefRadius2_Edit_DelFaces", "QPushButton",
             ui.pageDeleteFaces},
            {ui.lbDeleteFacesSelectionMode, "lbDeleteFacesSelectionMode", "QLabel", ui.pageDeleteFaces},
            {ui.frSelectionModes, "frSelectionModes", "QFrame", ui.pageDeleteFaces},
            {ui.rbSelectionConnected, "rbSelectionConnected", "QRadioButton", ui.frSelectionModes},
            {ui.rbSelectionNears, "rbSelectionNears", "QRadioButton", ui.frSelectionModes},
            {ui.pbSelectionClean, "pbSelectionClean", "QPushButton", ui.pageDeleteFaces},
            {ui.pbSelectionInvert, "pbSelectionInvert", "QPushButton", ui.pageDeleteFaces},
            {ui.pbDeleteSelectedFaces,
             "pbDeleteSelectedFaces",
             "QPushButton",
             ui.pageDeleteFaces,
             styled,
             {kUnlimited, kUnlimited},
             kButton25em},
            {ui.pbDeleteSelectedFacesCancel,
             "pbDeleteSelectedFacesCancel",
             "QPushButton",
             ui.pageDeleteFaces,
             styled,
             {kUnlimited, kUnlimited},
             kButton25em},
            // Holes.
            {ui.pageFillHoles, "pageFillHoles", "QWidget", ui.sWEditorToolsUI},
            {ui.label_34, "label_34", "QLabel", ui.pageFillHoles},
            {ui.lbHoleFilling, "lbHoleFilling", "QLabel", ui.pageFillHoles},
            {ui.frNextPrevHole,
             "frNextPrevHole",
             "QFrame",
             ui.pageFillHoles,
             {0, 0},
             {kUnlimited, kUnlimited},
             "QPushButton { min-height: 2em }"},
            {ui.pbPrevHole, "pbPrevHole", "QPushButton", ui.frNextPrevHole, styled},
            {ui.pbNextHole, "pbNextHole", "QPushButton", ui.frNextPrevHole, styled},
            {ui.lbHoles, "lbHoles", "QLabel", ui.pageFillHoles},
            {ui.lbHolesSelected, "lbHolesSelected", "QLabel", ui.pageFillHoles},
            {ui.frHolesSelections,
             "frHolesSelections",
             "QFrame",
             ui.pageFillHoles,
             {0, 0},
             {kUnlimited, kUnlimited},
             "QPushButton { min-height: 2em; }"},
            {ui.pbHolesSelectAll, "pbHolesSelectAll", "QPushButton", ui.frHolesSelections, styled},
            {ui.pbHolesSelectNone, "pbHolesSelectNone", "QPushButton", ui.frHolesSelections, styled},
            {ui.pbHolesSelectLess, "pbHolesSelectLess", "QPushButton", ui.frHolesSelections, styled},
            {ui.pbHolesFill,
             "pbHolesFill",
             "QPushButton",
             ui.pageFillHoles,
             styled,
             {kUnlimited, kUnlimited},
             kButton25em},
            {ui.pbHolesFillCancel,
             "pbHolesFillCancel",
             "QPushButton",
             ui.pageFillHoles,
             styled,
             {kUnlimited, kUnlimited},
             kButton25em},
            // Local smoothing.
            {ui.pageLocalSmooth, "pageLocalSmooth", "QWidget", ui.sWEditorToolsUI},
            {ui.label_36, "label_36", "QLabel", ui.pageLocalSmooth},
            {ui.lbEditorLSmoothRadius_2, "lbEditorLSmoothRadius_2", "QLabel", ui.pageLocalSmooth},
            {ui.hsEditorLSmoothRadius, "hsEditorLSmoothRadius", "QSlider", ui.pageLocalSmooth},
            {ui.lbEditorLSmoothRadius, "lbEditorLSmoothRadius", "QLabel", ui.pageLocalSmooth},
            {ui.lbEditorLSmoothStrenght_2, "lbEditorLSmoothStrenght_2", "QLabel", ui.pageLocalSmooth},
            {ui.hsEditorLSmoothStrength, "hsEditorLSmoothStrength", "QSlider", ui.pageLocalSmooth},
            {ui.lbEditorLSmoothStrenght, "lbEditorLSmoothStrenght", "QLabel", ui.pageLocalSmooth},
            {ui.pbDefaultRadius_Edit_LocalSmooth, "pbDefaultRadius_Edit_LocalSmooth", "QPushButton",
             ui.pageLocalSmooth},
            {ui.pbPrefRadius1_Edit_LocalSmooth, "pbPrefRadius1_Edit_LocalSmooth", "QPushButton",
             ui.pageLocalSmooth},
            {ui.pbPrefRadius2_Edit_LocalSmooth, "pbPrefRadius2_Edit_LocalSmooth", "QPushButton",
             ui.pageLocalSmooth},
            {ui.pbEditorLSmoothUndo,
             "pbEditorLSmoothUndo",
             "QPushButton",
             ui.pageLocalSmooth,
             styled,
             {kUnlimited, kUnlimited},
             k25em},
            {ui.pbEditorLSmoothRedo,
             "pbEditorLSmoothRedo",
             "QPushButton",
             ui.pageLocalSmooth,
             styled,
             {kUnlimited, kUnlimited},
             k25em},
            {ui.pbEditorLSmooth,
             "pbEditorLSmooth",
             "QPushButton",
             ui.pageLocalSmooth,
             styled,
             {kUnlimited, kUnlimited},
             k25em},
            {ui.pbEditorLSmoothCancel,
             "pbEditorLSmoothCancel",
             "QPushButton",
             ui.pageLocalSmooth,
             styled,
             {kUnlimited, kUnlimited},
             k25em},
        });

    // Frames: lines, the undo row and the mode row draw no frame; the exit and selection frames keep
    // QFrame's own defaults.
    const struct {
        // Typed as QFrame because the separators and the plain frames share the two properties
        // read below; a line is just a QFrame whose shape is HLine.
        QFrame* frame;
        // Decides whether anything is drawn at all: NoFrame leaves the container invisible, HLine
        // makes the widget a separator.
        QFrame::Shape shape;
        // Has no visible effect together with NoFrame, yet it stays a stored property. That is how
        // the undo row can be Raised and the exit row Plain while both look alike.
        QFrame::Shadow shadow;
    } frames[] = {
        {ui.line_36, QFrame::HLine, QFrame::Sunken},
        {ui.line_35, QFrame::HLine, QFrame::Sunken},
        {ui.frUndoRedo, QFrame::NoFrame, QFrame::Raised},
        {ui.frEditorExit, QFrame::NoFrame, QFrame::Plain},
        {ui.frSelectionModes, QFrame::NoFrame, QFrame::Plain},
        {ui.frClustersSelections, QFrame::NoFrame, QFrame::Plain},
    };
    // One loop serves all rows, so a failure would report the same source line whichever frame is
    // wrong; the trace adds the object name to tell them apart.
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame->objectName().toStdString());
        EXPECT_EQ(f.frame->frameShape(), f.shape);
        EXPECT_EQ(f.frame->frameShadow(), f.shadow);
    }
    // The four page titles are centred both ways. The whole flag set is compared, so a label left
    // at Qt's default of left and vertically centred fails even though half of it agrees.
    EXPECT_EQ(ui.label_8->alignment(), Qt::AlignCenter);
    EXPECT_EQ(ui.label_11->alignment(), Qt::AlignCenter);
    EXPECT_EQ(ui.label_34->alignment(), Qt::AlignCenter);
    EXPECT_EQ(ui.label_36->alignment(), Qt::AlignCenter);
    // The local smoothing page carries an explicitly empty style sheet, the others none.
    EXPECT_TRUE(ui.pageLocalSmooth->styleSheet().isEmpty());
}

// The order of the pages is what matters here, because a page is opened by its number: 0 is the
// tool list, 1 clusters, 2 face deletion, 3 holes and 4 local smoothing. A reordered stack would
// open the wrong tool without any compile error.
TEST_F(ModelEditorPage, ToolStackHoldsItsFivePagesAndShowsTheToolList) {
    const QWidget* pages[] = {ui.pageTools, ui.pageClusters, ui.pageDeleteFaces, ui.pageFillHoles,
                              ui.pageLocalSmooth};
    // An assertion rather than an expectation: the loops below count to a fixed 5, so with another
    // number of pages their messages would only blur the real cause.
    ASSERT_EQ(ui.sWEditorToolsUI->count(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ui.sWEditorToolsUI->widget(i), pages[i]) << i;
    // Has to come before the second loop, which changes the current page. It pins the page that
    // the form itself selects at start.
    EXPECT_EQ(ui.sWEditorToolsUI->currentWidget(), ui.pageTools);
    // Each tool page is reachable by its index, as the editor opens it.
    for (int i = 4; i >= 0; --i) {
        // Counting down makes each step a real change: the stack starts at 0 and goes 4, 3, 2, 1,
        // 0. Counting up would begin by selecting page 0 while it is already current, which proves
        // nothing. The countdown also leaves the tool list current again.
        ui.sWEditorToolsUI->setCurrentIndex(i);
        EXPECT_EQ(ui.sWEditorToolsUI->currentWidget(), pages[i]);
    }
}

// Compares the layout tree with the form. Nested layouts appear twice, once as an item of their
// parent and once in a row of their own, so moving a widget from one row to another has to be
// mirrored in both places.
TEST_F(ModelEditorPage, LayoutsHoldTheirItemsWithTheirSpacingMarginsAndStretch) {
    // Items are listed as QObject pointers because widgets and layouts both are QObjects. A
    // QSpacerItem is not, so a null pointer holds its place in the list and keeps the item count
    // and order right.
    QObject* const spacer = nullptr;
    const QMargins none(0, 0, 0, 0);
    // QMargins takes left, top, right, bottom, so only the top is stated as 0; -1 is Qt's value
    // for a side that was not set. The rows that use it are nested layouts, the ones with a null
    // owner.
    const QMargins topless(-1, 0, -1, -1);
    // A row reads layout, object name, owning widget, spacing, margins, items in order and stretch
    // factors. The owner is null for a layout nested in another one. Only the page's outer layout
    // states stretch: {0, 0, 0, 0, 0, 1} matches its six items one to one and gives the weight to
    // the last, frEditorExit. A new item in that layout needs a factor at the same position, or
    // the spare height goes to the wrong widget.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_15,
         "verticalLayout_15",
         ui.pageEditor,
         6,
         {11, 11, 11, 11},
         {ui.lbModelEditor, ui.line_36, ui.sWEditorToolsUI, ui.frUndoRedo, ui.line_35, ui.frEditorExit},
         {0, 0, 0, 0, 0, 1}},
        {ui.horizontalLayout_57,
         "horizontalLayout_57",
         ui.frUndoRedo,
         6,
         none,
         {ui.pbUndoEditorChange, ui.pbRedoEditorChange},
         {}},
        {ui.horizontalLayout_18,
         "horizontalLayout_18",
         ui.frEditorExit,
         6,
         none,
         {ui.pbApplyEditorChanges, ui.pbCancelEditorChanges},
         {}},
        {ui.verticalLayout_10,
         "verticalLayout_10",
         ui.pageTools,
         6,
         none,
         {ui.lbEditorTools, ui.pbEditorToolAutomaticCleaning, ui.pbEditorToolClean, ui.pbEditorDeleteClusters,
          ui.pbEditorDeleteFaces, ui.pbEditorFillHoles, ui.pbEditorLocalSmooth, ui.pbEditorSmoothBoundaries,
          spacer},
         {}},
        {ui.verticalLayout_84,
         "verticalLayout_84",
         ui.pageClusters,
         6,
         none,
         {ui.label_8, ui.lbClusters, ui.lbSelectedClusters, ui.frClustersSelections, ui.horizontalLayout_65,
          spacer},
         {}},
        {ui.horizontalLayout_65,
         "horizontalLayout_65",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbDeleteSelectedClusters, ui.pbDeleteSelectedClustersCancel},
         {}},
        {ui.verticalLayout_59,
         "verticalLayout_59",
         ui.pageDeleteFaces,
         6,
         none,
         {ui.label_11, ui.lbDeleteFaces, ui.horizontalLayout_67, ui.horizontalLayout_83,
          ui.lbDeleteFacesSelectionMode, ui.frSelectionModes, ui.horizontalLayout_62, ui.horizontalLayout_66,
          spacer},
         {}},
        {ui.horizontalLayout_67,
         "horizontalLayout_67",
         nullptr,
         6,
         topless,
         {ui.hsSelectionRadius, ui.lbSelectionRadius},
         {}},
        {ui.horizontalLayout_83,
         "horizontalLayout_83",
         nullptr,
         6,
         topless,
         {ui.pbDefaultRadius_Edit_DelFaces, ui.pbPrefRadius1_Edit_DelFaces, ui.pbPrefRadius2_Edit_DelFaces},
         {}},
        {ui.horizontalLayout_61,
         "horizontalLayout_61",
         ui.frSelectionModes,
         6,
         none,
         {ui.rbSelectionConnected, ui.rbSelectionNears},
         {}},
        {ui.horizontalLayout_62,
         "horizontalLayout_62",
         nullptr,
         6,
         topless,
         {ui.pbSelectionClean, ui.pbSelectionInvert},
         {}},
        {ui.horizontalLayout_66,
         "horizontalLayout_66",
         nullptr,
         6,
         topless,
         {ui.pbDeleteSelectedFaces, ui.pbDeleteSelectedFacesCancel},
         {}},
        {ui.verticalLayout_58,
         "verticalLayout_58",
         ui.pageFillHoles,
         6,
         none,
         {ui.label_34, ui.lbHoleFilling, ui.frNextPrevHole, ui.lbHoles, ui.lbHolesSelected,
          ui.frHolesSelections, ui.horizontalLayout_64, spacer},
         {}},
        {ui.horizontalLayout_63,
         "horizontalLayout_63",
         ui.frNextPrevHole,
         6,
         none,
         {ui.pbPrevHole, ui.pbNextHole},
         {}},
        {ui.horizontalLayout_64,
         "horizontalLayout_64",
         nullptr,
         6,
         topless,
         {ui.pbHolesFill, ui.pbHolesFillCancel},
         {}},
        {ui.verticalLayout_100,
         "verticalLayout_100",
         ui.pageLocalSmooth,
         6,
         none,
         {ui.label_36, ui.gridLayout_19, ui.horizontalLayout_68, ui.horizontalLayout_69, spacer},
         {}},
        {ui.horizontalLayout_84,
         "horizontalLayout_84",
         nullptr,
         6,
         topless,
         {ui.pbDefaultRadius_Edit_LocalSmooth, ui.pbPrefRadius1_Edit_LocalSmooth,
          ui.pbPrefRadius2_Edit_LocalSmooth},
         {}},
        {ui.horizontalLayout_68,
         "horizontalLayout_68",
         nullptr,
         6,
         none,
         {ui.pbEditorLSmoothUndo, ui.pbEditorLSmoothRedo},
         {}},
        {ui.horizontalLayout_69,
         "horizontalLayout_69",
         nullptr,
         6,
         none,
         {ui.pbEditorLSmooth, ui.pbEditorLSmoothCancel},
         {}},
    };
    // Box layouts are a plain sequence and share one check. The grids need row, column and span
    // for their items, so they are compared separately below.
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);

    // Of the three grids, gridLayout_17 and gridLayout_10 are the layouts of their frames, while
    // gridLayout_19 is nested in the local smoothing page as the second item of
    // verticalLayout_100.
    for (QGridLayout* grid : {ui.gridLayout_17, ui.gridLayout_10, ui.gridLayout_19}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        // QGridLayout::spacing() returns a value only when the horizontal and vertical spacing
        // agree and -1 when they differ, so this one comparison covers both directions.
        EXPECT_EQ(grid->spacing(), 6);
        EXPECT_EQ(grid->contentsMargins(), QMargins(0, 0, 0, 0));
    }
    // Ties the grid to its frame. Without it the cell checks could pass on a grid that holds the
    // right buttons but is not the layout the frame uses.
    EXPECT_EQ(ui.frClustersSelections->layout(), ui.gridLayout_17);
    EXPECT_EQ(ui.frHolesSelections->layout(), ui.gridLayout_10);
    // The "less" buttons span both columns under the first row.
    expectGridCells(ui.gridLayout_17, {{ui.pbClustersSmallers, 0, 0, 1, 1},
                                       {ui.pbClustersNone, 0, 1, 1, 1},
                                       {ui.pbClusterLess, 1, 0, 1, 2}});
    // A cell reads item, row, column, row span and column span. Selecting stands on the left and
    // deselecting on the right, as in the clusters grid, although the creation order is the
    // reverse.
    expectGridCells(ui.gridLayout_10, {{ui.pbHolesSelectAll, 0, 0, 1, 1},
                                       {ui.pbHolesSelectNone, 0, 1, 1, 1},
                                       {ui.pbHolesSelectLess, 1, 0, 1, 2}});
    // Rows 0 and 2 are caption, slider and value label in columns 0 to 2. Row 1 holds the preset
    // buttons as one nested layout with a span of 3, so their widths do not push the columns of
    // the sliders apart.
    expectGridCells(ui.gridLayout_19, {{ui.lbEditorLSmoothRadius_2, 0, 0, 1, 1},
                                       {ui.hsEditorLSmoothRadius, 0, 1, 1, 1},
                                       {ui.lbEditorLSmoothRadius, 0, 2, 1, 1},
                                       {ui.horizontalLayout_84, 1, 0, 1, 3},
                                       {ui.lbEditorLSmoothStrenght_2, 2, 0, 1, 1},
                                       {ui.hsEditorLSmoothStrength, 2, 1, 1, 1},
                                       {ui.lbEditorLSmoothStrenght, 2, 2, 1, 1}});

    // The number is the spacer's index, which equals the count of items ahead of it: the tool list
    // has one label and seven buttons at 0 to 7, so its spacer is item 8. Adding a tool button
    // moves it to 9 and also needs a new entry in the row above. The pair is the spacer's size
    // hint; as the last item, the spacer takes up spare height below the controls.
    expectExpandingSpacer(ui.verticalLayout_10, 8, {20, 380});
    expectExpandingSpacer(ui.verticalLayout_84, 5, {20, 75});
    // A height hint of 0 adds nothing to what the page asks for, yet the spacer can still grow.
    // The face deletion and holes pages use it, while the other three ask for extra room.
    expectExpandingSpacer(ui.verticalLayout_59, 8, {20, 0});
    expectExpandingSpacer(ui.verticalLayout_58, 7, {20, 0});
    expectExpandingSpacer(ui.verticalLayout_100, 4, {20, 489});
}

// Creation order is checked apart from position because Qt builds the default keyboard focus chain
// in the order widgets are created. Tidying the set-up code to follow the visible order would
// silently change how Tab moves.
TEST_F(ModelEditorPage, GridButtonsAndBrushControlsAreCreatedInTheirOrder) {
    // This is not the order on screen: the grid puts pbClustersSmallers at column 0 and
    // pbClustersNone at column 1, so Tab visits the right button of the first row before the left
    // one.
    const QStringList clusters = {"pbClustersNone", "pbClustersSmallers", "pbClusterLess"};
    // The whole list is compared, so a button that is missing from the frame or renamed fails here
    // just as a swapped one does.
    EXPECT_EQ(createdAmong(ui.frClustersSelections, clusters), clusters);
    EXPECT_EQ(focusOrder(ui.frClustersSelections, clusters), clusters);
    // Same pattern as the clusters: pbHolesSelectNone comes first although it stands in the right
    // column, and the wide button of the second row comes last.
    const QStringList holes = {"pbHolesSelectNone", "pbHolesSelectAll", "pbHolesSelectLess"};
    EXPECT_EQ(createdAmong(ui.frHolesSelections, holes), holes);
    EXPECT_EQ(focusOrder(ui.frHolesSelections, holes), holes);
    // The keyboard reaches the strength slider before the radius slider.
    const QStringList brush = {"lbEditorLSmoothRadius",
                               "hsEditorLSmoothStrength",
                               "lbEditorLSmoothRadius_2",
                               "hsEditorLSmoothRadius",
                               "lbEditorLSmoothStrenght_2",
                               "lbEditorLSmoothStrenght",
                               "pbDefaultRadius_Edit_LocalSmooth",
                               "pbPrefRadius1_Edit_LocalSmooth",
                               "pbPrefRadius2_Edit_LocalSmooth"};
    // The list mixes labels, sliders and buttons because it is about creation only. The strength
    // slider is second and the radius slider fourth, the opposite of their grid rows 2 and 0.
    EXPECT_EQ(createdAmong(ui.pageLocalSmooth, brush), brush);
    // Narrowed to the sliders for the focus check, since plain labels take no keyboard focus and
    // have no place in a tab order.
    const QStringList sliders = {"hsEditorLSmoothStrength", "hsEditorLSmoothRadius"};
    EXPECT_EQ(focusOrder(ui.pageLocalSmooth, sliders), sliders);
}

// Covers two kinds of buttons: push buttons that merely trigger something and must not stay
// pressed, and the pair of radio buttons that holds a state.
TEST_F(ModelEditorPage, ButtonsAreNotCheckableAndTheModesExcludeEachOther) {
    // Filled by searching the page instead of listing names. The search is recursive, so it also
    // reaches the buttons on tool pages that are not current.
    std::vector<ButtonRow> flags;
    for (QPushButton* button : ui.pageEditor->findChildren<QPushButton*>())
        flags.push_back({button, false, false, false});
    // Guards the search, since an empty result would otherwise pass. The sum is 4 in the undo and
    // exit rows, 7 in the tool list, 5 for clusters and 7 each for face deletion, holes and local
    // smoothing: 4 + 7 + 5 + 21 = 37. A new push button anywhere on the page has to raise it.
    EXPECT_EQ(flags.size(), 37u);
    expectButtonFlags(flags);
    // The second flag is the checked state, the one in which the two modes differ: connected faces
    // is the mode preset by the form, so a selection mode exists before the user picks one.
    expectButtonFlags(
        {{ui.rbSelectionConnected, true, true, true}, {ui.rbSelectionNears, true, false, true}});

    // Clicking the other mode moves the check; clicking the checked one keeps it.
    ui.rbSelectionNears->click();
    // The exclusion comes from Qt's auto-exclusive behaviour, which works among buttons with the
    // same parent. Both modes must therefore stay children of frSelectionModes; in separate frames
    // both could be checked at once.
    EXPECT_TRUE(ui.rbSelectionNears->isChecked());
    EXPECT_FALSE(ui.rbSelectionConnected->isChecked());
    ui.rbSelectionNears->click();
    // A second click must not clear the mode, otherwise neither button would be checked and there
    // would be no selection mode.
    EXPECT_TRUE(ui.rbSelectionNears->isChecked());
    ui.rbSelectionConnected->click();
    // Goes back the other way, so the exclusion is shown in both directions and not just away from
    // the preset.
    EXPECT_TRUE(ui.rbSelectionConnected->isChecked());
    EXPECT_FALSE(ui.rbSelectionNears->isChecked());
}

// Pins limits and start values as the form sets them. The values are the sliders' raw integers; no
// unit is applied here.
TEST_F(ModelEditorPage, BrushSlidersKeepTheirRanges) {
    const struct {
        // The two radius sliders expect identical numbers, so the brush starts alike on the face
        // deletion and local smoothing pages; a change to one belongs in both rows.
        QSlider* slider;
        // The start value must lie within the limits, because a QSlider moves a value outside them
        // to the nearest end: 200 fits 10 to 2000, and 30 fits 10 to 80.
        int minimum, maximum, value;
        QSlider::TickPosition ticks;
    } rows[] = {{ui.hsSelectionRadius, 10, 2000, 200, QSlider::NoTicks},
                {ui.hsEditorLSmoothRadius, 10, 2000, 200, QSlider::NoTicks},
                {ui.hsEditorLSmoothStrength, 10, 80, 30, QSlider::NoTicks}};
    // Within a pass the order counts: the form's own value is read first, since the range probes
    // at the end overwrite it and leave the slider at its maximum.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.slider->objectName().toStdString());
        EXPECT_EQ(r.slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(r.slider->minimum(), r.minimum);
        EXPECT_EQ(r.slider->maximum(), r.maximum);
        EXPECT_EQ(r.slider->value(), r.value);
        EXPECT_EQ(r.slider->tickPosition(), r.ticks);
        // Values outside the range are held at its ends.
        r.slider->setValue(r.minimum - 5);
        // For the radius sliders 10 - 5 = 5 comes back as 10 and 2000 + 5 = 2005 as 2000. For the
        // strength slider 5 becomes 10 and 85 becomes 80.
        EXPECT_EQ(r.slider->value(), r.minimum);
        r.slider->setValue(r.maximum + 5);
        EXPECT_EQ(r.slider->value(), r.maximum);
    }
}

// The only test here that needs a shown window: style sheet heights take effect when the widgets
// are polished, and geometry is settled by the layouts afterwards. Numbers read earlier would
// describe the bare form.
TEST_F(ModelEditorPage, ShownEditorKeepsButtonsTallAndGivesSpareHeightToTheExitRow) {
    window.show();
    // A stacked widget displays and lays out its current page, so the editor has to be selected
    // before anything on it is measured.
    ui.stackedWidgetCommandUI->setCurrentWidget(ui.pageEditor);
    // Lets the pending show, polish and layout events run; the size hint read next depends on
    // them.
    QApplication::processEvents();
    // Taken once, after polishing, and used as the base for all later heights. A fixed pixel
    // number would depend on the platform's font and style.
    const int preferred = ui.pageEditor->sizeHint().height();
    layOutPage(ui.pageEditor, preferred + 100);
    // The rules make the buttons 2.5 em high: the tool list's, the undo row's and the exit row's alike
    // (the rule, not the form's 42 pixels, sets their minimum).
    const int em = ui.pbEditorToolClean->fontMetrics().height();
    // Starts with the four buttons outside the tool stack; the loop adds the seven of the tool
    // list, the tool page that is current at this point. Buttons of the other tool pages are left
    // out because their pages have not been laid out yet.
    std::vector<QPushButton*> tall = {ui.pbUndoEditorChange, ui.pbRedoEditorChange, ui.pbApplyEditorChanges,
                                      ui.pbCancelEditorChanges};
    for (QPushButton* button : ui.pageTools->findChildren<QPushButton*>())
        tall.push_back(button);
    // The bound is cut to whole pixels and then eased by one to absorb rounding: with a font
    // height of 15, 2.5 * 15 = 37.5 becomes 37 and the button needs at least 36. It is a lower
    // bound because a two-line caption or the style's padding may make a button taller.
    for (QPushButton* button : tall)
        EXPECT_GE(button->height(), int(2.5 * em) - 1) << button->objectName().toStdString();
    // The exit frame is the one item with stretch: it takes what the page has to spare.
    const int before = ui.frEditorExit->height();
    // Remembered before the page grows. Both measured heights lie above the preferred one, so the
    // step from +100 to +300 is purely spare space and no item is still catching up to its own
    // size hint.
    const int stackBefore = ui.sWEditorToolsUI->height();
    layOutPage(ui.pageEditor, preferred + 300);
    // The exact 200 shows that the exit row takes the entire difference, and the unchanged stack
    // below confirms it from the other side. A stretch factor on any other item would split the
    // gain and break both lines.
    EXPECT_EQ(ui.frEditorExit->height(), before + 200);
    EXPECT_EQ(ui.sWEditorToolsUI->height(), stackBefore);

    // The brush value label never gets narrower than 40 pixels.
    ui.sWEditorToolsUI->setCurrentWidget(ui.pageDeleteFaces);
    // The face deletion page becomes visible for the first time here, so its widgets have to be
    // polished before the page is laid out and measured.
    QApplication::processEvents();
    // The height found with the tool list current can be reused, because a stacked widget's size
    // hint is taken over all its pages and not just the visible one.
    layOutPage(ui.pageEditor, preferred + 100);
    // The label is still empty, so its text asks for no room and the width rests on the minimum of
    // {40, 0} stated in the first test. That keeps the slider next to it from jumping when a value
    // appears.
    EXPECT_GE(ui.lbSelectionRadius->width(), 40);
    // A sample value with text and unit. The page is laid out again afterwards because a new text
    // changes the label's size hint; the check stays a lower bound, as a larger font may need more
    // than 40 pixels.
    ui.lbSelectionRadius->setText("20.0mm");
    layOutPage(ui.pageEditor, preferred + 100);
    EXPECT_GE(ui.lbSelectionRadius->width(), 40);
    // The selection grids' buttons are at least 2 em high through their frame's rule.
    ui.sWEditorToolsUI->setCurrentWidget(ui.pageFillHoles);
    // Same sequence as for the face deletion page: switch, let the events run, lay out, then
    // measure. The font height taken from the tool list's button is reused as the measure of an
    // em.
    QApplication::processEvents();
    layOutPage(ui.pageEditor, preferred + 100);
    for (QPushButton* button : ui.frHolesSelections->findChildren<QPushButton*>())
        EXPECT_GE(button->height(), 2 * em) << button->objectName().toStdString();
}

// A plain TEST with a form of its own instead of the shared fixture, because the texts must be set
// while the marking is in force. The square brackets are that mark: a caption assigned without
// going through translation would appear without them and fail.
TEST(ModelEditorPageTexts, CaptionsAndTipsComeFromTheTranslationLayer) {
    MarkedForm form;
    // Shared by the preset buttons of the face deletion and local smoothing pages, so the two sets
    // of tips are held to the same wording.
    const char* const toDefault = "[Set the radius to default value]";
    const char* const toFirst = "[Set the radius to the first preferred value]";
    const char* const toSecond = "[Set the radius to the second preferred value]";
    // A row gives the object name, the text and, where there is one, the tool tip. Names are
    // strings looked up from the window, so renaming a widget in the form breaks its row at run
    // time and not at compile time. An empty text has no brackets, which means that nothing
    // translated was put there. Line breaks and the spaces beside them belong to the expected
    // text, as in "[Manually select \nand delete faces]"; trimming one here or in the form makes
    // the two differ.
    expectTexts(
        &form.window,
        {
            {"lbModelEditor", "[Model Editor]"},
            {"pbUndoEditorChange", "[Undo last\nmodel change]"},
            {"pbRedoEditorChange", "[Redo last\nmodel change]"},
            {"pbApplyEditorChanges", "[Apply\nchanges]",
             "[Accept the modified model\nand exit from the model editor]"},
            {"pbCancelEditorChanges", "[Accept\nwithout changes]",
             "[Discard the applied changes\nand exit from the model editor]"},
            {"lbEditorTools", "[Tools]"},
            {"pbEditorToolAutomaticCleaning", "[Automatic cleaning\n and apply]",
             "[Run model automatic cleanup:\n- remove abnormal faces\n- remove self-intersecting faces\n- "
             "remove "
             "smaller clusters of faces\n- fill all smaller holes\nand exit from editor.]"},
            {"pbEditorToolClean", "[Clean abnormal faces\nand self-intersections]",
             "[Remove abnormal and self-intersecting faces]"},
            {"pbEditorDeleteClusters", "[Delete clusters of faces]", "[Delete separated clusters of faces]"},
            {"pbEditorDeleteFaces", "[Manually select \nand delete faces]",
             "[Manually select and delete model faces]"},
            {"pbEditorFillHoles", "[Fill holes]", "[Select and fill the holes on the model]"},
            {"pbEditorLocalSmooth", "[Local smooth]", "[Smooth the model locally]"},
            {"pbEditorSmoothBoundaries", "[Smooth boundaries]", "[Smooth the model locally]"},
            {"label_8", "[Delete clusters]"},
            {"lbClusters", ""},
            {"lbSelectedClusters", ""},
            {"pbClustersNone", "[Deselect all\nclusters]"},
            {"pbClustersSmallers", "[Select smaller\nclusters]"},
            {"pbClusterLess", "[Deselect largest\ncluster]"},
            {"pbDeleteSelectedClusters", "[Delete selected\nclusters]"},
            {"pbDeleteSelectedClustersCancel", "[Cancel\noperation]"},
            {"label_11", "[Select manually and\ndelete faces]"},
            {"lbDeleteFaces", "[Selection brush size]"},
            {"lbSelectionRadius", ""},
            {"pbDefaultRadius_Edit_DelFaces", "[Default]", toDefault},
            {"pbPrefRadius1_Edit_DelFaces", "", toFirst},
            {"pbPrefRadius2_Edit_DelFaces", "", toSecond},
            {"lbDeleteFacesSelectionMode", "[Selection mode]"},
            {"rbSelectionConnected", "[Connected faces]",
             "[Selects all interconnected faces\nwithin the radius of the brush]"},
            {"rbSelectionNears", "[Near faces]", "[Selects all faces within\nthe radius of the brush]"},
            {"pbSelectionClean", "[Clean\nselection]"},
            {"pbSelectionInvert", "[Invert\nselection]"},
            {"pbDeleteSelectedFaces", "[Delete selected\nfaces]"},
            {"pbDeleteSelectedFacesCancel", "[Cancel\noperation]"},
            {"label_34", "[Fill holes]"},
            {"lbHoleFilling", "[Holes navigator]"},
            {"pbPrevHole", "[←]", "[Zoom to the previous hole]"},
            {"pbNextHole", "[→]", "[Zoom to the next hole]"},
            {"lbHoles", ""},
            {"lbHolesSelected", ""},
            {"pbHolesSelectNone", "[Deselect all\nholes]"},
            {"pbHolesSelectAll", "[Select all\nholes]"},
            {"pbHolesSelectLess", "[Deselect largest\nhole]"},
            {"pbHolesFill", "[Fill selected\nholes]"},
            {"pbHolesFillCancel", "[Cancel\noperation]"},
            {"label_36", "[Local smooth]"},
            {"lbEditorLSmoothRadius", ""},
            {"hsEditorLSmoothStrength", ""},
            {"lbEditorLSmoothRadius_2", "[Radius]"},
            {"lbEditorLSmoothStrenght_2", "[Intensity]"},
            {"lbEditorLSmoothStrenght", ""},
            {"pbDefaultRadius_Edit_LocalSmooth", "[Default]", toDefault},
            {"pbPrefRadius1_Edit_LocalSmooth", "", toFirst},
            {"pbPrefRadius2_Edit_LocalSmooth", "", toSecond},
            {"pbEditorLSmoothUndo", "[Undo last\nlocal change]"},
            {"pbEditorLSmoothRedo", "[Redo last\nlocal change]"},
            {"pbEditorLSmooth", "[Confirm\noperation]"},
            {"pbEditorLSmoothCancel", "[Cancel\noperation]"},
        });
}
