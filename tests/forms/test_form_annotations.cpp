// The main window form's annotations page: its widgets and layouts, the state the review starts from,
// the editor stack's three pages, the plain-text editors and the page's texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMimeData>
#include <QTextBlock>
#include <vector>

#include "bracket_translator.h"
#include "form_fixture.h"
#include "form_page_checks.h"
#include "forms/mainwindowform.h"

namespace {

// Qt gives this maximum to a widget whose maximum size was never set, so a row that expects it in
// both directions says that the form puts no upper limit on that widget.
constexpr int kUnlimited = QWIDGETSIZE_MAX;

// The window and its ui members come from FormPageTest, so each TEST_F here works on a fixture of
// its own and may click, type or change captions without affecting the next test.
class AnnotationsPage : public FormPageTest {
protected:
    // Shows the page in the laid-out window, as the review does.
    void showPage() { FormPageTest::showPage(ui.pageAnnotations); }
};

}  // namespace

TEST_F(AnnotationsPage, IsTheFourthToolPageAndHoldsItsWidgetsByName) {
    // The index counts from 0, so 3 is the fourth page. Adding or moving a page before this one in
    // the stack breaks the check.
    EXPECT_EQ(ui.stackedWidgetCommandUI->indexOf(ui.pageAnnotations), 3);

    // A minimum of 0 by 0 is what a widget reports when no minimum was set. In the table below the
    // two sizes stand in the order minimum, maximum: the list has {0, 90} as its minimum, and the
    // editor stack has {kUnlimited, 250} as its maximum.
    const QSize none(0, 0);
    const QSize unlimited(kUnlimited, kUnlimited);
    // The buttons' own "2em" rule replaces the form's 34 pixels when it polishes them during the set-up;
    // their height on screen is checked where the page is shown.
    const QSize styled(0, -1);
    // Passed as the last value of a row, the expected style sheet. Rows that leave it out are
    // widgets for which no style sheet is named.
    const char* const tall = "QPushButton{min-height: 2em;}";
    QWidget* const page = ui.pageAnnotations;
    QWidget* const info = ui.gbViewerInfo;
    expectPageWidgets(
        &window,
        {
            {ui.gbViewerInfo, "gbViewerInfo", "QGroupBox", page, none, unlimited},
            {ui.label_5, "label_5", "QLabel", info, none, unlimited},
            {ui.lbDesigner, "lbDesigner", "QLabel", info, none, unlimited},
            {ui.label_9, "label_9", "QLabel", info, none, unlimited},
            {ui.lbExpanderModel, "lbExpanderModel", "QLabel", info, none, unlimited},
            {ui.label_10, "label_10", "QLabel", info, none, unlimited},
            {ui.lbProjectStatus, "lbProjectStatus", "QLabel", info, none, unlimited},
            {ui.pbAddQuestion, "pbAddQuestion", "QPushButton", page, styled, unlimited, tall},
            {ui.pbAddWarning, "pbAddWarning", "QPushButton", page, styled, unlimited, tall},
            {ui.lbAnnotations, "lbAnnotations", "QLabel", page, none, unlimited},
            {ui.lwAnnotations,
             "lwAnnotations",
             "QListWidget",
             page,
             {0, 90},
             unlimited,
             "background-color: rgba(0, 0, 0, 50);"},
            {ui.pbImportAnnotations, "pbImportAnnotations", "QPushButton", page, styled, unlimited, tall},
            {ui.pbExportAnnotations, "pbExportAnnotations", "QPushButton", page, styled, unlimited, tall},
            {ui.swAnnotationsEditor, "swAnnotationsEditor", "QStackedWidget", page, none, {kUnlimited, 250}},
            {ui.pageEdit, "pageEdit", "QWidget", ui.swAnnotationsEditor, none, unlimited},
            {ui.lbAnnotationType, "lbAnnotationType", "QLabel", ui.pageEdit, none, unlimited},
            {ui.lbAnnotationTitle, "lbAnnotationTitle", "QLabel", ui.pageEdit, none, unlimited},
            {ui.teEditAnnotation, "teEditAnnotation", "QTextEdit", ui.pageEdit, none, unlimited,
             "background-color: rgba(0, 0, 0, 50);\ncolor: white;"},
            {ui.pbAcceptAnnotation, "pbAcceptAnnotation", "QPushButton", ui.pageEdit, none, unlimited},
            {ui.pbRejectAnnotation, "pbRejectAnnotation", "QPushButton", ui.pageEdit, none, unlimited},
            {ui.pbRemoveAnnotation, "pbRemoveAnnotation", "QPushButton", ui.pageEdit, none, unlimited},
            {ui.pageAdd, "pageAdd", "QWidget", ui.swAnnotationsEditor, none, unlimited},
            {ui.lbEditAnnotation, "lbEditAnnotation", "QLabel", ui.pageAdd, none, unlimited},
            {ui.leAnnotationTitle, "leAnnotationTitle", "QLineEdit", ui.pageAdd, none, unlimited},
            {ui.teNewAnnotation, "teNewAnnotation", "QTextEdit", ui.pageAdd, none, unlimited,
             "background-color: rgba(0, 0, 0, 50);\ncolor: white;\n"},
            {ui.pbConfirmAnnotation, "pbConfirmAnnotation", "QPushButton", ui.pageAdd, none, unlimited},
            {ui.pbCancelAnnotation, "pbCancelAnnotation", "QPushButton", ui.pageAdd, none, unlimited},
            {ui.pageEmpty, "pageEmpty", "QWidget", ui.swAnnotationsEditor, none, unlimited},
            {ui.pbCloseAnnotations, "pbCloseAnnotations", "QPushButton", page, none, unlimited},
            {ui.pbEditBonding, "pbEditBonding", "QPushButton", page, styled, unlimited, tall},
        });
    // The empty editor page is nothing but a page.
    EXPECT_EQ(ui.pageEmpty->layout(), nullptr);
    // children() also lists objects that are not widgets, such as layouts and actions, so this
    // rules out more than a search for child widgets would.
    EXPECT_TRUE(ui.pageEmpty->children().isEmpty());
}

