// A push button that draws its own contents: an icon per state (normal, hover, pressed, disabled) left or
// right of the text, and a font per state read from the font declarations of the style sheet that applies
// to it. The style still draws the panel.
#pragma once

#include <QFont>
#include <QIcon>
#include <QPushButton>
#include <QSize>
#include <QString>

class IconPushButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(IconPosition iconPosition READ iconPosition WRITE setIconPosition)
    Q_PROPERTY(int iconSpacing READ iconSpacing WRITE setIconSpacing)
    Q_PROPERTY(QSize iconSize READ iconSize WRITE setIconSize)
    Q_PROPERTY(QString normalIcon READ normalIcon WRITE setNormalIcon)
    Q_PROPERTY(QString hoverIcon READ hoverIcon WRITE setHoverIcon)
    Q_PROPERTY(QString pressedIcon READ pressedIcon WRITE setPressedIcon)
    Q_PROPERTY(QString disabledIcon READ disabledIcon WRITE setDisabledIcon)
    Q_PROPERTY(bool customFontEnabled READ customFontEnabled WRITE setCustomFontEnabled)

public:
    enum IconPosition { IconLeft = 0, IconRight = 1 };
    Q_ENUM(IconPosition)

    explicit IconPushButton(QWidget* parent = nullptr);

    IconPosition iconPosition() const { return m_iconPosition; }
    void setIconPosition(IconPosition position);
    int iconSpacing() const { return m_iconSpacing; }
    void setIconSpacing(int spacing);
    QSize iconSize() const { return m_iconSize; }
    void setIconSize(const QSize& size);
    QString normalIcon() const { return m_normalIconPath; }
    void setNormalIcon(const QString& path);
    QString hoverIcon() const { return m_hoverIconPath; }
    void setHoverIcon(const QString& path);
    QString pressedIcon() const { return m_pressedIconPath; }
    void setPressedIcon(const QString& path);
    QString disabledIcon() const { return m_disabledIconPath; }
    void setDisabledIcon(const QString& path);
    bool customFontEnabled() const { return m_customFontEnabled; }
    void setCustomFontEnabled(bool enabled);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Applies the declarations of one rule body to `font`: weight, point size and style only.
    static void parseFont(const QString& body, QFont& font);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

    void updateFontsFromStyleSheet();
    QIcon currentIcon() const;
    QFont currentFont() const;

private:
    void setStateIcon(QString& path, QIcon& icon, const QString& newPath);

    IconPosition m_iconPosition = IconLeft;
    int m_iconSpacing = 4;
    QSize m_iconSize{16, 16};
    QString m_normalIconPath;
    QString m_hoverIconPath;
    QString m_pressedIconPath;
    QString m_disabledIconPath;
    QIcon m_normalIcon;
    QIcon m_hoverIcon;
    QIcon m_pressedIcon;
    QIcon m_disabledIcon;
    bool m_hovered = false;
    bool m_customFontEnabled = false;
    QFont m_normalFont;
    QFont m_hoverFont;
    QFont m_pressedFont;
    QFont m_disabledFont;
    bool m_fontsFromStyleSheet = false;
};
