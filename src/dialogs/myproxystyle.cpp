/*
 * Answers three style hints with a fixed 1, whatever the widget or option, and passes the other
 * hints to the wrapped style through QProxyStyle.
 */
#include "dialogs/myproxystyle.h"

MyProxyStyle::MyProxyStyle(QStyle* style) : QProxyStyle(style) {}

MyProxyStyle::~MyProxyStyle() = default;

int MyProxyStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    switch (hint) {
        case SH_ComboBox_Popup:
        case SH_UnderlineShortcut:
        case SH_ScrollBar_Transient:
            return 1;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}
