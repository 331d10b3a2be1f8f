// The framework command's page, tool tabs, build options and views.
#include "Commands/expander/cmdmakeorthoframe.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "3DObjects/ObjectTransformer.h"
#include "3DView/customopenglscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "Commands/checkquietly.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "forms/mainwindowform.h"
#include "settings/preferences.h"

namespace {

// Runs the framework step's page: it builds the tool tabs once, connects the controls when the
// command starts, and switches the scene between the built framework and the parts it is made
// from. A start goes from the values restored out of the scene, through the connections, to the
// overview labels and the result view. The ring, common-direction and compacting options ask
// first, then discard the built objects and build again. A refusal puts the control back as it
// was. Scene objects found by name hold the shared state, so whether a framework exists is read
// from the scene and not from a flag.
const QString kFramework = QStringLiteral("frameWork");
const QString kFrameworkRefined = QStringLiteral("frameWork_refined");
const QString kSupports = QStringLiteral("supports");
const QString kRetentionMarker = QStringLiteral("use_retention");

// These values are stored in processPrefs.tadRingType, and the check box names do not line up with
// them: cbRingStandard_FrameWorks stands for 0, cbRingTolerant_FrameWorks for 1 and
// cbRingOvalized_FrameWorks for 2. onChangeRing and showRingType hold the two directions of this
// mapping and must change together.
constexpr int kRingAccurate = 0;
constexpr int kRingStandard = 1;
constexpr int kRingOvalized = 2;

// Range and decimals are set before the value because QDoubleSpinBox clamps and rounds in
// setValue. With the default range of 0 to 99.99 and two decimals still in place, a start value
// outside it would be cut.
QDoubleSpinBox* makeSpin(QWidget* parent, double low, double high, double step, double value, int decimals) {
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(low, high);
    spin->setSingleStep(step);
    spin->setDecimals(decimals);
    spin->setValue(value);
    spin->setSuffix(QStringLiteral(" mm"));
    return spin;
}

}  // namespace

