/*
 * Fills the bracket table's labels from the height chart at construction, and afterwards changes
 * only their markup, borders and visibility. Labels are found by composed names, lb plus U or L
 * for the arch, A to E for the row and a digit 0 to 6, so the form's object names must keep that
 * scheme. The check box drives the whole table frame through its toggled signal, while
 * setArchTableVisible handles each arch separately.
 */
#include "3DView/overlays/bondingform.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>

#include "3DView/overlays/overlaysupport.h"
#include "catalogue/bracketcharts.h"
#include "ui_bondingform.h"

namespace {

const QRegularExpression& markupTags() {
    // Static, so the pattern is compiled once and shared by all labels.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return tags;
}

// A chart height as the table shows it: decimal comma, no trailing zero.
QString chartText(float height) {
    // Three significant digits hide the float's rounding noise: 4.3f becomes 4,3 and 4.0f becomes
    // 4.
    return QString::number(double(height), 'g', 3).replace(QLatin1Char('.'), QLatin1Char(','));
}

}  // namespace

BondingForm::BondingForm(CustomOpenGLScene* scene) : QWidget(nullptr), ui(new Ui_BondingForm), scene(scene) {
    // Comes before the style sheet is opened, as that file is read from the resources.
    initOverlayResources();
    setAttribute(Qt::WA_TranslucentBackground);
    ui->setupUi(this);
    // The table shows the placer's own chart; digit d of a row holds tooth position 7 - d.
    for (int arch = 0; arch < 2; ++arch)
        for (int r = 0; r < bracketcharts::kSizeClasses; ++r)
            for (int d = 0; d < bracketcharts::kPositions; ++d)
                if (auto* label = findChild<QLabel*>(QStringLiteral("lb%1%2%3")
                                                         .arg(arch == 0 ? QLatin1Char('U') : QLatin1Char('L'))
                                                         .arg(QChar('A' + r))
                                                         .arg(d)))
                    label->setText(
                        chartText(bracketcharts::kHeights[arch][r][bracketcharts::kPositions - 1 - d]));

    QFile styleSheet(QStringLiteral(":/styles/Resources/styles/tavro_BondingForm.qss"));
    if (styleSheet.open(QIODevice::ReadOnly | QIODevice::Text))
        setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    ui->frTable->hide();
    ui->frUpperTable->show();
    ui->frLowerTable->show();
    ui->frTable->setContentsMargins(0, 0, 0, 0);
    connect(ui->cbPositionsTable, &QCheckBox::toggled, this, &BondingForm::onToggleTableVisibility);
}

BondingForm::~BondingForm() {
    // Frees the Ui_BondingForm object; the widgets are children of this form and go with it.
    delete ui;
}

void BondingForm::selectTab(bool upper, int tab) {
    QLabel* const rows[2][5] = {{ui->tbTabUA, ui->tbTabUB, ui->tbTabUC, ui->tbTabUD, ui->tbTabUE},
                                {ui->tbTabLA, ui->tbTabLB, ui->tbTabLC, ui->tbTabLD, ui->tbTabLE}};
    QLabel* const* row = rows[upper ? 0 : 1];
    for (int r = 0; r < 5; ++r)
        row[r]->setStyleSheet(QStringLiteral("border: none;"));

    static const char letters[] = "ABCDE";
    const QChar arch = upper ? QLatin1Char('U') : QLatin1Char('L');
    for (int r = 0; r < 5; ++r)
        for (int d = 0; d < 7; ++d) {
            auto* label =
                findChild<QLabel*>(QStringLiteral("lb%1%2%3").arg(arch).arg(QLatin1Char(letters[r])).arg(d));
            // Strips the markup of an earlier selection first, so tags never pile up: a marked 4,5
            // returns to plain 4,5 before it is wrapped again or left unmarked.
            label->setText(label->text().remove(markupTags()));
            if (r == tab)
                label->setText(
                    QStringLiteral("<P><b><font color='#606060'>%1</font></b></P></br>").arg(label->text()));
        }
    // Callers pass -1..4; a larger index is no row of the table and marks none.
    if (tab >= 0 && tab < 5)
        row[tab]->setStyleSheet(QStringLiteral("border: 2px solid rgb(0, 100, 172); border-radius: 10px;"));
}

void BondingForm::setArchTableVisible(bool upper, bool visible) {
    (upper ? ui->frUpperTable : ui->frLowerTable)->setVisible(visible);
    // isHidden() reports each frame's own flag, whereas isVisible() would be false for both
    // whenever a parent is hidden, and the separator would vanish with them.
    ui->line->setVisible(!ui->frUpperTable->isHidden() && !ui->frLowerTable->isHidden());
}

void BondingForm::setPositionsTableChecked(bool on) {
    // QCheckBox emits toggled only on a change, so repeating the current state leaves the table as
    // it is.
    ui->cbPositionsTable->setChecked(on);
}

void BondingForm::onToggleTableVisibility(bool mode) {
    ui->frTable->setVisible(mode);
}
