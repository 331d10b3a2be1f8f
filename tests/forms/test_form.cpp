// The main window form: the frame's containers and rows, the page stacks and the pages they show first,
// the three style sheets of the frame as they look on screen, the busy page and the project start page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QImageReader>
#include <QMainWindow>
#include <QMovie>
#include <QPixmap>
#include <QTranslator>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// Qt's default upper limit for a widget's side. A table row that expects it says that no maximum
// was set for that side.
constexpr int kUnlimited = QWIDGETSIZE_MAX;

// The window and its ui come from the base fixture. GoogleTest builds a new fixture object for
// each test, so a test may enable, press or add widgets without restoring them; state kept by the
// application, such as its style sheet, is shared and has to be put back by the test that changes
// it.
class MainWindowForm : public FormPageTest {
protected:
    // Pixel checks need the laid-out, polished window.
    void showWindow() {
        window.show();
        // Showing a window leaves layout work in the event queue. Running it here gives the
        // widgets their final sizes before a test takes a sample point from a button's width or
        // height.
        QApplication::processEvents();
    }
};

// Renders the widget with its children into an image and reads one pixel. The point is given in
// widget coordinates but used as an image pixel, so the two agree at a device pixel ratio of 1.
QColor pixelAt(QWidget* widget, QPoint at) {
    return widget->grab().toImage().pixelColor(at);
}

// Compares each pixel with the top left one, exactly, so a single differing pixel makes the result
// false. An image without pixels counts as uniform, which means a picture that failed to load does
// not pass as having content.
bool isUniform(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

// True when some pixel is within a few steps of `colour` in each channel.
bool hasColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The tolerance absorbs the blending that scaling and smoothing a picture cause. Alpha
            // is not compared. For a wanted green of 100 the values 92 to 108 match, for 153 the
            // values 145 to 161, so one pixel can't count as both the outline and the fill colour
            // of the import buttons.
            if (std::abs(c.red() - colour.red()) <= 8 && std::abs(c.green() - colour.green()) <= 8 &&
                std::abs(c.blue() - colour.blue()) <= 8)
                return true;
        }
    return false;
}

}  // namespace

// Plain TEST instead of the fixture, because the name has to be present or absent before setupUi
// runs. setupUi fills in "MainWindow" for an empty name and must leave a name the caller chose,
// since lookups and style sheet selectors go by it.
TEST(MainWindowFormSetup, NamesAnUnnamedWindowAndKeepsAnExistingName) {
    initMainWindowFormResources();
    QMainWindow unnamed;
    Ui_MainWindow first;
    first.setupUi(&unnamed);
    EXPECT_EQ(unnamed.objectName(), "MainWindow");

    QMainWindow named;
    named.setObjectName("ReviewWindow");
    Ui_MainWindow second;
    second.setupUi(&named);
    EXPECT_EQ(named.objectName(), "ReviewWindow");
}

TEST(MainWindowFormSetup, TextsGoThroughTheTranslationLayerButTheFormsOwnTextsDoNot) {
    BracketTranslator translator("MainWindow");
    // Has to be installed before setupUi, which fetches the texts while it builds the widgets.
    // Brackets around a text then prove that it passed through the translator, and a text without
    // them was set directly.
    QCoreApplication::installTranslator(&translator);
    initMainWindowFormResources();
    QMainWindow window;
    Ui_MainWindow ui;
    ui.setupUi(&window);
    // The widgets hold the strings they were given during the set-up and nothing here fetches them
    // again, so the checks below still see the brackets after the translator is gone.
    QCoreApplication::removeTranslator(&translator);

    EXPECT_EQ(ui.labelWait->text(), "[Please wait...]");
    EXPECT_EQ(ui.tbNext->text(), "[Next]");
    EXPECT_EQ(ui.tbEditUpperModel->toolTip(), "[Edit model]");
    // The window title, the busy message and the workflow name are the form's own.
    EXPECT_EQ(window.windowTitle(), "3DTavro Designer ");
    // Had this text gone through the translator, it would read "[message]".
    EXPECT_EQ(ui.labelWaitMessage->text(), "message");
    EXPECT_EQ(ui.tbCurrentWorkFlow->text(), "workflow_name");
    // The logo label shows a picture. Its text must stay empty and not turn into a pair of
    // brackets.
    EXPECT_EQ(ui.lbLogo->text(), "");
}

// Reads the size without showing the window, because a window system may shrink a shown window to
// fit the screen, and 1239 pixels is taller than many screens. The title is compared exactly,
// including its trailing blank.
TEST_F(MainWindowForm, WindowOpensAtItsSizeAndLimitsWithTheDesignersTitle) {
    EXPECT_EQ(window.size(), QSize(1200, 1239));
    EXPECT_EQ(window.minimumSize(), QSize(1150, 700));
    EXPECT_EQ(window.windowTitle(), "3DTavro Designer ");
    EXPECT_EQ(window.centralWidget(), ui.centralWidget);
}