CmdMakeOrthoFrame::CmdMakeOrthoFrame(QAction* action, QPushButton* button, bool checkable, int codeA,
                                     int codeB, MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {
    // The tabs are built here, before any start, so the control pointers can be read and filled
    // while the command is still idle.
    buildToolTabs();
}

// A build still running completes into nothing: its completion finds this command gone. The tool tabs
// belong to the page.
CmdMakeOrthoFrame::~CmdMakeOrthoFrame() {
    // The connections go before the widgets, so no page signal reaches a slot while the controls
    // are being destroyed.
    disconnectPage();
    endExport();
    // In frame_3 the check box outlives the tabs.
    delete tubesCheck;
    delete toolTabs;
}

Command* createMakeOrthoFrame(MainWindow* mainWindow) {
    return new CmdMakeOrthoFrame(nullptr, nullptr, false, 0, 0, mainWindow);
}

// Retention diameter 0.5-1.5 mm at 1.0, height 0.1-0.5 mm at 0.2, analog clearance 0-0.5 mm at 0.1: the
// dimples stay printable and the analogs seat without play.
void CmdMakeOrthoFrame::buildToolTabs() {
    // Without the main form the control pointers stay null, which is why pageState tests
    // retentionsCheck and setToolTabsEnabled tests toolTabs before use.
    if (!ui) return;
    QWidget* page = ui->pageOrthoFramework;
    toolTabs = new QTabWidget(page);
    toolTabs->setObjectName(QStringLiteral("toolTabs_FrameWork"));

    auto* sculpture = new QWidget(toolTabs);
    auto* sculptureLayout = new QVBoxLayout(sculpture);
    sculptButton = new QPushButton(tr("Sculpt framework"), sculpture);
    sculptureLayout->addWidget(sculptButton);
    retentionsCheck = new QCheckBox(tr("Retentions on bands"), sculpture);
    sculptureLayout->addWidget(retentionsCheck);
    retentionWidget = new QWidget(sculpture);
    auto* retentionForm = new QFormLayout(retentionWidget);
    retentionDiameterSpin = makeSpin(retentionWidget, 0.5, 1.5, 0.1, 1.0, 2);
    retentionHeightSpin = makeSpin(retentionWidget, 0.1, 0.5, 0.05, 0.2, 2);
    retentionForm->addRow(tr("Retention diameter"), retentionDiameterSpin);
    retentionForm->addRow(tr("Retention height"), retentionHeightSpin);
    sculptureLayout->addWidget(retentionWidget);
    // The row has a widget of its own so that runCommand can hide the label and the spin box
    // together when the scheme is not a Pellam one.
    holesCompensationRow = new QWidget(sculpture);
    auto* holesForm = new QFormLayout(holesCompensationRow);
    holesCompensationSpin = makeSpin(holesCompensationRow, 0.0, 0.5, 0.01, 0.1, 2);
    holesForm->addRow(tr("Holes compensation"), holesCompensationSpin);
    sculptureLayout->addWidget(holesCompensationRow);
    sculptureLayout->addStretch(1);
    // The map key is the untranslated name and the tab title goes through tr(), so lookups by key
    // work in any interface language.
    toolTabIndex.insert(QStringLiteral("Sculpture"), toolTabs->addTab(sculpture, tr("Sculpture")));

    auto* modelLabel = new QWidget(toolTabs);
    auto* modelLabelLayout = new QHBoxLayout(modelLabel);
    modelLabelEdit = new QLineEdit(modelLabel);
    removeModelLabelButton = new QPushButton(tr("Remove"), modelLabel);
    modelLabelLayout->addWidget(modelLabelEdit);
    modelLabelLayout->addWidget(removeModelLabelButton);
    modelLabelTabIndex = toolTabs->addTab(modelLabel, tr("ModelLabel"));
    toolTabIndex.insert(QStringLiteral("ModelLabel"), modelLabelTabIndex);

    auto* analogs = new QWidget(toolTabs);
    auto* analogsForm = new QFormLayout(analogs);
    analogOffsetSpin = makeSpin(analogs, 0.0, 0.5, 0.05, 0.1, 2);
    analogsForm->addRow(tr("Analogs offset"), analogOffsetSpin);
    toolTabIndex.insert(QStringLiteral("Analogs"), toolTabs->addTab(analogs, tr("Analogs")));

    auto* tubes = new QWidget(toolTabs);
    auto* tubesLayout = new QVBoxLayout(tubes);
    tubesCheck = new QCheckBox(tr("Tubes on the framework"), tubes);
    pickTubeButton = new QPushButton(tr("Pick tube position"), tubes);
    removeTubesButton = new QPushButton(tr("Remove tubes"), tubes);
    editLeftTubeButton = new QPushButton(tr("Move left tube"), tubes);
    editRightTubeButton = new QPushButton(tr("Move right tube"), tubes);
    editLeftTubeButton->setCheckable(true);
    editRightTubeButton->setCheckable(true);
    for (QWidget* w : std::initializer_list<QWidget*>{pickTubeButton, removeTubesButton, editLeftTubeButton,
                                                      editRightTubeButton})
        tubesLayout->addWidget(w);
    // The local changes offer their tube buttons by this check box, found by name in frame_3.
    tubesCheck->setObjectName(QStringLiteral("m_cbEnableTubes"));
    // Adding the check box to this layout moves it out of the tubes tab and gives it the layout's
    // widget as parent. Without a layout there, it stays in the tab, above the four buttons.
    if (ui->frame_3->layout())
        ui->frame_3->layout()->addWidget(tubesCheck);
    else
        tubesLayout->insertWidget(0, tubesCheck);
    toolTabIndex.insert(QStringLiteral("Tavro tubes"), toolTabs->addTab(tubes, tr("Tavro tubes")));

    auto* label = new QWidget(toolTabs);
    auto* labelLayout = new QHBoxLayout(label);
    labelEdit = new QLineEdit(label);
    removeLabelButton = new QPushButton(tr("Remove"), label);
    labelLayout->addWidget(labelEdit);
    labelLayout->addWidget(removeLabelButton);
    labelTabIndex = toolTabs->addTab(label, tr("Label"));
    toolTabIndex.insert(QStringLiteral("Label"), labelTabIndex);

    // Before the page's closing stretch when it has one.
    if (auto* layout = qobject_cast<QBoxLayout*>(page->layout())) {
        // With four items of which the last is a spacer, last is 3 and the tabs go in at 3,
        // pushing the spacer to the end. Without a closing spacer they are appended at 4. An empty
        // layout gives last = -1, which skips itemAt and inserts at 0.
        const int last = layout->count() - 1;
        const bool stretch = last >= 0 && layout->itemAt(last)->spacerItem();
        layout->insertWidget(stretch ? last : layout->count(), toolTabs);
    }
    // Retentions start switched off. The spin boxes are disabled one by one as well as through
    // their container, and Qt keeps a child that was disabled explicitly disabled when its parent
    // is enabled, so all three have to be switched together, as restoreRetentions and
    // onToggleRetentions do.
    retentionDiameterSpin->setEnabled(false);
    retentionHeightSpin->setEnabled(false);
    retentionWidget->setEnabled(false);
}

// ---------------------------------------------------------------- elements and state

bool CmdMakeOrthoFrame::hasFramework() const {
    // A sculpted framework alone is enough here, while isDefined asks for the plain one.
    return scene && (scene->getObject3D(kFramework) || scene->getObject3D(kFrameworkRefined));
}

void CmdMakeOrthoFrame::removeObject(const QString& name) {
    if (scene) scene->removeObject3DNamed(name, false);
}

void CmdMakeOrthoFrame::markModified() {
    if (mainWindow) mainWindow->updateWindowTitle(QString(), false);
}

bool CmdMakeOrthoFrame::isDefined() {
    return scene && scene->getObject3D(kFramework);
}

bool CmdMakeOrthoFrame::isCompleted() {
    return isDefined();
}

// Controls that do not exist leave the defaults of the record in place. The retention sizes are
// copied even while retentions are off, so a reader must look at retentionsEnabled first. The
// height spin box fills the field called retentionDepth.
FrameworkPageState CmdMakeOrthoFrame::pageState() const {
    FrameworkPageState state;
    if (ui) {
        state.cbUseSingleTadsDirection = ui->cbUseSingleTadsDirection->isChecked();
        state.cbExportCompacted = ui->cbExportCompacted->isChecked();
    }
    if (retentionsCheck) {
        state.retentionsEnabled = retentionsCheck->isChecked();
        state.retentionDiameter = retentionDiameterSpin->value();
        state.retentionDepth = retentionHeightSpin->value();
    }
    return state;
}

void CmdMakeOrthoFrame::cleanResults() {
    // Two marks are needed: the flag asks the worker to stop early, and buildCancelled marks the
    // result as unwanted in case the build finishes anyway. Relaxed order is enough for a flag
    // that only says stop. This comes before the scene test, so a build is stopped even when there
    // is no scene.
    if (jobRunning) {
        if (buildStop) buildStop->store(true, std::memory_order_relaxed);
        buildCancelled = true;
    }
    if (!scene) return;
    for (const QString& name : {kFramework, kFrameworkRefined, kSupports})
        removeObject(name);
    scene->update();
}

// ---------------------------------------------------------------- page and life cycle

void CmdMakeOrthoFrame::connectPage() {
    // Dropping the old connections first keeps a second start from connecting the same signals
    // twice, which would run each slot twice per click.
    disconnectPage();
    using Self = CmdMakeOrthoFrame;
    // The ring boxes use clicked, which setChecked does not emit, so only the user triggers
    // onChangeRing. The options connected by toggled also react to changes made in code, so code
    // that sets them has to block their signals.
    pageConnections
        << connect(ui->cbRingStandard_FrameWorks, &QCheckBox::clicked, this, &Self::onChangeRing)
        << connect(ui->cbRingTolerant_FrameWorks, &QCheckBox::clicked, this, &Self::onChangeRing)
        << connect(ui->cbRingOvalized_FrameWorks, &QCheckBox::clicked, this, &Self::onChangeRing)
        << connect(ui->cbUseSingleTadsDirection, &QCheckBox::toggled, this,
                   &Self::onEnableCommonTadsDirection)
        << connect(ui->cbExportCompacted, &QCheckBox::toggled, this, &Self::onToggleExportCompacted)
        << connect(ui->pbRebuildFrameWork, &QPushButton::clicked, this, &Self::makeFramework)
        << connect(ui->pbExportFrameWork, &QPushButton::clicked, this, &Self::onExportFramework)
        << connect(ui->pbExport3DW, &QPushButton::clicked, this, &Self::onExportPellam3DK)
        << connect(ui->cbExportArches, &QCheckBox::toggled, this, &Self::onToggleExportArches)
        << connect(ui->cbExportArchesSupports, &QCheckBox::toggled, this, &Self::onToggleExportArchesSupports)
        << connect(retentionsCheck, &QCheckBox::toggled, this, &Self::onToggleRetentions)
        << connect(retentionDiameterSpin, &QDoubleSpinBox::valueChanged, this, &Self::onRetentionChangeValue)
        << connect(retentionHeightSpin, &QDoubleSpinBox::valueChanged, this, &Self::onRetentionChangeValue)
        << connect(holesCompensationSpin, &QDoubleSpinBox::valueChanged, this,
                   &Self::onHolesCompensationChanged)
        << connect(toolTabs, &QTabWidget::currentChanged, this, &Self::onFrameToolsChanged)
        << connect(sculptButton, &QPushButton::clicked, this, &Self::onRefineFrameWork);
    connectLabelTabs();
    // The tube connections join the same list, so disconnectPage drops them with the others.
    pageConnections << connectTubeControls();
}

void CmdMakeOrthoFrame::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    pageConnections.clear();
}

