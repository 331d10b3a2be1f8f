// A style over another one that always opens combo boxes as pop-up menus, always underlines shortcuts and
// keeps scroll bars transient; every other question goes to the wrapped style.
#pragma once

#include <QProxyStyle>

class MyProxyStyle : public QProxyStyle {
    Q_OBJECT
public:
    // A null style wraps the application's default style.
    explicit MyProxyStyle(QStyle* style = nullptr);
    ~MyProxyStyle() override;

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