TEST_F(AnnotationsPage, LayoutsHoldTheirItemsWithTheirSpacingMarginsAndStretch) {
    // A QSpacerItem is not a QObject and has no name to refer to, so a null entry marks its place
    // among the items of a row.
    QObject* const spacer = nullptr;
    // A row with a null parent is a layout nested in another row: horizontalLayout_33 and
    // horizontalLayout_37 are items of verticalLayout_31, horizontalLayout_35 of
    // verticalLayout_39, and horizontalLayout_32 of verticalLayout_37. The first row pairs nine
    // items with nine stretch factors, and only the spacer at the end has a factor above 0.
    const BoxLayoutRow rows[] = {
        {ui.verticalLayout_31,
         "verticalLayout_31",
         ui.pageAnnotations,
         6,
         {-1, 24, -1, -1},
         {ui.gbViewerInfo, ui.horizontalLayout_33, ui.lbAnnotations, ui.lwAnnotations, ui.horizontalLayout_37,
          ui.swAnnotationsEditor, ui.pbCloseAnnotations, ui.pbEditBonding, spacer},
         {0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {ui.horizontalLayout_33,
         "horizontalLayout_33",
         nullptr,
         6,
         {-1, -1, -1, -1},
         {ui.pbAddQuestion, ui.pbAddWarning},
         {}},
        {ui.horizontalLayout_37,
         "horizontalLayout_37",
         nullptr,
         6,
         {-1, 0, -1, -1},
         {ui.pbImportAnnotations, ui.pbExportAnnotations},
         {}},
        {ui.verticalLayout_39,
         "verticalLayout_39",
         ui.pageEdit,
         6,
         {0, 6, 0, 0},
         {ui.lbAnnotationType, ui.lbAnnotationTitle, ui.teEditAnnotation, ui.horizontalLayout_35},
         {}},
        {ui.horizontalLayout_35,
         "horizontalLayout_35",
         nullptr,
         6,
         {-1, -1, -1, -1},
         {ui.pbAcceptAnnotation, ui.pbRejectAnnotation, ui.pbRemoveAnnotation},
         {}},
        {ui.verticalLayout_37,
         "verticalLayout_37",
         ui.pageAdd,
         6,
         {0, 6, 0, 0},
         {ui.lbEditAnnotation, ui.leAnnotationTitle, ui.teNewAnnotation, ui.horizontalLayout_32},
         {}},
        {ui.horizontalLayout_32,
         "horizontalLayout_32",
         nullptr,
         6,
         {-1, -1, -1, -1},
         {ui.pbConfirmAnnotation, ui.pbCancelAnnotation},
         {}},
    };
    for (const BoxLayoutRow& row : rows)
        expectBoxLayout(row);
    // Index 8 is the ninth and last item of verticalLayout_31. spacerItem() gives null when the
    // item is a widget or a layout, so the assertion on the next line has to come before the size
    // checks that use the pointer.
    QSpacerItem* bottom = ui.verticalLayout_31->itemAt(8)->spacerItem();
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->sizeHint(), QSize(20, 40));
    EXPECT_EQ(bottom->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(bottom->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

    // The project information: captions in column 0, the values beside them take the free width.
    QGridLayout* grid = ui.gridLayout_9;
    EXPECT_EQ(grid->objectName(), "gridLayout_9");
    EXPECT_EQ(ui.gbViewerInfo->layout(), grid);
    // QGridLayout::spacing() returns a value only when the horizontal and vertical spacing are
    // equal and -1 otherwise, so this one check covers both.
    EXPECT_EQ(grid->spacing(), 6);
    EXPECT_EQ(grid->contentsMargins(), QMargins(11, 11, 11, 11));
    EXPECT_EQ(grid->columnStretch(0), 0);
    EXPECT_EQ(grid->columnStretch(1), 1);
    // Each caption shares its row with its value: label_5 at (0, 0) belongs to lbDesigner at (0,
    // 1), and so on down to row 2.
    const struct {
        QWidget* widget;
        int row;
        int column;
    } cells[] = {
        {ui.label_5, 0, 0},         {ui.lbDesigner, 0, 1}, {ui.label_9, 1, 0},
        {ui.lbExpanderModel, 1, 1}, {ui.label_10, 2, 0},   {ui.lbProjectStatus, 2, 1},
    };
    // With exactly six items in the grid and six cells in the table, an extra widget cannot go
    // unnoticed.
    ASSERT_EQ(grid->count(), 6);
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.widget->objectName().toStdString());
        // These starting values match no expected cell. If the widget is not in the grid,
        // indexOf() gives -1, getItemPosition() leaves the variables as they are, and the checks
        // below fail.
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(cell.widget), &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, cell.row);
        EXPECT_EQ(column, cell.column);
        EXPECT_EQ(rowSpan, 1);
        EXPECT_EQ(columnSpan, 1);
    }
}