void CmdMakeOrthoFrame::initWithPreselections() {
    // A command already started keeps its controls as they are. Otherwise the stored settings are
    // put into the controls before runCommand connects them.
    if (started) return;
    restoreRetentions();
    restoreLabels();
    runCommand();
}

void CmdMakeOrthoFrame::runCommand() {
    // The helpers called below use wizard and ui without testing them, so this guard has to stay
    // ahead of them.
    if (!ui || !scene || !wizard) return;
    started = true;
    connectPage();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageOrthoFramework);
    showModel();
    showParameters();
    showRingType();
    const bool pellam = wizard->isPellamScheme();
    ui->pbExport3DW->setVisible(pellam);
    holesCompensationRow->setVisible(pellam);
    if (preferences) {
        // The page is already connected at this point. Without the blocker, setValue would call
        // onHolesCompensationChanged and write the preference back, rounded to two decimals and
        // clamped to 0-0.5, so a stored 0.6 would turn into 0.5 just by opening the page.
        const QSignalBlocker block(holesCompensationSpin);
        holesCompensationSpin->setValue(double(preferences->getHolesCompensation()));
    }
    setToolTabsEnabled(QString(), false);
    showTubeControls();
    toolTabs->setTabEnabled(labelTabIndex, true);
    toolTabs->setCurrentIndex(toolTabIndex.value(QStringLiteral("Sculpture")));
    showResultView();
}

