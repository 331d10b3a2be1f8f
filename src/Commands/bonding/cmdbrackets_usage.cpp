// Usage, analysis, height-chart and bracket-system changes: each asks first, places the affected brackets
// anew and replaces their models under the wait cursor, then marks the document modified.
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/bonding/cmdbrackets.h"
#include "Commands/busycursor.h"
#include "Commands/checkquietly.h"
#include "Commands/wizard.h"
#include "builders/brackets/bracketmarkers.h"
#include "builders/brackets/bracketplacer.h"
#include "forms/mainwindowform.h"

void stripLabelTags(QLabel* label);
void boldLabel(QLabel* label);

namespace {

constexpr int kUpperJigsGroup = 8;
constexpr int kLowerJigsGroup = 10;

QString resetQuestion() {
    return CmdBrackets::tr(
        "Are you sure? To apply the change, all previous changes to the position of the brackets will be "
        "reset.");
}

}  // namespace

// Valid only while a slot runs, because it relies on sender(). Returns -1, leaving tooth
// untouched, when there is no sender or it is not in the list. The tooth id is the last two
// characters of the object name.
int CmdBrackets::senderIndex(const std::vector<QAbstractButton*>& list, QString* tooth) const {
    QObject* from = sender();
    const auto it = std::find(list.begin(), list.end(), from);
    if (!from || it == list.end()) return -1;
    if (tooth) *tooth = from->objectName().right(2);
    return int(it - list.begin());
}

// Appends to placement, so two calls can collect both arches, as onChangeBracketSystem does. A
// negative chart adds nothing.
void CmdBrackets::place(bool upper, int chart, Placement& placement) const {
    if (chart < 0) return;
    BracketPlacer placer(scene, isFirstSystem(), wizard->isBracketTrayScheme());
    QStringList teeth;
    std::vector<meshkernel::Mesh*> brackets, jigs, cuts;
    std::vector<bool> collisions;
    placer.placeBrackets(upper, chart, teeth, brackets, jigs, cuts, collisions, &placement.skipped);
    // Index k describes the same tooth in every list. The raw meshes go into unique_ptrs here, so
    // a Placement dropped before rebuildPlaced frees them.
    for (int k = 0; k < teeth.size(); ++k) {
        const std::size_t i = std::size_t(k);
        placement.teeth.push_back({teeth[k], std::unique_ptr<meshkernel::Mesh>(brackets[i]),
                                   std::unique_ptr<meshkernel::Mesh>(jigs[i]),
                                   std::unique_ptr<meshkernel::Mesh>(cuts[i]), collisions[i]});
    }
}

// Shows one message for all skipped teeth, with each id split after its first digit: "13" and "24"
// give "1.3, 2.4".
void CmdBrackets::reportSkipped(const QStringList& skipped) {
    if (skipped.isEmpty()) return;
    QStringList labels;
    for (const QString& t : skipped)
        labels << QStringLiteral("%1.%2").arg(t.left(1), t.mid(1));
    scene->showMessage(tr("No bracket could be placed on tooth %1").arg(labels.join(QStringLiteral(", "))),
                       false, false, false);
}

// Swaps the models of the teeth in placement and leaves other teeth alone, so an empty placement
// changes no model. release() gives up each mesh to the scene, so a Placement can be used only
// once.
void CmdBrackets::rebuildPlaced(Placement& placement, JigOpacity opacity, bool jigFollowsUsage) {
    for (PlacedTooth& placed : placement.teeth) {
        const QString& t = placed.tooth;
        const bool upper = bracketteeth::isUpper(t);
        // The group opacity is a percentage and the alpha a fraction: 40 becomes 0.4. The old
        // jig's alpha has to be read before the removal below.
        float x = treeViewFrame->getGroupOpacity(upper ? kUpperJigsGroup : kLowerJigsGroup) / 100.0f;
        Object3D* oldJig = scene->getObject3D(QStringLiteral("jig_") + t);
        // A tooth placed for the first time has no jig to take the opacity from: the arch's jig group's.
        if (opacity == JigOpacity::FromOldJig && oldJig) x = oldJig->getAlpha();
        // The scene's add keeps an existing element and leaves the new mesh unattached: remove first.
        for (const char* part : {"bracket_", "jig_", "cut_"})
            scene->removeObject3DNamed(QLatin1String(part) + t, false);

        // The usage flag is kept apart from the models, so it survives their replacement and hides
        // the new bracket of an unused tooth.
        const bool used = bracketmarkers::hasFlag(scene, QStringLiteral("bracketUsed_") + t);
        if (Object3D* bracket =
                scene->addObject3D(placed.bracket.release(), QStringLiteral("bracket_") + t, false, false)) {
            bracket->setPlasterLook(1.0f);
            bracket->setVisible(used);
        }
        const bool collides = placed.collides;
        if (Object3D* jig =
                scene->addObject3D(placed.jig.release(), QStringLiteral("jig_") + t, false, false)) {
            jig->setColor(QColor(collides ? Qt::red : Qt::blue));
            // A colliding jig must stay visible even when its group is hidden: x = 0 becomes 0.4,
            // while 0.25 stays 0.25. Without a collision x is taken as it is, even 0.
            jig->setAlpha(x > 0.0f || !collides ? x : 0.4f);
            if (jigFollowsUsage) jig->setVisible(used);
        }
        scene->addObject3D(placed.cut.release(), QStringLiteral("cut_") + t, false, true);
    }
    reportSkipped(placement.skipped);
}

