// The main window form's local changes page and TAD locator page with its inner stack: widgets, cells,
// layouts, ranges, groups, creation order and texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"

namespace {

// Qt's default maximum extent. A maximum size of (60, kUnlimited) therefore caps the width and
// leaves the height free.
constexpr int kUnlimited = QWIDGETSIZE_MAX;
// Style sheet that gives push buttons a minimum height of two font heights. Set on a frame, as on
// frLocalChanges, it reaches the push buttons inside that frame; set on a button, it applies to
// that button. Rows of the widget tables that carry no such sheet leave the last field out.
const char* const kTall = "QPushButton{min-height: 2em;}";

using LocalChangesPage = FormPageTest;
using TadLocatorPage = FormPageTest;

}  // namespace

// Pins the widget tree of the page: a table row gives the object name, the class, the parent and
// the place, which is a layout with an index or a grid with row and column. The counts at the end
// catch a widget, layout or spacer that the tables do not list.
TEST_F(LocalChangesPage, WidgetsStandInTheirPlaces) {
    // Pages are reached by their number in the stack, so a page inserted before this one would
    // shift it. indexOf gives -1 for a widget that is not in the stack.
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageLocalChanges), 11);
    QWidget* const page = ui.pageLocalChanges;
    QWidget* const arch = ui.frArchSelector;
    QGridLayout* const params = ui.glLocalChangesParams;
    QWidget* const pf = ui.frLocalChangesParams;
    // Indices 5 and 10 of verticalLayout_6 have no row because spacers hold them, and index 1 of
    // verticalLayout_36 is the nested horizontalLayout_42. A nested layout owns no widgets:
    // pbUpperActiveArch is placed by horizontalLayout_42, yet its parent is frArchSelector, the
    // widget that the outermost layout manages.
    expectWidgetRows(
        page,
        {
            {nullptr, "frArchSelector", "QFrame", page, {ui.verticalLayout_6, 0}},
            {nullptr, "label_4", "QLabel", page, {ui.verticalLayout_6, 1}},
            {nullptr, "frLocalCommands", "QFrame", page, {ui.verticalLayout_6, 2}},
            {nullptr, "frLocalChangesParams", "QFrame", page, {ui.verticalLayout_6, 3}},
            {nullptr, "frLocalUndoRedo", "QFrame", page, {ui.verticalLayout_6, 4}},
            {nullptr, "frLocalTubes", "QFrame", page, {ui.verticalLayout_6, 6}},
            {nullptr, "pbExportInternalModels", "QPushButton", page, {ui.verticalLayout_6, 7}},
            {nullptr, "cbShowWexaPreviewMode", "QCheckBox", page, {ui.verticalLayout_6, 8}},
            {nullptr, "frame_8", "QFrame", page, {ui.verticalLayout_6, 9}},
            {nullptr, "frLocalChanges", "QFrame", page, {ui.verticalLayout_6, 11}, kTall},
            {nullptr, "label_16", "QLabel", arch, {ui.verticalLayout_36, 0}},
            {nullptr, "pbUpperActiveArch", "QPushButton", arch, {ui.horizontalLayout_42, 0}},
            {nullptr, "pbLowerActiveArch", "QPushButton", arch, {ui.horizontalLayout_42, 1}},
            {nullptr, "cbShowArchesModels", "QCheckBox", arch, {ui.verticalLayout_36, 2}},
            {nullptr, "line_14", "QFrame", arch, {ui.verticalLayout_36, 3}},
            {nullptr, "pbSmoothTool", "QPushButton", ui.frLocalCommands, {ui.horizontalLayout_13, 0}, kTall},
            {nullptr,
             "pbAddRemoveTool",
             "QPushButton",
             ui.frLocalCommands,
             {ui.horizontalLayout_13, 1},
             kTall},
            {nullptr, "lbRadius", "QLabel", pf, {params, 0, 0}},
            {nullptr, "hsLocalSmoothRadius", "QSlider", pf, {params, 0, 1}},
            {nullptr, "lbRadiusValue", "QLabel", pf, {params, 0, 2}},
            {nullptr, "pbDefaultRadius_LocalChanges", "QPushButton", pf, {ui.horizontalLayout_81, 0}},
            {nullptr, "pbPrefRadius1_LocalChanges", "QPushButton", pf, {ui.horizontalLayout_81, 1}},
            {nullptr, "pbPrefRadius2_LocalChanges", "QPushButton", pf, {ui.horizontalLayout_81, 2}},
            {nullptr, "lbDisplacement", "QLabel", pf, {params, 2, 0}},
            {nullptr, "hsLocalAddRemoveStrength", "QSlider", pf, {params, 2, 1}},
            {nullptr, "lbDisplacementValue", "QLabel", pf, {params, 2, 2}},
            {nullptr, "lbSmoothing", "QLabel", pf, {params, 3, 0}},
            {nullptr, "hsLocalSmoothStrength", "QSlider", pf, {params, 3, 1}},
            {nullptr, "lbStrenghValue", "QLabel", pf, {params, 3, 2}},
            {nullptr, "lbAddMaterial", "QLabel", pf, {ui.horizontalLayout_14, 0}},
            {nullptr, "lbRemoveMaterial", "QLabel", pf, {ui.horizontalLayout_14, 1}},
            {nullptr, "pbUndoLocalChange", "QPushButton", ui.frLocalUndoRedo, {ui.horizontalLayout_3, 0}},
            {nullptr, "pbRedoLocalChange", "QPushButton", ui.frLocalUndoRedo, {ui.horizontalLayout_3, 1}},
            {nullptr,
             "pbTubeLeft_LocalChanges",
             "QPushButton",
             ui.frLocalTubes,
             {ui.horizontalLayout_30, 0},
             kTall},
            {nullptr,
             "pbTubeRight_LocalChanges",
             "QPushButton",
             ui.frLocalTubes,
             {ui.horizontalLayout_30, 1},
             kTall},
            {nullptr, "pbApplyChanges", "QPushButton", ui.frLocalChanges, {ui.horizontalLayout_12, 0}},
            {nullptr, "pbCancelChanges", "QPushButton", ui.frLocalChanges, {ui.horizontalLayout_12, 1}},
        });
    // The nested button row lies in grid row 1, from column 0, one row high and three columns
    // wide. With the picture row in row 4 and the label, slider and value triples in rows 0, 2 and
    // 3, the five rows of the grid are filled.
    expectPlace(ui.horizontalLayout_81, {params, 1, 0, 1, 3});
    expectPlace(ui.horizontalLayout_14, {params, 4, 0, 1, 3});
    EXPECT_EQ(params->contentsMargins(), QMargins(0, 0, 0, 0));
    // QGridLayout::spacing() gives a number only when the horizontal and vertical spacing agree
    // and -1 otherwise, so this one check covers both directions.
    EXPECT_EQ(params->spacing(), 6);
    // With no stretch factor set, the three columns share the width by the size hints and policies
    // of their widgets.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(params->columnStretch(i), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(params->rowStretch(i), 0);

    // The arch frame and the empty panel carry the frame properties they were given, nothing more.
    EXPECT_EQ(ui.line_14->frameShape(), QFrame::HLine);
    EXPECT_EQ(ui.line_14->frameShadow(), QFrame::Sunken);
    EXPECT_EQ(ui.frame_8->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(ui.frame_8->frameShadow(), QFrame::Raised);
    EXPECT_EQ(ui.frame_8->layout(), nullptr);
    // children() lists every QObject child, so this also catches a widget put into the panel
    // without a layout.
    EXPECT_TRUE(ui.frame_8->children().isEmpty());

    // The table above has 37 rows, and the page itself makes 38 widgets. The ten layouts are the
    // nine box layouts of the next test plus the parameter grid. A widget added to the form needs
    // a table row and a new count here.
    const FormObjects n = formObjectsOf(page);
    EXPECT_EQ(n.widgets, 38);
    EXPECT_EQ(n.layouts, 10);
    EXPECT_EQ(n.spacers, 2);
}

