#include "forms/iconpushbutton_standin.h"

// Out of line on purpose: should the real button arrive under another header, the two constructors clash
// at link time instead of one silently replacing the other.
#if !__has_include("dialogs/iconpushbutton.h")
IconPushButton::IconPushButton(QWidget* parent) : QPushButton(parent) {}
#endif