TEST_F(MainWindowForm, WidgetsCarryTheirObjectNameClassAndSizeLimits) {
    struct Row {
        QWidget* widget;
        const char* name;
        // Checked with inherits(), so a widget of a derived class passes under the name of its Qt
        // base.
        const char* kind;  // the class, or the Qt class it stands on
        QSize minimum;     // a negative side is not checked
        QSize maximum;
    };
    // A zero minimum is Qt's value for a side without a lower limit. It is still compared, unlike
    // a negative side, so a minimum that slips in unnoticed fails the row.
    const QSize none(0, 0);
    const QSize unlimited(kUnlimited, kUnlimited);
    // Equal minimum and maximum mean a fixed side: {300, 0} with {300, kUnlimited} is a column 300
    // pixels wide whose height is free, and {0, 75} with {kUnlimited, 75} is a bar 75 pixels high
    // whose width is free.
    const Row rows[] = {
        {ui.centralWidget, "centralWidget", "QWidget", none, unlimited},
        {ui.frame, "frame", "QFrame", {300, 0}, {300, kUnlimited}},
        {ui.label, "label", "QLabel", {300, 28}, {300, 28}},
        {ui.mainStackedWidget, "mainStackedWidget", "QStackedWidget", none, unlimited},
        {ui.page_main, "page_main", "QWidget", none, unlimited},
        {ui.wizardframe, "wizardframe", "QFrame", {0, 75}, {kUnlimited, 75}},
        {ui.qrpProgress, "qrpProgress", "QRoundProgressBar", {73, 75}, unlimited},
        {ui.stackedWidgetCommandUI, "stackedWidgetCommandUI", "QStackedWidget", {300, 0}, {300, kUnlimited}},
        {ui.frameNavigation, "frameNavigation", "QFrame", {0, 70}, {300, 70}},
        {ui.tbPrev, "tbPrev", "QPushButton", none, {120, 32}},
        // A style sheet set on a line or on its page polishes the line during the set-up, so the separator
        // rule already caps it.
        {ui.line, "line", "QFrame", none, {1, kUnlimited}},
        {ui.tbNext, "tbNext", "QPushButton", none, {120, 32}},
        {ui.frameFeedBack, "frameFeedBack", "QFrame", none, unlimited},
        {ui.label_12, "label_12", "QLabel", none, unlimited},
        // The review style's minimum height (1.2 em) takes the place of the form's 19 pixels at set-up.
        {ui.tbApprove, "tbApprove", "QToolButton", {100, -1}, {120, 32}},
        {ui.line_7, "line_7", "QFrame", {0, 70}, {1, kUnlimited}},
        {ui.tbRefuse, "tbRefuse", "QToolButton", {100, -1}, {120, 32}},
        {ui.lbLogo, "lbLogo", "QLabel", {150, 77}, {150, 77}},
        {ui.swWorkArea, "swWorkArea", "QStackedWidget", none, unlimited},
        {ui.pageGL, "pageGL", "QWidget", none, unlimited},
        {ui.OGLWidget, "OGLWidget", "QGraphicsView", none, unlimited},
        {ui.page_help, "page_help", "QWidget", none, unlimited},
        {ui.lbIndex, "lbIndex", "QLabel", none, {300, kUnlimited}},
        {ui.lwTopics, "lwTopics", "QListWidget", none, {300, kUnlimited}},
        {ui.toolButton_8, "toolButton_8", "QToolButton", none, unlimited},
        {ui.lbTopic, "lbTopic", "QLabel", none, unlimited},
        {ui.tbTopicDescription, "tbTopicDescription", "QTextBrowser", none, {kUnlimited, 300}},
        // busy page
        {ui.labelWait, "labelWait", "QLabel", none, unlimited},
        {ui.labelWaitMessage, "labelWaitMessage", "QLabel", none, unlimited},
        {ui.lbWaitAnimation, "lbWaitAnimation", "QLabel", {75, 75}, {75, 75}},
        // project start page
        {ui.scrollAreaWizard, "scrollAreaWizard", "QScrollArea", none, unlimited},
        {ui.scrollAreaWizardContents, "scrollAreaWizardContents", "QWidget", none, unlimited},
        {ui.lbMaxillaryImport, "lbMaxillaryImport", "QLabel", none, unlimited},
        {ui.frUpperModel, "frUpperModel", "QFrame", none, unlimited},
        {ui.lbUpperModel_spaces, "lbUpperModel_spaces", "QLabel", {30, 0}, {30, kUnlimited}},
        {ui.pbImportUpperArch, "pbImportUpperArch", "QToolButton", none, unlimited},
        {ui.tbEditUpperModel, "tbEditUpperModel", "QToolButton", none, unlimited},
        {ui.frLowerModel, "frLowerModel", "QFrame", none, unlimited},
        {ui.lbLowerModel_spaces, "lbLowerModel_spaces", "QLabel", {30, 0}, {30, kUnlimited}},
        {ui.pbImportLowerArch, "pbImportLowerArch", "QToolButton", none, unlimited},
        {ui.tbEditLowerModel, "tbEditLowerModel", "QToolButton", none, unlimited},
        {ui.lbMandibularImport, "lbMandibularImport", "QLabel", none, unlimited},
        {ui.lbFaceImport, "lbFaceImport", "QLabel", none, unlimited},
        {ui.frFaceModel, "frFaceModel", "QFrame", none, unlimited},
        {ui.lbFaceModel_spaces, "lbFaceModel_spaces", "QLabel", {30, 0}, {30, kUnlimited}},
        {ui.pbImportFace, "pbImportFace", "QToolButton", none, unlimited},
        {ui.tbEditFaceModel, "tbEditFaceModel", "QToolButton", none, unlimited},
        {ui.line_27, "line_27", "QFrame", none, {kUnlimited, 1}},
        {ui.frWorkArch, "frWorkArch", "QFrame", none, unlimited},
        {ui.lbWorkingArch, "lbWorkingArch", "QLabel", none, unlimited},
        {ui.rbWorkUpper, "rbWorkUpper", "QRadioButton", none, unlimited},
        {ui.rbWorkLower, "rbWorkLower", "QRadioButton", none, unlimited},
        {ui.line_28, "line_28", "QFrame", none, {kUnlimited, 1}},
        {ui.tbCurrentWorkFlowIcon, "tbCurrentWorkFlowIcon", "QToolButton", none, {90, 90}},
        {ui.tbCurrentKey, "tbCurrentKey", "QToolButton", none, {135, 24}},
        {ui.tbCurrentWorkFlow, "tbCurrentWorkFlow", "QToolButton", none, unlimited},
        {ui.tbInfoProduct, "tbInfoProduct", "QToolButton", {40, 40}, unlimited},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.widget->objectName(), row.name);
        // Walks up the chain of base classes by name. On a failure the message prints the class
        // the widget really has.
        EXPECT_TRUE(row.widget->inherits(row.kind)) << row.widget->metaObject()->className();
        // The member is the one widget of that name in the window.
        EXPECT_EQ(window.findChildren<QWidget*>(row.name).size(), 1);
        // For {100, -1} the width is compared with 100 here and the height check below is skipped,
        // because that height depends on the font through the style sheet.
        if (row.minimum.width() >= 0) {
            EXPECT_EQ(row.widget->minimumWidth(), row.minimum.width());
        }
        if (row.minimum.height() >= 0) {
            EXPECT_EQ(row.widget->minimumHeight(), row.minimum.height());
        }
        EXPECT_EQ(row.widget->maximumSize(), row.maximum);
    }
    // Its own style sheet, set right after the limits, asks for 3 em and so may raise the 47 pixels.
    EXPECT_GE(ui.pbWorkFlows->minimumHeight(), 47);
}