// Pins each box layout of the page: its name, the widget it manages, its spacing, margins, items
// in order and stretch factors. A null widget marks a layout nested in another one, whose place
// the previous test checks.
TEST_F(LocalChangesPage, LayoutsHoldTheirItemsWithTheirSpacingMarginsAndStretch) {
    // A QSpacerItem is not a QObject and has no name, so a null pointer marks its position in the
    // item lists. The sizes of the spacers are checked separately by index.
    QObject* const spacer = nullptr;
    // The order of the items is part of the expectation, and an index here is the same index the
    // widget table uses. verticalLayout_6 has twelve items and twelve stretch factors; the single
    // 1 belongs to index 10, the second spacer.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_6,
         "verticalLayout_6",
         ui.pageLocalChanges,
         6,
         {11, 11, 11, 11},
         {ui.frArchSelector, ui.label_4, ui.frLocalCommands, ui.frLocalChangesParams, ui.frLocalUndoRedo,
          spacer, ui.frLocalTubes, ui.pbExportInternalModels, ui.cbShowWexaPreviewMode, ui.frame_8, spacer,
          ui.frLocalChanges},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}},
        {ui.verticalLayout_36,
         "verticalLayout_36",
         ui.frArchSelector,
         6,
         {0, 0, 0, 0},
         {ui.label_16, ui.horizontalLayout_42, ui.cbShowArchesModels, ui.line_14},
         {}},
        {ui.horizontalLayout_42,
         "horizontalLayout_42",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbUpperActiveArch, ui.pbLowerActiveArch},
         {}},
        {ui.horizontalLayout_13,
         "horizontalLayout_13",
         ui.frLocalCommands,
         6,
         {0, 0, 0, 0},
         {ui.pbSmoothTool, ui.pbAddRemoveTool},
         {}},
        {ui.horizontalLayout_81,
         "horizontalLayout_81",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbDefaultRadius_LocalChanges, ui.pbPrefRadius1_LocalChanges, ui.pbPrefRadius2_LocalChanges},
         {}},
        {ui.horizontalLayout_14,
         "horizontalLayout_14",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.lbAddMaterial, ui.lbRemoveMaterial},
         {}},
        {ui.horizontalLayout_3,
         "horizontalLayout_3",
         ui.frLocalUndoRedo,
         6,
         {0, 0, 0, 0},
         {ui.pbUndoLocalChange, ui.pbRedoLocalChange},
         {}},
        {ui.horizontalLayout_30,
         "horizontalLayout_30",
         ui.frLocalTubes,
         6,
         {0, 0, 0, 0},
         {ui.pbTubeLeft_LocalChanges, ui.pbTubeRight_LocalChanges},
         {}},
        {ui.horizontalLayout_12,
         "horizontalLayout_12",
         ui.frLocalChanges,
         6,
         {0, 0, 0, 0},
         {ui.pbApplyChanges, ui.pbCancelChanges},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // Both spacers can expand, but this one has stretch 0 and keeps its 10 pixels when there is
    // height to spare. The one at index 10 has stretch 1 and takes the surplus, which the geometry
    // checks of the next test measure.
    expectExpandingSpacer(ui.verticalLayout_6, 5, {20, 10});
    expectExpandingSpacer(ui.verticalLayout_6, 10, {20, 40});
}

