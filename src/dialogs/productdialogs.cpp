#include "dialogs/productdialogs.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "builders/schemetraits.h"
#include "dialogs/settingsdialogs.h"

namespace {

// The six rules the three dialogs share; the workflow dialogs also colour every text white.
QString productStyleSheet(const QString& objectName, bool whiteText, const char* minHeight,
                          const char* minWidth) {
    return QStringLiteral(
               "QObject { font: 10pt \"Poppins\";%1 }\n"
               "QDialog#%2 { background-color: rgb(0, 100, 172); }\n"
               "QPushButton { min-height: %3; min-width: %4; background-color: white; color: rgb(80, 80, "
               "80); "
               "border-radius: 4px; }\n"
               "QPushButton:hover { font: bold; }\n"
               "QPushButton:pressed, QPushButton:checked { font: bold; background-color: white; "
               "color: rgb(19, 153, 199); }\n"
               "QPushButton:disabled { background: transparent; color: rgb(84, 176, 223); "
               "border-color: rgb(84, 176, 223); }\n")
        .arg(whiteText ? QStringLiteral(" color: white;") : QString(), objectName, QLatin1String(minHeight),
             QLatin1String(minWidth));
}

template <class T>
T* named(QWidget* parent, const char* name) {
    return namedWidget<T>(parent, QString::fromLatin1(name));
}

QLabel* titleLabel(QWidget* parent) {
    QLabel* label = named<QLabel>(parent, "lbTitle");
    QFont font(QStringLiteral("Poppins"), 10, 400);
    font.setItalic(false);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QSpacerItem* verticalSpacer() {
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

void prepare(QDialog* dialog, const char* name) {
    if (dialog->objectName().isEmpty()) dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(QStringLiteral("3DTavro Designer"));
}

}  // namespace

class Ui_PellamDialog {
public:
    QLineEdit* lePatientName;
    QLineEdit* leCaseID;
    QLineEdit* leColor;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog) {
        prepare(dialog, "PellamDialog");
        dialog->resize(550, 185);
        auto* layout = new QVBoxLayout(dialog);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        QLabel* heading = named<QLabel>(dialog, "label_3");
        heading->setAlignment(Qt::AlignCenter);
        heading->setText(tr("Pellam exporter for Lumora Preview\nPlease enter required case informations"));
        layout->addWidget(heading);
        auto* grid = new QGridLayout;
        grid->setObjectName(QStringLiteral("gridLayout"));
        struct Row {
            const char* label;
            const char* labelText;
            const char* edit;
            const char* placeholder;
            QLineEdit** field;
        };
        const Row rows[] = {
            {"lbPatientName", "Patient name", "lePatientName", "please insert patient name", &lePatientName},
            {"lbCaseID", "Case ID", "leCaseID", "please enter the case ID", &leCaseID},
            {"lbColor", "Color", "leColor", "please enter the defined color", &leColor},
        };
        int row = 0;
        for (const Row& r : rows) {
            QLabel* label = named<QLabel>(dialog, r.label);
            label->setText(tr(r.labelText));
            *r.field = named<QLineEdit>(dialog, r.edit);
            (*r.field)->setPlaceholderText(tr(r.placeholder));
            grid->addWidget(label, row, 0);
            grid->addWidget(*r.field, row, 1);
            ++row;
        }
        layout->addLayout(grid);
        layout->addItem(verticalSpacer());
        buttonBox = formButtonBox(dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttonBox);
    }

private:
    static QString tr(const char* text) { return QCoreApplication::translate("PellamDialog", text); }
};

class Ui_K2710xxDDialog {
public:
    QLabel* label;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog) {
        prepare(dialog, "K2710xxDDialog");
        dialog->setFixedSize(300, 170);
        auto* layout = new QVBoxLayout(dialog);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        layout->addItem(verticalSpacer());
        QLabel* title = titleLabel(dialog);
        title->setText(QCoreApplication::translate("K2710xxDDialog", "Warning!"));
        layout->addWidget(title);
        label = named<QLabel>(dialog, "label");
        label->setWordWrap(true);
        layout->addWidget(label);
        auto* row = new QHBoxLayout;
        row->setObjectName(QStringLiteral("horizontalLayout"));
        QToolButton* key = named<QToolButton>(dialog, "tbCurrentKey");
        key->setFixedSize(180, 32);
        key->setStyleSheet(QStringLiteral("QToolButton {\nbackground: transparent;\n}"));
        key->setIcon(QIcon(QStringLiteral(":/icons/Resources/Icons/K1846.png")));
        key->setIconSize(QSize(180, 32));
        row->addWidget(key);
        layout->addLayout(row);
        layout->addItem(verticalSpacer());
        buttonBox = formButtonBox(dialog, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        layout->addWidget(buttonBox);
    }
};

class Ui_K4902DDialog {
public:
    QToolButton* tbRight;
    QToolButton* tbSymmetric;
    QToolButton* tbLeft;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog) {
        prepare(dialog, "K4902DDialog");
        dialog->setFixedSize(350, 230);
        auto* layout = new QVBoxLayout(dialog);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        QLabel* title = titleLabel(dialog);
        title->setText(tr("Please select the Mini Quillon\nSelf Expander configuration"));
        layout->addWidget(title);
        auto* grid = new QGridLayout;
        grid->setObjectName(QStringLiteral("gridLayout"));
        struct Column {
            QToolButton** button;
            const char* name;
            const char* icon;
            const char* label;
            const char* text;
        };
        const Column columns[] = {
            {&tbRight, "tbRight", ":/icons/Resources/Icons/K4902D_R.png", "lb3", "Monolateral\nright"},
            {&tbSymmetric, "tbSymmetric", ":/icons/Resources/Icons/K4902D.png", "lb2", "Bilateral"},
            {&tbLeft, "tbLeft", ":/icons/Resources/Icons/K4902D_L.png", "lb1", "Monolateral\nleft"},
        };
        int column = 0;
        for (const Column& c : columns) {
            QToolButton* button = named<QToolButton>(dialog, c.name);
            button->setIcon(QIcon(QString::fromLatin1(c.icon)));
            button->setIconSize(QSize(90, 90));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setCheckable(true);
            button->setAutoExclusive(true);
            *c.button = button;
            QLabel* label = named<QLabel>(dialog, c.label);
            label->setText(tr(c.text));
            label->setAlignment(Qt::AlignCenter);
            grid->addWidget(button, 0, column);
            grid->addWidget(label, 1, column);
            ++column;
        }
        layout->addLayout(grid);
        buttonBox = formButtonBox(dialog, QDialogButtonBox::Ok);
        layout->addWidget(buttonBox);
    }

private:
    static QString tr(const char* text) { return QCoreApplication::translate("K4902DDialog", text); }
};

