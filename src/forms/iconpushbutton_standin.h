// Stand-in for IconPushButton until the dialogs' button lands: a plain push button without per-state
// icons, as the form places it (tbPrev, tbNext). The real one replaces this file and the form's header.
#pragma once

#include <QPushButton>

class IconPushButton : public QPushButton {
public:
    explicit IconPushButton(QWidget* parent = nullptr);
};