// mode is the state the button has already taken, so a refusal sets it back to !mode, quietly to
// keep this slot from running again. The meshes stay in the scene; usage changes the flag, the
// visibility of bracket and jig, and the edit button.
void CmdBrackets::onToggleBracket(bool mode) {
    QString t;
    const int index = senderIndex(bracketButtons, &t);
    if (index < 0) return;
    if (!confirm(tr("Change usage of this bracket?"),
                 tr("Are you sure?\nAll elements build later using this element will be deleted."))) {
        setCheckedQuietly(bracketButtons[index], !mode);
        return;
    }
    for (const char* part : {"bracket_", "jig_"})
        if (Object3D* o = scene->getObject3D(QLatin1String(part) + t)) o->setVisible(mode);
    bracketmarkers::setFlag(scene, QStringLiteral("bracketUsed_") + t, mode);
    // One index serves both lists, so bracketButtons and editButtons must be in the same order.
    editButtons[index]->setEnabled(mode);
    emit definitionChanged();
    markModified();
    scene->update();
}

void CmdBrackets::uncheckTabsAndStrip(bool upper) {
    for (QAbstractButton* tab : upper ? upperTabs : lowerTabs)
        setCheckedQuietly(tab, false);
    for (const auto& row : upper ? upperChartLabels : lowerChartLabels)
        for (QLabel* label : row)
            stripLabelTags(label);
}

// The flag is stored before the analysis and stays changed even when no chart is found, so the
// document is marked modified in both cases.
void CmdBrackets::onUseToothForAnalysis(bool mode) {
    QString t;
    const int index = senderIndex(analysisButtons, &t);
    if (index < 0) return;
    if (!confirm(tr("Change usage of this tooth for the analysis?"),
                 tr("Are you sure?\nAll bracket positions will be redefined."))) {
        setCheckedQuietly(analysisButtons[index], !mode);
        return;
    }
    bracketmarkers::setFlag(scene, QStringLiteral("toothUsed_") + t, mode);

    const BusyCursor busy;
    const bool upper = bracketteeth::isUpper(t);
    BracketPlacer placer(scene, isFirstSystem(), wizard->isBracketTrayScheme());
    const int chart = placer.analyseTooth(upper);
    Placement placement;
    // No chart found: the arch stays as it was.
    if (chart >= 0) {
        uncheckTabsAndStrip(upper);
        // Charts count from 0 and are shown as letters: chart 2 reads "C".
        const QString letter(QLatin1Char(char('A' + chart)));
        scene->showMessage(
            (upper ? tr("Upper arch brackets positioning ") : tr("Lower arch brackets positioning ")) +
                letter,
            false, false, false);
        bracketmarkers::storeChart(scene, upper, chart);
        place(upper, chart, placement);
        // Makes onToggleScheme skip its question, since the user has already agreed. setChecked
        // emits only on a change of state, so the quiet unchecking above matters when the found
        // chart was already selected.
        tabChangeFromAnalysis = true;
        const auto& tabs = upper ? upperTabs : lowerTabs;
        // With its signals on: the tab's own slot stores and places the chart, without its question.
        tabs[chart]->setChecked(true);
        for (QLabel* label : (upper ? upperChartLabels : lowerChartLabels)[chart]) {
            stripLabelTags(label);
            boldLabel(label);
        }
        tabChangeFromAnalysis = false;
    }
    // These meshes were computed before the tab's slot ran and replace the ones that slot put into
    // the scene.
    rebuildPlaced(placement, JigOpacity::FromGroup, false);
    emit definitionChanged();
    markModified();
    scene->update();
}

void CmdBrackets::onToggleUpperScheme(bool) {
    onToggleScheme(true);
}

void CmdBrackets::onToggleLowerScheme(bool) {
    onToggleScheme(false);
}

// sender() is still the tab here, because the two slots above call this directly. On refusal
// nothing has been stored yet, so the table is refreshed while the scene still holds the earlier
// chart.
void CmdBrackets::onToggleScheme(bool upper) {
    const int index = senderIndex(upper ? upperTabs : lowerTabs, nullptr);
    if (index < 0) return;
    if (!tabChangeFromAnalysis &&
        !confirm(upper ? tr("Change upper arch brackets heights") : tr("Change lower arch brackets heights"),
                 resetQuestion())) {
        refreshHeightTable(upper);
        return;
    }
    const BusyCursor busy;
    bracketmarkers::storeChart(scene, upper, index);
    refreshHeightTable(upper);
    Placement placement;
    place(upper, index, placement);
    rebuildPlaced(placement, JigOpacity::FromGroup, true);
    emit definitionChanged();
    markModified();
}

// Goes by the state of pbStrov, whichever button sent the signal, and does nothing when the system
// is unchanged.
void CmdBrackets::onChangeBracketSystem(bool) {
    const bool first = ui->pbStrov->isChecked();
    if (first == isFirstSystem()) return;
    if (!confirm(tr("Change brackets type"), resetQuestion())) {
        // isFirstSystem() still gives the old choice here, so both buttons return to it.
        setCheckedQuietly(ui->pbStrov, isFirstSystem());
        setCheckedQuietly(ui->pbRoth, !isFirstSystem());
        return;
    }
    const BusyCursor busy;
    // Has to precede place(), which passes isFirstSystem() to the placer. Both arches then share
    // one rebuild, in which a replaced jig hands its alpha to the new one.
    bracketmarkers::storeSystem(scene, first);
    Placement placement;
    place(true, bracketmarkers::chartOf(scene, true), placement);
    place(false, bracketmarkers::chartOf(scene, false), placement);
    rebuildPlaced(placement, JigOpacity::FromOldJig, false);
    emit definitionChanged();
    markModified();
}
