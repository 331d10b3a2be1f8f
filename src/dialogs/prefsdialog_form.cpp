/*
 * Builds the widgets of the preferences dialog and holds the tables that describe its
 * build-parameter page. Each table row ties a parameter's accessors on Preferences to the object
 * names, texts and limits of its widgets, and setupPage turns the rows into labels, boxes and
 * reset buttons. setupUi creates the dialog from top to bottom, calls setupPage for the scrolling
 * part and finishes with retranslateUi, which needs the widgets to exist. Object names are the
 * shared key: the table-driven widgets have no member pointer, so page looks them up by name. No
 * stored value is loaded and no signal is connected here.
 */
#include "dialogs/prefsdialog_form.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "dialogs/settingsdialogs.h"
#include "settings/preferences.h"

namespace {

// Expands to two lambdas separated by a comma, so one use fills both the getter and the setter at
// the end of a table row. The value passes through unscaled in both directions.
#define TAVRO_FLOAT(name) \
    [](const Preferences& p) { return p.get##name(); }, [](Preferences& p, float v) { p.set##name(v); }
// The table handles every value as float, so the setter casts back and drops any fraction: 50
// travels as 50.0 and returns as 50, while 49.9 would be stored as 49. The rows using it are shown
// in whole-number spin boxes, so no fraction arises there.
#define TAVRO_INT(name)                                        \
    [](const Preferences& p) { return float(p.get##name()); }, \
        [](Preferences& p, float v) { p.set##name(int(v)); }
// A flag travels as 1 or 0, and any value other than 0 is written back as true.
#define TAVRO_BOOL(name)                                            \
    [](const Preferences& p) { return p.get##name() ? 1.f : 0.f; }, \
        [](Preferences& p, float v) { p.set##name(v != 0.f); }

using F = BuildField;

}  // namespace

// The order of rows is the order on screen, because setupPage gives each row the next free line of
// its grid. The first row, for instance, becomes the label "Bands thickness", a box
// dsbExtOffset_prefs running from 0.40 to 1.50 in steps of 0.01, and the reset button
// tbExtOffset_prefs, read through getExtOffset. Diameter rows use accessors named for a radius,
// and neither the table nor setupPage converts between the two, so code that moves values through
// these rows has to know which one it holds.
const std::vector<BuildField>& buildFields() {
    // Built on the first call and kept until the program ends, so callers may hold references to
    // the rows. A null label is allowed only for Check rows, whose text sits on the box itself,
    // and a null reset name means the row gets no reset button.
    static const std::vector<BuildField> fields = {
        {"l1_prefs", "Bands thickness", "dsbExtOffset_prefs", "tbExtOffset_prefs", F::Value, 0.40, 1.50, 0.01,
         0.80, false, false, TAVRO_FLOAT(ExtOffset)},
        {"l2_prefs", "Band internal offset", "dsbIntOffset_prefs", "tbIntOffset_prefs", F::Value, 0.00, 0.10,
         0.01, 0.03, false, false, TAVRO_FLOAT(IntOffset)},
        {"l16_prefs", "Extension thickness", "dsbExtOffsetExt_prefs", "tbExtOffsetExt_prefs", F::Value, 0.40,
         1.50, 0.01, 0.80, false, false, TAVRO_FLOAT(ExtOffsetExt)},
        {"l17_prefs", "Extension internal offset", "dsbIntOffsetExt_prefs", "tbIntOffsetExt_prefs", F::Value,
         0.00, 0.10, 0.01, 0.03, false, false, TAVRO_FLOAT(IntOffsetExt)},
        {"l4_prefs", "Support diameter", "dsbSupportsDiameter_prefs", "tbSupportsDiameter_prefs", F::Diameter,
         1.00, 1.60, 0.01, 1.20, false, false, TAVRO_FLOAT(SupportsRadius)},
        {"l41_prefs", "TAD supports\u2019s diameter", "dsbSupportsTADSDiameter_prefs",
         "tbSupportsTADSDiameter_prefs", F::Diameter, 0.90, 1.50, 0.01, 0.90, false, false,
         TAVRO_FLOAT(SupportsTADSRadius)},
        {nullptr, "Add model tag to the final framework", "cbAddModelTag", "tbAddModelTag", F::Check, 0, 1, 1,
         1, false, false, TAVRO_BOOL(AddModelTag)},
        {"l38", "Opacity of arches models during previews", "sbPreviewArchesOpacity",
         "tbPreviewArchesOpacity", F::Percent, 1, 100, 1, 50, false, false, TAVRO_INT(PreviewArchesOpacity)},
        {"l28", "Manual selection default radius", "sbManualSelectionDefault", "tbManualSelectionDefault",
         F::Percent, 1, 100, 1, 10, false, false, TAVRO_INT(SelectionDefault)},
        {"l29", "Manual selection first shortcut radius", "sbManualSelectionPref1", "tbManualSelectionPref1",
         F::Percent, 1, 100, 1, 25, false, false, TAVRO_INT(SelectionPref1)},
        {"l30", "Manual selection second shortcut radius", "sbManualSelectionPref2", "tbManualSelectionPref2",
         F::Percent, 1, 100, 1, 50, false, false, TAVRO_INT(SelectionPref2)},
        {"l18_prefs", "Mask offset from face", "dsbFaceOffset_prefs", "tbFaceOffset_prefs", F::Value, 0.00,
         99.99, 0.01, 0.50, false, true, TAVRO_FLOAT(FaceOffset)},
        {"l19_prefs", "Mask thickness on the forehead", "dsbFrontThickness_prefs", "tbFrontThickness_prefs",
         F::Value, 0.00, 99.99, 0.01, 4.50, false, true, TAVRO_FLOAT(FrontThickness)},
        {"l20_prefs", "Mask thickness on the chin", "dsbChinThickness_prefs", "tbChinThickness_prefs",
         F::Value, 0.00, 99.99, 0.01, 4.50, false, true, TAVRO_FLOAT(ChinThickness)},
        {"l11_prefs", "Retainer's thickness", "dsbRetainerExtOffset_prefs", "tbRetainerExtOffset_prefs",
         F::Value, 0.40, 1.50, 0.01, 0.60, false, true, TAVRO_FLOAT(RetainerExtOffset)},
        {"l12_prefs", "Retainer's internal offset", "dsbRetainerIntOffset_prefs", "tbRetainerIntOffset_prefs",
         F::Value, 0.03, 0.10, 0.01, 0.02, false, true, TAVRO_FLOAT(RetainerIntOffset)},
        {"l13_prefs", "Retainer support diameter", "dsbRetainerSupportsDiameter_prefs",
         "tbRetainerSupportsDiameter_prefs", F::Diameter, 0.60, 1.60, 0.01, 1.20, false, true,
         TAVRO_FLOAT(RetainerSupportsRadius)},
        {"l6_prefs", "Tesselation size", "dsbTessellation_prefs", nullptr, F::Value, 0.10, 1.00, 0.01, 0.20,
         false, false, TAVRO_FLOAT(FrameWorkTessellation)},
        {nullptr, "Enables automatic conformation of RPE arms", "cbConformRPEsArms", "tbConformRPEsArms",
         F::Check, 0, 1, 1, 1, true, false, TAVRO_BOOL(ConformRPEsArms)},
        {"l21_prefs", "Upper arch arm diameter", "dsbArmsTBDiameter_prefs", "tbArmsTBDiameter_prefs",
         F::Diameter, 0.80, 3.00, 0.01, 1.50, true, false, TAVRO_FLOAT(ArmsTBRadius)},
        {"l3_prefs", "Reinforced arm diameter", "dsbArmsRFDiameter_prefs", "tbArmsRFDiameter_prefs",
         F::Diameter, 0.80, 3.00, 0.01, 1.60, true, false, TAVRO_FLOAT(ArmsRFRadius)},
        {"l15_prefs", "Lower arch arm diameter", "dsbArmsTBLowDiameter_prefs", "tbArmsTBLowDiameter_prefs",
         F::Diameter, 0.80, 3.00, 0.01, 1.30, true, false, TAVRO_FLOAT(ArmsTBLowRadius)},
        {"l26", "Arm's width in case 2 TADs", "dsbTArms2Width_prefs", "tbTArms2Width_prefs", F::Value, 2.20,
         3.20, 0.01, 2.50, true, false, [](const Preferences& p) { return p.getTArmsWidth(0); },
         [](Preferences& p, float v) { p.setTArmsWidth(0, v); }},
        {"l27", "Arm's width in case 4 TADs", "dsbTArms4Width_prefs", "tbTArms4Width_prefs", F::Value, 2.20,
         3.20, 0.01, 3.00, true, false, [](const Preferences& p) { return p.getTArmsWidth(1); },
         [](Preferences& p, float v) { p.setTArmsWidth(1, v); }},
        {"l5_prefs", "Arms distance from model", "dsbMinDistance_prefs", "tbMinDistance_prefs", F::Value,
         0.50, 2.00, 0.01, 0.60, true, false, TAVRO_FLOAT(MinDistance)},
        {"l14_prefs", "Quillon arms distance from the model", "dsbQuillonMinDistance_prefs",
         "tbQuillonMinDistance_prefs", F::Value, 1.00, 25.00, 0.01, 1.00, true, false,
         TAVRO_FLOAT(QuillonMinDistance)},
        {"l40_prefs", "Additional arm default diameter", "dsbAdditionalArmsDiameter_prefs",
         "tbAdditionalArmsDiameter_prefs", F::Diameter, 0.80, 3.00, 0.01, 1.00, true, false,
         TAVRO_FLOAT(AdditionalArmsRadius)},
        {"l22_prefs", "TAD's rings external diameter", "dsbTadsExtDiameter_prefs", "tbTadsExtDiameter_prefs",
         F::Diameter, 4.30, 6.00, 0.01, 4.30, true, false, TAVRO_FLOAT(TadsExtRadius)},
        {"l31", "Tubes lenght", "dsbTubeLenght", "tbTubeLenght_prefs", F::Value, 3.50, 10.00, 0.1, 3.65, true,
         false, TAVRO_FLOAT(TubeLength)},
        {"l32", "Tubes section width", "dsbTubeWidth", "tbTubeWidth_prefs", F::Value, 2.00, 5.00, 0.1, 2.00,
         true, false, TAVRO_FLOAT(TubeWidth)},
        {"l33", "Tubes section height", "dsbTubeHeight", "tbTubeHeight_prefs", F::Value, 2.00, 5.00, 0.1,
         2.35, true, false, TAVRO_FLOAT(TubeHeight)},
        {"l34", "Tubes fillet radius", "dsbTubeFilletRadius", "tbTubeFilletRadius_prefs", F::Value, 0.10,
         0.80, 0.1, 0.30, true, false, TAVRO_FLOAT(TubeFilletRadius)},
        {"l35", "Tubes hole width or diameter", "dsbTubeHoleWidth", "tbTubeHoleWidth_prefs", F::Value, 0.50,
         99.99, 0.1, 0.80, true, false, TAVRO_FLOAT(TubeHoleWidth)},
        {"l36", "Tubes hole height", "dsbTubeHoleHeight", "tbTubeHoleHeight_prefs", F::Value, 0.50, 99.99,
         0.1, 0.80, true, false, TAVRO_FLOAT(TubeHoleHeight)},
        {"l37_prefs", "Transfer bite's holes offset", "dsbTransfBiteHoleOffset_prefs",
         "tbTransfBiteHoleOffset_prefs", F::Value, 0.00, 0.20, 0.01, 0.03, true, true,
         TAVRO_FLOAT(TransferBiteHoleOffset)},
        {"l38_prefs", "Derudor Arirodazir connection gap", "dsbDDGap_prefs", "tbDDGap_prefs", F::Value, 0.00,
         0.10, 0.01, 0.10, true, true, TAVRO_FLOAT(DDGap)},
    };
    return fields;
}

// Each row describes a minimum box and a maximum box for one arm diameter. The third field name is
// that of the matching diameter box in buildFields, such as dsbArmsTBDiameter_prefs, so renaming a
// box there means renaming it here too. Labels such as l21 differ from l21_prefs in the other
// table; the names must stay distinct, or a lookup by name could return the wrong widget.
const std::vector<ArmRange>& armRanges() {
    static const std::vector<ArmRange> ranges = {
        {"l21", "Range of diameters for upper arch arms", "dsbArmsTBDiameterMin_prefs",
         "dsbArmsTBDiameterMax_prefs", "dsbArmsTBDiameter_prefs", "tbArmsDiameterRange_prefs", 1.40, 1.70,
         [](const Preferences& p) { return p.getArmsTBDiameterMin(); },
         [](const Preferences& p) { return p.getArmsTBDiameterMax(); },
         [](Preferences& p, float v) { p.setArmsTBDiameterMin(v); },
         [](Preferences& p, float v) { p.setArmsTBDiameterMax(v); }},
        {"l22", "Range of diameters for reinforced arms", "dsbArmsRFDiameterMin_prefs",
         "dsbArmsRFDiameterMax_prefs", "dsbArmsRFDiameter_prefs", "tbArmsReinforcedDiameterRange_prefs", 1.50,
         1.70, [](const Preferences& p) { return p.getArmsRFDiameterMin(); },
         [](const Preferences& p) { return p.getArmsRFDiameterMax(); },
         [](Preferences& p, float v) { p.setArmsRFDiameterMin(v); },
         [](Preferences& p, float v) { p.setArmsRFDiameterMax(v); }},
        {"l23", "Range of diameters for lower arch arms", "dsbArmsTBLowDiameterMin_prefs",
         "dsbArmsTBLowDiameterMax_prefs", "dsbArmsTBLowDiameter_prefs", "tbLowerArmsDiameterRange_prefs",
         1.20, 1.60, [](const Preferences& p) { return p.getArmsTBLowDiameterMin(); },
         [](const Preferences& p) { return p.getArmsTBLowDiameterMax(); },
         [](Preferences& p, float v) { p.setArmsTBLowDiameterMin(v); },
         [](Preferences& p, float v) { p.setArmsTBLowDiameterMax(v); }},
    };
    return ranges;
}

// Searches the scrolling page at any depth, so boxes inside frArmsDiameterRanges are found as
// well, while widgets elsewhere in the dialog, such as leDesignerName, are not. The result is null
// when no widget has both that name and a type compatible with T. It can be used only once setupUi
// has created scrollAreaWidgetContents.
template <class T>
T* Ui_PrefsDialog::page(const char* name) const {
    return scrollAreaWidgetContents->findChild<T*>(QString::fromLatin1(name));
}
// The body of page lives in this source file, so other sources can link only against the types
// instantiated here. Calling page with a further type needs another line in this list.
template QWidget* Ui_PrefsDialog::page<QWidget>(const char*) const;
// Asking for the base class matches check boxes and tool buttons alike, which suits code that
// treats both simply as buttons.
template QAbstractButton* Ui_PrefsDialog::page<QAbstractButton>(const char*) const;
template QCheckBox* Ui_PrefsDialog::page<QCheckBox>(const char*) const;
template QDoubleSpinBox* Ui_PrefsDialog::page<QDoubleSpinBox>(const char*) const;
template QSpinBox* Ui_PrefsDialog::page<QSpinBox>(const char*) const;
template QToolButton* Ui_PrefsDialog::page<QToolButton>(const char*) const;

namespace {

// Accepts the plain character names used in the tables and in the calls below. The parent may be
// null, as it is for scrollAreaWidgetContents.
template <class T>
T* named(QWidget* parent, const char* name) {
    return namedWidget<T>(parent, QString::fromLatin1(name));
}

// The shape selects the direction: HLine separates blocks stacked vertically, VLine separates
// columns.
QFrame* rule(QWidget* parent, const char* name, QFrame::Shape shape) {
    QFrame* line = named<QFrame>(parent, name);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// The name is what links the button to its table row, since the button itself carries no reference
// to the field it resets.
QToolButton* resetButton(QWidget* parent, const char* name) {
    QToolButton* button = named<QToolButton>(parent, name);
    button->setIcon(QIcon(QStringLiteral(":/svg/Resources/svg/Undo.svg")));
    // A single button gets an icon one pixel wider; it is picked out by name because the table has
    // no column for icon sizes.
    button->setIconSize(QString::fromLatin1(name) == QLatin1String("tbTArms2Width_prefs") ? QSize(15, 14)
                                                                                          : QSize(14, 14));
    button->setToolTip(QObject::tr("Reset to factory default"));
    return button;
}

// Creates a millimetre box with two decimals, so a stored 1.234 is displayed as 1.23. Code
// comparing the box with the stored number has to expect that rounding.
QDoubleSpinBox* decimalField(QWidget* parent, const char* name, double minimum, double maximum, double step) {
    QDoubleSpinBox* box = named<QDoubleSpinBox>(parent, name);
    // Set before the range, because QDoubleSpinBox rounds its limits to the current number of
    // decimals.
    box->setDecimals(2);
    box->setSuffix(QStringLiteral("mm"));
    // The box starts at 0 and setRange pulls it inside the limits, so a box from 0.40 to 1.50
    // reads 0.40 until a real value is loaded. That number is not a stored setting.
    box->setRange(minimum, maximum);
    box->setSingleStep(step);
    return box;
}

// The caption is left empty here and filled in by retranslateUi. Being checkable, the button keeps
// its pressed state, but it is not exclusive unless the caller asks for it.
QToolButton* schemeButton(QWidget* parent, const char* name, const QString& icon) {
    QToolButton* button = named<QToolButton>(parent, name);
    button->setCheckable(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setIcon(QIcon(icon));
    button->setIconSize(QSize(32, 32));
    return button;
}

}  // namespace

// Needs scrollAreaWidgetContents to exist without a layout, and must run before retranslateUi,
// which uses the cbCustomArmsDiametersRanges created here.
void Ui_PrefsDialog::setupPage() {
    // The selector names this one widget, so its child labels and boxes do not inherit the tinted
    // background. setupUi puts a transparent rule for the same name on the dialog, but a widget's
    // own style sheet takes precedence over its ancestor's, so the tint is what shows.
    scrollAreaWidgetContents->setStyleSheet(QStringLiteral(
        "QWidget#scrollAreaWidgetContents { background:rgba(0,0,0,20); border-radius: 10px }"));
    auto* pageLayout = new QVBoxLayout(scrollAreaWidgetContents);
    auto* grids = new QHBoxLayout;
    QGridLayout* sides[2] = {new QGridLayout, new QGridLayout};
    grids->addLayout(sides[0]);
    grids->addWidget(rule(scrollAreaWidgetContents, "line", QFrame::VLine));
    grids->addLayout(sides[1]);
    pageLayout->addLayout(grids);
    // Column 0 holds the labels and takes the spare width, which keeps the fields and reset
    // buttons lined up at the outer edge of each grid.
    for (QGridLayout* grid : sides)
        grid->setColumnStretch(0, 1);

    // One row counter per grid, so rows for the left and right sides can be mixed in the table
    // without leaving gaps in either.
    int rows[2] = {0, 0};
    for (const BuildField& f : buildFields()) {
        // The flag serves directly as an index: false is 0, the grid left of the divider, and true
        // is 1, the grid right of it.
        QGridLayout* grid = sides[f.rightGrid];
        const int row = rows[f.rightGrid]++;
        QWidget* field = nullptr;
        if (f.kind == BuildField::Check) {
            field = named<QCheckBox>(scrollAreaWidgetContents, f.field);
            static_cast<QCheckBox*>(field)->setText(QObject::tr(f.labelText));
            // The box carries its own text, so it spans the label and field columns; column 2
            // stays free for the reset button.
            grid->addWidget(field, row, 0, 1, 2);
        } else {
            QLabel* text = named<QLabel>(scrollAreaWidgetContents, f.label);
            text->setText(QObject::tr(f.labelText));
            grid->addWidget(text, row, 0);
            if (f.kind == BuildField::Percent) {
                QSpinBox* box = named<QSpinBox>(scrollAreaWidgetContents, f.field);
                // The limits are cast to int for the whole-number box. The step from the table is
                // not applied here; the box keeps Qt's default of 1, which equals the step in the
                // present Percent rows.
                box->setRange(int(f.minimum), int(f.maximum));
                box->setSuffix(QStringLiteral(" %"));
                box->setAlignment(Qt::AlignCenter);
                // The prefix singles out the three selection radius rows. The other Percent row,
                // sbPreviewArchesOpacity, is an opacity, so a hint about radii would not fit it.
                if (QString::fromLatin1(f.field).startsWith(QLatin1String("sbManualSelection")))
                    box->setToolTip(
                        QObject::tr("Radius expressed as a percentage\nof the maximum allowable radius"));
                field = box;
            } else {
                // Value and Diameter rows get the same kind of box; the difference between them
                // has no effect on the layout.
                field = decimalField(scrollAreaWidgetContents, f.field, f.minimum, f.maximum, f.step);
            }
            grid->addWidget(field, row, 1);
        }
        // The tessellation row has no reset name, so its third cell stays empty.
        if (f.reset) grid->addWidget(resetButton(scrollAreaWidgetContents, f.reset), row, 2);
    }
    for (const char* name : {"line_face", "line_retainer", "line_IndirectBonding"})
        sides[0]->addWidget(rule(scrollAreaWidgetContents, name, QFrame::HLine), rows[0]++, 0, 1, 3);

    cbCustomArmsDiametersRanges = named<QCheckBox>(scrollAreaWidgetContents, "cbCustomArmsDiametersRanges");
    pageLayout->addWidget(cbCustomArmsDiametersRanges);
    // The ranges sit in a frame with a grid of their own, so showing, hiding or disabling the
    // frame acts on the whole block at once.
    frArmsDiameterRanges = named<QFrame>(scrollAreaWidgetContents, "frArmsDiameterRanges");
    auto* ranges = new QGridLayout(frArmsDiameterRanges);
    ranges->addWidget(rule(frArmsDiameterRanges, "line_9", QFrame::HLine), 0, 0, 1, 5);
    QLabel* minimum = named<QLabel>(frArmsDiameterRanges, "l24");
    QLabel* maximum = named<QLabel>(frArmsDiameterRanges, "l25");
    minimum->setText(QObject::tr("Minimum"));
    maximum->setText(QObject::tr("Maximum"));
    minimum->setAlignment(Qt::AlignCenter);
    maximum->setAlignment(Qt::AlignCenter);
    ranges->addWidget(minimum, 1, 1);
    ranges->addWidget(maximum, 1, 2);
    // Columns 0 and 4 share the spare width equally. Column 4 holds no field; it exists to keep
    // the boxes and reset buttons from drifting to the right edge.
    ranges->setColumnStretch(0, 1);
    ranges->setColumnStretch(4, 1);
    // Row 0 holds the line and row 1 the Minimum and Maximum headings, so the three ranges occupy
    // rows 2 to 4.
    int row = 2;
    for (const ArmRange& r : armRanges()) {
        QLabel* text = named<QLabel>(frArmsDiameterRanges, r.label);
        text->setText(QObject::tr(r.labelText));
        ranges->addWidget(text, row, 0);
        // The loop variable is both the grid column and the choice of box: 1 places the minimum, 2
        // the maximum, matching the headings above.
        for (int column : {1, 2}) {
            // The limits of 1.0 to 3.0 are common to these boxes and do not come from the table.
            // The arrows move by 0.1, but with two decimals a typed 1.45 is still accepted.
            // Nothing at this point keeps a minimum below its maximum.
            QDoubleSpinBox* box =
                decimalField(frArmsDiameterRanges, column == 1 ? r.minField : r.maxField, 1.0, 3.0, 0.1);
            box->setAlignment(Qt::AlignCenter);
            ranges->addWidget(box, row, column);
        }
        // One button serves the pair, so it stands for both the minimum and the maximum of its
        // row.
        ranges->addWidget(resetButton(frArmsDiameterRanges, r.reset), row, 3);
        ++row;
    }
    pageLayout->addWidget(frArmsDiameterRanges);
    pageLayout->addWidget(rule(scrollAreaWidgetContents, "line_10", QFrame::HLine));
    // The scroll area stretches the page when the viewport is taller than its content; this spacer
    // absorbs the extra height so the rows stay packed at the top.
    pageLayout->addStretch();
}

// Call it once for each dialog, since it installs a new top-level layout and creates new widgets.
// The widgets end up owned by the dialog through their parents, so the pointers kept in this
// object are valid only while the dialog lives.
void Ui_PrefsDialog::setupUi(QDialog* dialog) {
    dialog->setObjectName(QStringLiteral("PrefsDialog"));
    dialog->resize(820, 650);
    dialog->setStyleSheet(QStringLiteral("QWidget#scrollAreaWidgetContents { background:transparent; }\n"));
    auto* layout = new QVBoxLayout(dialog);

    lbTitle = named<QLabel>(dialog, "lbTitle");
    layout->addWidget(lbTitle);

    auto* columns = new QHBoxLayout;
    QFrame* frame = named<QFrame>(dialog, "frame");
    auto* languageColumn = new QVBoxLayout(frame);
    l7_prefs = named<QLabel>(frame, "l7_prefs");
    languageColumn->addWidget(l7_prefs);
    // Radio buttons exclude one another among siblings of the same parent, so this frame is what
    // makes the two languages a single choice. Another radio button placed in it would join that
    // choice.
    QFrame* frLanguages = named<QFrame>(frame, "frLanguages");
    auto* languages = new QVBoxLayout(frLanguages);
    rbEnglish_prefs = named<QRadioButton>(frLanguages, "rbEnglish_prefs");
    rbItalian_prefs = named<QRadioButton>(frLanguages, "rbItalian_prefs");
    for (QRadioButton* button : {rbEnglish_prefs, rbItalian_prefs}) {
        // The language buttons never take keyboard focus, so tabbing through the dialog skips
        // them.
        button->setFocusPolicy(Qt::NoFocus);
        languages->addWidget(button);
    }
    languageColumn->addWidget(frLanguages);
    columns->addWidget(frame, 1);
    line_4 = rule(dialog, "line_4", QFrame::VLine);
    columns->addWidget(line_4);

    QFrame* frame3D = named<QFrame>(dialog, "frame3DInteraction");
    auto* interaction = new QVBoxLayout(frame3D);
    label = named<QLabel>(frame3D, "label");
    interaction->addWidget(label);
    auto* buttons = new QHBoxLayout;
    QFrame* frameMouse = named<QFrame>(frame3D, "frameMouse");
    auto* mice = new QHBoxLayout(frameMouse);
    rb2ButtonsMouse = schemeButton(frameMouse, "rb2ButtonsMouse",
                                   QStringLiteral(":/icons/Resources/Icons/2ButtonsMouse.png"));
    rb3ButtonsMouse = schemeButton(frameMouse, "rb3ButtonsMouse",
                                   QStringLiteral(":/icons/Resources/Icons/3ButtonsMouse.png"));
    // Tool buttons are not exclusive by default. With this set on both, checking one mouse scheme
    // releases the other, which works because they share frameMouse as parent.
    rb2ButtonsMouse->setAutoExclusive(true);
    rb3ButtonsMouse->setAutoExclusive(true);
    mice->addWidget(rb2ButtonsMouse);
    mice->addWidget(rb3ButtonsMouse);
    buttons->addWidget(frameMouse);
    // The space mouse button has a separate parent and is not auto-exclusive, so it can be
    // switched on or off alongside either mouse scheme.
    QFrame* frameSpace = named<QFrame>(frame3D, "frame_Space");
    auto* space = new QHBoxLayout(frameSpace);
    l_spacemouse = rule(frameSpace, "l_spacemouse", QFrame::VLine);
    QIcon spaceIcon(QStringLiteral(":/icons/Resources/Icons/SpaceMouse_normal.png"));
    // Registered for the On state, so a checked button shows the pressed image and an unchecked
    // one the normal image.
    spaceIcon.addFile(QStringLiteral(":/icons/Resources/Icons/SpaceMouse_pressed.png"), QSize(),
                      QIcon::Normal, QIcon::On);
    rbSpaceMouse = schemeButton(frameSpace, "rbSpaceMouse", QString());
    rbSpaceMouse->setIcon(spaceIcon);
    space->addWidget(l_spacemouse);
    space->addWidget(rbSpaceMouse);
    buttons->addWidget(frameSpace);
    interaction->addLayout(buttons);
    interaction->addStretch();
    // With a stretch of 2 against 1 for the language frame, this column receives about twice as
    // much of the width.
    columns->addWidget(frame3D, 2);
    layout->addLayout(columns);

    // Carries the same text as cbSimplifiedFileDialogs but sits directly on the dialog, so it
    // stays visible even when frDesigner is hidden. The two boxes are independent widgets; nothing
    // in this setup mirrors one into the other.
    cbSimplifiedFileDialogs2 = named<QCheckBox>(dialog, "cbSimplifiedFileDialogs2");
    layout->addWidget(cbSimplifiedFileDialogs2);

    frDesigner = named<QFrame>(dialog, "frDesigner");
    auto* designer = new QVBoxLayout(frDesigner);
    designer->addWidget(rule(frDesigner, "line_2", QFrame::HLine));
    auto* grid = new QGridLayout;
    // These four labels are kept only as locals, so retranslateUi reaches them by object name.
    // Changing a name here without changing it there leaves the label blank.
    QLabel* l0 = named<QLabel>(frDesigner, "l0_prefs");
    QLabel* l39 = named<QLabel>(frDesigner, "l39_prefs");
    QLabel* l9 = named<QLabel>(frDesigner, "l9_prefs");
    QLabel* l10 = named<QLabel>(frDesigner, "l10_prefs");
    leDesignerName = named<QLineEdit>(frDesigner, "leDesignerName");
    leDesignerEmail = named<QLineEdit>(frDesigner, "leDesignerEmail");
    cbAutomaticSave = named<QCheckBox>(frDesigner, "cbAutomaticSave");
    cbSimplifiedFileDialogs = named<QCheckBox>(frDesigner, "cbSimplifiedFileDialogs");
    grid->addWidget(l0, 1, 0, 1, 2);
    // The line spans rows 1 to 3, dividing the designer's name and e-mail from the options in
    // column 3.
    grid->addWidget(rule(frDesigner, "line_19", QFrame::VLine), 1, 2, 3, 1);
    grid->addWidget(l39, 1, 3);
    grid->addWidget(l9, 2, 0);
    grid->addWidget(leDesignerName, 2, 1);
    grid->addWidget(cbAutomaticSave, 2, 3);
    grid->addWidget(l10, 3, 0);
    grid->addWidget(leDesignerEmail, 3, 1);
    grid->addWidget(cbSimplifiedFileDialogs, 3, 3);
    designer->addLayout(grid);
    designer->addWidget(rule(frDesigner, "line_7", QFrame::HLine));
    l8_prefs = named<QLabel>(frDesigner, "l8_prefs");
    designer->addWidget(l8_prefs);
    scrollArea = named<QScrollArea>(frDesigner, "scrollArea");
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the page follow the width of the viewport instead of keeping its own size, which the
    // stretching label columns rely on.
    scrollArea->setWidgetResizable(true);
    // Created without a parent; it belongs to nobody until setWidget hands it to the scroll area.
    scrollAreaWidgetContents = named<QWidget>(nullptr, "scrollAreaWidgetContents");
    setupPage();
    // Comes after setupPage on purpose: QScrollArea expects the widget to have its layout already,
    // and one given a layout later may not become visible.
    scrollArea->setWidget(scrollAreaWidgetContents);
    designer->addWidget(scrollArea);
    layout->addWidget(frDesigner);

    layout->addWidget(rule(dialog, "line_5", QFrame::HLine));
    auto* pushRow = new QHBoxLayout;
    pbResetToFactory = named<QPushButton>(dialog, "pbResetToFactory");
    pbExportPrefs = named<QPushButton>(dialog, "pbExportPrefs");
    pbImportPrefs = named<QPushButton>(dialog, "pbImportPrefs");
    for (QPushButton* button : {pbResetToFactory, pbExportPrefs, pbImportPrefs}) {
        button->setMinimumHeight(34);
        button->setStyleSheet(QStringLiteral("QPushButton{min-height: 2em;}"));
        pushRow->addWidget(button);
    }
    layout->addLayout(pushRow);

    buttonBox = closingButtonBox(dialog, QDialogButtonBox::Ok);
    layout->addWidget(buttonBox);
    // Must stay last, because it dereferences the member widgets without checking them and looks
    // up the remaining labels by name.
    retranslateUi(dialog);
}

// Only replaces texts and creates nothing, so it can be run again on a finished dialog. The labels
// taken from the tables, the Minimum and Maximum headings and the reset tooltips are translated in
// setupPage instead, when the page is built.
void Ui_PrefsDialog::retranslateUi(QDialog* dialog) {
    // Translates a label that has no member pointer. A name that is not found is skipped silently,
    // so a misspelled one shows up only as an empty label.
    auto text = [dialog](const char* name, const char* value) {
        if (auto* label = dialog->findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(QObject::tr(value));
    };
    lbTitle->setText(QObject::tr("General preferences"));
    l7_prefs->setText(QObject::tr("Interface Language"));
    rbEnglish_prefs->setText(QObject::tr("English"));
    rbItalian_prefs->setText(QObject::tr("Italian"));
    label->setText(QObject::tr("3D User interactions"));
    // The line break keeps the caption to two short lines beside the 32-pixel icon.
    rb2ButtonsMouse->setText(QObject::tr("Use 2 buttons\nmouse scheme"));
    // Qt recognises the markup and renders this tooltip as rich text, where a plain newline would
    // not break the line. The gestures are only described here, so a change to the mouse handling
    // needs the same change in this text.
    rb2ButtonsMouse->setToolTip(
        QObject::tr("<p align=\"center\"><b>User interaction with 2 buttons mouse</b></p>"
                    "<p>Rotate view : left button <br>Pan view : right button <br>Zoom view : wheel <br>"
                    "Area selection : double left-click to start<br>"
                    "Area deselection : left button with shift qualifier pressed<br>"
                    "Point selection : double left-click<br>Handle selection : left-click</p>"));
    rb3ButtonsMouse->setText(QObject::tr("Use 3 buttons\nmouse scheme"));
    rb3ButtonsMouse->setToolTip(
        QObject::tr("<p align=\"center\"><b>User interaction with 3 buttons mouse</b></p>"
                    "<p>Rotate view : right button <br>Pan view : middle button <br>Zoom view : wheel <br>"
                    "Area selection : left button with shift qualifier<br>"
                    "Area deselection : left button with control qualifier<br>"
                    "Point selection : double left-click<br>Handle selection : left click</p>"));
    rbSpaceMouse->setText(QObject::tr("Use the\nSpace Mouse"));
    rbSpaceMouse->setToolTip(QObject::tr("Enable/disable the space mouse usage"));
    cbSimplifiedFileDialogs2->setText(QObject::tr("Use simplified open/save dialogs"));
    text("l0_prefs", "Designer information");
    text("l39_prefs", "Options");
    text("l9_prefs", "Designer name");
    text("l10_prefs", "Designer email");
    leDesignerName->setPlaceholderText(QObject::tr("Enter your designer name"));
    leDesignerEmail->setPlaceholderText(QObject::tr("Enter your designer email"));
    cbAutomaticSave->setText(QObject::tr("Automatic project file saving during workflow"));
    // Adjacent literals are joined before translation, so moving the splits is harmless, whereas
    // changing any character of the joined text loses its existing translation.
    cbAutomaticSave->setToolTip(
        QObject::tr("This option allows you to automate the saving of the project file during the workflow "
                    "when switching "
                    "between steps.\nIt is required, when creating a new project, to define and save the "
                    "project file name."));
    cbSimplifiedFileDialogs->setText(QObject::tr("Use simplified open/save dialogs"));
    cbSimplifiedFileDialogs->setToolTip(QObject::tr(
        "This option allows you to switch from the native Open/Save dialog box to a simplified version."));
    l8_prefs->setText(QObject::tr("WorkFlow construction parameters"));
    cbCustomArmsDiametersRanges->setText(QObject::tr("Customize the range of arm diameters"));
    pbResetToFactory->setText(QObject::tr("Reset all preferences\nto factory default"));
    pbExportPrefs->setText(QObject::tr("Export Preferences"));
    pbExportPrefs->setToolTip(QObject::tr("Export the WorkFlow parameters to a file"));
    pbImportPrefs->setText(QObject::tr("Import Preferences"));
    pbImportPrefs->setToolTip(QObject::tr("Import the WorkFlow parameters from a file"));
}