TEST_F(AnnotationsPage, StartsEmptyWithTheEditorStackOnItsEmptyPage) {
    // The order matters to code that picks a page by number: 0 edits an annotation, 1 adds one, 2
    // is empty.
    EXPECT_EQ(ui.swAnnotationsEditor->count(), 3);
    EXPECT_EQ(ui.swAnnotationsEditor->widget(0), ui.pageEdit);
    EXPECT_EQ(ui.swAnnotationsEditor->widget(1), ui.pageAdd);
    EXPECT_EQ(ui.swAnnotationsEditor->widget(2), ui.pageEmpty);
    // A QStackedWidget makes the first page it receives the current one, so standing on the third
    // page means that the form selected it explicitly.
    EXPECT_EQ(ui.swAnnotationsEditor->currentWidget(), ui.pageEmpty);
    EXPECT_EQ(ui.swAnnotationsEditor->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(ui.swAnnotationsEditor->frameShadow(), QFrame::Raised);

    EXPECT_EQ(ui.lwAnnotations->count(), 0);
    EXPECT_TRUE(ui.leAnnotationTitle->text().isEmpty());
    for (QTextEdit* edit : {ui.teEditAnnotation, ui.teNewAnnotation}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_TRUE(edit->document()->isEmpty());
        // This setting is what makes a paste drop its formatting; the paste itself is tried out in
        // the test of the editors further down.
        EXPECT_FALSE(edit->acceptRichText());
    }

    struct ButtonRow {
        QPushButton* button;
        QSize iconSize;  // negative: Qt's default, not checked
        bool checkable;
    };
    // All eleven buttons of the page are listed. Only accept and reject are checkable, because
    // they show a state; the others trigger an action and spring back.
    const ButtonRow buttons[] = {
        {ui.pbAcceptAnnotation, {32, 32}, true},   {ui.pbRejectAnnotation, {32, 32}, true},
        {ui.pbRemoveAnnotation, {32, 32}, false},  {ui.pbConfirmAnnotation, {16, 16}, false},
        {ui.pbCancelAnnotation, {-1, -1}, false},  {ui.pbAddQuestion, {-1, -1}, false},
        {ui.pbAddWarning, {-1, -1}, false},        {ui.pbImportAnnotations, {-1, -1}, false},
        {ui.pbExportAnnotations, {-1, -1}, false}, {ui.pbCloseAnnotations, {-1, -1}, false},
        {ui.pbEditBonding, {-1, -1}, false},
    };
    for (const ButtonRow& row : buttons) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        // A row such as {-1, -1} skips the comparison, since the default icon size depends on the
        // style in use.
        if (row.iconSize.width() >= 0) {
            EXPECT_EQ(row.button->iconSize(), row.iconSize);
        }
        EXPECT_EQ(row.button->isCheckable(), row.checkable);
        EXPECT_FALSE(row.button->isChecked());
        EXPECT_TRUE(row.button->icon().isNull());  // the tool gives them their icons
        EXPECT_TRUE(row.button->isEnabled());
        // isHidden() is true only for a widget that was itself hidden. isVisible() would not do
        // here: the window is not shown, and several of these buttons lie on stack pages that are
        // not current.
        EXPECT_FALSE(row.button->isHidden());
    }
    // A checkable state button shows its state and keeps it until clicked again.
    ui.pbAcceptAnnotation->click();
    // click() toggles a checkable button even while its page is not on screen. It started
    // unchecked, so one click leaves it checked.
    EXPECT_TRUE(ui.pbAcceptAnnotation->isChecked());
    ui.pbRemoveAnnotation->click();
    EXPECT_FALSE(ui.pbRemoveAnnotation->isChecked());

    // The casts give the list a single element type; with three different pointer types the
    // compiler could not deduce one for the braced list.
    for (QWidget* w : {static_cast<QWidget*>(ui.gbViewerInfo), static_cast<QWidget*>(ui.lwAnnotations),
                       static_cast<QWidget*>(ui.leAnnotationTitle)})
        EXPECT_TRUE(w->isEnabled() && !w->isHidden()) << w->objectName().toStdString();
}

