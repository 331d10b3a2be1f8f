// The bracket page: the command's widget lists, the page build with its connections, the take-down, the
// chart display and the arch switch.
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMessageLogger>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolButton>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/bondingform.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/wizard.h"
#include "builders/brackets/bracketmarkers.h"
#include "builders/brackets/toothids.h"
#include "forms/mainwindowform.h"

namespace {

// The page's index in stackedWidgetCommandUI; it has to match the order of the pages in the form.
constexpr int kBracketPage = 16;

}  // namespace

using toothids::isUpperTooth;

// Turns "<P><b><font color='#606060'>3.5</font></b></P></br>" back into "3.5", undoing boldLabel.
// The expression is static, so it is built once and reused.
void stripLabelTags(QLabel* label) {
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    label->setText(label->text().remove(tags));
}

// Wraps whatever the label holds, so it expects plain text; on a label that is already bold the
// tags would nest.
void boldLabel(QLabel* label) {
    label->setText(QStringLiteral("<P><b><font color='#606060'>%1</font></b></P></br>").arg(label->text()));
}

// Expects empty widget and connection lists, as closeBracketPage leaves them, because it appends
// to them. It works in three stages: collect the widgets, set their states from the scene, then
// connect them. Setting states before connecting keeps the page's slots from running during the
// build.
void CmdBrackets::buildBracketPage() {
    if (!scene || !ui || !wizard || !treeViewFrame) return;
    started = true;
    const bool tray = wizard->isBracketTrayScheme();

    ui->frIBGenericExporter->setVisible(tray);
    ui->frBrackets->setVisible(true);
    ui->frBrackets->setCurrentIndex(0);
    ui->frEditTooth->hide();
    ui->frTeethSegmenter->hide();

    QWidget* const page = ui->pageTeethSegmenter;
    // The four lists are filled in step, so one index means the same tooth in each of them; the
    // loops below rely on this. The form must hold all four buttons for every id of the order,
    // since the entries are used without a null test.
    for (const QString& t : toothids::pageToothOrder()) {
        toothButtons.push_back(page->findChild<QAbstractButton*>(QStringLiteral("tbTooth") + t));
        bracketButtons.push_back(page->findChild<QAbstractButton*>(QStringLiteral("tbToothA") + t));
        analysisButtons.push_back(page->findChild<QAbstractButton*>(QStringLiteral("tbToothB") + t));
        editButtons.push_back(page->findChild<QAbstractButton*>(QStringLiteral("pbTooth") + t));
    }
    static const char letters[] = "ABCDE";
    // Row r stands for chart A to E and is also the chart index stored in the scene. With r = 2
    // and d = 3 the upper label is "lbUC3" and ends up in upperChartLabels[2][3].
    for (int r = 0; r < 5; ++r) {
        upperTabs.push_back(
            page->findChild<QAbstractButton*>(QStringLiteral("tbTabU") + QLatin1Char(letters[r])));
        lowerTabs.push_back(
            page->findChild<QAbstractButton*>(QStringLiteral("tbTabL") + QLatin1Char(letters[r])));
        std::vector<QLabel*> upperRow, lowerRow;
        for (int d = 0; d < 7; ++d) {
            upperRow.push_back(
                page->findChild<QLabel*>(QStringLiteral("lbU%1%2").arg(QLatin1Char(letters[r])).arg(d)));
            lowerRow.push_back(
                page->findChild<QLabel*>(QStringLiteral("lbL%1%2").arg(QLatin1Char(letters[r])).arg(d)));
        }
        upperChartLabels.push_back(upperRow);
        lowerChartLabels.push_back(lowerRow);
    }

    const bool upperPresent = scene->getObject3D(QStringLiteral("upperArch")) != nullptr;
    const bool lowerPresent = scene->getObject3D(QStringLiteral("lowerArch")) != nullptr;
    BondingForm* form = scene->getBondingForm();
    ui->frUpperTeeth->setVisible(upperPresent);
    if (form) form->setArchTableVisible(true, upperPresent);
    ui->frLowerTeeth->setVisible(lowerPresent);
    if (form) form->setArchTableVisible(false, lowerPresent);
    // The dividing line makes sense only between two tables, so it needs both arches.
    ui->line_tables->setVisible(upperPresent && lowerPresent);

    // Molars never carry a bracket: the placement seats positions 1 to 5 only.
    for (const char* molar : {"16", "26", "36", "46", "17", "27", "37", "47"})
        bracketmarkers::setFlag(scene, QStringLiteral("bracketUsed_") + QLatin1String(molar), false);

    for (QAbstractButton* b : toothButtons)
        b->hide();
    for (QAbstractButton* b : bracketButtons) {
        b->setToolTip(tr("Enable or disable\nbracket usage"));
        b->show();
    }
    for (QAbstractButton* b : analysisButtons) {
        b->setToolTip(tr("Use this tooth for the\nbrackets position analysis"));
        b->show();
    }
    for (QAbstractButton* b : editButtons)
        b->setToolTip(tr("Edit bracket position"));

    upperArchModel = scene->getObject3D(QStringLiteral("upperArch"));
    lowerArchModel = scene->getObject3D(QStringLiteral("lowerArch"));
    // These flags stay as they are when the page closes; postProcessing uses them to choose the
    // arches.
    hasUpperArch = upperArchModel != nullptr;
    hasLowerArch = lowerArchModel != nullptr;
    treeViewFrame->setGroupOpacity(0, hasUpperArch ? 100 : 0, true);
    treeViewFrame->setGroupOpacity(1, hasLowerArch ? 100 : 0, true);

    for (size_t i = 0; i < bracketButtons.size(); ++i) {
        // The tooth id is the last two characters of the button's name: "tbToothA14" gives "14".
        const QString t = bracketButtons[i]->objectName().right(2);
        // The margin line is hidden here but also serves as a condition below: without it a tooth
        // can neither carry a bracket nor enter the analysis.
        Curve3D* margin = scene->getCurve3D(QStringLiteral("marginLine_") + t);
        if (margin) margin->setVisible(false);
        if (Axis3D* axis = scene->getAxis3D(QStringLiteral("az_") + t)) axis->setVisible(false);
        if (Object3D* tooth = scene->getObject3D(QStringLiteral("tooth_") + t)) {
            bracketmarkers::showToothSections(tooth);
        }
        if (Object3D* cut = scene->getObject3D(QStringLiteral("cut_") + t)) cut->setVisible(false);
        // The usage flag alone decides whether the tooth's bracket and jig are shown; both models
        // stay in the scene when it is unset.
        const bool used = bracketmarkers::hasFlag(scene, QStringLiteral("bracketUsed_") + t);
        if (Object3D* bracket = scene->getObject3D(QStringLiteral("bracket_") + t)) {
            bracket->setPlasterLook(1.0f);
            bracket->setVisible(used);
        }
        if (Object3D* jig = scene->getObject3D(QStringLiteral("jig_") + t)) {
            jig->setVisible(used);
            if (jig->getColor() == QColor(Qt::red)) QMessageLogger().debug() << "Jig" << t << "in collision";
        }
        const bool archPresent = isUpperTooth(t) ? hasUpperArch : hasLowerArch;
        // A tooth with a margin line and its arch present, but without the usage flag, gets an
        // enabled, unchecked bracket button and a disabled edit button, since there is no used
        // bracket to edit.
        bracketButtons[i]->setEnabled(margin && archPresent);
        bracketButtons[i]->setChecked(used);
        editButtons[i]->setEnabled(used && margin);
        analysisButtons[i]->setEnabled(margin != nullptr);
        analysisButtons[i]->setChecked(bracketmarkers::hasFlag(scene, QStringLiteral("toothUsed_") + t));
    }
    // This loop must follow the one above, because it overrides the enabled states set there. It
    // disables the bracket and edit buttons by the second digit of the id, so "36" is caught by
    // its 6.
    for (size_t i = 0; i < bracketButtons.size(); ++i) {
        const QString t = bracketButtons[i]->objectName().right(2);
        const QChar p = t.at(1);
        if (p == QLatin1Char('6') || p == QLatin1Char('7') || p == QLatin1Char('8')) {
            bracketButtons[i]->setEnabled(false);
            bracketButtons[i]->setToolTip(tr("No bracket is placed on molars"));
            editButtons[i]->setEnabled(false);
        }
        // Positions 6 and 7 may still take part in the analysis; position 8 may not.
        if (p == QLatin1Char('8')) analysisButtons[i]->setEnabled(false);
    }

    // A first editing starts seated on the surface with the read-outs shown and only the tip turnable.
    ui->cbAdaptToSuface->setChecked(true);
    // The check box is not connected yet, so onToggleAdaptToTooth does not run and its effect on
    // these four buttons is repeated by hand.
    for (QPushButton* b : {ui->pbTorqueMinus, ui->pbTorquePlus, ui->pbRotationMinus, ui->pbRotationPlus})
        b->setEnabled(false);
    ui->cbBracketPosition->setChecked(true);

    // The toggled signal also fires when code changes the state, so later changes from code have
    // to block signals, as refreshHeightTable does. The edit buttons use clicked, which setChecked
    // does not emit.
    for (QAbstractButton* b : bracketButtons)
        widgetConnections << connect(b, &QAbstractButton::toggled, this, &CmdBrackets::onToggleBracket);
    for (QAbstractButton* b : analysisButtons)
        widgetConnections << connect(b, &QAbstractButton::toggled, this, &CmdBrackets::onUseToothForAnalysis);
    for (QAbstractButton* b : editButtons)
        widgetConnections << connect(b, &QAbstractButton::clicked, this, &CmdBrackets::onEditBracket);
    for (QAbstractButton* b : upperTabs)
        widgetConnections << connect(b, &QAbstractButton::toggled, this, &CmdBrackets::onToggleUpperScheme);
    for (QAbstractButton* b : lowerTabs)
        widgetConnections << connect(b, &QAbstractButton::toggled, this, &CmdBrackets::onToggleLowerScheme);

    // All ten buttons share one slot, which finds the movement by comparing the sender.
    for (QPushButton* b :
         {ui->pbDistal, ui->pbIncisal, ui->pbMarginal, ui->pbMesial, ui->pbTipMinus, ui->pbTipPlus,
          ui->pbTorqueMinus, ui->pbTorquePlus, ui->pbRotationMinus, ui->pbRotationPlus})
        pageConnections << connect(b, &QPushButton::clicked, this, &CmdBrackets::onMoveBracket);
    pageConnections << connect(ui->pbUndoPosition, &QPushButton::clicked, this,
                               &CmdBrackets::onUndoMovements);
    pageConnections << connect(ui->pbResetPosition, &QPushButton::clicked, this,
                               &CmdBrackets::onResetBracket);
    pageConnections << connect(ui->pbCloseEditor, &QPushButton::clicked, this, &CmdBrackets::onCloseEditor);
    pageConnections << connect(ui->cbBracketPosition, &QCheckBox::toggled, this,
                               &CmdBrackets::onToggleBracketDistances);
    pageConnections << connect(ui->cbAdaptToSuface, &QCheckBox::toggled, this,
                               &CmdBrackets::onToggleAdaptToTooth);
    pageConnections << connect(ui->pbAdjustBracketsHeigh, &QPushButton::clicked, this,
                               &CmdBrackets::onChangeBracketsHeight);
    pageConnections << connect(ui->pbEditUpperArch, &QPushButton::clicked, this, &CmdBrackets::onChangeArch);
    pageConnections << connect(ui->pbEditLowerArch, &QPushButton::clicked, this, &CmdBrackets::onChangeArch);
    // The buttons show the system every placement uses, which an earlier page of this document may
    // have switched.
    (isFirstSystem() ? ui->pbStrov : ui->pbRoth)->setChecked(true);
    pageConnections << connect(ui->pbStrov, &QPushButton::clicked, this, &CmdBrackets::onChangeBracketSystem);
    pageConnections << connect(ui->pbRoth, &QPushButton::clicked, this, &CmdBrackets::onChangeBracketSystem);
    // The export button is connected in the tray workflow only, the same condition under which its
    // frame is shown.
    if (tray)
        pageConnections << connect(ui->pbIBGenericExport, &QPushButton::clicked, this,
                                   &CmdBrackets::onExportBracketTray);
    pageConnections << connect(ui->pbDirectSaveChanges, &QPushButton::clicked, this,
                               &CmdBrackets::onDirectSave);
    pageConnections << connect(ui->pbBack, &QPushButton::clicked, this, &CmdBrackets::onDirectBack);

    // The tabs are connected by now; the signal blockers inside keep their slots from taking this
    // for a user's choice of chart.
    refreshHeightTable(true);
    refreshHeightTable(false);

    treeViewFrame->setGroupOpacity(7, 100, true);
    treeViewFrame->setGroupOpacity(9, 100, true);
    // Groups 8 and 10 are the jigs, which start at opacity 0 while the brackets in 7 and 9 start
    // opaque.
    treeViewFrame->setGroupOpacity(8, 0, true);
    treeViewFrame->setGroupOpacity(10, 0, true);

    // Colliding jigs stay visible while the others are hidden.
    for (QAbstractButton* b : bracketButtons) {
        Object3D* jig = scene->getObject3D(QStringLiteral("jig_") + b->objectName().right(2));
        if (jig && jig->getColor() == QColor(Qt::red)) {
            jig->setVisible(true);
            jig->setAlpha(0.4f);
        }
    }

    // Once the wizard reports an order, the page can be looked at but not changed.
    ui->pageTeethSegmenter->setEnabled(wizard->noOrderPlaced());
    ui->stackedWidgetCommandUI->setCurrentIndex(kBracketPage);
    // Draws the page; user input waits, so that no click reaches a slot before the caller continues.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Undoes the build: connections, tool tips and lists. It neither closes an open editor nor changes
// directMode; callers that need this do it themselves.
void CmdBrackets::closeBracketPage() {
    // The widgets belong to the form and outlive the page. A connection left here would make a
    // slot run twice per signal after the next build.
    for (const QMetaObject::Connection& c : std::as_const(widgetConnections))
        disconnect(c);
    widgetConnections.clear();
    // The tool tips are cleared while the lists still hold the buttons; the lists are emptied
    // afterwards, which drops pointers and deletes no widget.
    for (auto* list : {&toothButtons, &bracketButtons, &analysisButtons, &editButtons})
        for (QAbstractButton* b : *list)
            b->setToolTip(QString());
    toothButtons.clear();
    bracketButtons.clear();
    analysisButtons.clear();
    editButtons.clear();
    upperTabs.clear();
    lowerTabs.clear();
    upperChartLabels.clear();
    lowerChartLabels.clear();
    for (const QMetaObject::Connection& c : std::as_const(pageConnections))
        disconnect(c);
    pageConnections.clear();
    // Lets the next start build the page again.
    started = false;
}

// Makes the tabs, the labels and the positions table show the arch's stored chart. It reads the
// scene and changes nothing in it, so a new chart has to be stored before the call.
void CmdBrackets::refreshHeightTable(bool upper) {
    const int index = bracketmarkers::chartOf(scene, upper);
    const auto& tabs = upper ? upperTabs : lowerTabs;
    const auto& labels = upper ? upperChartLabels : lowerChartLabels;
    for (QAbstractButton* tab : tabs) {
        const QSignalBlocker blocker(tab);
        tab->setChecked(false);
    }
    // Every row is stripped first, so the formerly chosen one returns to plain text and the tags
    // never nest when a row is made bold again.
    for (const auto& row : labels)
        for (QLabel* label : row)
            stripLabelTags(label);
    // Index 2 checks tab C and makes its seven labels bold. A negative index leaves the arch
    // without a checked tab, and with the page closed the lists are empty, so no index passes.
    if (index >= 0 && index < int(tabs.size())) {
        const QSignalBlocker blocker(tabs[index]);
        tabs[index]->setChecked(true);
        for (QLabel* label : labels[index])
            boldLabel(label);
    }
    // The positions table gets the index as it is, including a negative one.
    if (BondingForm* form = scene->getBondingForm()) form->selectTab(upper, index);
}

void CmdBrackets::onChangeArch() {
    // Both arch buttons lead here, and the state of the upper one decides: index 0 when it is
    // checked, otherwise 1 for the lower arch.
    ui->stackedWidgetArches->setCurrentIndex(ui->pbEditUpperArch->isChecked() ? 0 : 1);
}
