#include "dialogs/settingsdialogs.h"

#include <QDialog>
#include <QFile>
#include <QMessageBox>

#include "app/os_application.h"

// Q_INIT_RESOURCE must stand outside any namespace; the library is static.
static void initDialogResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(dialogs);
        Q_INIT_RESOURCE(dialogicons);
        // The product dialogs show the workflow schemes' pictures.
        Q_INIT_RESOURCE(schemes);
        return true;
    }();
    Q_UNUSED(registered);
}
// Also at load: the product dialogs' forms load their pictures before anything asks for a style sheet.
static const int kDialogResourcesAtLoad = (initDialogResources(), 0);

QString settingsDialogStyleSheet(const QString& className) {
    initDialogResources();
    QFile file(QStringLiteral(":/styles/Resources/styles/tavro_%1.qss").arg(className));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    return QString::fromUtf8(file.readAll());
}

void prepareWarningBox(QMessageBox& box, const QString& text, const QString& informativeText) {
    box.setStyleSheet(OS_application::messageBoxStyleSheet());
    box.setWindowTitle(QStringLiteral("3DTavro Viewer"));
    box.setText(text);
    box.setInformativeText(informativeText);
    box.setIcon(QMessageBox::Warning);
}

bool askSettingsConfirmation(QWidget* dialog, const QString& text, const QString& informativeText,
                             bool okOnly) {
    QMessageBox box(dialog);
    prepareWarningBox(box, text, informativeText);
    box.setStandardButtons(okOnly ? QMessageBox::Ok : QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

QDialogButtonBox* formButtonBox(QWidget* parent, QDialogButtonBox::StandardButtons buttons) {
    auto* box = namedWidget<QDialogButtonBox>(parent, QStringLiteral("buttonBox"));
    box->setOrientation(Qt::Horizontal);
    box->setStandardButtons(buttons);
    return box;
}

QDialogButtonBox* closingButtonBox(QDialog* dialog, QDialogButtonBox::StandardButtons buttons) {
    QDialogButtonBox* box = formButtonBox(dialog, buttons);
    QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

void dropConnections(QList<QMetaObject::Connection>& connections) {
    for (const QMetaObject::Connection& c : std::as_const(connections))
        QObject::disconnect(c);
    connections.clear();
}