TEST_F(AnnotationsPage, StyleSheetsOfTheButtonsTheListAndTheEditors) {
    const QString tall = "QPushButton{min-height: 2em;}";
    for (QWidget* w : {ui.pbAddQuestion, ui.pbAddWarning, ui.pbImportAnnotations, ui.pbExportAnnotations,
                       ui.pbEditBonding})
        EXPECT_EQ(w->styleSheet(), tall) << w->objectName().toStdString();
    EXPECT_EQ(ui.lwAnnotations->styleSheet(), "background-color: rgba(0, 0, 0, 50);");
    // The two editors differ only by the final line break.
    EXPECT_EQ(ui.teEditAnnotation->styleSheet(), "background-color: rgba(0, 0, 0, 50);\ncolor: white;");
    // styleSheet() returns the text exactly as it was set, so the trailing line break counts in
    // the comparison.
    EXPECT_EQ(ui.teNewAnnotation->styleSheet(), "background-color: rgba(0, 0, 0, 50);\ncolor: white;\n");
    for (QWidget* w : {ui.pbCloseAnnotations, ui.pbAcceptAnnotation, ui.pbCancelAnnotation})
        EXPECT_TRUE(w->styleSheet().isEmpty()) << w->objectName().toStdString();
}

TEST_F(AnnotationsPage, KeepsItsSizeLimitsOnScreen) {
    // Heights are meaningful only once the layouts have run, so the page has to be shown before
    // anything is measured.
    showPage();
    for (QPushButton* b :
         {ui.pbAddQuestion, ui.pbAddWarning, ui.pbImportAnnotations, ui.pbExportAnnotations}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_GE(b->height(), 34);
        // The captions are two lines; with a single line the button must not shrink below its minimum.
        b->setText("One");
        // Changing the text only posts a layout request. Without handling the pending events, the
        // next line would measure the height from before the change.
        QApplication::processEvents();
        EXPECT_GE(b->height(), 34);
    }
    EXPECT_LE(ui.swAnnotationsEditor->height(), 250);
    EXPECT_GE(ui.lwAnnotations->height(), 90);
    // The free height goes below the last button, so the content sits at the top with its 24-pixel margin.
    EXPECT_EQ(ui.gbViewerInfo->y(), 24);
    // bottom() is the button's last pixel row in page coordinates. With a page 900 pixels high and
    // the button ending at 700, the difference is 200 and the check passes.
    EXPECT_GT(ui.pageAnnotations->height() - ui.pbEditBonding->geometry().bottom(), 40);
}