// Each row describes one layout completely enough that a widget moved to another place, a lost
// spacer or a changed margin fails. Rows name their items in order, so adding a widget to the form
// means adding it to the row of its layout too.
TEST_F(MainWindowForm, LayoutsHoldTheirItemsWithTheirSpacingMarginsAndStretch) {
    using Row = BoxLayoutRow;
    // A QSpacerItem is not a QObject, so it can't be listed like the widgets and nested layouts. A
    // null pointer marks its place, and the declared type lets it stand in the same list as the
    // others.
    QObject* const spacer = nullptr;
    // The third value is the widget the layout is set on, and it is null for a layout nested in
    // another one. Such a layout appears among its parent's items instead: mainHL has no widget,
    // but is the second item of verticalLayout_7. The last list holds the stretch factors, so {0,
    // 1} in mainHL gives the free width to the work area and none to the command column.
    const Row rows[] = {
        {ui.verticalLayout,
         "verticalLayout",
         ui.centralWidget,
         0,
         {0, 0, 0, 0},
         {ui.menuHL, ui.mainStackedWidget},
         {}},
        {ui.menuHL, "menuHL", nullptr, 0, {0, -1, 6, -1}, {ui.frame}, {}},
        {ui.horizontalLayout_10, "horizontalLayout_10", ui.frame, 0, {0, 0, 0, 0}, {ui.label}, {}},
        {ui.verticalLayout_7,
         "verticalLayout_7",
         ui.page_main,
         0,
         {0, 0, 0, 0},
         {ui.wizardframe, ui.mainHL},
         {}},
        {ui.wizardframeHL,
         "wizardframeHL",
         ui.wizardframe,
         6,
         {12, 0, 12, 0},
         {ui.wizardframeFixedHL, ui.wizardframeVariableHL, spacer, ui.qrpProgress},
         {}},
        {ui.wizardframeFixedHL, "wizardframeFixedHL", nullptr, 6, {-1, -1, 0, -1}, {}, {}},
        {ui.wizardframeVariableHL, "wizardframeVariableHL", nullptr, 6, {0, -1, 0, -1}, {}, {}},
        {ui.mainHL, "mainHL", nullptr, 0, {0, 0, -1, -1}, {ui.commandVL, ui.swWorkArea}, {0, 1}},
        {ui.commandVL,
         "commandVL",
         nullptr,
         0,
         {-1, 0, 0, 5},
         {ui.stackedWidgetCommandUI, ui.frameNavigation, ui.frameFeedBack, ui.hlLogo},
         {0, 1, 1, 1}},
        {ui.horizontalLayout_9,
         "horizontalLayout_9",
         ui.frameNavigation,
         9,
         {9, 0, -1, 9},
         {spacer, ui.tbPrev, ui.line, ui.tbNext, spacer},
         {}},
        {ui.verticalLayout_11,
         "verticalLayout_11",
         ui.frameFeedBack,
         9,
         {9, 0, 9, 9},
         {ui.label_12, ui.horizontalLayout_15},
         {}},
        {ui.horizontalLayout_15,
         "horizontalLayout_15",
         nullptr,
         6,
         {10, -1, -1, -1},
         {spacer, ui.tbApprove, ui.line_7, ui.tbRefuse, spacer},
         {}},
        {ui.hlLogo, "hlLogo", nullptr, 6, {-1, 0, -1, 10}, {ui.lbLogo}, {}},
        {ui.horizontalLayout_36, "horizontalLayout_36", ui.pageGL, 0, {2, 0, 0, 0}, {ui.OGLWidget}, {}},
        {ui.horizontalLayout_11,
         "horizontalLayout_11",
         ui.page_help,
         6,
         {6, 6, 6, 6},
         {ui.vlHelpIndex, ui.helpViewVL},
         {0, 1}},
        {ui.vlHelpIndex,
         "vlHelpIndex",
         nullptr,
         6,
         {9, -1, -1, -1},
         {ui.lbIndex, ui.lwTopics, ui.toolButton_8},
         {}},
        {ui.helpViewVL, "helpViewVL", nullptr, 6, {-1, -1, -1, -1}, {ui.lbTopic, ui.tbTopicDescription}, {}},
        // busy page: the content stays centred between two spacers that share the free height
        {ui.verticalLayout_5,
         "verticalLayout_5",
         ui.pageWaiter,
         6,
         {0, 0, 0, 0},
         {spacer, ui.labelWait, ui.labelWaitMessage, ui.hlProgress, spacer},
         {1, 0, 0, 0, 1}},
        {ui.hlProgress, "hlProgress", nullptr, 6, {10, 0, 10, -1}, {ui.lbWaitAnimation}, {}},
        // project start page
        {ui.verticalLayout_3,
         "verticalLayout_3",
         ui.pageWizardStart,
         6,
         {0, 12, 0, 0},
         {ui.scrollAreaWizard},
         {}},
        {ui.verticalLayout_130,
         "verticalLayout_130",
         ui.scrollAreaWizardContents,
         6,
         {5, 0, 1, 0},
         {ui.lbMaxillaryImport, ui.frUpperModel, ui.frLowerModel, ui.lbMandibularImport, ui.lbFaceImport,
          ui.frFaceModel, ui.line_27, ui.frWorkArch, ui.line_28, ui.verticalLayout_23, spacer},
         {}},
        {ui.hs2,
         "hs2",
         ui.frUpperModel,
         6,
         {11, 11, 11, 11},
         {ui.lbUpperModel_spaces, ui.pbImportUpperArch, ui.tbEditUpperModel},
         {}},
        {ui.hs3,
         "hs3",
         ui.frLowerModel,
         6,
         {11, 11, 11, 11},
         {ui.lbLowerModel_spaces, ui.pbImportLowerArch, ui.tbEditLowerModel},
         {}},
        {ui.horizontalLayout_16,
         "horizontalLayout_16",
         ui.frFaceModel,
         6,
         {-1, 1, -1, -1},
         {ui.lbFaceModel_spaces, ui.pbImportFace, ui.tbEditFaceModel},
         {}},
        {ui.horizontalLayout_29,
         "horizontalLayout_29",
         ui.frWorkArch,
         6,
         {-1, 1, -1, -1},
         {spacer, ui.verticalLayout_64, spacer},
         {}},
        {ui.verticalLayout_64,
         "verticalLayout_64",
         nullptr,
         6,
         {-1, 0, -1, -1},
         {ui.lbWorkingArch, ui.rbWorkUpper, ui.rbWorkLower},
         {}},
        {ui.verticalLayout_23,
         "verticalLayout_23",
         nullptr,
         2,
         {-1, 0, -1, -1},
         {ui.horizontalLayout_56, ui.horizontalLayout_39, ui.horizontalLayout_45, ui.horizontalLayout_46},
         {}},
        {ui.horizontalLayout_56,
         "horizontalLayout_56",
         nullptr,
         6,
         {-1, 0, -1, -1},
         {spacer, ui.tbCurrentWorkFlowIcon, spacer},
         {}},
        {ui.horizontalLayout_39,
         "horizontalLayout_39",
         nullptr,
         6,
         {-1, 0, -1, -1},
         {spacer, ui.verticalLayout_43, spacer},
         {}},
        {ui.verticalLayout_43, "verticalLayout_43", nullptr, 6, {-1, 0, -1, -1}, {ui.tbCurrentKey}, {}},
        {ui.horizontalLayout_45,
         "horizontalLayout_45",
         nullptr,
         6,
         {-1, 0, -1, -1},
         {spacer, ui.tbCurrentWorkFlow, ui.tbInfoProduct, spacer},
         {}},
        {ui.horizontalLayout_46,
         "horizontalLayout_46",
         nullptr,
         6,
         {-1, 0, -1, -1},
         {spacer, ui.pbWorkFlows, spacer},
         {0, 5, 0}},
    };
    for (const Row& row : rows)
        expectBoxLayout(row);
}