void CmdMakeOrthoFrame::leaveCommand() {
    // A pending tube pick or move is ended while the page is still connected. A command that was
    // never started goes straight to the base class.
    if (started) {
        stopTubeActions();
        disconnectPage();
    }
    Command::leaveCommand();
}

// The expander of the scheme's position, else the first one placed, else the workflow's name; the
// preactivation is that expander's.
void CmdMakeOrthoFrame::showModel() {
    int position = expanderPositionForScheme();
    QString code = expanderModelCode(position);
    // The search runs only when the scheme's own position has no expander, and it ends at the
    // first code found. With position 2 empty and the first expander at 5, p runs from 0 to 5 and
    // position becomes 5. When nothing is found, position keeps the scheme's value.
    for (int p = 0; code.isEmpty() && p <= 7; ++p)
        if (!(code = expanderModelCode(p)).isEmpty()) position = p;
    QString name = code.isEmpty() ? wizard->schemeName().replace(QLatin1Char('\n'), QLatin1Char(' ')) : code;
    ui->lbModel->setText(name.isEmpty() ? tr("Not defined") : name);
    ui->lbPreactivation->setText(activationSchemeText(position));
}

void CmdMakeOrthoFrame::showParameters(const WorkerMakeFramework* built) {
    const auto mm = [](float v) { return QStringLiteral("%1 mm").arg(double(v), 0, 'f', 2); };
    const WizardLocalPrefs& w = *wizard;
    ui->lbBandsThickness->setText(mm(built ? built->bandExtOffset : w.bandExtOffset()));
    ui->lbBandsInternalOffset->setText(mm(built ? built->bandIntOffset : w.bandIntOffset()));
    ui->lbExtensionsThickness->setText(mm(built ? built->extensionExtOffset : w.extensionExtOffset()));
    ui->lbExtensionsInternalOffset->setText(mm(built ? built->extensionIntOffset : w.extensionIntOffset()));
    // Arms, supports and rings are kept as radii but shown as diameters, so a radius of 0.75 reads
    // "1.50 mm". The band and extension values above are shown as they are.
    ui->lbArmsDiameter->setText(mm(2.0f * (built ? built->armRadius : w.armRadius())));
    ui->lbSupportDiameter->setText(mm(2.0f * (built ? built->supportsRadius : w.supportsRadius())));
    ui->lbRingsDiameter->setText(mm(2.0f * (built ? built->tadRingRadius : w.tadRingRadius())));
}

