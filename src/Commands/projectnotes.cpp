/*
 * Drops and replaces the project's notes and keeps the order button's text in step with the order
 * status. Both ways of dropping notes take a note's objects out of the scene before freeing it.
 * Resetting the order or setting its status ends in one refresh, which does nothing without a
 * button.
 */
#include "Commands/projectnotes.h"

#include <QAbstractButton>

::note* WizardProjectData::note(int index) const {
    return index >= 0 && index < noteList.size() ? noteList[index] : nullptr;
}

void WizardProjectData::removeNote(int index) {
    if (index < 0 || index >= noteList.size()) return;
    ::note* n = noteList.takeAt(index);
    n->removeFromScene(notesScene());
    delete n;
}

void WizardProjectData::clearNotes() {
    clearNotesExcept({});
}

void WizardProjectData::clearNotesExcept(const QList<::note*>& kept) {
    CustomOpenGLScene* scene = notesScene();
    for (::note* n : std::as_const(noteList)) {
        n->removeFromScene(scene);
        // Kept notes leave the scene and the list too, but stay allocated for onLoadNotes to put
        // back.
        if (!kept.contains(n)) delete n;
    }
    noteList.clear();
}

void WizardProjectData::onLoadNotes(QList<::note*> notes) {
    // A note that is handed in again must survive the clearing.
    clearNotesExcept(notes);
    noteList = notes;
}

void WizardProjectData::clearOrderFields() {
    orderData.orderType = -1;
    orderData.orderName.clear();
    orderData.tubeType.clear();
    orderData.orderCode.clear();
    orderData.spareValue = 0;
    orderData.status = -1;
}

void WizardProjectData::resetFrolixData() {
    clearOrderFields();
    refreshOrderButton();
}

void WizardProjectData::setOrderStatus(int status) {
    orderData.status = status;
    refreshOrderButton();
}

QString WizardProjectData::orderStatusText() const {
    switch (orderData.status) {
        case 0:
            return tr("Waiting order definition.");
        case 1:
            return tr("Taken into care.");
        case 2:
            return tr("Request for review.");
        case 3:
            return tr("To be confirmed.");
        case 4:
            return tr("In progress.");
        case 5:
            return tr("Shipped.");
        case 6:
            return tr("Completed.");
        case 100:
            return tr("REJECTED!");
        // Also the text after a reset, which sets the status to -1, and for unlisted numbers such
        // as 50.
        default:
            return tr("Try Frolix!");
    }
}

void WizardProjectData::refreshOrderButton() {
    if (orderButton) orderButton->setText(tr("Frolix\n%1").arg(orderStatusText()));
}