// Spacers have no name, so each is found by its index in the layout. The index follows the order
// of the items in the layout test above and shifts when an item is inserted before it: in
// verticalLayout_130 ten widgets and layouts take 0 to 9, which puts the spacer at 10.
TEST_F(MainWindowForm, SpacersHaveTheirSizesAndPolicies) {
    struct Row {
        QSpacerItem* spacer;
        QSize size;
        QSizePolicy::Policy horizontal;
        QSizePolicy::Policy vertical;
    };
    // H stands for a direction that takes up free space and M for one that does not, whichever
    // direction that is. The pair H, M pushes neighbours apart sideways, and M, H pushes them
    // apart vertically.
    const auto H = QSizePolicy::Expanding;
    const auto M = QSizePolicy::Minimum;
    const Row rows[] = {
        {ui.wizardframeHL->itemAt(2)->spacerItem(), {40, 20}, H, M},
        {ui.horizontalLayout_9->itemAt(0)->spacerItem(), {40, 20}, H, M},
        {ui.horizontalLayout_9->itemAt(4)->spacerItem(), {40, 20}, H, M},
        {ui.horizontalLayout_15->itemAt(0)->spacerItem(), {1, 20}, H, M},
        {ui.horizontalLayout_15->itemAt(4)->spacerItem(), {1, 20}, H, M},
        {ui.verticalLayout_5->itemAt(0)->spacerItem(), {20, 40}, M, H},
        {ui.verticalLayout_5->itemAt(4)->spacerItem(), {20, 40}, M, H},
        {ui.verticalLayout_130->itemAt(10)->spacerItem(), {0, 0}, M, H},
        {ui.horizontalLayout_29->itemAt(0)->spacerItem(), {40, 20}, H, M},
        {ui.horizontalLayout_46->itemAt(2)->spacerItem(), {40, 20}, H, M},
    };
    for (const Row& row : rows) {
        // spacerItem() returns null when the item at that index is a widget or a layout. The test
        // must stop there, as the lines below dereference the pointer.
        ASSERT_NE(row.spacer, nullptr);
        // For a spacer the size hint is the size it was created with, so this needs no layout pass
        // and no visible window.
        EXPECT_EQ(row.spacer->sizeHint(), row.size);
        EXPECT_EQ(row.spacer->sizePolicy().horizontalPolicy(), row.horizontal);
        EXPECT_EQ(row.spacer->sizePolicy().verticalPolicy(), row.vertical);
    }
}