PellamDialog::PellamDialog(QWidget* parent) : QDialog(parent), form(new Ui_PellamDialog) {
    form->setupUi(this);
    setStyleSheet(productStyleSheet(objectName(), false, "1.2em", "3em"));
    formConnections << connect(form->buttonBox, &QDialogButtonBox::accepted, this, &PellamDialog::onAccept)
                    << connect(form->buttonBox, &QDialogButtonBox::rejected, this, &PellamDialog::onReject);
}

PellamDialog::~PellamDialog() {
    dropConnections(formConnections);
    delete form;
}

QString PellamDialog::getPatientName() const {
    return form->lePatientName->text();
}
QString PellamDialog::getCaseID() const {
    return form->leCaseID->text();
}
QString PellamDialog::getColor() const {
    return form->leColor->text();
}

void PellamDialog::onAccept() {
    for (QLineEdit* field : {form->lePatientName, form->leCaseID, form->leColor}) {
        if (!field->text().isEmpty()) continue;
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

void PellamDialog::onReject() {
    reject();
}

bool askPellamCase(QWidget* parent, const PellamAnswerer& answerer, PellamCase& answer) {
    if (answerer) return answerer(answer);
    PellamDialog dialog(parent);
    if (dialog.exec() != QDialog::Accepted) return false;
    answer = {dialog.getPatientName(), dialog.getCaseID(), dialog.getColor()};
    return true;
}

K2710xxDDialog::K2710xxDDialog(QWidget* parent, bool k2710) : QDialog(parent), form(new Ui_K2710xxDDialog) {
    form->setupUi(this);
    setStyleSheet(productStyleSheet(objectName(), true, "1.5em", "5em"));
    form->label->setText(
        k2710 ? tr("Are you sure you want to design a structure using the K2710-xxD with grey key?")
              : tr("Are you sure you want to design a structure using the K2720-xxD with grey key?"));
    formConnections << connect(form->buttonBox, &QDialogButtonBox::accepted, this, &K2710xxDDialog::onAccept)
                    << connect(form->buttonBox, &QDialogButtonBox::rejected, this, &K2710xxDDialog::onReject);
}

K2710xxDDialog::~K2710xxDDialog() {
    dropConnections(formConnections);
    delete form;
}

void K2710xxDDialog::onAccept() {
    accept();
}
void K2710xxDDialog::onReject() {
    reject();
}

K4902DDialog::K4902DDialog(int scheme, QWidget* parent) : QDialog(parent), form(new Ui_K4902DDialog) {
    form->setupUi(this);
    setStyleSheet(productStyleSheet(objectName(), true, "1.5em", "5em"));
    form->tbSymmetric->setChecked(true);
    if (schemetraits::isLeftMini(scheme)) form->tbLeft->setChecked(true);
    if (schemetraits::isRightMini(scheme)) form->tbRight->setChecked(true);
    formConnections << connect(form->buttonBox, &QDialogButtonBox::accepted, this, &K4902DDialog::onAccept)
                    << connect(form->buttonBox, &QDialogButtonBox::rejected, this, &K4902DDialog::onReject);
}

K4902DDialog::~K4902DDialog() {
    dropConnections(formConnections);
    delete form;
}

int K4902DDialog::getScheme() const {
    if (form->tbRight->isChecked()) return 59;
    if (form->tbLeft->isChecked()) return 56;
    return 51;
}

void K4902DDialog::onAccept() {
    accept();
}
void K4902DDialog::onReject() {
    reject();
}
