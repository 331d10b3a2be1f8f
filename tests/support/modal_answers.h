// Answers every modal dialog that opens while it lives: message boxes with the given button, the
// product dialogs by accepting (after choosing the configuration button named, when one is) or
// rejecting. It keeps what it saw.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>
#include <utility>

class ModalAnswers : public QObject {
public:
    ModalAnswers(QMessageBox::StandardButton box, bool acceptDialogs, QString configuration = QString())
        : box(box), acceptDialogs(acceptDialogs), configuration(std::move(configuration)) {
        connect(&poll, &QTimer::timeout, this, [this] { answer(); });
        poll.start(0);
    }

    QStringList boxTexts;
    QStringList informativeTexts;
    QStringList dialogs;  // class names of the product dialogs answered

private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) return;
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            boxTexts << message->text();
            informativeTexts << message->informativeText();
            if (QAbstractButton* button = message->button(box))
                button->click();
            else
                message->reject();
            return;
        }
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!dialog) return;
        dialogs << QString::fromLatin1(dialog->metaObject()->className());
        if (!configuration.isEmpty())
            if (auto* choice = dialog->findChild<QAbstractButton*>(configuration)) choice->setChecked(true);
        acceptDialogs ? dialog->accept() : dialog->reject();
    }

    QMessageBox::StandardButton box;
    bool acceptDialogs;
    QString configuration;
    QTimer poll;
};
