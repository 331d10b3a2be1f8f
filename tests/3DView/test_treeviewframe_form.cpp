// The visibility panel's form: its name and size, the tool strip, one grid row per element group, the
// spacer below, the texts, and the pictures of the panel's style sheet.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSlider>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>

#include "3DView/overlays/treeviewframeform.h"
#include "bracket_translator.h"

namespace {

constexpr char kStyleSheet[] = ":/styles/Resources/styles/tavro_TreeView.qss";
const QColor kBlue(0, 100, 172);
// The two blues are 84 apart in red, far more than the tolerance of pixelsNear, so no pixel can be
// counted for both.
const QColor kLightBlue(84, 176, 223);

class TreeViewFrameForm : public testing::Test {
protected:
    // The resources are registered before setupUi, because the form loads the help icon from them
    // while it is being built.
    void SetUp() override {
        initTreeViewFrameResources();
        ui.setupUi(&panel);
    }

    QWidget panel;
    // The form holds plain pointers to widgets that panel owns as their parent, so they are valid
    // for as long as panel lives.
    Ui_TreeViewFrame ui;
};

// How many opaque pixels lie within a few steps of `colour` in every channel.
int pixelsNear(const QImage& image, const QColor& colour) {
    // In this format a pixel takes exactly 32 bits and rows have no padding, so the whole image
    // can be walked as one array of width times height values.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const auto* first = reinterpret_cast<const QRgb*>(argb.constBits());
    return int(std::count_if(first, first + argb.width() * argb.height(), [&](QRgb p) {
        // The largest of the three channel differences counts. Against (0, 100, 172) a pixel (6,
        // 104, 170) has distance 6 and is counted, while (0, 110, 172) has 10 and is not. The
        // alpha test drops the faint pixels at smoothed edges.
        const int distance = std::max({std::abs(qRed(p) - colour.red()), std::abs(qGreen(p) - colour.green()),
                                       std::abs(qBlue(p) - colour.blue())});
        return qAlpha(p) > 128 && distance <= 8;
    }));
}

}  // namespace

TEST(TreeViewFrameFormSetup, NamesAnUnnamedPanelAndKeepsAnExistingName) {
    initTreeViewFrameResources();
    for (const auto& [given, expected] :
         {std::pair{"", "TreeViewFrame"}, {"visibilityPanel", "visibilityPanel"}}) {
        QWidget panel;
        panel.setObjectName(given);
        Ui_TreeViewFrame ui;
        ui.setupUi(&panel);
        EXPECT_EQ(panel.objectName(), expected);
    }
}

TEST(TreeViewFrameFormSetup, TextsGoThroughTheTranslationLayerUnderThePanelsContext) {
    BracketTranslator translator("TreeViewFrame");
    // The translator must be in place before setupUi, which sets the texts. It is removed before
    // the checks, so a failing one cannot leave it installed for other tests.
    QCoreApplication::installTranslator(&translator);
    QWidget panel;
    Ui_TreeViewFrame ui;
    ui.setupUi(&panel);
    QCoreApplication::removeTranslator(&translator);

    // The square brackets are the translator's mark. A text set without going through translation
    // would show up here without them.
    EXPECT_EQ(ui.lbUpper->text(), "[Upper Arch]");
    EXPECT_EQ(ui.tbToggleAnnotations->toolTip(), "[Toggle annotation view]");
    EXPECT_EQ(ui.tbHelp->text(), "[...]");
    EXPECT_EQ(panel.windowTitle(), "[Form]");
}