// Checks the properties the form sets first, while the page has not been shown, and then shows the
// page and measures what the layouts make of them.
TEST_F(LocalChangesPage, SlidersValueLabelsAndPicturesHaveTheirRangesAndSizes) {
    // The value column is what the slider holds right after the form is built, so it has to be
    // read before the loop moves the slider.
    const struct {
        QSlider* slider;
        int minimum, maximum, value;
    } sliders[] = {
        {ui.hsLocalSmoothRadius, 1, 140, 10},
        {ui.hsLocalAddRemoveStrength, 0, 100, 45},
        {ui.hsLocalSmoothStrength, 10, 80, 30},
    };
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.slider->objectName().toStdString());
        EXPECT_EQ(s.slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(s.slider->tickPosition(), QSlider::NoTicks);
        EXPECT_EQ(s.slider->value(), s.value);
        // QAbstractSlider clamps a value outside its range, so one step beyond each end proves
        // both limits. For the radius slider, 141 comes back as 140 and then 0 comes back as 1.
        s.slider->setValue(s.maximum + 1);
        EXPECT_EQ(s.slider->value(), s.maximum);
        s.slider->setValue(s.minimum - 1);
        EXPECT_EQ(s.slider->value(), s.minimum);
    }
    // The value labels share a grid column beside the sliders. Keeping their width between 55 and
    // 60 means a longer number can take at most five pixels from the slider next to it.
    for (QLabel* value : {ui.lbRadiusValue, ui.lbDisplacementValue, ui.lbStrenghValue}) {
        SCOPED_TRACE(value->objectName().toStdString());
        EXPECT_EQ(value->minimumSize(), QSize(55, 0));
        EXPECT_EQ(value->maximumSize(), QSize(60, kUnlimited));
        EXPECT_EQ(value->alignment(), Qt::AlignRight | Qt::AlignVCenter);
        // The form starts them empty; the text is left for a tool to write.
        EXPECT_TRUE(value->text().isEmpty());
    }
    // Equal minimum and maximum sizes fix the label at 32 by 32, and scaled contents make the
    // picture fill that square whatever its own size is.
    for (QLabel* picture : {ui.lbAddMaterial, ui.lbRemoveMaterial}) {
        SCOPED_TRACE(picture->objectName().toStdString());
        EXPECT_EQ(picture->minimumSize(), QSize(32, 32));
        EXPECT_EQ(picture->maximumSize(), QSize(32, 32));
        EXPECT_TRUE(picture->hasScaledContents());
        // Qt raises no error when an image cannot be loaded. It leaves a null pixmap, so this
        // check is what notices a missing picture.
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    // The tall sheet sets a minimum height and nothing for the width, so these buttons keep a
    // minimum width of 0 and can share a narrow row.
    for (QPushButton* b :
         {ui.pbSmoothTool, ui.pbAddRemoveTool, ui.pbTubeLeft_LocalChanges, ui.pbTubeRight_LocalChanges})
        EXPECT_EQ(b->minimumWidth(), 0) << b->objectName().toStdString();
    // Minimum lets the tube buttons grow to fill their row but not shrink below their size hint;
    // Fixed keeps them at their hinted height.
    for (QPushButton* b : {ui.pbTubeLeft_LocalChanges, ui.pbTubeRight_LocalChanges}) {
        EXPECT_EQ(b->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        EXPECT_EQ(b->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    EXPECT_EQ(ui.pbExportInternalModels->minimumSize(), QSize(0, 0));

    // Real widths and heights exist only once the layouts have run, so the page is shown before
    // anything is measured.
    showPage(ui.pageLocalChanges);
    for (QLabel* value : {ui.lbRadiusValue, ui.lbDisplacementValue, ui.lbStrenghValue}) {
        // This text needs far more than 60 pixels, so it pushes against the upper limit.
        value->setText("140 mm and a long tail");
        // setText only posts a layout request. Until the events are processed, the label would
        // still report its old width.
        QApplication::processEvents();
        EXPECT_GE(value->width(), 55);
        EXPECT_LE(value->width(), 60);
    }
    // The layout must leave the picture labels at their fixed size even though the row around them
    // is wider.
    EXPECT_EQ(ui.lbAddMaterial->size(), QSize(32, 32));
    EXPECT_EQ(ui.lbRemoveMaterial->size(), QSize(32, 32));
    // The sheet has to show in the laid out height, whether a button carries it itself, like
    // pbTubeLeft_LocalChanges, or gets it from its parent, like pbApplyChanges. The limit is a
    // lower bound because an em follows the font.
    for (QPushButton* b :
         {ui.pbSmoothTool, ui.pbAddRemoveTool, ui.pbTubeLeft_LocalChanges, ui.pbApplyChanges})
        EXPECT_GE(b->height(), 34) << b->objectName().toStdString();
    // The spare height goes to the spacer above the apply block, which sits at the bottom.
    const int tall = ui.verticalLayout_6->sizeHint().height() + 200;
    // Laying out the rectangle directly gives a known height, whatever the size of the window: the
    // size hint plus 200 pixels to hand out.
    ui.verticalLayout_6->setGeometry(QRect(0, 0, 300, tall));
    // Without stretch this spacer stays at its hint of 10.
    EXPECT_EQ(ui.verticalLayout_6->itemAt(5)->spacerItem()->geometry().height(), 10);
    // The whole surplus lands here: the hint of 40 plus 200 makes 240 pixels.
    EXPECT_EQ(ui.verticalLayout_6->itemAt(10)->spacerItem()->geometry().height(), 40 + 200);
    // QRect::bottom() is the last row inside the rectangle, so the layout ends at tall - 1, and
    // its bottom margin of 11 puts the frame's last row at tall - 1 - 11.
    EXPECT_EQ(ui.frLocalChanges->geometry().bottom(), tall - 1 - 11);
}

// Checks the button flags first and then clicks through them, since the flags alone do not show
// which buttons act on one another.
TEST_F(LocalChangesPage, ArchButtonsAreExclusiveAndBrushesAreNot) {
    // The three flags stand for checkable, checked at the start and exclusive. The two arch
    // buttons have the last one set; the brushes and tubes are checkable without it, and the
    // remaining four are plain push buttons.
    expectButtonRows({
        {ui.pbUpperActiveArch, true, false, true},
        {ui.pbLowerActiveArch, true, false, true},
        {ui.pbSmoothTool, true, false, false},
        {ui.pbAddRemoveTool, true, false, false},
        {ui.pbTubeLeft_LocalChanges, true, false, false},
        {ui.pbTubeRight_LocalChanges, true, false, false},
        {ui.pbDefaultRadius_LocalChanges, false, false, false},
        {ui.pbUndoLocalChange, false, false, false},
        {ui.pbExportInternalModels, false, false, false},
        {ui.pbApplyChanges, false, false, false},
    });
    EXPECT_FALSE(ui.cbShowArchesModels->isChecked());
    EXPECT_FALSE(ui.cbShowWexaPreviewMode->isChecked());

    // Neither arch is checked at first, so this click has nothing to switch off. The form leaves
    // it to its user to choose the starting arch.
    ui.pbLowerActiveArch->click();
    EXPECT_TRUE(ui.pbLowerActiveArch->isChecked());
    // Exclusive buttons act on siblings with the same parent. Both arch buttons are children of
    // frArchSelector, so checking one clears the other; moving one into a different parent would
    // break the pair.
    ui.pbUpperActiveArch->click();
    EXPECT_TRUE(ui.pbUpperActiveArch->isChecked());
    EXPECT_FALSE(ui.pbLowerActiveArch->isChecked());
    ui.pbUpperActiveArch->click();  // a checked arch stays checked
    EXPECT_TRUE(ui.pbUpperActiveArch->isChecked());

    // The form lets both brushes and both tubes be on at once; the tool keeps one brush.
    ui.pbSmoothTool->click();
    // Were the brushes exclusive, this second click would clear the first one, and the check below
    // would fail.
    ui.pbAddRemoveTool->click();
    EXPECT_TRUE(ui.pbSmoothTool->isChecked() && ui.pbAddRemoveTool->isChecked());
    ui.pbTubeLeft_LocalChanges->click();
    ui.pbTubeRight_LocalChanges->click();
    EXPECT_TRUE(ui.pbTubeLeft_LocalChanges->isChecked() && ui.pbTubeRight_LocalChanges->isChecked());
    // The arch chosen earlier must survive the brush and tube clicks, which shows that the groups
    // do not reach into each other.
    EXPECT_TRUE(ui.pbUpperActiveArch->isChecked());
}

// The page is a thin shell: a layout without margins holds one scroll area, and the blocks stand
// in that area's content widget. The test checks the shell's properties and then the geometry they
// lead to.
TEST_F(TadLocatorPage, SkeletonScrollsVerticallyOnly) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageTadsLocator), 12);
    QWidget* const page = ui.pageTadsLocator;
    // The selector names the content widget by its id, so the transparent background applies to
    // that widget and is not passed to the controls inside it.
    EXPECT_EQ(page->styleSheet(), "QWidget#scrollAreaWidgetTads { background:transparent; }");
    const BoxLayoutRow outer{ui.verticalLayout_12, "verticalLayout_12", page, 6,
                             {0, 0, 0, 0},         {ui.scrollAreaTads}, {}};
    expectBoxLayout(outer);
    QScrollArea* area = ui.scrollAreaTads;
    EXPECT_EQ(area->parentWidget(), page);
    // With no focus policy, the area itself is no stop when tabbing through the controls.
    EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->frameShadow(), QFrame::Plain);
    // With the horizontal bar switched off, content wider than the viewport would be cut off with
    // no way to reach it. That is why the width of the content is compared with the viewport
    // below.
    EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Resizable content follows the viewport's width. Without this the content widget would keep
    // its own size when the column changes.
    EXPECT_TRUE(area->widgetResizable());
    EXPECT_EQ(area->widget(), ui.scrollAreaWidgetTads);

    showPage(page);
    // The content takes the viewport's width and scrolls vertically.
    EXPECT_FALSE(area->horizontalScrollBar()->isVisible());
    // The comparison is with the viewport and not the area, because a visible vertical scroll bar
    // takes its width from the viewport.
    EXPECT_EQ(ui.scrollAreaWidgetTads->width(), area->viewport()->width());
    // Extra height goes to the final spacer; the blocks stay packed at the top.
    const int hint = ui.verticalLayout_97->sizeHint().height();
    // Hands the content layout its hinted height plus 300 pixels, so that what happens to the
    // surplus can be read off the items.
    ui.verticalLayout_97->setGeometry(QRect(0, 0, ui.scrollAreaWidgetTads->width(), hint + 300));
    // The first block starts right below the top margin of 12, so no surplus was placed above it.
    EXPECT_EQ(ui.frTadRef->y(), 12);
    // Index 15 is the closing spacer, the one item with stretch. Its hint of 50 plus the 300 extra
    // pixels makes 350.
    EXPECT_EQ(ui.verticalLayout_97->itemAt(15)->spacerItem()->geometry().height(), 50 + 300);
}

