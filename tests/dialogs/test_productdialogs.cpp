// The three product dialogs: the case information check, the screw question and the expander choice.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "dialog_support.h"
#include "dialogs/productdialogs.h"

namespace {

// Null when the box has no such standard button, which the Cancel check on K4902DDialog uses; a
// caller that clicks the result needs a button the dialog does have.
QPushButton* boxButton(QWidget& d, QDialogButtonBox::StandardButton which) {
    return child<QDialogButtonBox>(d, "buttonBox")->button(which);
}

TEST(PellamDialog, AcceptsOnlyWithAllThreeTextsAndFocusesTheFirstMissing) {
    struct Case {
        const char* name;
        const char* caseId;
        const char* colour;
        const char* focused;  // null: accepted
    };
    // Fields count in the order name, case, colour, and the first empty one takes the focus: with
    // all three empty that is lePatientName, with only the colour empty it is leColor.
    const Case cases[] = {
        {"", "", "", "lePatientName"},  {"Rossi", "", "A2", "leCaseID"}, {"Rossi", "17", "", "leColor"},
        {" ", " ", " ", nullptr},  // blanks count as filled and come back untrimmed
        {"Rossi", "17", "A2", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "|" << c.caseId << "|" << c.colour);
        PellamDialog dialog;
        dialog.show();
        // Activated by hand, so that the focus does not depend on the window system activating the
        // dialog.
        QApplication::setActiveWindow(&dialog);
        child<QLineEdit>(dialog, "lePatientName")->setText(c.name);
        child<QLineEdit>(dialog, "leCaseID")->setText(c.caseId);
        child<QLineEdit>(dialog, "leColor")->setText(c.colour);
        boxButton(dialog, QDialogButtonBox::Ok)->click();
        // A refused OK keeps the dialog open, so visibility tells refusal from acceptance.
        EXPECT_EQ(dialog.isVisible(), c.focused != nullptr);
        if (c.focused) {
            EXPECT_EQ(dialog.focusWidget(), child<QLineEdit>(dialog, c.focused));
        } else {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(dialog.getPatientName(), c.name);
            EXPECT_EQ(dialog.getCaseID(), c.caseId);
            EXPECT_EQ(dialog.getColor(), c.colour);
        }
    }
}

TEST(PellamDialog, CancelAndEscapeReject) {
    for (bool escape : {false, true}) {
        PellamDialog dialog;
        dialog.show();
        if (escape)
            pressEscape(&dialog);
        else
            boxButton(dialog, QDialogButtonBox::Cancel)->click();
        // Rejected is 0, which is also the result of a dialog still open, so this check is the one
        // that shows the dialog has ended.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
}

TEST(K2710xxDDialog, NamesTheScrewOfTheFlag) {
    K2710xxDDialog byDefault;
    EXPECT_TRUE(child<QLabel>(byDefault, "label")->text().contains("K2710-xxD"));
    // False picks the K2720 text; without the argument the K2710 text shows.
    K2710xxDDialog k2720(nullptr, false);
    EXPECT_TRUE(child<QLabel>(k2720, "label")->text().contains("K2720-xxD"));
    EXPECT_EQ(k2720.windowTitle(), "3DTavro Designer");
    k2720.show();
    boxButton(k2720, QDialogButtonBox::Ok)->click();
    EXPECT_EQ(k2720.result(), QDialog::Accepted);
}

TEST(K4902DDialog, StartsOnTheSchemesConfigurationAndAnswersItsScheme) {
    struct Case {
        int scheme;
        const char* checked;
        int answer;
    };
    // Three schemes share one configuration and the answer is the lowest of them: 58 checks tbLeft
    // and answers 56. The values tried outside 56 to 61, -1 among them, fall back to tbSymmetric
    // and 51.
    const Case cases[] = {{56, "tbLeft", 56},      {57, "tbLeft", 56},      {58, "tbLeft", 56},
                          {59, "tbRight", 59},     {60, "tbRight", 59},     {61, "tbRight", 59},
                          {55, "tbSymmetric", 51}, {62, "tbSymmetric", 51}, {-1, "tbSymmetric", 51}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scheme);
        K4902DDialog dialog(c.scheme, nullptr);
        EXPECT_TRUE(child<QToolButton>(dialog, c.checked)->isChecked());
        EXPECT_EQ(dialog.getScheme(), c.answer);
    }
    // The choices exclude each other, and there is no Cancel.
    K4902DDialog dialog(51, nullptr);
    dialog.show();
    child<QToolButton>(dialog, "tbRight")->click();
    EXPECT_FALSE(child<QToolButton>(dialog, "tbSymmetric")->isChecked());
    EXPECT_EQ(dialog.getScheme(), 59);
    EXPECT_EQ(boxButton(dialog, QDialogButtonBox::Cancel), nullptr);
    // Escape still rejects, although the box offers no button for it.
    pressEscape(&dialog);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
