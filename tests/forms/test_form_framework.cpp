// The main window form's framework page (9): the scroll area and its three blocks, the summary grid
// whose captions do not follow their rows, the ring type group and the independent options, the export
// column's spacing and button heights, the texts and the signals the framework tool connects to.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

using FrameworkPage = FormPageTest;

}  // namespace

// The page nests step by step: verticalLayout_49 holds the scroll area, whose content widget
// stacks the overview, ring and export blocks in verticalLayout_136. The summary is a frame inside
// the overview block. The parent column of the table checks this nesting, the place column the
// position within it.
TEST_F(FrameworkPage, WidgetsStandInTheirBlocksWithTheirProperties) {
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageOrthoFramework), 9);
    QWidget* const overview = ui.frame_7;
    QWidget* const summary = ui.frParameters_FrameWork;
    QWidget* const rings = ui.frRingChoice_FrameWork;
    QWidget* const exports = ui.frCommands_FrameWork;
    QWidget* const content = ui.scrollAreaWidgetFramework;
    // Indexes skipped in the table belong to items that are no widgets: gridLayout_15 at 2 in
    // verticalLayout_21, horizontalLayout_17 at 1 in verticalLayout_16, and the spacer at 0 in
    // verticalLayout_29. In both grids, column 0 has the caption and column 1 the value.
    const WidgetRow rows[] = {
        {ui.scrollArea, "scrollArea", "QScrollArea", ui.pageOrthoFramework, {ui.verticalLayout_49, 0}},
        {ui.frame_7, "frame_7", "QFrame", content, {ui.verticalLayout_136, 0}},
        {ui.l0_FrameWork, "l0_FrameWork", "QLabel", overview, {ui.verticalLayout_21, 0}},
        {ui.line_8, "line_8", "QFrame", overview, {ui.verticalLayout_21, 1}},
        {ui.lbProjectType, "lbProjectType", "QLabel", overview, {ui.gridLayout_15, 0, 0}},
        {ui.lbModel, "lbModel", "QLabel", overview, {ui.gridLayout_15, 0, 1}},
        {ui.label_45, "label_45", "QLabel", overview, {ui.gridLayout_15, 1, 0}},
        {ui.lbPreactivation, "lbPreactivation", "QLabel", overview, {ui.gridLayout_15, 1, 1}},
        {ui.frParameters_FrameWork, "frParameters_FrameWork", "QFrame", overview, {ui.verticalLayout_21, 3}},
        {ui.l1_FrameWork, "l1_FrameWork", "QLabel", summary, {ui.gridLayout_7, 0, 0}},
        {ui.lbBandsThickness, "lbBandsThickness", "QLabel", summary, {ui.gridLayout_7, 0, 1}},
        {ui.l2_FrameWork, "l2_FrameWork", "QLabel", summary, {ui.gridLayout_7, 1, 0}},
        {ui.lbBandsInternalOffset, "lbBandsInternalOffset", "QLabel", summary, {ui.gridLayout_7, 1, 1}},
        {ui.l3_FrameWork, "l3_FrameWork", "QLabel", summary, {ui.gridLayout_7, 2, 0}},
        {ui.lbExtensionsThickness, "lbExtensionsThickness", "QLabel", summary, {ui.gridLayout_7, 2, 1}},
        {ui.l4_FrameWork, "l4_FrameWork", "QLabel", summary, {ui.gridLayout_7, 3, 0}},
        {ui.lbExtensionsInternalOffset,
         "lbExtensionsInternalOffset",
         "QLabel",
         summary,
         {ui.gridLayout_7, 3, 1}},
        {ui.l5_FrameWork, "l5_FrameWork", "QLabel", summary, {ui.gridLayout_7, 4, 0}},
        {ui.lbArmsDiameter, "lbArmsDiameter", "QLabel", summary, {ui.gridLayout_7, 4, 1}},
        // The caption numbering does not follow the rows.
        {ui.l7_FrameWork, "l7_FrameWork", "QLabel", summary, {ui.gridLayout_7, 5, 0}},
        {ui.lbRingsDiameter, "lbRingsDiameter", "QLabel", summary, {ui.gridLayout_7, 5, 1}},
        {ui.l6_FrameWork, "l6_FrameWork", "QLabel", summary, {ui.gridLayout_7, 6, 0}},
        {ui.lbSupportDiameter, "lbSupportDiameter", "QLabel", summary, {ui.gridLayout_7, 6, 1}},
        {ui.line_21, "line_21", "QFrame", overview, {ui.verticalLayout_21, 4}},
        {ui.frRingChoice_FrameWork, "frRingChoice_FrameWork", "QFrame", content, {ui.verticalLayout_136, 1}},
        {ui.label_17, "label_17", "QLabel", rings, {ui.verticalLayout_16, 0}},
        {ui.cbRingStandard_FrameWorks,
         "cbRingStandard_FrameWorks",
         "QCheckBox",
         rings,
         {ui.horizontalLayout_17, 0}},
        {ui.cbRingTolerant_FrameWorks,
         "cbRingTolerant_FrameWorks",
         "QCheckBox",
         rings,
         {ui.horizontalLayout_17, 1}},
        {ui.cbRingOvalized_FrameWorks,
         "cbRingOvalized_FrameWorks",
         "QCheckBox",
         rings,
         {ui.horizontalLayout_17, 2}},
        {ui.cbUseSingleTadsDirection,
         "cbUseSingleTadsDirection",
         "QCheckBox",
         rings,
         {ui.verticalLayout_16, 2}},
        {ui.pbRebuildFrameWork, "pbRebuildFrameWork", "QPushButton", rings, {ui.verticalLayout_16, 3}},
        {ui.frCommands_FrameWork, "frCommands_FrameWork", "QFrame", content, {ui.verticalLayout_136, 2}},
        {ui.frame_3, "frame_3", "QFrame", exports, {ui.verticalLayout_29, 1}},
        {ui.pbExportFrameWork, "pbExportFrameWork", "QPushButton", exports, {ui.verticalLayout_29, 2}},
        {ui.pbExport3DW, "pbExport3DW", "QPushButton", exports, {ui.verticalLayout_29, 3}},
        {ui.cbExportArches, "cbExportArches", "QCheckBox", exports, {ui.verticalLayout_29, 4}},
        {ui.cbExportArchesSupports,
         "cbExportArchesSupports",
         "QCheckBox",
         exports,
         {ui.verticalLayout_29, 5}},
        {ui.cbExportCompacted, "cbExportCompacted", "QCheckBox", exports, {ui.verticalLayout_29, 6}},
    };
    for (const WidgetRow& r : rows) {
        SCOPED_TRACE(r.name);
        expectWidget(&window, r);
        EXPECT_TRUE(r.widget->isEnabled());
        // Only the export buttons have a minimum height of their own, and only they and the export block
        // a style sheet.
        const bool tall = r.widget == ui.pbExportFrameWork || r.widget == ui.pbExport3DW;
        // The two tall buttons are left out, since the min-height of a style sheet can itself
        // change minimumSize() once Qt has polished the widget.
        if (!tall) {
            EXPECT_EQ(r.widget->minimumSize(), QSize(0, 0));
        }
        EXPECT_EQ(r.widget->styleSheet(), tall ? "QPushButton{min-height: 2em;}" : "");
        if (auto* b = qobject_cast<QAbstractButton*>(r.widget)) {
            EXPECT_FALSE(b->isChecked());
            EXPECT_EQ(b->isCheckable(), qobject_cast<QCheckBox*>(b) != nullptr);
            // Automatic exclusion works among sibling buttons that have it switched on.
            // cbUseSingleTadsDirection has the same parent as the three ring boxes, so with the
            // flag set, ticking it would clear the chosen ring type; for that box the expression
            // gives false.
            const bool ring =
                r.parent == rings && b != ui.cbUseSingleTadsDirection && b != ui.pbRebuildFrameWork;
            EXPECT_EQ(b->autoExclusive(), ring);
        }
        if (auto* label = qobject_cast<QLabel*>(r.widget)) {
            const bool value = label == ui.lbModel || label == ui.lbPreactivation;
            EXPECT_EQ(label->alignment(), value ? Qt::AlignRight | Qt::AlignTrailing | Qt::AlignVCenter
                                                : Qt::AlignLeft | Qt::AlignVCenter);
            // A wrapping label can trade width for height, whereas the others need room for their
            // longest line. Without wrapping, a long text in lbModel would widen the whole block
            // and could bring in the horizontal scroll bar that a later test rules out.
            EXPECT_EQ(label->wordWrap(), label == ui.lbModel || label == ui.l4_FrameWork);
        }
    }
    expectFrames({
        {ui.scrollArea, QFrame::NoFrame, QFrame::Plain},
        {ui.frame_7, QFrame::NoFrame, QFrame::Raised},
        {ui.line_8, QFrame::HLine, QFrame::Sunken},
        {ui.frParameters_FrameWork, QFrame::NoFrame, QFrame::Plain},
        {ui.line_21, QFrame::HLine, QFrame::Sunken},
        {ui.frRingChoice_FrameWork, QFrame::NoFrame, QFrame::Raised},
        {ui.frCommands_FrameWork, QFrame::NoFrame, QFrame::Raised},
        {ui.frame_3, QFrame::NoFrame, QFrame::Raised},
    });
    EXPECT_EQ(ui.scrollArea->widget(), ui.scrollAreaWidgetFramework);
    // With widgetResizable the content takes the viewport's size as long as that is not below its
    // own minimum; the low column test relies on this.
    EXPECT_TRUE(ui.scrollArea->widgetResizable());
    // The local changes tool looks in the empty host for a check box the form does not make.
    EXPECT_TRUE(ui.frame_3->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(ui.frame_3->findChild<QCheckBox*>("m_cbEnableTubes"), nullptr);
    // 40 widgets, 9 layouts and 2 spacers.
    const FormObjects objects = formObjectsOf(ui.pageOrthoFramework);
    // The table's 38 rows, the content widget and the page itself make 40. An object added to the
    // page has to be added to these counts as well as to the tables.
    EXPECT_EQ(objects.widgets, 40);
    EXPECT_EQ(objects.layouts, 9);
    EXPECT_EQ(objects.spacers, 2);
}