void CmdMakeOrthoFrame::showRingType() {
    const int type = wizard->processPrefs.tadRingType;
    for (QCheckBox* box :
         {ui->cbRingStandard_FrameWorks, ui->cbRingTolerant_FrameWorks, ui->cbRingOvalized_FrameWorks}) {
        const QSignalBlocker block(box);
        // Qt refuses to uncheck the checked button of an auto-exclusive group, so exclusivity is
        // lifted while the box is cleared and restored afterwards.
        box->setAutoExclusive(false);
        box->setChecked(false);
        box->setAutoExclusive(true);
    }
    // Any stored value other than 1 or 2 shows as the accurate type.
    QCheckBox* box = type == kRingStandard   ? ui->cbRingTolerant_FrameWorks
                     : type == kRingOvalized ? ui->cbRingOvalized_FrameWorks
                                             : ui->cbRingStandard_FrameWorks;
    setCheckedQuietly(box, true);
}

void CmdMakeOrthoFrame::restoreRetentions() {
    if (!scene || !retentionsCheck) return;
    Marker3D* marker = scene->getMarker3D(kRetentionMarker);
    // Once the page is connected, an unblocked change here would run onToggleRetentions or
    // onRetentionChangeValue, and both discard the framework. The blockers let the controls follow
    // the marker at any time. Without a marker the spin boxes keep their present values and are
    // only disabled.
    const QSignalBlocker b0(retentionsCheck), b1(retentionDiameterSpin), b2(retentionHeightSpin);
    retentionsCheck->setChecked(marker != nullptr);
    if (marker) {
        retentionDiameterSpin->setValue(double(marker->getPosition()[0]));
        retentionHeightSpin->setValue(double(marker->getPosition()[1]));
    }
    retentionDiameterSpin->setEnabled(marker != nullptr);
    retentionHeightSpin->setEnabled(marker != nullptr);
    retentionWidget->setEnabled(marker != nullptr);
}

void CmdMakeOrthoFrame::setToolTabsEnabled(const QString& name, bool exclusive) {
    if (!toolTabs) return;
    // With "Analogs" and exclusive, only Analogs stays enabled out of these three. When not
    // exclusive, the name does not matter and all three are enabled. The tube and label tabs are
    // not touched.
    for (const QString& tab :
         {QStringLiteral("Sculpture"), QStringLiteral("ModelLabel"), QStringLiteral("Analogs")})
        toolTabs->setTabEnabled(toolTabIndex.value(tab), tab == name || !exclusive);
}

// ---------------------------------------------------------------- views

void CmdMakeOrthoFrame::showResultPanel() {
    if (!treeViewFrame) return;
    const bool tads = wizard->isTadScheme();
    const bool manual = wizard->isManuallyAligned();
    treeViewFrame->setAnnotationsEnabled(true);
    treeViewFrame->setHelp(false, QString());
    treeViewFrame->resetFromScene(tads, false);
    treeViewFrame->setGroupVisible(ExpanderGroup, wizard->hasExpander());
    treeViewFrame->setGroupVisible(SupportsGroup, true);
    treeViewFrame->enableGroups(true, true, true, true, tads, tads && !manual, true, false, false, false,
                                false, false, false, false, false, true);
    // The arch the scheme does not work on is made fully transparent: the lower one for an upper
    // scheme, the upper one otherwise.
    treeViewFrame->setGroupOpacity(wizard->isUpperArchScheme() ? LowerArchGroup : UpperArchGroup, 0, true);
    if (tads) {
        treeViewFrame->setGroupOpacity(TadsGroup, 100, true);
        treeViewFrame->setGroupOpacity(FastenerGroup, manual ? 0 : 50, true);
    }
}