// The page a stack shows after the set-up is its current one, which need not be the one at index
// 0: stackedWidgetCommandUI starts on "pageDD", at index 22 of its 26 pages, and swWorkArea on its
// second page.
TEST_F(MainWindowForm, StacksHoldTheirPagesInOrderAndShowTheirFirstPage) {
    struct Row {
        QStackedWidget* stack;
        QStringList pages;
        QString current;
    };
    const Row rows[] = {
        {ui.mainStackedWidget, {"page_main", "page_help"}, "page_main"},
        {ui.stackedWidgetCommandUI,
         {"pageWaiter",
          "pageWizardStart",
          "pageSelection",
          "pageAnnotations",
          "pageRetainerHoles",
          "pageArms",
          "pageSupports",
          "pageViewer",
          "pageRPEPositioner",
          "pageOrthoFramework",
          "pageOrientOrthoModels",
          "pageLocalChanges",
          "pageTadsLocator",
          "pageRetainerSupports",
          "pageUnloadingArea",
          "pageUnloadingBars",
          "pageTeethSegmenter",
          "pageWexaEditor",
          "pageWexaEditor2",
          "pageFaceMaskPositioner",
          "pageEditor",
          "pageTransferBite",
          "pageDD",
          "pageDDTransferBite",
          "pageFrolix",
          "pageTADSGuide"},
         "pageDD"},
        {ui.swWorkArea, {"pageGL", "pageWorkFlow"}, "pageWorkFlow"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stack->objectName().toStdString());
        // Collects the names in index order and compares the whole list at once, so a missing,
        // additional or swapped page fails. Order matters because a stack can be switched by
        // index.
        QStringList pages;
        for (int i = 0; i < row.stack->count(); ++i)
            pages << row.stack->widget(i)->objectName();
        EXPECT_EQ(pages, row.pages);
        // The current page is part of the stack's state even while the window is hidden, so
        // nothing has to be shown for this check.
        EXPECT_EQ(row.stack->currentWidget()->objectName(), row.current);
    }
    // The 3-D view is not what the work area shows first.
    EXPECT_FALSE(ui.OGLWidget->isVisibleTo(&window));
}

