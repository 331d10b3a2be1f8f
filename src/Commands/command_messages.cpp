// The command message boxes and the manifold check.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "3DObjects/Object3D.h"
#include "3DView/customopenglscene.h"
#include "Commands/command.h"
#include "MeshKernel/Mesh.h"
#include "app/mainwindow.h"
#include "app/os_application.h"

namespace {

// The look every box of the program shares.
void styleBox(QMessageBox& box, const QString& text, const QString& informativeText) {
    // The cast yields null when the running application is of another class; the box then keeps
    // its default look.
    if (const auto* application = qobject_cast<OS_application*>(QCoreApplication::instance()))
        box.setStyleSheet(application->messageBoxStyleSheet());
    box.setWindowTitle(QStringLiteral("3DTavro Viewer"));
    box.setText(text);
    box.setInformativeText(informativeText);
}

// Blocks until the box is closed. Where Cancel is offered, Escape or closing the window counts as
// Cancel and gives false.
bool runOkBox(QWidget* parent, const QString& text, const QString& informativeText,
              QMessageBox::StandardButtons buttons, QMessageBox::Icon icon) {
    QMessageBox box(parent);
    styleBox(box, text, informativeText);
    box.setStandardButtons(buttons);
    box.setDefaultButton(QMessageBox::Ok);
    box.setIcon(icon);
    return box.exec() == QMessageBox::Ok;
}

// 1-based index of the clicked choice, 0 when the box was closed otherwise. The answerer, when set, answers
// in place of the box.
int runChoiceBox(const Command::ChoiceAnswer& answer, QWidget* parent, const QString& text,
                 const QString& informativeText,
                 const QList<QPair<QString, QMessageBox::ButtonRole>>& choices) {
    // The answerer gets the labels in button order, and its number is passed on unchecked, so it
    // must use the same numbering: 1 for the first label, 0 for no choice.
    if (answer) {
        QStringList labels;
        for (const auto& choice : choices)
            labels << choice.first;
        return answer(text, informativeText, labels);
    }
    QMessageBox box(parent);
    styleBox(box, text, informativeText);
    box.setIcon(QMessageBox::Question);
    QList<QPushButton*> buttons;
    for (const auto& [label, role] : choices)
        buttons << box.addButton(label, role);
    box.exec();
    // Without a clicked button the cast gives null, indexOf gives -1 and the sum is 0; the second
    // button has index 1 and gives 2.
    return int(buttons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()))) + 1;
}

}  // namespace

void Command::showWarning(QString text, QString informativeText) {
    runOkBox(mainWindow, text, informativeText, QMessageBox::Ok, QMessageBox::Warning);
}

bool Command::askConfirmation(QString text, QString informativeText) {
    return runOkBox(mainWindow, text, informativeText, QMessageBox::Ok | QMessageBox::Cancel,
                    QMessageBox::Warning);
}

// Goes through the confirmation hook when one is set, so no box opens then; askConfirmation opens
// the box regardless.
bool Command::confirm(const QString& text, const QString& informativeText) {
    if (confirmation) return confirmation(text, informativeText);
    return askConfirmation(text, informativeText);
}

// True for the first choice alone. The second choice and a box closed without an answer both give
// false, so a caller that must tell them apart needs askThreeChoices' numbered result instead.
bool Command::askTwoChoices(QString text, QString informativeText, QString firstText, QString secondText) {
    return runChoiceBox(choiceAnswer, mainWindow, text, informativeText,
                        {{firstText, QMessageBox::YesRole}, {secondText, QMessageBox::NoRole}}) == 1;
}

// Returns 1, 2 or 3 in the order of the texts, or 0 when no choice was made; callers have to
// handle the 0.
int Command::askThreeChoices(QString text, QString informativeText, QString firstText, QString secondText,
                             QString thirdText) {
    return runChoiceBox(choiceAnswer, mainWindow, text, informativeText,
                        {{firstText, QMessageBox::ActionRole},
                         {secondText, QMessageBox::ActionRole},
                         {thirdText, QMessageBox::ActionRole}});
}

// The information icon turns the box into a question with Ok and Cancel, so there the result
// matters. Every other value offers Ok alone.
bool Command::showMessageBox(QWidget* parent, QString text, QString informativeText, int icon) {
    const QMessageBox::StandardButtons buttons =
        icon == QMessageBox::Information ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok;
    // Values outside the icon numbers show no icon.
    const auto boxIcon = icon >= QMessageBox::NoIcon && icon <= QMessageBox::Question
                             ? QMessageBox::Icon(icon)
                             : QMessageBox::NoIcon;
    return runOkBox(parent, text, informativeText, buttons, boxIcon);
}

// An application of the OS_application class supplies the dialog; any other gets Qt's own,
// non-native one. That fallback returns an empty string when the user cancels, so callers must
// test for it before writing.
QString Command::askSaveFileName(const QString& caption, const QString& suggestion, const QString& filter) {
    if (auto* app = qobject_cast<OS_application*>(QCoreApplication::instance()))
        return app->saveFileDialog(nullptr, caption, suggestion, filter);
    return QFileDialog::getSaveFileName(nullptr, caption, suggestion, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

QString Command::askOpenFileName(const QString& caption, const QString& folder, const QString& filter) {
    if (auto* app = qobject_cast<OS_application*>(QCoreApplication::instance()))
        return app->openFileDialog(nullptr, caption, folder, filter);
    return QFileDialog::getOpenFileName(nullptr, caption, folder, filter, nullptr,
                                        QFileDialog::DontUseNativeDialog);
}

// True means the caller should stop, as the mesh is not manifold. A null object or one without a
// mesh gives false, so false does not prove that there is a mesh to work on.
bool Command::checkNotManifold(Object3D* object) {
    if (!object || !object->mesh) return false;
    if (object->mesh->isManifold()) return false;
    // Only the message depends on the scene; the verdict is the same without one.
    if (scene)
        scene->showMessageIf(tr("Not manifold model!\nPlease clean the model before use this tool"), true);
    return true;
}