TEST_F(AnnotationsPage, EditorsHoldTheEmptyPoppinsParagraphAndTakePastedTextAsPlainText) {
    for (QTextEdit* edit : {ui.teEditAnnotation, ui.teNewAnnotation}) {
        SCOPED_TRACE(edit->objectName().toStdString());
        // The form's empty document: one paragraph whose format is Poppins at 10 points.
        EXPECT_EQ(edit->document()->blockCount(), 1);
        const QTextCharFormat paragraph = edit->document()->begin().charFormat();
        // value(0) gives an empty string for an empty list, so a missing font family fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(paragraph.fontFamilies().toStringList().value(0), "Poppins");
        EXPECT_EQ(paragraph.fontPointSize(), 10.0);

        // Inserting leaves the cursor behind the text, so the paste lands there: "Note " plus
        // "loud" gives "Note loud".
        edit->insertPlainText("Note ");
        // The clipboard takes ownership in setMimeData(), so the object is not deleted here and
        // each editor gets a fresh one.
        auto* mime = new QMimeData;
        // The data offers both HTML and plain text. An editor that accepted rich text would take
        // the HTML, and the word would arrive bold and red.
        mime->setHtml("<b style=\"color:red\">loud</b>");
        mime->setText("loud");
        QApplication::clipboard()->setMimeData(mime);
        edit->paste();
        EXPECT_EQ(edit->toPlainText(), "Note loud");
        // With no selection, the cursor's format is that of the character before it, here the last
        // pasted letter.
        EXPECT_FALSE(edit->textCursor().charFormat().font().bold());
        EXPECT_FALSE(edit->textCursor().charFormat().hasProperty(QTextFormat::ForegroundBrush));
    }
}