// Does for this page what the first test does for the local changes page, with extra checks for
// captions, frame styles and minimum sizes that the table does not hold.
TEST_F(TadLocatorPage, WidgetsStandInTheirPlaces) {
    // The content widget, not the page, is the parent of the blocks, because a scroll area shows
    // the children of the widget it was given.
    QWidget* const c = ui.scrollAreaWidgetTads;
    QLayout* const top = ui.verticalLayout_97;
    QWidget* const ref = ui.frTadRef;
    QLayout* const grid = ui.gridLayout_11;
    QWidget* const axis = ui.frTadsAxis;
    QWidget* const model = ui.frAdditionalsModel;
    // Grid places read row, column, row span and column span. gridLayout_11 has four columns:
    // captions and pick buttons take columns 0 and 1 or 2 and 3, while swCentralTool starts at
    // column 1 and spans two, so it straddles both halves in the middle row. lbRingDiameter and
    // its box have the content widget as parent because gridLayout_34 is nested in the top layout.
    expectWidgetRows(
        ui.pageTadsLocator,
        {
            {nullptr, "frTadRef", "QFrame", c, {top, 0}},
            {nullptr, "line_38", "QFrame", c, {top, 1}},
            {nullptr, "lbRings", "QLabel", c, {top, 2}},
            {nullptr, "frRingTypes", "QFrame", c, {top, 3}},
            {nullptr, "frRingHeight", "QFrame", c, {top, 5}},
            {nullptr, "frRingsParams", "QFrame", c, {top, 6}},
            {nullptr, "frTADArmsParams", "QFrame", c, {top, 7}},
            {nullptr, "line_2", "QFrame", c, {top, 8}},
            {nullptr, "cbTadsAxis", "QCheckBox", c, {top, 9}},
            {nullptr, "frTadsAxis", "QFrame", c, {top, 10}},
            {nullptr, "frAdditionalTadRef", "QFrame", c, {top, 11}},
            {nullptr, "frAdditionalsModel", "QFrame", c, {top, 12}},
            {nullptr, "line_32", "QFrame", c, {top, 13}},
            {nullptr, "pbResetToOriginal", "QPushButton", c, {top, 14}, kTall},
            // The right-hand TADs stand in the left column, the left-hand ones in the right column.
            {nullptr, "lbArm0_2", "QLabel", ref, {grid, 0, 0, 1, 2}},
            {nullptr, "lbArm1_2", "QLabel", ref, {grid, 0, 2, 1, 2}},
            {nullptr, "pbPickTADS1", "QPushButton", ref, {grid, 1, 0, 1, 2}},
            {nullptr, "pbPickTADS2", "QPushButton", ref, {grid, 1, 2, 1, 2}},
            {nullptr, "swCentralTool", "QStackedWidget", ref, {grid, 2, 1, 1, 2}},
            {nullptr, "lbArm2_2", "QLabel", ref, {grid, 3, 0, 1, 2}},
            {nullptr, "lbArm3_2", "QLabel", ref, {grid, 3, 2, 1, 2}},
            {nullptr, "pbPickTADS3", "QPushButton", ref, {grid, 4, 0, 1, 2}},
            {nullptr, "pbPickTADS4", "QPushButton", ref, {grid, 4, 2, 1, 2}},
            {nullptr, "lbArm2_3", "QLabel", ref, {grid, 5, 0, 1, 2}},
            {nullptr, "lbArm3_3", "QLabel", ref, {grid, 5, 2, 1, 2}},
            {nullptr, "pbPickTADS5", "QPushButton", ref, {grid, 6, 0, 1, 2}},
            {nullptr, "pbPickTADS6", "QPushButton", ref, {grid, 6, 2, 1, 2}},
            {nullptr, "pbConfirmManualPosition", "QPushButton", ref, {ui.verticalLayout_17, 1}, kTall},
            {nullptr,
             "tbRPEIcon_TADS",
             "QToolButton",
             ui.Page1,
             {ui.horizontalLayout_22, 0},
             "color: rgb(255, 255, 255);"},
            {nullptr, "pbAbortIdentification", "QPushButton", ui.page, {ui.verticalLayout_99, 0}},
            {nullptr, "lbRingType", "QLabel", ui.frRingTypes, {ui.horizontalLayout_21, 0}},
            {nullptr, "cbRingTolerant_TADS", "QCheckBox", ui.frRingTypes, {ui.horizontalLayout_21, 1}},
            {nullptr, "cbRingOvalized_TADS", "QCheckBox", ui.frRingTypes, {ui.horizontalLayout_21, 2}},
            {nullptr, "lbRingDiameter", "QLabel", c, {ui.gridLayout_34, 0, 0}},
            {nullptr, "dsbRingDiameter", "QDoubleSpinBox", c, {ui.gridLayout_34, 0, 1}},
            {nullptr, "lbRingHeight", "QLabel", ui.frRingHeight, {ui.gridLayout_28, 0, 0}},
            {nullptr, "dsbRingHeight", "QDoubleSpinBox", ui.frRingHeight, {ui.gridLayout_28, 0, 1}},
            {nullptr, "frRingManualParams", "QFrame", ui.frRingsParams, {ui.verticalLayout_57, 0}},
            {nullptr, "pbRedefineRingSizes", "QPushButton", ui.frRingsParams, {ui.verticalLayout_57, 1}},
            {nullptr, "lbCustomRingHoleDiameter", "QLabel", ui.frRingManualParams, {ui.glRings, 1, 0}},
            {nullptr,
             "dsbCustomRingHoleDiameter",
             "QDoubleSpinBox",
             ui.frRingManualParams,
             {ui.glRings, 1, 1}},
            {nullptr, "lbCustomRingHeight", "QLabel", ui.frRingManualParams, {ui.glRings, 2, 0}},
            {nullptr, "dsbCustomRingHeight", "QDoubleSpinBox", ui.frRingManualParams, {ui.glRings, 2, 1}},
            {nullptr, "line_53", "QFrame", ui.frTADArmsParams, {ui.glManualRings, 0, 0, 1, 2}},
            {nullptr, "label_14", "QLabel", ui.frTADArmsParams, {ui.glManualRings, 3, 0, 1, 2}},
            {nullptr, "lbArmThickness", "QLabel", ui.frTADArmsParams, {ui.glManualRings, 4, 0}},
            {nullptr, "dsbArmThickness", "QDoubleSpinBox", ui.frTADArmsParams, {ui.glManualRings, 4, 1}},
            {nullptr, "rbUseModelInsertDirection", "QRadioButton", axis, {ui.gridLayout_20, 0, 0}},
            {nullptr, "rbUseAverageInsertDirection", "QRadioButton", axis, {ui.gridLayout_20, 0, 1}},
            {nullptr, "label_35", "QLabel", axis, {ui.verticalLayout_98, 1}},
            {nullptr, "cbTADSaxis1", "QCheckBox", axis, {ui.gridLayout_18, 0, 0}},
            {nullptr, "cbTADSaxis2", "QCheckBox", axis, {ui.gridLayout_18, 0, 1}},
            {nullptr, "cbTADSaxis3", "QCheckBox", axis, {ui.gridLayout_18, 1, 0}},
            {nullptr, "cbTADSaxis4", "QCheckBox", axis, {ui.gridLayout_18, 1, 1}},
            {nullptr, "cbTADSaxis5", "QCheckBox", axis, {ui.gridLayout_18, 2, 0}},
            {nullptr, "cbTADSaxis6", "QCheckBox", axis, {ui.gridLayout_18, 2, 1}},
            {nullptr, "line_39", "QFrame", axis, {ui.verticalLayout_98, 3}},
            {nullptr,
             "pbImportUpperRefAdditional",
             "QPushButton",
             ui.frAdditionalTadRef,
             {ui.horizontalLayout_55, 0},
             kTall},
            {nullptr,
             "pbEditRefAdditional",
             "QPushButton",
             ui.frAdditionalTadRef,
             {ui.horizontalLayout_55, 1}},
            {nullptr,
             "pbRemoveUpperRefAdditional",
             "QPushButton",
             ui.frAdditionalTadRef,
             {ui.horizontalLayout_55, 2},
             kTall},
            {nullptr, "label_2", "QLabel", model, {ui.verticalLayout_13, 0}},
            {nullptr, "pbAlignRefModel", "QPushButton", model, {ui.verticalLayout_13, 1}},
            {nullptr, "pbUndoLastPoint", "QPushButton", model, {ui.horizontalLayout_19, 0}, kTall},
            {nullptr, "pbResetPairPoints", "QPushButton", model, {ui.horizontalLayout_19, 1}, kTall},
            {nullptr, "pbAlignFineRefModel", "QPushButton", model, {ui.verticalLayout_13, 3}},
        });
    // Index 4 is the gap the table leaves in the top layout. The places below fill the other gaps
    // the same way: index 0 of verticalLayout_17, indices 0 and 2 of verticalLayout_98 and index 2
    // of verticalLayout_13.
    expectPlace(ui.gridLayout_34, {top, 4});
    expectPlace(ui.gridLayout_11, {ui.verticalLayout_17, 0});
    expectPlace(ui.gridLayout_20, {ui.verticalLayout_98, 0});
    expectPlace(ui.gridLayout_18, {ui.verticalLayout_98, 2});
    expectPlace(ui.horizontalLayout_19, {ui.verticalLayout_13, 2});
    // Each caption spans the same two columns as the pick button below it, so centring puts the
    // text over the middle of the button.
    for (QLabel* caption : {ui.lbArm0_2, ui.lbArm1_2, ui.lbArm2_2, ui.lbArm3_2, ui.lbArm2_3, ui.lbArm3_3})
        EXPECT_EQ(caption->alignment(), Qt::AlignCenter) << caption->objectName().toStdString();
    // An unwrapped long text would raise the minimum width of the content, which has no horizontal
    // scroll bar to make up for it.
    EXPECT_TRUE(ui.lbRingType->wordWrap());
    EXPECT_TRUE(ui.label_35->wordWrap());

    // A frame of shape NoFrame draws nothing, so its shadow has no visible effect; it is pinned as
    // a plain property. The HLine entries are the separators between and inside the blocks.
    const struct {
        QFrame* frame;
        QFrame::Shape shape;
        QFrame::Shadow shadow;
    } frames[] = {
        {ui.frTadRef, QFrame::NoFrame, QFrame::Raised},
        {ui.line_38, QFrame::HLine, QFrame::Sunken},
        {ui.frRingsParams, QFrame::NoFrame, QFrame::Plain},
        {ui.line_2, QFrame::HLine, QFrame::Sunken},
        {ui.frTadsAxis, QFrame::NoFrame, QFrame::Plain},
        {ui.frAdditionalTadRef, QFrame::NoFrame, QFrame::Raised},
        {ui.frAdditionalsModel, QFrame::NoFrame, QFrame::Plain},
        {ui.line_32, QFrame::HLine, QFrame::Sunken},
        {ui.line_53, QFrame::HLine, QFrame::Sunken},
        {ui.line_39, QFrame::HLine, QFrame::Sunken},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.frame->objectName().toStdString());
        EXPECT_EQ(f.frame->frameShape(), f.shape);
        EXPECT_EQ(f.frame->frameShadow(), f.shadow);
    }
    // No minimum size is forced on these pick buttons, so the grid can size them by their hints.
    for (QPushButton* b : {ui.pbPickTADS1, ui.pbPickTADS2, ui.pbPickTADS3, ui.pbPickTADS4})
        EXPECT_EQ(b->minimumSize(), QSize(0, 0)) << b->objectName().toStdString();
    // Its button height sheet gives the reset button the height of its sisters.
    EXPECT_EQ(ui.pbResetToOriginal->minimumWidth(), 0);
    // Both buttons carry the same sheet, so their heights must agree whatever the font is.
    EXPECT_EQ(ui.pbResetToOriginal->minimumHeight(), ui.pbUndoLastPoint->minimumHeight());
    // Two buttons whose sheet had no effect would both report 0 and still pass the comparison
    // above, so the height must also be positive.
    EXPECT_GT(ui.pbResetToOriginal->minimumHeight(), 0);
    EXPECT_EQ(ui.frAdditionalTadRef->minimumSize(), QSize(0, 0));

    // The table has 65 rows. The page, the scroll area, its content widget and the two pages of
    // the inner stack bring the count to 70. The 18 layouts are the outer one, the ten box layouts
    // and the seven grids of the next test. The widgets Qt makes for itself, such as the viewport,
    // are not in the count.
    const FormObjects n = formObjectsOf(ui.pageTadsLocator);
    EXPECT_EQ(n.widgets, 70);
    EXPECT_EQ(n.layouts, 18);
    EXPECT_EQ(n.spacers, 1);
}

