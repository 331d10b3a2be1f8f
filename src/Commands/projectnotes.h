// The project data the workflow holds beside its steps: the notes pinned to the models and the order
// record with the production service.
//
// WizardProjectData owns the notes in its list (the destructor leaves them: the document reset clears
// them first). A loaded list replaces the current one whole, so a reader hands over only the list of a
// file it read to the end. The workflow supplies the scene the notes' objects live in and, optionally,
// the button that shows the order status.
//
// GUI thread only.
#pragma once

#include <QCoreApplication>
#include <QList>
#include <QString>

#include "documents/frolixdata.h"
#include "documents/note.h"

class CustomOpenGLScene;
class QAbstractButton;

class WizardProjectData {
    Q_DECLARE_TR_FUNCTIONS(Wizard)

public:
    WizardProjectData() = default;
    virtual ~WizardProjectData() = default;

    // --- notes ---
    QList<::note*> notes() const { return noteList; }
    // The list owns the note from now on.
    void addNote(::note* n) { noteList.append(n); }
    int noteCount() const { return int(noteList.size()); }
    // Null when index is out of range.
    ::note* note(int index) const;
    // Out of range: nothing. Otherwise takes the note's objects out of the scene and deletes it.
    void removeNote(int index);
    void clearNotes();
    // Clears the list, then takes over the given notes.
    void onLoadNotes(QList<::note*> notes);

    // --- order record ---
    FrolixData frolixData() const { return orderData; }
    // Every field; the order button is not refreshed.
    void onChangeFrolixData(FrolixData data) { orderData = data; }
    // Type -1, name, tube type and code empty, spare value 0, status -1; price and currency stay.
    void resetFrolixData();
    int orderType() const { return orderData.orderType; }
    void setOrderType(int type) { orderData.orderType = type; }
    QString orderName() const { return orderData.orderName; }
    void setOrderName(const QString& name) { orderData.orderName = name; }
    QString tubeType() const { return orderData.tubeType; }
    void setTubeType(const QString& type) { orderData.tubeType = type; }
    QString orderCode() const { return orderData.orderCode; }
    void setOrderCode(const QString& code) { orderData.orderCode = code; }
    void setOrderPrice(float price) { orderData.price = price; }
    void setOrderCurrency(const QString& currency) { orderData.currency = currency; }
    void setOrderStatus(int status);
    QString orderStatusText() const;
    // No order code, or a negative status.
    bool noOrderPlaced() const { return orderData.orderCode.isEmpty() || orderData.status < 0; }

    FrolixData orderData;
    // Shows the order status when attached; none by default.
    QAbstractButton* orderButton = nullptr;
    QList<::note*> noteList;

protected:
    // The scene the notes' objects are in, or null.
    virtual CustomOpenGLScene* notesScene() const = 0;
    void clearOrderFields();

private:
    void clearNotesExcept(const QList<::note*>& kept);
    void refreshOrderButton();
};
