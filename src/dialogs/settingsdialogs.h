// What the settings dialogs share: their style sheet from the resources, the confirmation question, and
// the end of their form connections.
#pragma once

#include <QDialogButtonBox>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>

class QDialog;
class QMessageBox;

// The dialog's style sheet (":/styles/Resources/styles/tavro_<className>.qss" as UTF-8); empty when the
// resource cannot be read.
QString settingsDialogStyleSheet(const QString& className);

// A warning box parented to the dialog in the message-box style, Ok (default) and Cancel, or Ok alone;
// true only when the user chose Ok.
bool askSettingsConfirmation(QWidget* dialog, const QString& text, const QString& informativeText,
                             bool okOnly);

// A new child widget of the form with its object name.
template <class T>
T* namedWidget(QWidget* parent, const QString& name) {
    T* widget = new T(parent);
    widget->setObjectName(name);
    return widget;
}

// A horizontal button box of the form with the given buttons.
QDialogButtonBox* formButtonBox(QWidget* parent, QDialogButtonBox::StandardButtons buttons);
// The same, its accepted() and rejected() closing the dialog with acceptance or rejection.
QDialogButtonBox* closingButtonBox(QDialog* dialog, QDialogButtonBox::StandardButtons buttons);

// Disconnects and forgets the connections, first thing in a widget's destructor: a function-pointer
// connection, unlike a string one, would still call the half-destroyed widget while its children go.
void dropConnections(QList<QMetaObject::Connection>& connections);

// Fills a warning box in the message-box style with the title "3DTavro Viewer" and the two texts.
void prepareWarningBox(QMessageBox& box, const QString& text, const QString& informativeText);