// Box layouts go through the shared row check. Grids have separate horizontal and vertical spacing
// and cells that may be empty, so they get a table and a loop of their own.
TEST_F(TadLocatorPage, LayoutsHoldTheirItemsWithTheirSpacingMarginsAndStretch) {
    QObject* const spacer = nullptr;
    // The stretch list of verticalLayout_97 has sixteen entries for its sixteen items, with the
    // only 1 on the closing spacer. In horizontalLayout_21 the factors 0, 1, 1 split spare width
    // evenly between the two ring boxes and leave the caption at its hinted width.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_97,
         "verticalLayout_97",
         ui.scrollAreaWidgetTads,
         6,
         {12, 12, 0, 0},
         {ui.frTadRef, ui.line_38, ui.lbRings, ui.frRingTypes, ui.gridLayout_34, ui.frRingHeight,
          ui.frRingsParams, ui.frTADArmsParams, ui.line_2, ui.cbTadsAxis, ui.frTadsAxis,
          ui.frAdditionalTadRef, ui.frAdditionalsModel, ui.line_32, ui.pbResetToOriginal, spacer},
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {ui.verticalLayout_17,
         "verticalLayout_17",
         ui.frTadRef,
         6,
         {0, 0, 0, 0},
         {ui.gridLayout_11, ui.pbConfirmManualPosition},
         {}},
        {ui.horizontalLayout_22,
         "horizontalLayout_22",
         ui.Page1,
         6,
         {-1, 1, -1, -1},
         {ui.tbRPEIcon_TADS},
         {}},
        {ui.verticalLayout_99,
         "verticalLayout_99",
         ui.page,
         6,
         {11, 11, 11, 11},
         {ui.pbAbortIdentification},
         {}},
        {ui.horizontalLayout_21,
         "horizontalLayout_21",
         ui.frRingTypes,
         6,
         {0, 0, 0, 0},
         {ui.lbRingType, ui.cbRingTolerant_TADS, ui.cbRingOvalized_TADS},
         {0, 1, 1}},
        {ui.verticalLayout_57,
         "verticalLayout_57",
         ui.frRingsParams,
         6,
         {0, 0, 0, 0},
         {ui.frRingManualParams, ui.pbRedefineRingSizes},
         {}},
        {ui.verticalLayout_98,
         "verticalLayout_98",
         ui.frTadsAxis,
         6,
         {0, 0, 0, 0},
         {ui.gridLayout_20, ui.label_35, ui.gridLayout_18, ui.line_39},
         {}},
        {ui.horizontalLayout_55,
         "horizontalLayout_55",
         ui.frAdditionalTadRef,
         6,
         {0, 0, 0, 0},
         {ui.pbImportUpperRefAdditional, ui.pbEditRefAdditional, ui.pbRemoveUpperRefAdditional},
         {}},
        {ui.verticalLayout_13,
         "verticalLayout_13",
         ui.frAdditionalsModel,
         6,
         {0, 0, 0, 0},
         {ui.label_2, ui.pbAlignRefModel, ui.horizontalLayout_19, ui.pbAlignFineRefModel},
         {}},
        {ui.horizontalLayout_19,
         "horizontalLayout_19",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.pbUndoLastPoint, ui.pbResetPairPoints},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // Index 15 is the last item, so the spacer stands below the reset button and keeps the blocks
    // packed at the top.
    expectExpandingSpacer(ui.verticalLayout_97, 15, {20, 50});

    // A null in the second column marks a grid nested in another layout. Margins read left, top,
    // right, bottom: gridLayout_20 keeps 10 pixels above and below, gridLayout_18 only above.
    const struct {
        QGridLayout* grid;
        QWidget* manages;
        QMargins margins;
        int horizontal, vertical;
    } grids[] = {
        {ui.gridLayout_11, nullptr, {0, 0, 0, 0}, 6, 6},
        {ui.gridLayout_34, nullptr, {0, 0, 0, 0}, 6, 6},
        {ui.gridLayout_28, ui.frRingHeight, {0, 0, 0, 0}, 6, 6},
        {ui.glRings, ui.frRingManualParams, {0, 0, 0, 0}, 6, 6},
        {ui.glManualRings, ui.frTADArmsParams, {0, 0, 0, 0}, 6, 6},
        {ui.gridLayout_20, nullptr, {0, 10, 0, 10}, 6, 6},
        {ui.gridLayout_18, nullptr, {0, 10, 0, 0}, 6, 10},
    };
    for (const auto& g : grids) {
        SCOPED_TRACE(g.grid->objectName().toStdString());
        // QWidget::layout() returns only the top layout of a widget, so this question makes sense
        // just for the four grids that manage one.
        if (g.manages) {
            EXPECT_EQ(g.manages->layout(), g.grid);
        }
        EXPECT_EQ(g.grid->contentsMargins(), g.margins);
        // The two directions are asked for separately because gridLayout_18 has 6 across and 10
        // down, for which spacing() would give only -1.
        EXPECT_EQ(g.grid->horizontalSpacing(), g.horizontal);
        EXPECT_EQ(g.grid->verticalSpacing(), g.vertical);
    }
    // Rows 1 and 2 of the arm grid and row 0 of the ring grid stay empty.
    for (int column = 0; column < 2; ++column) {
        // itemAtPosition gives null for an empty cell. The gap matters because the later rows are
        // addressed by number: label_14 stands in row 3 and the arm thickness in row 4.
        EXPECT_EQ(ui.glManualRings->itemAtPosition(1, column), nullptr);
        EXPECT_EQ(ui.glManualRings->itemAtPosition(2, column), nullptr);
        // The ring grid begins in row 1 with the hole diameter, followed by the height in row 2.
        EXPECT_EQ(ui.glRings->itemAtPosition(0, column), nullptr);
    }
}