TEST_F(TreeViewFrameForm, PanelHasItsSizeAndTheStripGridAndSpacerStackedInOrder) {
    EXPECT_EQ(panel.size(), QSize(200, 583));
    EXPECT_EQ(panel.windowTitle(), "Form");
    EXPECT_TRUE(panel.styleSheet().isEmpty());

    ASSERT_EQ(panel.layout(), ui.verticalLayout);
    ASSERT_EQ(ui.verticalLayout->count(), 3);
    // widget(), layout() and spacerItem() return null for an item of another kind, so these checks
    // prove the kind of the item as well as its place.
    EXPECT_EQ(ui.verticalLayout->itemAt(0)->widget(), ui.frTools);
    EXPECT_EQ(ui.verticalLayout->itemAt(1)->layout(), ui.gridLayout);
    EXPECT_EQ(ui.verticalLayout->itemAt(2)->spacerItem(), ui.verticalSpacer);
    // Only the spacer stretches, so the rows stay packed at the top.
    EXPECT_EQ(ui.verticalLayout->stretch(0), 0);
    EXPECT_EQ(ui.verticalLayout->stretch(1), 0);
    EXPECT_EQ(ui.verticalLayout->stretch(2), 1);
    EXPECT_EQ(ui.verticalSpacer->sizeHint(), QSize(20, 40));
    EXPECT_EQ(ui.verticalSpacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(ui.verticalSpacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(ui.gridLayout->verticalSpacing(), 4);

    EXPECT_EQ(ui.frTools->parentWidget(), &panel);
    EXPECT_EQ(ui.frTools->minimumSize(), QSize(0, 0));
    EXPECT_EQ(ui.frTools->styleSheet(), "QToolButton { background-color: transparent; }\n");
    EXPECT_EQ(ui.frTools->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(ui.frTools->frameShadow(), QFrame::Raised);
    EXPECT_EQ(ui.frTools->layout(), ui.horizontalLayout);
    EXPECT_EQ(ui.horizontalLayout->contentsMargins(), QMargins(3, 5, 3, 5));
}

TEST_F(TreeViewFrameForm, ToolStripHoldsThreeCheckableButtonsOf32Pixels) {
    struct Case {
        QToolButton* button;
        const char* name;
        bool checked;
        const char* text;
        const char* toolTip;  // null: any text will do
    };
    const Case cases[] = {
        {ui.tbToggleAnnotations, "tbToggleAnnotations", true, "", "Toggle annotation view"},
        {ui.tbEditAnnotations, "tbEditAnnotations", false, "", "Edit annotations"},
        {ui.tbHelp, "tbHelp", false, "...", nullptr},
    };
    // The index is used for both the table and the layout, so the table's order is also the order
    // of the buttons in the strip.
    for (int i = 0; i < 3; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.button->objectName(), c.name);
        EXPECT_EQ(ui.horizontalLayout->itemAt(i)->widget(), c.button);
        EXPECT_EQ(c.button->minimumSize(), QSize(32, 32));
        EXPECT_EQ(c.button->maximumSize(), QSize(32, 32));
        EXPECT_EQ(c.button->iconSize(), QSize(32, 32));
        EXPECT_TRUE(c.button->styleSheet().isEmpty());
        EXPECT_TRUE(c.button->isCheckable());
        EXPECT_EQ(c.button->isChecked(), c.checked);
        EXPECT_EQ(c.button->text(), c.text);
        // This also covers the help button, whose exact tooltip is left open by the null in its
        // table entry.
        EXPECT_FALSE(c.button->toolTip().isEmpty());
        if (c.toolTip) {
            EXPECT_EQ(c.button->toolTip(), c.toolTip);
        }
    }
    // The annotation buttons' pictures come from the panel's style sheet only.
    EXPECT_TRUE(ui.tbToggleAnnotations->icon().isNull());
    EXPECT_TRUE(ui.tbEditAnnotations->icon().isNull());
}

TEST_F(TreeViewFrameForm, HelpIconShowsThePressedPictureWhenOnAndSelected) {
    const QIcon icon = ui.tbHelp->icon();
    const QImage off = icon.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage();
    const QImage on = icon.pixmap(QSize(32, 32), QIcon::Normal, QIcon::On).toImage();
    ASSERT_FALSE(off.isNull());
    ASSERT_FALSE(on.isNull());
    // Some blue is required here first; with none in the off picture the doubled count below would
    // be 0 and almost any picture would pass.
    EXPECT_GT(pixelsNear(off, kBlue), 0);
    // The pressed picture is a filled disc: far more of it is blue.
    EXPECT_GT(pixelsNear(on, kBlue), 2 * pixelsNear(off, kBlue));
    EXPECT_EQ(icon.pixmap(QSize(32, 32), QIcon::Selected, QIcon::On).toImage(), on);
}

TEST_F(TreeViewFrameForm, EveryGroupHasALabelAndAnEmptySliderInItsRow) {
    struct Row {
        QLabel* label;
        const char* labelName;
        const char* text;
        int labelColumn;  // 0: a whole group, spanning columns 0 and 1; 1: a part of an arch
        QSlider* slider;
        const char* sliderName;
    };
    // The position in this table is the grid row that the loop expects, so a new row has to be
    // inserted at its place on the form and the two counts below raised with it.
    const Row rows[] = {
        {ui.lbUpper, "lbUpper", "Upper Arch", 0, ui.hsUpperOpacity, "hsUpperOpacity"},
        {ui.lbUpperBrackets, "lbUpperBrackets", "Brackets", 1, ui.hsUpperBracketsOpacity,
         "hsUpperBracketsOpacity"},
        {ui.lbUpperJigs, "lbUpperJigs", "Jigs", 1, ui.hsUpperJigsOpacity, "hsUpperJigsOpacity"},
        {ui.lbUpperDischarges, "lbUpperDischarges", "Discharge areas", 1, ui.hsUpperDischargesOpacity,
         "hsUpperDischargesOpacity"},
        {ui.lbUpperLeftBar, "lbUpperLeftBar", "Left bar", 1, ui.hsUpperLeftBarOpacity,
         "hsUpperLeftBarOpacity"},
        {ui.lbUpperRightBar, "lbUpperRightBar", "Right bar", 1, ui.hsUpperRightBarOpacity,
         "hsUpperRightBarOpacity"},
        {ui.lbLower, "lbLower", "Lower Arch", 0, ui.hsLowerOpacity, "hsLowerOpacity"},
        {ui.lbLowerBrackets, "lbLowerBrackets", "Brackets", 1, ui.hsLowerBracketsOpacity,
         "hsLowerBracketsOpacity"},
        {ui.lbLowerJigs, "lbLowerJigs", "Jigs", 1, ui.hsLowerJigsOpacity, "hsLowerJigsOpacity"},
        {ui.lbLowerDischarges, "lbLowerDischarges", "Discharge areas", 1, ui.hsLowerDischargesOpacity,
         "hsLowerDischargesOpacity"},
        {ui.lbLowerLeftBar, "lbLowerLeftBar", "Left bar", 1, ui.hsLowerLeftBarOpacity,
         "hsLowerLeftBarOpacity"},
        {ui.lbLowerRightBar, "lbLowerRightBar", "Right bar", 1, ui.hsLowerRightBarOpacity,
         "hsLowerRightBarOpacity"},
        {ui.lbExpander, "lbExpander", "Expander", 0, ui.hsExpanderOpacity, "hsExpanderOpacity"},
        {ui.lbFrameWork, "lbFrameWork", "FrameWork", 0, ui.hsFrameWorkOpacity, "hsFrameWorkOpacity"},
        {ui.lbSupports, "lbSupports", "Supports", 0, ui.hsSupportsOpacity, "hsSupportsOpacity"},
        {ui.lbTADS, "lbTADS", "TADs", 0, ui.hsTADS, "hsTADS"},
        {ui.lbFastener, "lbFastener", "Fasteners", 0, ui.hsFastener, "hsFastener"},
    };
    // 17 rows with one label and one slider make 34 items, so nothing else may sit in the grid.
    ASSERT_EQ(ui.gridLayout->count(), 34);
    auto cell = [&](QWidget* widget) {
        // For a widget outside the grid indexOf gives -1 and getItemPosition writes nothing. The
        // starting values then remain, and row -1 fails the comparison.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        ui.gridLayout->getItemPosition(ui.gridLayout->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        return std::array{row, column, rowSpan, columnSpan};
    };
    for (int row = 0; row < 17; ++row) {
        const Row& r = rows[row];
        SCOPED_TRACE(r.labelName);
        EXPECT_EQ(r.label->objectName(), r.labelName);
        EXPECT_EQ(r.label->parentWidget(), &panel);
        // The form itself leaves the arch part rows shown; hiding them at the start is up to the
        // panel built on it.
        EXPECT_FALSE(r.label->isHidden());
        EXPECT_EQ(r.label->text(), r.text);
        // "Upper Arch" gives {0, 0, 1, 2}, the "Brackets" row below it {1, 1, 1, 1}. The extra
        // parentheses are needed, because the macro would otherwise split its arguments at the
        // commas inside the braces.
        EXPECT_EQ(cell(r.label), (std::array{row, r.labelColumn, 1, r.labelColumn == 0 ? 2 : 1}));

        EXPECT_EQ(r.slider->objectName(), r.sliderName);
        EXPECT_EQ(r.slider->parentWidget(), &panel);
        EXPECT_FALSE(r.slider->isHidden());
        EXPECT_EQ(r.slider->orientation(), Qt::Horizontal);
        EXPECT_EQ(r.slider->minimum(), 0);
        EXPECT_EQ(r.slider->maximum(), 100);
        EXPECT_EQ(r.slider->value(), 0);
        EXPECT_TRUE(r.slider->toolTip().isEmpty());
        EXPECT_EQ(cell(r.slider), (std::array{row, 2, 1, 1}));
    }
}

TEST(TreeViewFrameStyleSheet, NamesOnlyPicturesThatExist) {
    initTreeViewFrameResources();
    QFile file(kStyleSheet);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString sheet = QString::fromUtf8(file.readAll());

    QStringList pictures;
    // Captures the text between the brackets up to the first closing one, so two pictures on the
    // same line are found separately. Quotes would be captured too and fail the check of the
    // path's start.
    const QRegularExpression url(QStringLiteral(R"(url\(([^)]+)\))"));
    for (auto it = url.globalMatch(sheet); it.hasNext();)
        pictures << it.next().captured(1);
    // Without this count a pattern that finds nothing would leave the loop empty and the test
    // would pass.
    EXPECT_EQ(pictures.size(), 12);
    for (const QString& picture : pictures) {
        SCOPED_TRACE(picture.toStdString());
        EXPECT_TRUE(picture.startsWith(":/icons/Resources/Icons/annotation_"));
        // QImage is null when the resource is missing or cannot be decoded, so this covers both.
        EXPECT_FALSE(QImage(picture).isNull());
    }
}

// Without the style sheet the annotation buttons are blank; with it each state shows its own picture.
TEST_F(TreeViewFrameForm, AnnotationButtonsShowTheirStatePictureOnlyWithThePanelsStyleSheet) {
    panel.show();
    QApplication::processEvents();
    // The count before the style sheet is the baseline: blue found later must come from the sheet.
    EXPECT_EQ(pixelsNear(ui.tbToggleAnnotations->grab().toImage(), kBlue), 0);
    EXPECT_EQ(pixelsNear(ui.tbEditAnnotations->grab().toImage(), kBlue), 0);

    QFile file(kStyleSheet);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    panel.setStyleSheet(QString::fromUtf8(file.readAll()));
    // Sets both states on every call, so a picture does not depend on the one taken before. Events
    // are processed before grabbing to let the button take on its new look.
    auto picture = [](QToolButton* button, bool checked, bool enabled) {
        button->setChecked(checked);
        button->setEnabled(enabled);
        QApplication::processEvents();
        return button->grab().toImage();
    };
    for (QToolButton* button : {ui.tbToggleAnnotations, ui.tbEditAnnotations}) {
        SCOPED_TRACE(button->objectName().toStdString());
        const QImage normal = picture(button, false, true);
        const QImage checked = picture(button, true, true);
        const QImage disabled = picture(button, false, false);
        const QImage checkedDisabled = picture(button, true, false);
        EXPECT_GT(pixelsNear(normal, kBlue), 20);
        // The colour tells enabled from disabled, and the other blue must be missing altogether,
        // so a picture of the wrong state cannot slip through.
        EXPECT_EQ(pixelsNear(normal, kLightBlue), 0);
        EXPECT_GT(pixelsNear(disabled, kLightBlue), 20);
        EXPECT_EQ(pixelsNear(disabled, kBlue), 0);
        // Checked pictures are filled, the others outlined.
        EXPECT_GT(pixelsNear(checked, kBlue), pixelsNear(normal, kBlue) * 3 / 2);
        // The product is taken before the division: 41 pixels give 123 / 2 = 61. With 3 / 2 in
        // parentheses the factor would be 1 and the margin of one half would be lost.
        EXPECT_GT(pixelsNear(checkedDisabled, kLightBlue), pixelsNear(disabled, kLightBlue) * 3 / 2);
        EXPECT_EQ(pixelsNear(checkedDisabled, kBlue), 0);
    }
}