// A plain TEST without the fixture, because it needs two windows of its own: one with the source
// texts and one with marked translations.
TEST(AnnotationsPageTexts, EveryTextComesFromTheTranslationLayerOrIsEmpty) {
    struct Row {
        const char* name;
        const char* text;  // the caption, title or place-holder; empty: set empty
        const char* toolTip;
    };
    const Row rows[] = {
        {"gbViewerInfo", "Project info", ""},
        {"label_9", "Expander model:", ""},
        {"label_5", "Designed by:", ""},
        {"lbExpanderModel", "", ""},
        {"lbDesigner", "", ""},
        {"label_10", "Project status:", ""},
        {"lbProjectStatus", "", ""},
        {"pbAddQuestion", "Add\nquestion", "Add a question annotation"},
        {"pbAddWarning", "Add\nwarning", "Add a warning annotation"},
        {"lbAnnotations", "Document annotations", ""},
        {"pbImportAnnotations", "Import\nannotations",
         "Import an existent annotations file and\nreplace the current annotations"},
        {"pbExportAnnotations", "Export\nAnnotations", "Export the annotations file"},
        {"pbCloseAnnotations", "Close annotations editor", ""},
        {"pbEditBonding", "Edit\nIndirect bonding", ""},
        {"lbAnnotationType", "TextLabel", ""},
        {"lbAnnotationTitle", "TextLabel", ""},
        {"teEditAnnotation", "Insert here your annotation", ""},
        {"pbAcceptAnnotation", "Accept", "Mark annotation accepted"},
        {"pbRejectAnnotation", "Reject", "Mark annotation rejected"},
        {"pbRemoveAnnotation", "Delete", "Remove annotation"},
        {"lbEditAnnotation", "New annotation", ""},
        {"leAnnotationTitle", "insert annotation title", ""},
        {"teNewAnnotation", "Insert here your annotation", ""},
        {"pbConfirmAnnotation", "Add", "Confirm annotation"},
        {"pbCancelAnnotation", "Cancel", "Cancel annotation"},
    };
    // What each kind of widget shows as its text.
    auto shown = [](QWidget* w) {
        // property() reads by name, so no casts are needed. The line edit has to be handled before
        // the general case: it has a "text" property too, but that holds the user's input, which
        // is empty at the start, not the place-holder.
        if (w->inherits("QGroupBox")) return w->property("title").toString();
        if (w->inherits("QLineEdit") || w->inherits("QTextEdit"))
            return w->property("placeholderText").toString();
        return w->property("text").toString();
    };

    initMainWindowFormResources();
    QMainWindow plainWindow;
    Ui_MainWindow plain;
    // setupUi() looks up the texts while it runs. This window is filled before the marked form is
    // created, so it keeps the English source texts.
    plain.setupUi(&plainWindow);
    MarkedForm marked;
    QMainWindow& translatedWindow = marked.window;
    Ui_MainWindow& translated = marked.ui;

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* english = plainWindow.findChild<QWidget*>(row.name);
        QWidget* other = translatedWindow.findChild<QWidget*>(row.name);
        // Both pointers are used right below, so a name that is missing from either window has to
        // end the test here.
        ASSERT_TRUE(english && other);
        EXPECT_EQ(shown(english), QString::fromUtf8(row.text));
        EXPECT_EQ(english->toolTip(), QString::fromUtf8(row.toolTip));
        // A text written into the form without passing through translation would show up here as
        // the plain English, not in its marked form.
        EXPECT_EQ(shown(other), bracketed(row.text));
        EXPECT_EQ(other->toolTip(), bracketed(row.toolTip));
        EXPECT_TRUE(english->statusTip().isEmpty());
    }
    // The editors' starting document is the form's own, not a translated text.
    EXPECT_TRUE(translated.teEditAnnotation->document()->isEmpty());
    // A place-holder is not part of the document, so the document is empty although the table
    // above expects a place-holder text for both editors.
    EXPECT_TRUE(translated.teNewAnnotation->document()->isEmpty());
    // The editor stack's empty page and the list carry no text.
    EXPECT_TRUE(plain.lwAnnotations->toolTip().isEmpty());
}