void CmdMakeOrthoFrame::showResultView() {
    if (!scene || !wizard) return;
    bool built = false;
    Object3D* framework = scene->getObject3D(kFramework);
    if (Object3D* refined = scene->getObject3D(kFrameworkRefined)) {
        // The plain framework is hidden and not removed, because isDefined and isCompleted look
        // for it by name.
        if (framework) framework->setVisible(false);
        refined->setVisible(true);
        refined->setAlpha(1.0f);
        built = true;
    } else if (framework) {
        framework->setVisible(true);
        framework->setAlpha(1.0f);
        built = true;
    }
    for (Object3D* object : {scene->getObject3D(kSupports), scene->getObject3D(wizard->workingArchName())})
        if (object) {
            object->setVisible(true);
            object->setAlpha(1.0f);
        }
    // From here on, built decides between two pictures: connectors, bands, curves and hole markers
    // show only while no framework stands in for them, whereas screws, expanders and the placed
    // tubes show in both.
    setConnectorsVisible(!built);
    for (Object3D* screw : scene->getObjects3DContaining(QStringLiteral("screw_")))
        screw->setVisible(true);
    setExpandersVisible(true);
    setExpandersOpacity(1.0f);
    for (Object3D* band : scene->getObjects3DContaining(QStringLiteral("band_"))) {
        band->setAlpha(1.0f);
        band->setVisible(!built);
    }
    for (Object3D* tube : scene->getObjects3DContaining(QStringLiteral("tube_"))) {
        tube->setAlpha(1.0f);
        tube->setVisible(true);
    }
    // "tubeg_" does not contain "tube_", so the loop above does not reach these objects. They are
    // hidden once a framework is built, while the "tube_" ones stay visible.
    for (Object3D* tube : scene->getObjects3DContaining(QStringLiteral("tubeg_")))
        tube->setVisible(!built);
    // "armAdd_" needs its own entry because it does not contain "arm_".
    for (const char* part : {"arm_", "hook_", "bar_", "armAdd_", "retsupp_"})
        for (Curve3D* curve : scene->getCurves3DContaining(QString::fromLatin1(part)))
            curve->setVisible(!built);
    for (Marker3D* hole : scene->getMarkers3DContaining(QStringLiteral("rhole_")))
        hole->setVisible(!built);
    if (treeViewFrame) {
        treeViewFrame->resetFrameWorkObject();
        treeViewFrame->resetSupportsObject();
    }
    showResultPanel();
    scene->update();
}

void CmdMakeOrthoFrame::discardFramework() {
    for (const QString& name : {kFramework, kFrameworkRefined, kSupports})
        removeObject(name);
    // With the three objects gone, showResultView finds nothing built and brings the construction
    // parts back. Unlike cleanResults, this does not signal a running build.
    showTadRings();
    showResultView();
}

// ---------------------------------------------------------------- build options

void CmdMakeOrthoFrame::onChangeRing() {
    // sender() is set only while a signal is calling the slot. Called directly, this would read as
    // a click on the accurate type.
    const QObject* from = sender();
    const int type = from == ui->cbRingTolerant_FrameWorks   ? kRingStandard
                     : from == ui->cbRingOvalized_FrameWorks ? kRingOvalized
                                                             : kRingAccurate;
    if (type == wizard->processPrefs.tadRingType) return;
    if (!confirm(tr("Ring type change"),
                 tr("Are you sure you want to change the TADs rings types?\n\nAny changes "
                    "previously made to the framework will be deleted."))) {
        // The click has already moved the check mark, but the stored type is written only after
        // consent, so showing it again restores the earlier choice.
        showRingType();
        return;
    }
    // Discarding comes before makeFramework, which asks about an existing sculpt. The user has
    // just agreed to lose it and would otherwise be asked twice.
    discardFramework();
    wizard->processPrefs.tadRingType = type;
    markModified();
    makeFramework();
}

