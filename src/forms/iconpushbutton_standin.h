// The navigation buttons' class as the form places it (tbPrev, tbNext): the real button once it exists,
// otherwise the stand-in.
#pragma once

#if __has_include("dialogs/iconpushbutton.h")
#include "dialogs/iconpushbutton.h"
#else
#include <QPushButton>

// Stand-in for IconPushButton of dialogs/iconpushbutton.h: a plain push button; no per-state icons.
class IconPushButton : public QPushButton {
public:
    explicit IconPushButton(QWidget* parent = nullptr);
};
#endif
