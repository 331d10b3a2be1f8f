// Three small modal dialogs of the design commands: the case information for the framework export, the
// confirmation of an expander screw with a grey key, and the choice of the Mini Quillon Self Expander
// configuration (answered as a workflow scheme).
//
// GUI thread only.
#pragma once

#include <QDialog>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>

class Ui_PellamDialog;
class Ui_K2710xxDDialog;
class Ui_K4902DDialog;

class PellamDialog : public QDialog {
    Q_OBJECT

public:
    explicit PellamDialog(QWidget* parent = nullptr);
    ~PellamDialog() override;

    // As entered, not trimmed.
    QString getPatientName() const;
    QString getCaseID() const;
    QString getColor() const;

private slots:
    // Accepts only with all three texts filled; else the first empty field takes the focus.
    void onAccept();
    void onReject();

private:
    Ui_PellamDialog* form;
    QList<QMetaObject::Connection> formConnections;
};

// The case information of a case file, as the case dialog asks it.
struct PellamCase {
    QString patientName;
    QString caseId;
    QString colour;
};
// Answers the case dialog instead of showing it (tests answer there): fills the case and returns true
// to go on, false to cancel.
using PellamAnswerer = std::function<bool(PellamCase& answer)>;
// The answerer when one is set, else the dialog, modal on `parent`. False when cancelled.
bool askPellamCase(QWidget* parent, const PellamAnswerer& answerer, PellamCase& answer);

class K2710xxDDialog : public QDialog {
    Q_OBJECT

public:
    // k2710 false names the K2720 screw.
    explicit K2710xxDDialog(QWidget* parent = nullptr, bool k2710 = true);
    ~K2710xxDDialog() override;

private slots:
    void onAccept();
    void onReject();

private:
    Ui_K2710xxDDialog* form;
    QList<QMetaObject::Connection> formConnections;
};

class K4902DDialog : public QDialog {
    Q_OBJECT

public:
    // Starts on monolateral left for schemes 56 to 58, monolateral right for 59 to 61, else bilateral.
    K4902DDialog(int scheme, QWidget* parent);
    ~K4902DDialog() override;

    // 59 monolateral right, 56 monolateral left, 51 bilateral.
    int getScheme() const;

private slots:
    void onAccept();
    void onReject();

private:
    Ui_K4902DDialog* form;
    QList<QMetaObject::Connection> formConnections;
};