void CmdMakeOrthoFrame::onEnableCommonTadsDirection() {
    const bool s = ui->cbUseSingleTadsDirection->isChecked();
    if (!confirm(
            tr("Common TADs axis direction change"),
            tr("Are you sure you want to change common TADs axis direction?\n\nAny changes previously made "
               "to the framework will be deleted."))) {
        // toggled arrives after the box has changed, so s is the new state and !s the one to
        // return to. A plain setChecked would emit toggled again and repeat the question.
        setCheckedQuietly(ui->cbUseSingleTadsDirection, !s);
        return;
    }
    discardFramework();
    QList<Axis3D*> axes;
    // The lookups may give null for axes the design does not have, so the list can hold gaps and
    // the loop below tests each entry.
    for (int i = 0; i < 6; ++i)
        axes << scene->getAxis3D(QStringLiteral("tad_axis_%1").arg(i));
    axes << scene->getAxis3D(QStringLiteral("tads_axis")) << scene->getAxis3D(QStringLiteral("model_axis"));
    for (Axis3D* axis : axes)
        if (axis) axis->setVisible(s);
    makeFramework();
}

void CmdMakeOrthoFrame::onToggleExportCompacted(bool state) {
    const QString info =
        state
            ? tr("The structure can be compacted!\n\nWould you like to export the structure by compacting "
                 "its "
                 "components?\n\nThe left and right parts will be conveniently arranged to reduce the print "
                 "volume.\n\nAny changes previously made to the framework will be deleted.")
            : tr("The structure is ready to be exported as compacted.\n\nAre you sure you want to deactivate "
                 "this mode?\n\nAny changes previously made to the framework will be deleted.");
    if (!confirm(tr("Spaces reduction"), info)) {
        // As in the common-direction option, state is already the new value, so its opposite is
        // put back without running this slot again.
        setCheckedQuietly(ui->cbExportCompacted, !state);
        return;
    }
    discardFramework();
    makeFramework();
}

void CmdMakeOrthoFrame::updateRetentionMarker() {
    Marker3D* marker = scene->getMarker3D(kRetentionMarker);
    // No marker means retentions are off, and a size change must not create one. With the start
    // values the position becomes (1.0, 0.2, 0).
    if (!marker) return;
    marker->setPosition(
        meshkernel::point(float(retentionDiameterSpin->value()), float(retentionHeightSpin->value()), 0.0f));
}

void CmdMakeOrthoFrame::onToggleRetentions(bool mode) {
    retentionDiameterSpin->setEnabled(mode);
    retentionHeightSpin->setEnabled(mode);
    retentionWidget->setEnabled(mode);
    // Both directions discard the framework, but only switching off builds again at once.
    // Switching on leaves the construction view up until the next build.
    discardFramework();
    markModified();
    if (!mode) {
        // The marker's presence is what says retentions are on, so it has to be gone before the
        // build starts.
        if (Marker3D* marker = scene->getMarker3D(kRetentionMarker)) scene->removeMarker3D(marker, false);
        makeFramework();
        return;
    }
    Marker3D* marker = scene->addMarker3D(
        meshkernel::point(float(retentionDiameterSpin->value()), float(retentionHeightSpin->value()), 0.0f),
        1.0f, QColor(Qt::magenta), kRetentionMarker, QString(), QString(), 1.0f);
    if (marker) {
        marker->setVisible(false);
        marker->setPersistent(true);
    }
}

void CmdMakeOrthoFrame::onRetentionChangeValue(double) {
    // Both spin boxes share this slot, so the argument is ignored and both values are read again.
    // A change drops the built framework and does not start a new build.
    updateRetentionMarker();
    discardFramework();
    markModified();
}

void CmdMakeOrthoFrame::onHolesCompensationChanged(double value) {
    // The value goes straight to the preferences and leaves the built framework in place, unlike a
    // change to the retention sizes.
    if (preferences) preferences->setHolesCompensation(float(value));
}

void CmdMakeOrthoFrame::onFrameToolsChanged(int idx) {
    if (idx == labelTabIndex)
        labelEdit->setFocus(Qt::OtherFocusReason);
    else if (idx == modelLabelTabIndex)
        modelLabelEdit->setFocus(Qt::OtherFocusReason);
}

// The sculpt works on the framework as the moved tube left it.
void CmdMakeOrthoFrame::onRefineFrameWork() {
    stopTubeActions();
    // The first argument is 0.15 above the band's internal offset: an offset of 0.10 passes 0.25.
    if (mainWindow && wizard) mainWindow->startLocalChanges(wizard->bandIntOffset() + 0.15f, false);
}
