// The about dialog: product name, logo, version and build date in the title, and the legal documents
// (terms of use, third-party licences, privacy notice) in Italian for language 1, else in English. The
// terms of use can be saved as a PDF.
//
// GUI thread only.
#pragma once

#include <QDialog>
#include <QList>
#include <QMetaObject>

class Ui_AboutDialog;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    AboutDialog(QWidget* parent, int language);
    ~AboutDialog() override;

    // What "Save" does once the destination is chosen: writes the terms of use as a PDF through a
    // temporary file that replaces the target (the save dialog already asked about replacing it). A
    // failure is logged and shown to the user; false then, and the target keeps its content.
    bool saveTermsOfUse(const QString& target);

private slots:
    void onUsageTerms();
    void onSaveEULA();
    void onPrivacy();
    void onThirtyParts();

private:
    void showDocument(const QString& address, bool saveVisible);

    Ui_AboutDialog* form;
    int language;
    QList<QMetaObject::Connection> formConnections;
};