TEST_F(MainWindowForm, NavigationButtonsPointAwayFromEachOther) {
    // Right to left puts a button's icon to the right of its text, so the icon of Next lies on its
    // outer side while Prev keeps the usual order.
    EXPECT_EQ(ui.tbNext->layoutDirection(), Qt::RightToLeft);
    // Compared with the window's direction instead of a fixed one, since a widget without its own
    // setting inherits it from its parent.
    EXPECT_EQ(ui.tbPrev->layoutDirection(), window.layoutDirection());
    // The casts give both entries one pointer type, which the braced list needs even if the two
    // members are declared with different classes.
    for (QPushButton* button : {static_cast<QPushButton*>(ui.tbPrev), static_cast<QPushButton*>(ui.tbNext)}) {
        EXPECT_EQ(button->iconSize(), QSize(32, 32));
        // Maximum lets a button shrink but not grow past its size hint, so free width goes to the
        // spacers beside the buttons. Fixed keeps the height at the hint.
        EXPECT_EQ(button->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        EXPECT_EQ(button->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
    EXPECT_EQ(ui.tbPrev->text(), "Prev");
    EXPECT_EQ(ui.tbNext->text(), "Next");
}

TEST_F(MainWindowForm, TextsToolTipsAndIconSizesOfTheFrameAndPages) {
    struct Row {
        QWidget* widget;
        QString text;
        QString toolTip;
    };
    const QString info = "Click here to get detailed information about this product";
    const Row rows[] = {
        {ui.label_12, "Send project confirmation\nemail to the designer", ""},
        {ui.tbApprove, "Approve", "Approve the project by sending an email to the designer"},
        {ui.tbRefuse, "Refuse", "Request design changes by sending an email to the designer"},
        {ui.lbLogo, "", ""},
        {ui.lbIndex, "Help Index", ""},
        {ui.toolButton_8, "Back to Editor", ""},
        {ui.lbTopic, "Current Help text", ""},
        {ui.labelWait, "Please wait...", ""},
        {ui.labelWaitMessage, "message", ""},
        {ui.lbWaitAnimation, "", ""},
        {ui.lbMaxillaryImport, "Maxillary import", ""},
        {ui.lbUpperModel_spaces, "", ""},
        {ui.pbImportUpperArch, "", ""},
        {ui.tbEditUpperModel, "", "Edit model"},
        {ui.tbEditLowerModel, "", "Edit model"},
        {ui.lbMandibularImport, "Mandibular import", ""},
        {ui.lbFaceImport, "Face Import", ""},
        {ui.tbEditFaceModel, "", "Edit model"},
        {ui.lbWorkingArch, "Working arch", ""},
        {ui.rbWorkUpper, "Maxillary", ""},
        {ui.rbWorkLower, "Mandibular", ""},
        {ui.tbCurrentWorkFlowIcon, "", info},
        {ui.tbCurrentKey, "", info},
        {ui.tbCurrentWorkFlow, "workflow_name", ""},
        {ui.tbInfoProduct, "", info},
        {ui.pbWorkFlows, "Change\nWorkflow", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.widget->objectName().toStdString());
        // Labels and buttons have no common base class with a text() method, but both expose a
        // "text" property. A widget without that property would yield an empty string and so match
        // a row that expects "", which is why only labels and buttons belong in this table.
        EXPECT_EQ(row.widget->property("text").toString(), row.text);
        EXPECT_EQ(row.widget->toolTip(), row.toolTip);
    }
    // A text browser has no "text" property, so it is checked apart from the table. toPlainText()
    // leaves out the formatting.
    EXPECT_EQ(ui.tbTopicDescription->toPlainText(), "Specific help description connected with the video.");

    struct IconRow {
        QAbstractButton* button;
        QSize iconSize;
        // False means that no QIcon is set on the button. A picture drawn by a style sheet does
        // not show up in icon().
        bool hasIcon;
    };
    const IconRow icons[] = {
        {ui.tbApprove, {32, 32}, true},
        {ui.tbRefuse, {32, 32}, true},
        {ui.pbImportUpperArch, {120, 120}, false},  // its picture comes from the style sheet
        {ui.pbImportLowerArch, {120, 120}, false},
        {ui.pbImportFace, {120, 120}, false},
        {ui.tbEditUpperModel, {30, 30}, true},
        {ui.tbEditLowerModel, {30, 30}, true},
        {ui.tbEditFaceModel, {30, 30}, true},
        {ui.tbCurrentWorkFlowIcon, {90, 90}, false},
        {ui.tbCurrentKey, {135, 31}, false},  // taller than the button may be
        {ui.tbCurrentWorkFlow, {32, 32}, false},
        {ui.tbInfoProduct, {30, 30}, true},
    };
    for (const IconRow& row : icons) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        EXPECT_EQ(row.button->iconSize(), row.iconSize);
        EXPECT_EQ(!row.button->icon().isNull(), row.hasIcon);
    }
    // The edit buttons show their icon in the On state, the review buttons in the Off state.
    EXPECT_FALSE(ui.tbEditUpperModel->icon().pixmap(30, QIcon::Normal, QIcon::On).isNull());
    // The text "Approve" checked above is stored in the button but not painted in this style.
    EXPECT_EQ(ui.tbApprove->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(ui.tbRefuse->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(ui.toolButton_8->toolButtonStyle(), Qt::ToolButtonTextOnly);

    // A QFont reports the family that was asked for, not the one the system picked, so this passes
    // on a machine where Poppins is not installed.
    const QFont font = ui.tbInfoProduct->font();
    EXPECT_EQ(font.family(), "Poppins");
    EXPECT_EQ(font.pointSize(), 10);
    EXPECT_EQ(font.weight(), QFont::Normal);
    EXPECT_FALSE(font.italic());
}

TEST_F(MainWindowForm, PicturesOfTheFrameAndPagesLoad) {
    const char* paths[] = {
        ":/Images/Resources/Images/AppName.png",    ":/svg/Resources/svg/Ok.svg",
        ":/svg/Resources/svg/Command.svg",          ":/icons/Resources/Icons/annotation_pressed.png",
        ":/icons/Resources/Icons/info_normal.png",  ":/icons/Resources/Icons/wait.gif",
        ":/icons/Resources/Icons/Upper_normal.png", ":/icons/Resources/Icons/Upper_pressed.png",
        ":/icons/Resources/Icons/Lower_normal.png", ":/icons/Resources/Icons/Lower_pressed.png",
        ":/icons/Resources/Icons/Face.png",         ":/icons/Resources/Icons/Face_pressed.png",
    };
    for (const char* path : paths) {
        QImageReader reader(path);
        // Chooses the decoder by the file's bytes and ignores the suffix, so a picture whose
        // suffix does not match its format still loads.
        reader.setDecideFormatFromContent(true);
        const QImage image = reader.read();
        EXPECT_FALSE(image.isNull()) << path << ": " << reader.errorString().toStdString();
        // A picture that decodes but holds a single colour would show up as an empty patch, and
        // the null check above would not notice it.
        EXPECT_FALSE(isUniform(image)) << path;
    }
    // These two labels get their pictures during the set-up, so a wrong resource path there shows
    // up here even when the file itself loads.
    EXPECT_FALSE(ui.label->pixmap().isNull());
    EXPECT_FALSE(ui.lbWaitAnimation->pixmap().isNull());

    // The busy page plays the picture as a movie, so it must be a real animation.
    QMovie movie(":/icons/Resources/Icons/wait.gif");
    // Stops the test on an unreadable movie, as the frames asked for below would not exist.
    ASSERT_TRUE(movie.isValid());
    EXPECT_GT(movie.frameCount(), 1);
    // A movie that was never started has no current image until a frame is loaded. The size then
    // matches the fixed 75 by 75 pixels of lbWaitAnimation, which does not scale its contents, so
    // the animation is neither cut off nor surrounded by a gap.
    ASSERT_TRUE(movie.jumpToFrame(0));
    EXPECT_EQ(movie.currentImage().size(), QSize(75, 75));
}

TEST_F(MainWindowForm, BusyAndStartPagesBeginInTheirInitialState) {
    // The alignment is a set of flags. Testing the one bit leaves the vertical part open.
    EXPECT_TRUE(ui.labelWait->alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(ui.labelWaitMessage->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(ui.lbWaitAnimation->hasScaledContents());

    // One arch is chosen from the start although both buttons are disabled, so code that reads the
    // choice finds a defined value before the user can change it.
    EXPECT_TRUE(ui.rbWorkUpper->isChecked());
    EXPECT_FALSE(ui.rbWorkLower->isChecked());
    EXPECT_FALSE(ui.rbWorkUpper->isEnabled());
    EXPECT_FALSE(ui.rbWorkLower->isEnabled());
    EXPECT_TRUE(ui.pbWorkFlows->isCheckable());
    EXPECT_FALSE(ui.pbWorkFlows->isChecked());
    EXPECT_FALSE(ui.pbImportUpperArch->isCheckable());
    for (QWidget* button : {ui.pbImportUpperArch, ui.pbImportLowerArch, ui.pbImportFace, ui.tbEditUpperModel,
                            ui.tbEditLowerModel, ui.tbEditFaceModel})
        EXPECT_TRUE(button->isEnabled()) << button->objectName().toStdString();

    EXPECT_EQ(ui.scrollAreaWizard->widget(), ui.scrollAreaWizardContents);
    // With this set, the scroll area resizes its contents to the space it has. Otherwise they
    // would keep their own size and not follow the column.
    EXPECT_TRUE(ui.scrollAreaWizard->widgetResizable());
    EXPECT_EQ(ui.scrollAreaWizard->frameShape(), QFrame::NoFrame);
}

TEST_F(MainWindowForm, WorkingArchButtonsExcludeEachOther) {
    // The form leaves both buttons disabled, and click() does nothing on a disabled button.
    ui.rbWorkUpper->setEnabled(true);
    ui.rbWorkLower->setEnabled(true);
    // Checking one must clear the other without further code. Qt's radio buttons do this while
    // they share a parent or a button group, so moving one of them to another frame can break it.
    ui.rbWorkLower->click();
    EXPECT_TRUE(ui.rbWorkLower->isChecked());
    EXPECT_FALSE(ui.rbWorkUpper->isChecked());
    ui.rbWorkUpper->click();
    EXPECT_TRUE(ui.rbWorkUpper->isChecked());
    EXPECT_FALSE(ui.rbWorkLower->isChecked());
}

TEST_F(MainWindowForm, MainStyleSheetEndsWithTheToothRulesBuiltPerQuadrant) {
    const QStringList lines = window.styleSheet().split('\n');
    // 68 lines, each ended by a line break: splitting leaves an empty string after the last.
    ASSERT_EQ(lines.size(), 69);
    // The last rule is followed by an empty line, so after splitting both lines[67] and lines[68]
    // are empty.
    EXPECT_TRUE(window.styleSheet().endsWith("\n\n"));
    EXPECT_EQ(lines[0],
              "QWidget#scrollAreaWidgetContentsWizard { background-color: rgba(0, 0, 0, 50);  "
              "border-radius : 10px;  }");

    // Builds one line of the selector list: for "QPushButton#pbTooth" and quadrant 1 it runs from
    // "QPushButton#pbTooth11" to "QPushButton#pbTooth18". The line ends with a comma when the list
    // goes on in the next line. The last one must not, because a comma right before the brace
    // would make the rule invalid.
    auto quadrantLine = [](const QString& prefix, int quadrant, bool last) {
        QStringList selectors;
        for (int tooth = 1; tooth <= 8; ++tooth)
            selectors << QStringLiteral("%1%2%3").arg(prefix).arg(quadrant).arg(tooth);
        return selectors.join(',') + (last ? "" : ",");
    };
    // Quadrants 1 to 4 fill lines[48] to lines[51], and the rule's body follows in lines[52].
    for (int q = 1; q <= 4; ++q)
        EXPECT_EQ(lines[48 + q - 1], quadrantLine("QPushButton#pbTooth", q, q == 4));
    EXPECT_EQ(lines[52], " { border-radius: 8px; }");
    // Three prefixes with four quadrants each give twelve lines, 54 to 65, which form a single
    // selector list. Only index 65, quadrant 4 of "tbToothB", therefore ends without a comma, and
    // the body follows at 66. The failure message counts lines from one.
    int line = 54;
    for (const char* prefix : {"QToolButton#tbTooth", "QToolButton#tbToothA", "QToolButton#tbToothB"})
        for (int q = 1; q <= 4; ++q, ++line)
            EXPECT_EQ(lines[line], quadrantLine(prefix, q, line == 65)) << "line " << line + 1;
    EXPECT_EQ(lines[66], " { border-width: 0px;  }");
    EXPECT_EQ(lines[67], "");
}

TEST_F(MainWindowForm, SeparatorRuleThinsEveryLineAndNoOtherFrame) {
    // Polishing applies the style sheet to the window and its children without showing them. The
    // limits a rule sets appear in maximumHeight() and maximumWidth() only after it.
    window.ensurePolished();
    EXPECT_EQ(ui.line_27->maximumHeight(), 1);  // HLine, Sunken
    EXPECT_EQ(ui.line->maximumWidth(), 1);      // VLine, Sunken
    // Made on the stack with a parent: it is destroyed at the end of the test, before the window,
    // and takes itself out of the page's children, so it is not deleted twice.
    QFrame plainLine(ui.pageWizardStart);       // the rule ignores the shadow
    plainLine.setFrameShape(QFrame::HLine);
    plainLine.setFrameShadow(QFrame::Plain);
    // This frame was created after the window was polished and needs its own pass. The shape is
    // set first, because a style sheet matches a widget's properties at the moment of polishing.
    plainLine.ensurePolished();
    EXPECT_EQ(plainLine.maximumHeight(), 1);
    // Frames that are not lines have to keep their full height. A rule matching every QFrame would
    // squeeze these containers to one pixel.
    EXPECT_EQ(ui.frame->maximumHeight(), kUnlimited);
    EXPECT_EQ(ui.frUpperModel->maximumHeight(), kUnlimited);
}

TEST_F(MainWindowForm, ImportButtonsShowTheirPictureAndAnotherWhilePressed) {
    // Qt draws a style sheet image only on a button without the native frame, which the application's
    // own style sheet takes away; this one stands in for it.
    qApp->setStyleSheet("QToolButton { border: none; }");
    showWindow();
    // The command stack starts on another page, so the buttons are hidden and not laid out until
    // their page is made current and the pending events have run.
    ui.stackedWidgetCommandUI->setCurrentWidget(ui.pageWizardStart);
    QApplication::processEvents();
    // The normal pictures are outlined in dark blue, the pressed ones filled with light blue.
    const QColor outline(0, 100, 172);
    const QColor fill(19, 153, 199);
    for (QToolButton* button : {ui.pbImportUpperArch, ui.pbImportLowerArch, ui.pbImportFace}) {
        SCOPED_TRACE(button->objectName().toStdString());
        // Kept as the reference for the end of the loop, where the released button must look the
        // same pixel for pixel.
        const QImage normal = button->grab().toImage();
        EXPECT_TRUE(hasColour(normal, outline));
        EXPECT_FALSE(hasColour(normal, fill));
        // Changes the button to its pressed look without emitting pressed() or clicked(), so no
        // import is triggered.
        button->setDown(true);
        EXPECT_TRUE(hasColour(button->grab().toImage(), fill));
        button->setDown(false);
        EXPECT_EQ(button->grab().toImage(), normal);
    }
    // The application outlives this test, and a sheet left in place would restyle the tool buttons
    // in the tests that follow. The checks above don't end the test when they fail, so this line
    // is reached.
    qApp->setStyleSheet("");
}

TEST_F(MainWindowForm, StepButtonsAreOutlinedAndTurnWhiteWhenCheckedOrPressed) {
    // The step buttons are not part of the form, whose wizardframeFixedHL is empty after the
    // set-up, so the test adds one. It has to be a child of wizardframe to get the rules for that
    // frame, and the frame deletes it.
    auto* step = new QToolButton(ui.wizardframe);
    step->setText("Step");
    step->setCheckable(true);
    // Added before the window is shown, so that the layout gives the button its size. The sample
    // points below are taken from its width.
    ui.wizardframeFixedHL->addWidget(step);
    showWindow();
    // A point inside the pill, clear of its text and its rounded corners.
    const QPoint inside(step->width() / 2, 4);
    const QColor white(255, 255, 255);
    EXPECT_NE(pixelAt(step, inside), white);
    step->setChecked(true);
    EXPECT_EQ(pixelAt(step, inside), white);
    // Unchecked before it is pressed, so that the white seen next comes from the pressed state
    // alone.
    step->setChecked(false);
    step->setDown(true);
    EXPECT_EQ(pixelAt(step, inside), white);
    step->setDown(false);
    // The outline: white while enabled, light blue when the step is disabled.
    const QPoint border(step->width() / 2, 0);
    EXPECT_EQ(pixelAt(step, border), white);
    // Disabled last, after the pressed state is released, so that the change of the outline comes
    // from this step alone.
    step->setEnabled(false);
    EXPECT_EQ(pixelAt(step, border), QColor(84, 176, 223));
    // Leaves room for a caption of two lines, with one pixel of tolerance: for a font 17 pixels
    // high the button must be at least 33 high.
    EXPECT_GE(step->height(), step->fontMetrics().height() * 2 - 1);
}

// Approve and Refuse differ in colour while enabled and share one grey when disabled. Both colours
// are read at the same spot, so only the state differs between the two checks.
TEST_F(MainWindowForm, ReviewButtonsAreGreenAndOrangeAndGreyWhenDisabled) {
    showWindow();
    struct Row {
        QToolButton* button;
        QColor enabled;
    };
    const Row rows[] = {{ui.tbApprove, QColor(0, 190, 0)}, {ui.tbRefuse, QColor(255, 165, 0)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        // Beside the centred icon, clear of the rounded corners.
        const QPoint background(5, row.button->height() / 2);
        // The sample point relies on this width. In a button of 100 pixels the centred 32 pixel
        // icon starts at 34, well to the right of the column at 5 that is read.
        EXPECT_GE(row.button->width(), 100);
        EXPECT_EQ(pixelAt(row.button, background), row.enabled);
        row.button->setEnabled(false);
        EXPECT_EQ(pixelAt(row.button, background), QColor(145, 145, 145));
    }
}