// Margins of 0 at the sides of the blocks leave the 11 pixels of verticalLayout_49 as the inset of
// the whole page. The bottom 10 of verticalLayout_16 add to the 6 of verticalLayout_136, which
// puts 16 pixels between the rebuild button and the export block.
TEST_F(FrameworkPage, LayoutsGridsAndSpacers) {
    QObject* const spacer = nullptr;
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_49,
         "verticalLayout_49",
         ui.pageOrthoFramework,
         6,
         {11, 11, 11, 11},
         {ui.scrollArea},
         {}},
        {ui.verticalLayout_136,
         "verticalLayout_136",
         ui.scrollAreaWidgetFramework,
         6,
         {0, 0, 0, 0},
         {ui.frame_7, ui.frRingChoice_FrameWork, ui.frCommands_FrameWork, spacer},
         {}},
        {ui.verticalLayout_21,
         "verticalLayout_21",
         ui.frame_7,
         6,
         {0, 0, 0, 0},
         {ui.l0_FrameWork, ui.line_8, ui.gridLayout_15, ui.frParameters_FrameWork, ui.line_21},
         {}},
        {ui.verticalLayout_16,
         "verticalLayout_16",
         ui.frRingChoice_FrameWork,
         6,
         {0, 0, 0, 10},
         {ui.label_17, ui.horizontalLayout_17, ui.cbUseSingleTadsDirection, ui.pbRebuildFrameWork},
         {}},
        {ui.horizontalLayout_17,
         "horizontalLayout_17",
         nullptr,
         6,
         {0, 0, 0, 0},
         {ui.cbRingStandard_FrameWorks, ui.cbRingTolerant_FrameWorks, ui.cbRingOvalized_FrameWorks},
         {}},
        // The export column is the one layout of the page with wider spacing.
        {ui.verticalLayout_29,
         "verticalLayout_29",
         ui.frCommands_FrameWork,
         15,
         {0, 0, 0, 0},
         {spacer, ui.frame_3, ui.pbExportFrameWork, ui.pbExport3DW, ui.cbExportArches,
          ui.cbExportArchesSupports, ui.cbExportCompacted},
         {}},
        {ui.verticalLayout_35, "verticalLayout_35", ui.frame_3, 6, {0, 6, 0, 6}, {}, {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // An Expanding spacer may also shrink below the size it asks for, so 40 and 20 are wishes, not
    // minimums: when the content is at its minimum height, both fall to nothing. No stretch factor
    // is set, so the policy alone lets them take spare height.
    expectSpacer(ui.verticalLayout_136, 3, {20, 40}, QSizePolicy::Minimum, QSizePolicy::Expanding);
    expectSpacer(ui.verticalLayout_29, 0, {20, 20}, QSizePolicy::Minimum, QSizePolicy::Expanding);

    // QGridLayout::spacing() returns -1 when the horizontal and vertical spacing differ, so one
    // comparison with 6 covers both directions.
    EXPECT_EQ(ui.gridLayout_15->spacing(), 6);
    EXPECT_EQ(ui.gridLayout_15->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(ui.gridLayout_15->columnStretch(0), 0);
    EXPECT_EQ(ui.gridLayout_15->columnStretch(1), 1);
    EXPECT_EQ(ui.gridLayout_15->rowCount(), 2);
    EXPECT_EQ(ui.gridLayout_7->spacing(), 6);
    EXPECT_EQ(ui.frParameters_FrameWork->layout(), ui.gridLayout_7);
    EXPECT_EQ(ui.gridLayout_7->contentsMargins(), QMargins(0, 0, 0, 0));
    // The two grids stretch opposite columns. Here the captions take the spare width and the
    // values keep to the width they ask for; in gridLayout_15 it is the value column that grows.
    EXPECT_EQ(ui.gridLayout_7->columnStretch(0), 2);
    EXPECT_EQ(ui.gridLayout_7->columnStretch(1), 0);
    EXPECT_EQ(ui.gridLayout_7->rowCount(), 7);
    EXPECT_EQ(ui.gridLayout_7->columnCount(), 2);
    EXPECT_EQ(ui.gridLayout_7->count(), 14);
}

// Labels take no keyboard focus by default, so unlike on a page of input fields this order has no
// effect on the Tab key. It does set the order of children() and findChildren(), so code that
// walks the labels by position would notice a change.
TEST_F(FrameworkPage, CreationOrderOfTheSummaryAndTheOverview) {
    // The summary is built in the order its texts are set, not row by row.
    const QStringList summary = {"lbArmsDiameter",        "l1_FrameWork",
                                 "lbRingsDiameter",       "lbBandsThickness",
                                 "l2_FrameWork",          "lbSupportDiameter",
                                 "lbBandsInternalOffset", "l4_FrameWork",
                                 "l5_FrameWork",          "l3_FrameWork",
                                 "lbExtensionsThickness", "l6_FrameWork",
                                 "l7_FrameWork",          "lbExtensionsInternalOffset"};
    const QStringList overview = {"l0_FrameWork", "line_8",          "lbProjectType",          "lbModel",
                                  "label_45",     "lbPreactivation", "frParameters_FrameWork", "line_21"};
    EXPECT_EQ(childWidgetNames(ui.frParameters_FrameWork), summary);
    EXPECT_EQ(childWidgetNames(ui.frame_7), overview);
}

// The exclusion is the autoExclusive flag of the boxes, which works without a QButtonGroup and
// allows a start with none checked. After the first click one ring box stays checked, so further
// clicks cannot bring the empty state back.
TEST_F(FrameworkPage, RingTypesExcludeEachOtherAndTheOptionsDoNot) {
    QCheckBox* const ringBoxes[] = {ui.cbRingStandard_FrameWorks, ui.cbRingTolerant_FrameWorks,
                                    ui.cbRingOvalized_FrameWorks};
    for (QCheckBox* b : ringBoxes)
        EXPECT_FALSE(b->isChecked());  // no type until the tool sets one
    // Traced through: box 1, then box 2, which clears box 1, then box 2 again, then box 0. The
    // repeated click is the telling step, since a check box without exclusion would be unchecked
    // by it.
    const struct {
        QCheckBox* click;
        int checked;  // the ring box checked afterwards
    } steps[] = {{ringBoxes[1], 1}, {ringBoxes[2], 2}, {ringBoxes[2], 2}, {ringBoxes[0], 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.click->objectName().toStdString());
        s.click->click();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(ringBoxes[i]->isChecked(), i == s.checked) << i;
    }
    // The common direction and the export options come and go on their own.
    for (QCheckBox* b :
         {ui.cbUseSingleTadsDirection, ui.cbExportArches, ui.cbExportArchesSupports, ui.cbExportCompacted})
        b->click();
    for (QCheckBox* b :
         {ui.cbUseSingleTadsDirection, ui.cbExportArches, ui.cbExportArchesSupports, ui.cbExportCompacted})
        EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_TRUE(ringBoxes[0]->isChecked());
    // With the exclusion flag a checked box could not be clicked off again, so unchecking it shows
    // that the direction is a free option. The ring type left by the last step, box 0, has to
    // survive this.
    ui.cbUseSingleTadsDirection->click();
    EXPECT_FALSE(ui.cbUseSingleTadsDirection->isChecked());
    EXPECT_TRUE(ringBoxes[0]->isChecked());
}

// Sizes and scroll bars are real only once the page is shown and laid out, so the test shows it
// twice: at 300 pixels, too low for the content, then high enough for all of it.
TEST_F(FrameworkPage, ShownInALowColumnItScrollsAndKeepsItsSpacingAndButtonHeights) {
    showInColumn(ui.pageOrthoFramework, 300);
    QWidget* const viewport = ui.scrollArea->viewport();
    EXPECT_TRUE(ui.scrollArea->verticalScrollBar()->isVisible());
    EXPECT_EQ(ui.scrollArea->verticalScrollBar()->value(), 0);
    // The content keeps its minimum height instead of being squeezed to the viewport, which is
    // what makes the vertical bar appear. Its width does follow the viewport, so no horizontal bar
    // is needed.
    EXPECT_GT(ui.scrollAreaWidgetFramework->height(), viewport->height());
    EXPECT_EQ(ui.scrollAreaWidgetFramework->width(), viewport->width());
    EXPECT_FALSE(ui.scrollArea->horizontalScrollBar()->isVisible());

    for (QPushButton* b : {ui.pbExportFrameWork, ui.pbExport3DW}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->height(), 34);
        // Both captions have two lines, which could reach the height without help. With one line
        // left, the height has to come from the style sheet. processEvents() lets Qt handle the
        // layout request that setText() posts; without it the old height would be measured.
        b->setText("One");
        QApplication::processEvents();
        EXPECT_GE(b->height(), 34);
    }
    // Fifteen pixels between the export column's items, six elsewhere.
    EXPECT_EQ(ui.pbExport3DW->y() - ui.pbExportFrameWork->geometry().bottom() - 1, 15);
    // QRect::bottom() is the last pixel row inside the widget, top + height - 1, hence the further
    // - 1. A box at y 100 with height 20 ends at 119, and with the next at 135 the result is 135 -
    // 119 - 1 = 15.
    EXPECT_EQ(ui.cbExportArchesSupports->y() - ui.cbExportArches->geometry().bottom() - 1, 15);
    EXPECT_EQ(ui.cbRingStandard_FrameWorks->y() - ui.label_17->geometry().bottom() - 1, 6);

    // Wider room widens the content with the viewport: the scroll bar goes and the content follows.
    showInColumn(ui.pageOrthoFramework, ui.scrollAreaWidgetFramework->minimumSizeHint().height() + 200);
    EXPECT_FALSE(ui.scrollArea->verticalScrollBar()->isVisible());
    EXPECT_EQ(ui.scrollAreaWidgetFramework->width(), viewport->width());
    EXPECT_EQ(ui.scrollAreaWidgetFramework->height(), viewport->height());
}

// lbProjectType goes in a second list, for text that does not pass through the translator. The
// value labels do pass through it with "TextLabel", so a retranslation puts that text back over a
// value written earlier, and the value has to be written again afterwards.
TEST_F(FrameworkPage, CaptionsComeFromTheTranslationLayerButTheProjectTypeIsTheFormsOwn) {
    retranslateMarked();
    // Object names and captions cross over: cbRingStandard_FrameWorks shows "Accurate", and
    // "Standard" is the caption of cbRingTolerant_FrameWorks. Code that picks a ring type has to
    // go by the object, not by the word on screen.
    expectMarkedTexts(&window, {ui.pageOrthoFramework},
                      {
                          {"l0_FrameWork", "Project overview", ""},
                          {"lbModel", "TextLabel", ""},
                          {"label_45", "(P) Preactivation", ""},
                          {"lbPreactivation", "None", ""},
                          {"lbArmsDiameter", "TextLabel", ""},
                          {"l1_FrameWork", "Band thickness", ""},
                          {"lbRingsDiameter", "TextLabel", ""},
                          {"lbBandsThickness", "TextLabel", ""},
                          {"l2_FrameWork", "Band internal offset", ""},
                          {"lbSupportDiameter", "TextLabel", ""},
                          {"lbBandsInternalOffset", "TextLabel", ""},
                          {"l4_FrameWork", "Extension internal offset", ""},
                          {"l5_FrameWork", "Arm diameter", ""},
                          {"l3_FrameWork", "Extension thickness", ""},
                          {"lbExtensionsThickness", "TextLabel", ""},
                          {"l6_FrameWork", "Support diameter", ""},
                          {"l7_FrameWork", "TAD's rings diameter", ""},
                          {"lbExtensionsInternalOffset", "TextLabel", ""},
                          {"label_17", "Choice of ring type", ""},
                          {"cbRingStandard_FrameWorks", "Accurate", ""},
                          {"cbRingTolerant_FrameWorks", "Standard", ""},
                          {"cbRingOvalized_FrameWorks", "Ovalized", ""},
                          {"cbUseSingleTadsDirection", "Use common TAD insertion direction", ""},
                          {"pbRebuildFrameWork", "Rebuild framework", ""},
                          {"pbExportFrameWork", "Export\nframework", ""},
                          {"pbExport3DW", "Export 3DW\nLumoraPreview", ""},
                          {"cbExportArches", "Export models", ""},
                          {"cbExportArchesSupports", "Export models with TADs heads", ""},
                          {"cbExportCompacted", "Export compacted mirvo", ""},
                      },
                      {{"lbProjectType", "Model", ""}});
}

// Choosing another ring type makes two boxes change, so toggled(bool) arrives twice: true from the
// new box and false from the old one. A slot has to look at its argument, or it handles the change
// twice. The first choice, with none checked before, gives one signal.
TEST_F(FrameworkPage, ControlsOfferTheToolsSignalsAndTheFormConnectsNone) {
    expectToolSignalsUnconnected({
        {ui.cbRingStandard_FrameWorks, "toggled(bool)"},
        {ui.cbRingTolerant_FrameWorks, "toggled(bool)"},
        {ui.cbRingOvalized_FrameWorks, "toggled(bool)"},
        {ui.cbUseSingleTadsDirection, "toggled(bool)"},
        {ui.pbRebuildFrameWork, "clicked()"},
        {ui.pbExportFrameWork, "clicked()"},
        {ui.pbExport3DW, "clicked()"},
        {ui.cbExportArches, "toggled(bool)"},
        {ui.cbExportArchesSupports, "toggled(bool)"},
        {ui.cbExportCompacted, "toggled(bool)"},
    });
}
