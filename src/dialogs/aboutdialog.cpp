/*
 * Builds the dialog's widgets by hand, shows the legal documents from the built-in resources in a
 * text browser and copies the terms of use out as a PDF. The constructor registers the resources,
 * lets the form class create the widgets, adds pictures and connections, and ends by opening the
 * terms of use. The three document slots turn a name and the language into an address for
 * showDocument(), which also sets whether the save button is visible. Saving goes from the file
 * dialog to saveTermsOfUse(), which reports its own failures.
 */
#include "dialogs/aboutdialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <easylogging++.h>
#include "app/os_application.h"
#include "dialogs/settingsdialogs.h"
#include "settings/programversion.h"

// Q_INIT_RESOURCE must stand outside any namespace; the library is static.
static void initAboutResources() {
    // The initialiser of a function-level static runs once per process, so a second dialog does
    // not register the resources again. Naming the resource here also keeps the linker from
    // dropping it out of the static library.
    static const bool registered = [] {
        Q_INIT_RESOURCE(about);
        return true;
    }();
    Q_UNUSED(registered);
}

// Holds plain pointers, unset until setupUi() has run. The widgets end up as children of the
// dialog and are deleted by Qt with it; deleting this object frees just the pointers.
class Ui_AboutDialog {
public:
    QLabel* lbAppName;
    QLabel* lbLogo;
    QPushButton* tbUsageTerms;
    QPushButton* tbPrivacy;
    QPushButton* tbThirtyParts;
    QTextBrowser* tbTexts;
    QPushButton* pbSave;
    QDialogButtonBox* buttonBox;

    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("AboutDialog"));
        dialog->resize(550, 350);
        dialog->setWindowTitle(QStringLiteral("3DTavro Designer"));
        dialog->setStyleSheet(QString());
        // Makes a new item at each call because a layout owns and deletes what is added to it; one
        // shared spacer would be deleted more than once.
        auto spacer = [] { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };

        auto* layout = new QVBoxLayout(dialog);
        layout->setObjectName(QStringLiteral("verticalLayout"));
        auto* nameRow = new QHBoxLayout;
        nameRow->setObjectName(QStringLiteral("horizontalLayout_2"));
        // A margin of -1 means "not set", which leaves that side at the layout's default; only the
        // top is forced to 0.
        nameRow->setContentsMargins(-1, 0, -1, -1);
        lbAppName = centredPicture(dialog, "lbAppName");
        nameRow->addItem(spacer());
        nameRow->addWidget(lbAppName);
        nameRow->addItem(spacer());
        layout->addLayout(nameRow);

        auto* logoRow = new QHBoxLayout;
        logoRow->setObjectName(QStringLiteral("horizontalLayout"));
        lbLogo = centredPicture(dialog, "lbLogo");
        lbLogo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        logoRow->addItem(spacer());
        logoRow->addWidget(lbLogo);
        logoRow->addItem(spacer());
        layout->addLayout(logoRow);

        auto* textRow = new QHBoxLayout;
        textRow->setObjectName(QStringLiteral("horizontalLayout_18"));
        textRow->setContentsMargins(-1, 0, -1, -1);
        auto* texts = new QVBoxLayout;
        texts->setObjectName(QStringLiteral("verticalLayout_14"));
        texts->setContentsMargins(-1, 0, 0, -1);
        auto* buttons = new QHBoxLayout;
        buttons->setObjectName(QStringLiteral("horizontalLayout_5"));
        tbUsageTerms = named<QPushButton>(dialog, "tbUsageTerms");
        tbPrivacy = named<QPushButton>(dialog, "tbPrivacy");
        tbThirtyParts = named<QPushButton>(dialog, "tbThirtyParts");
        for (QPushButton* button : {tbUsageTerms, tbPrivacy, tbThirtyParts})
            buttons->addWidget(button);
        texts->addLayout(buttons);
        tbTexts = named<QTextBrowser>(dialog, "tbTexts");
        tbTexts->setMinimumSize(500, 150);
        tbTexts->setStyleSheet(QStringLiteral("background: rgba(255, 255, 255,30);\ncolor: white;"));
        texts->addWidget(tbTexts);
        textRow->addItem(spacer());
        // Stretch 1 against the spacers' 0 gives extra width to the text column first, so the
        // browser grows with the dialog.
        textRow->addLayout(texts, 1);
        textRow->addItem(spacer());
        layout->addLayout(textRow);

        QFrame* frame = named<QFrame>(dialog, "frame");
        frame->setFrameShape(QFrame::NoFrame);
        frame->setFrameShadow(QFrame::Raised);
        auto* saveRow = new QHBoxLayout(frame);
        saveRow->setObjectName(QStringLiteral("horizontalLayout_3"));
        saveRow->setContentsMargins(0, 0, 0, 0);
        pbSave = named<QPushButton>(frame, "pbSave");
        pbSave->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        pbSave->setMinimumSize(0, 0);
        saveRow->addItem(new QSpacerItem(146, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        saveRow->addWidget(pbSave);
        saveRow->addItem(new QSpacerItem(146, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        layout->addWidget(frame);

        buttonBox = closingButtonBox(dialog, QDialogButtonBox::Ok);
        layout->addWidget(buttonBox);
        // Comes last because it writes to the buttons through the pointers filled above.
        retranslateUi(dialog);
    }

    void retranslateUi(QDialog*) {
        tbUsageTerms->setText(QCoreApplication::translate("AboutDialog", "Terms of use"));
        tbPrivacy->setText(QCoreApplication::translate("AboutDialog", "Privacy"));
        tbThirtyParts->setText(QCoreApplication::translate("AboutDialog", "Third Party Licenses"));
        pbSave->setText(QCoreApplication::translate("AboutDialog", "Save"));
    }

private:
    template <class T>
    static T* named(QWidget* parent, const char* name) {
        return namedWidget<T>(parent, QString::fromLatin1(name));
    }
    // The label stretches its picture to its own size, so the proportions on screen depend on the
    // layout as well as on fitted().
    static QLabel* centredPicture(QWidget* parent, const char* name) {
        QLabel* label = named<QLabel>(parent, name);
        label->setScaledContents(true);
        label->setAlignment(Qt::AlignCenter);
        return label;
    }
};

namespace {

// The picture at the application's pixel ratio, fitted into the given logical size.
QPixmap fitted(const QString& path, int width, int height) {
    const qreal ratio = qApp->devicePixelRatio();
    QPixmap picture(path);
    // A picture that cannot be loaded is returned null, which leaves the label empty instead of
    // scaling nothing.
    if (picture.isNull()) return picture;
    // Scales in device pixels, then marks the result with the ratio so that it is laid out in
    // logical ones. At ratio 2, a 150 x 77 box becomes 300 x 154 pixels, and the picture still
    // takes at most 150 x 77 on screen.
    picture = picture.scaled(QSize(width, height) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    return picture;
}

// ("EULA", 1, true) ends in EULA_IT.html, any language but 1 in EULA_EN.html, and ("Licenses", 1,
// false) in Licenses.html. The result is a qrc: URL for the text browser; file functions need the
// ":/" form used in saveTermsOfUse().
QString document(const char* name, int language, bool localised) {
    const QString suffix = !localised      ? QString()
                           : language == 1 ? QStringLiteral("_IT")
                                           : QStringLiteral("_EN");
    return QStringLiteral("qrc:/documents/Resources/documents/%1%2.html").arg(QLatin1String(name), suffix);
}

}  // namespace

AboutDialog::AboutDialog(QWidget* parent, int language)
    : QDialog(parent), form(new Ui_AboutDialog), language(language) {
    // Must come before the code below that reads resource paths.
    initAboutResources();
    form->setupUi(this);
    if (const QString sheet = settingsDialogStyleSheet(QStringLiteral("AboutDialog")); !sheet.isEmpty())
        setStyleSheet(sheet);
    form->lbLogo->setPixmap(fitted(QStringLiteral(":/Images/Resources/Images/Tavro.png"), 150, 77));
    setWindowTitle(QStringLiteral("3DTavro Viewer %1 - %2")
                       .arg(QLatin1String(kProgramVersion), QStringLiteral("2026-05-14")));
    form->lbAppName->setPixmap(fitted(QStringLiteral(":/Images/Resources/Images/ViewerName.png"), 400, 38));
    form->tbPrivacy->hide();
    formConnections << connect(form->tbPrivacy, &QPushButton::clicked, this, &AboutDialog::onPrivacy)
                    << connect(form->tbThirtyParts, &QPushButton::clicked, this, &AboutDialog::onThirtyParts)
                    << connect(form->tbUsageTerms, &QPushButton::clicked, this, &AboutDialog::onUsageTerms)
                    << connect(form->pbSave, &QPushButton::clicked, this, &AboutDialog::onSaveEULA);
    // Called directly, as if the button had been clicked, so the dialog opens with a text and a
    // matching save button.
    onUsageTerms();
}

// The connections go before the form: the child widgets live on until the QWidget destructor runs,
// and a slot called then would reach through the freed form.
AboutDialog::~AboutDialog() {
    dropConnections(formConnections);
    delete form;
}

void AboutDialog::showDocument(const QString& address, bool saveVisible) {
    form->pbSave->setVisible(saveVisible);
    form->tbTexts->clear();
    form->tbTexts->setSource(QUrl(address));
}

void AboutDialog::onUsageTerms() {
    showDocument(document("EULA", language, true), true);
}
void AboutDialog::onPrivacy() {
    showDocument(document("Privacy", language, true), false);
}
void AboutDialog::onThirtyParts() {
    showDocument(document("Licenses", language, false), false);
}

void AboutDialog::onSaveEULA() {
    auto* app = qobject_cast<OS_application*>(QCoreApplication::instance());
    // Null when the running application object is not an OS_application; without its file dialog
    // nothing is saved.
    if (!app) return;
    const QString proposed = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                             QStringLiteral("/3DAvizeRuzeviva EULA");
    const QString target =
        app->saveFileDialog(nullptr, tr("Save document"), proposed, QStringLiteral("PDF (*.pdf)"));
    // An empty path means that the file dialog was cancelled, which is not an error.
    if (!target.isEmpty()) saveTermsOfUse(target);
}

bool AboutDialog::saveTermsOfUse(const QString& target) {
    const QString source = QStringLiteral(":/documents/Resources/documents/EULA_%1.pdf")
                               .arg(language == 1 ? QStringLiteral("IT") : QStringLiteral("EN"));
    // Filled by the copy when it fails; the same text goes to the log and into the warning box.
    QString error;
    if (copyReplacing(source, target, &error)) return true;
    LOG(ERROR) << "The terms of use could not be saved to " << target.toStdString() << ": "
               << error.toStdString();
    QMessageBox box(this);
    prepareWarningBox(box, tr("The document could not be saved."), error);
    box.exec();
    return false;
}
