/*
 * Hands the parent to QPushButton, which does all the rest.
 */
#include "forms/iconpushbutton_standin.h"

IconPushButton::IconPushButton(QWidget* parent) : QPushButton(parent) {}