// Takes each box through its start value, one step up and both limits, in that order, because each
// step overwrites the value the one before it checked.
TEST_F(TadLocatorPage, SpinBoxesStepWithoutFocusInTheirRanges) {
    // Each start value lies at least one step below its maximum, so the step up in the loop is not
    // cut off. Each minimum lies above 0, so setting 0 is out of range for all five boxes.
    const struct {
        QDoubleSpinBox* box;
        double minimum, maximum, value;
    } rows[] = {
        {ui.dsbRingDiameter, 4.3, 6.0, 4.3},
        {ui.dsbRingHeight, 1.0, 3.0, 1.0},
        {ui.dsbCustomRingHoleDiameter, 1.0, 3.0, 2.25},
        {ui.dsbCustomRingHeight, 1.0, 5.0, 1.0},
        {ui.dsbArmThickness, 1.0, 3.0, 1.0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        // With no focus policy, neither a click nor the tab key gives the box keyboard focus.
        // Stepping still works, because stepUp() does not depend on focus.
        EXPECT_EQ(r.box->focusPolicy(), Qt::NoFocus);
        // A double spin box rounds its value to its decimals. With one decimal, the start value
        // 2.25 of dsbCustomRingHoleDiameter could not be held.
        EXPECT_EQ(r.box->decimals(), 2);
        EXPECT_DOUBLE_EQ(r.box->singleStep(), 0.1);
        EXPECT_DOUBLE_EQ(r.box->minimum(), r.minimum);
        EXPECT_DOUBLE_EQ(r.box->maximum(), r.maximum);
        EXPECT_DOUBLE_EQ(r.box->value(), r.value);
        r.box->stepUp();
        // Adding 0.1 in binary floating point is not exact, so the step is compared with a
        // tolerance. The ring diameter goes from 4.3 to 4.4, the custom hole diameter from 2.25 to
        // 2.35.
        EXPECT_NEAR(r.box->value(), r.value + 0.1, 1e-9);
        // One above the maximum must be clamped: for the ring diameter, 7.0 comes back as 6.0.
        r.box->setValue(r.maximum + 1);
        EXPECT_DOUBLE_EQ(r.box->value(), r.maximum);
        // Clamps at the other end: for the ring diameter, 0 comes back as 4.3.
        r.box->setValue(0);
        EXPECT_DOUBLE_EQ(r.box->value(), r.minimum);
    }
}

// Here the kind of a control does not tell how it behaves: two check boxes exclude each other
// while two radio buttons do not, so both the flags and the clicks are tested.
TEST_F(TadLocatorPage, RingTypesAreExclusiveAndEverythingElseIndependent) {
    // Qt makes radio buttons exclusive by default and check boxes not. The form has to turn this
    // round for the ring boxes and for the two direction buttons, and the last flag of these rows
    // pins that.
    expectButtonRows({
        {ui.cbRingTolerant_TADS, true, false, true},
        {ui.cbRingOvalized_TADS, true, false, true},
        {ui.rbUseModelInsertDirection, true, false, false},
        {ui.rbUseAverageInsertDirection, true, false, false},
        {ui.pbAlignRefModel, true, false, false},
        {ui.cbTadsAxis, true, false, false},
        {ui.cbTADSaxis1, true, false, false},
        {ui.cbTADSaxis6, true, false, false},
    });
    // pbAlignRefModel is the page's only checkable push button.
    for (QPushButton* b : ui.pageTadsLocator->findChildren<QPushButton*>())
        EXPECT_EQ(b->isCheckable(), b == ui.pbAlignRefModel) << b->objectName().toStdString();

    // The ovalized box goes first, so that the next click has a checked sibling to clear.
    ui.cbRingOvalized_TADS->click();
    EXPECT_TRUE(ui.cbRingOvalized_TADS->isChecked());
    // Both boxes are children of frRingTypes, which is what makes them one exclusive group.
    ui.cbRingTolerant_TADS->click();
    EXPECT_TRUE(ui.cbRingTolerant_TADS->isChecked());
    EXPECT_FALSE(ui.cbRingOvalized_TADS->isChecked());
    ui.cbRingTolerant_TADS->click();  // the checked ring stays checked
    EXPECT_TRUE(ui.cbRingTolerant_TADS->isChecked());

    // The direction buttons and the axes are independent; the tool keeps one direction.
    ui.rbUseModelInsertDirection->click();
    // With Qt's default for radio buttons, this click would clear the model direction.
    ui.rbUseAverageInsertDirection->click();
    EXPECT_TRUE(ui.rbUseModelInsertDirection->isChecked() && ui.rbUseAverageInsertDirection->isChecked());
    for (QCheckBox* box :
         {ui.cbTADSaxis1, ui.cbTADSaxis2, ui.cbTADSaxis3, ui.cbTADSaxis4, ui.cbTADSaxis5, ui.cbTADSaxis6})
        box->click();
    // A second loop after all six clicks is needed: checking each box right after its own click
    // would miss a later click that cleared an earlier box.
    for (QCheckBox* box :
         {ui.cbTADSaxis1, ui.cbTADSaxis2, ui.cbTADSaxis3, ui.cbTADSaxis4, ui.cbTADSaxis5, ui.cbTADSaxis6})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // The ring choice made at the start must still stand after the clicks on the directions and
    // axes.
    EXPECT_TRUE(ui.cbRingTolerant_TADS->isChecked());
}

// Checks the small stack in the middle of the pick grid: which page it opens on, and that the
// picture on that page really loads.
TEST_F(TadLocatorPage, InnerStackShowsTheExpanderFirst) {
    QStackedWidget* stack = ui.swCentralTool;
    // The checks below rely on exactly two pages, so a different count ends the test here.
    ASSERT_EQ(stack->count(), 2);
    EXPECT_EQ(stack->widget(0), ui.Page1);
    EXPECT_EQ(stack->widget(1), ui.page);
    EXPECT_EQ(stack->currentWidget(), ui.Page1);
    // Neither page carries a sheet. The white text colour of the picture button is set on the
    // button itself, as its table row shows.
    EXPECT_EQ(ui.Page1->styleSheet(), "");
    EXPECT_EQ(ui.page->styleSheet(), "");

    QToolButton* icon = ui.tbRPEIcon_TADS;
    EXPECT_EQ(icon->iconSize(), QSize(90, 90));
    // The text below the picture comes from the translation step, not from this property.
    EXPECT_EQ(icon->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Stops the test before a pixmap is asked of an empty icon.
    ASSERT_FALSE(icon->icon().isNull());
    // An icon made from a file name is not null even if the file cannot be read. Only drawing it
    // at the size in use shows that the picture is there.
    EXPECT_FALSE(icon->icon().pixmap(QSize(90, 90), QIcon::Normal, QIcon::Off).isNull());
}

// Checks the order twice, in the focus chain and among the children of the frame, because each
// shows something the other does not. Reordering the lines that create the buttons changes how the
// tab key moves through them.
TEST_F(TadLocatorPage, FocusFollowsCreationOrderWithTheLeftPosteriorPickFirst) {
    // The form sets no tab order: the chain follows creation, and the pick buttons were created
    // posterior left, anterior left, posterior right, anterior right, optional right, optional left.
    const QList<QPushButton*> picks = {ui.pbPickTADS4, ui.pbPickTADS2, ui.pbPickTADS3,
                                       ui.pbPickTADS1, ui.pbPickTADS5, ui.pbPickTADS6};
    QList<QPushButton*> chain;
    // The focus chain is a ring, so the walk can start at any pick. It proves the order in which
    // they follow one another; that pbPickTADS4 comes first is shown by the children below.
    QWidget* w = ui.pbPickTADS4;
    // The walk ends when six picks are found. Because the ring has no end, the guard of 2000 steps
    // stops it if one of them is missing from the chain.
    for (int guard = 0; guard < 2000 && chain.size() < picks.size(); ++guard, w = w->nextInFocusChain()) {
        // Other widgets lie between the picks in the chain and are passed over, so only the
        // relative order of the picks counts.
        if (auto* b = qobject_cast<QPushButton*>(w); b && picks.contains(b)) chain << b;
    }
    EXPECT_EQ(chain, picks);
    // In the children of the frame the creation order shows up too.
    QList<QPushButton*> created;
    // children() keeps the order in which objects were added to their parent. The frame's labels,
    // layouts and other buttons are filtered out.
    for (QObject* child : ui.frTadRef->children())
        if (auto* b = qobject_cast<QPushButton*>(child); b && picks.contains(b)) created << b;
    EXPECT_EQ(created, picks);
}

// Builds the form twice. The plain copy shows the wording itself, the marked copy shows whether a
// text went through translation, since a string set directly carries no mark.
TEST(LocalChangesAndTadTexts, EveryTextComesFromTheTranslationLayer) {
    // Has to come before setupUi, which puts the pictures into the form.
    initMainWindowFormResources();
    QMainWindow plainWindow;
    Ui_MainWindow plain;
    plain.setupUi(&plainWindow);
    // MarkedForm holds both the window and the form, so the two references below stay valid as
    // long as it lives, to the end of the test.
    MarkedForm markedForm;
    QMainWindow& markedWindow = markedForm.window;
    Ui_MainWindow& marked = markedForm.ui;
    // These two tool tips are each shared by six controls, the pick buttons and the axis boxes.
    const char* const pick = "Pick a point on the upper flat surface of the ScanBody";
    const char* const axis = "check it for enable a common\ninsert direction on this TAD";
    // Columns are object name, text, tool tip and unit suffix. A null text is used where there is
    // no caption to compare: on the slider, on the spin boxes, and on the two preferred radius
    // buttons, whose captions the form leaves alone. The name of an object need not match its
    // caption: cbRingTolerant_TADS reads "Standard".
    expectTextRows(
        &plainWindow, &markedWindow,
        {
            {"label_16", "Active arch model"},
            {"pbUpperActiveArch", "Upper\narch"},
            {"pbLowerActiveArch", "Lower\narch"},
            {"cbShowArchesModels", "Show arches models"},
            {"label_4", "Editing tools"},
            {"pbSmoothTool", "Smooth"},
            {"pbAddRemoveTool", "Add/Remove"},
            {"lbRadius", "Radius"},
            {"lbRadiusValue", ""},
            {"hsLocalSmoothStrength", nullptr, ""},
            {"lbAddMaterial", ""},
            {"lbRemoveMaterial", ""},
            {"lbDisplacement", "Intensity"},
            {"lbSmoothing", "Intensity"},
            {"lbStrenghValue", ""},
            {"lbDisplacementValue", ""},
            {"pbDefaultRadius_LocalChanges", "Default", "Set the radius to default value"},
            {"pbPrefRadius1_LocalChanges", nullptr, "Set the radius to the first preferred value"},
            {"pbPrefRadius2_LocalChanges", nullptr, "Set the radius to the second preferred value"},
            {"pbUndoLocalChange", "Undo"},
            {"pbRedoLocalChange", "Redo"},
            {"pbTubeLeft_LocalChanges", "Edit\nleft tube"},
            {"pbTubeRight_LocalChanges", "Edit\nright tube"},
            {"pbExportInternalModels", "Export models"},
            {"cbShowWexaPreviewMode", "Show as preview mode"},
            {"pbApplyChanges", "Apply changes"},
            {"pbCancelChanges", "Cancel changes"},
            {"pbPickTADS4", "Identify", pick},
            {"lbArm3_2", "Posterior left"},
            {"lbArm2_2", "Posterior right"},
            {"lbArm2_3", "Optional right"},
            {"pbPickTADS2", "Identify", pick},
            {"pbPickTADS3", "Identify", pick},
            {"lbArm3_3", "Optional left"},
            {"lbArm0_2", "Anterior right"},
            {"pbPickTADS1", "Identify", pick},
            {"lbArm1_2", "Anterior left"},
            {"pbPickTADS5", "Identify", pick},
            {"pbPickTADS6", "Identify", pick},
            {"pbConfirmManualPosition", "Confirm position"},
            {"lbRings", "Ring parameters"},
            {"lbRingType", "Ring Type:"},
            {"cbRingTolerant_TADS", "Standard"},
            {"cbRingOvalized_TADS", "Ovalized"},
            {"dsbRingDiameter", nullptr, "", "mm"},
            {"lbRingDiameter", "External diameter"},
            {"lbRingHeight", "Height"},
            {"dsbRingHeight", nullptr, "", "mm"},
            {"dsbCustomRingHeight", nullptr, "", "mm"},
            {"dsbCustomRingHoleDiameter", nullptr, "", "mm"},
            {"lbCustomRingHoleDiameter", "Hole diameter"},
            {"lbCustomRingHeight", "Height"},
            {"pbRedefineRingSizes", "Redefine ring parameters"},
            {"lbArmThickness", "Arm thickness"},
            {"dsbArmThickness", nullptr, "", "mm"},
            {"label_14", "TAD arm's parameters"},
            {"cbTadsAxis", "Use a common insertion direction"},
            {"rbUseModelInsertDirection", "Framework\ninsertion\ndirection",
             "Uses the vertical insertion direction of the model for all selected TAD axes"},
            {"rbUseAverageInsertDirection", "Average of\nselected axis\ndirection",
             "Use the average direction of the selected TADs axes as common insertion direction"},
            {"label_35", "Select the TADs axes to be unified to a common insertion direction"},
            {"cbTADSaxis1", "Anterior\nright", axis},
            {"cbTADSaxis2", "Anterior\nleft", axis},
            {"cbTADSaxis3", "Posterior\nright", axis},
            {"cbTADSaxis4", "Posterior\nleft", axis},
            {"cbTADSaxis5", "Optional\nright", axis},
            {"cbTADSaxis6", "Optional\nleft", axis},
            {"pbImportUpperRefAdditional", "Import\nmodel",
             "Import an additional reference model with scan body"},
            {"pbEditRefAdditional", "Edit\nmodel", "Edit model"},
            {"pbRemoveUpperRefAdditional", "Remove\nmodel", "Remove the additional reference model"},
            {"label_2", "Additional scan body model"},
            {"pbAlignRefModel", "Align with 3 points",
             "Align the additional reference model with 3 pairs of points"},
            {"pbUndoLastPoint", "Undo\nlast point", "Redefine last selected point"},
            {"pbResetPairPoints", "Reset\npairs", "Reset the aligment points"},
            {"pbAlignFineRefModel", "Register model",
             "Complete the aligment of the additional reference model"},
            {"pbResetToOriginal", "Reset to original model", "Reset all removing the identified TADS"},
            {"tbRPEIcon_TADS", "K2710"},
            {"pbAbortIdentification", "Abort\nidentification"},
        });
    // The table finds wrong wording only for the objects it names. This sweep covers the page as a
    // whole, and an empty result means that no text without a mark was found.
    EXPECT_EQ(unmarkedTexts(marked.pageLocalChanges), "");
    EXPECT_EQ(unmarkedTexts(marked.pageTadsLocator), "");
}

// Fixes what a language change does to a page already in use. Texts the form owns are set again,
// which wipes what a tool wrote into them, while texts and values it does not own stay as they
// are.
TEST_F(LocalChangesPage, TranslationEmptiesTheValueLabelsAndLeavesThePreferredRadiusCaptions) {
    // What a tool wrote; a language change runs the translation step again.
    for (QLabel* l :
         {ui.lbRadiusValue, ui.lbDisplacementValue, ui.lbStrenghValue, ui.lbAddMaterial, ui.lbRemoveMaterial})
        l->setText("12");
    // The strength slider has no caption; its tool tip is what the translation step resets.
    ui.hsLocalSmoothStrength->setToolTip("30");
    ui.pbPrefRadius1_LocalChanges->setText("2.5");
    ui.pbPrefRadius2_LocalChanges->setText("4.0");
    // The same step that a language change triggers, run here directly on the fixture's window.
    ui.retranslateUi(&window);
    // A tool that shows values in these labels has to write them again after a language change.
    for (QLabel* l :
         {ui.lbRadiusValue, ui.lbDisplacementValue, ui.lbStrenghValue, ui.lbAddMaterial, ui.lbRemoveMaterial})
        EXPECT_TRUE(l->text().isEmpty()) << l->objectName().toStdString();
    EXPECT_TRUE(ui.hsLocalSmoothStrength->toolTip().isEmpty());
    // The two captions survive because the translation step sets only the tool tips of these
    // buttons.
    EXPECT_EQ(ui.pbPrefRadius1_LocalChanges->text(), "2.5");
    EXPECT_EQ(ui.pbPrefRadius2_LocalChanges->text(), "4.0");
    // The translation step changes no value, check state, style sheet or stack index.
    ui.hsLocalSmoothRadius->setValue(77);
    // Both settings differ from the form's start values, 77 against 10 and page 1 against page 0,
    // so a step that reset them would be noticed.
    ui.swCentralTool->setCurrentIndex(1);
    ui.retranslateUi(&window);
    EXPECT_EQ(ui.hsLocalSmoothRadius->value(), 77);
    EXPECT_EQ(ui.swCentralTool->currentIndex(), 1);
}
