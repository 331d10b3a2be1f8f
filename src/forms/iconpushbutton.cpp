/*
 * Draws a push button whose icon and font follow its state, with the icon on either side of the
 * text. The style paints only the empty button; paintEvent then places the icon and label itself,
 * using currentIcon and currentFont. The fonts are read out of style sheet text when the button is
 * shown and when the pointer enters it, and sizeHint measures them all so that the layout leaves
 * room for the largest. Setters that affect the size announce it with updateGeometry, the others
 * only repaint.
 */
#include "forms/iconpushbutton.h"

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleOptionButton>

IconPushButton::IconPushButton(QWidget* parent) : QPushButton(parent) {
    setAttribute(Qt::WA_Hover);
    setAttribute(Qt::WA_MouseTracking);
}

// Swapping the sides leaves the total width as it was, so a repaint is enough.
void IconPushButton::setIconPosition(IconPosition position) {
    if (position == m_iconPosition) return;
    m_iconPosition = position;
    update();
}

void IconPushButton::setIconSpacing(int spacing) {
    if (spacing == m_iconSpacing) return;
    m_iconSpacing = spacing;
    updateGeometry();
    update();
}

void IconPushButton::setIconSize(const QSize& size) {
    // Keep the base's value too: code holding the button as a QAbstractButton reads that one.
    QPushButton::setIconSize(size);
    // The test comes after the base call, so the base gets the value even when this class already
    // holds it.
    if (size == m_iconSize) return;
    m_iconSize = size;
    updateGeometry();
    update();
}

// An empty path stores a null icon, which makes currentIcon pass over that state.
void IconPushButton::setStateIcon(QString& path, QIcon& icon, const QString& newPath) {
    path = newPath;
    icon = newPath.isEmpty() ? QIcon() : QIcon(newPath);
    update();
}

void IconPushButton::setNormalIcon(const QString& path) {
    setStateIcon(m_normalIconPath, m_normalIcon, path);
}
void IconPushButton::setHoverIcon(const QString& path) {
    setStateIcon(m_hoverIconPath, m_hoverIcon, path);
}
void IconPushButton::setPressedIcon(const QString& path) {
    setStateIcon(m_pressedIconPath, m_pressedIcon, path);
}
void IconPushButton::setDisabledIcon(const QString& path) {
    setStateIcon(m_disabledIconPath, m_disabledIcon, path);
}

void IconPushButton::setCustomFontEnabled(bool enabled) {
    if (enabled == m_customFontEnabled) return;
    m_customFontEnabled = enabled;
    update();
}

// Changes only the properties that the rule body names and leaves the rest of the font alone. For
// example, "font-size: 12pt; font-weight: bold" gives a 12-point bold font of the same family and
// slant.
void IconPushButton::parseFont(const QString& body, QFont& font) {
    static const QRegularExpression weightRule(R"(font-weight\s*:\s*(\w+))");
    static const QRegularExpression sizeRule(R"(font-size\s*:\s*(\d+))");
    static const QRegularExpression styleRule(R"(font-style\s*:\s*(\w+))");

    if (const auto match = weightRule.match(body); match.hasMatch()) {
        const QString weight = match.captured(1).trimmed();
        // Weights outside these two groups, such as "600", leave the font's weight as it is.
        if (weight == "bold" || weight == "700" || weight == "800" || weight == "900")
            font.setWeight(QFont::Bold);
        else if (weight == "normal" || weight == "400")
            font.setWeight(QFont::Normal);
    }
    // A size of 0 would make an invalid font: it is ignored.
    if (const auto match = sizeRule.match(body); match.hasMatch())
        if (const int points = match.captured(1).toInt(); points > 0) font.setPointSize(points);
    if (const auto match = styleRule.match(body); match.hasMatch())
        font.setItalic(match.captured(1).trimmed() == "italic");
}

// Searches a single sheet: the nearest non-empty one going up from the button through its parents,
// else the application's. With no sheet at all, the fonts and flags stay untouched.
void IconPushButton::updateFontsFromStyleSheet() {
    QString sheet;
    for (const QWidget* w = this; w && sheet.isEmpty(); w = w->parentWidget())
        sheet = w->styleSheet();
    if (sheet.isEmpty()) sheet = qApp->styleSheet();
    if (sheet.isEmpty()) return;

    // Until a rule has matched, every state starts from the widget's own font, so a rule that sets
    // only a size keeps the family, and a state without a rule still has a usable font. Later
    // calls apply the rules on top of the fonts already held.
    if (!m_fontsFromStyleSheet) m_normalFont = m_hoverFont = m_pressedFont = m_disabledFont = font();

    const struct {
        const char* suffix;
        QFont* font;
    } states[] = {{"", &m_normalFont},
                  {":hover", &m_hoverFont},
                  {":pressed", &m_pressedFont},
                  {":disabled", &m_disabledFont}};
    const auto apply = [&](const QString& selector, QFont& font) {
        // The selector must be followed directly by its opening brace, so the plain
        // "IconPushButton" pattern does not take a ":hover" rule. The capture is the body up to
        // the first closing brace.
        const QRegularExpression rule(selector + R"(\s*\{([^}]*)\})");
        const auto match = rule.match(sheet);
        if (!match.hasMatch()) return false;
        parseFont(match.captured(1), font);
        // currentFont and sizeHint need both flags before they use the state fonts.
        m_customFontEnabled = true;
        m_fontsFromStyleSheet = true;
        return true;
    };
    // A rule for this button's object name beats the general one, separately for each state. A
    // button named "ok" tries "IconPushButton#ok:hover" first and "IconPushButton:hover" only if
    // that is absent.
    for (const auto& state : states) {
        const QString suffix = QRegularExpression::escape(QString::fromLatin1(state.suffix));
        // The object name is the user's text: escaped so that it matches literally.
        if (!objectName().isEmpty() &&
            apply("IconPushButton#" + QRegularExpression::escape(objectName()) + suffix, *state.font))
            continue;
        apply("IconPushButton" + suffix, *state.font);
    }
    // The new fonts can change the size hint, so the layout has to ask for it again.
    if (m_fontsFromStyleSheet) updateGeometry();
}

// The order is the priority: disabled, pressed, hovered, normal. A state without an icon falls
// through, so a pressed button with no pressed icon shows the hover icon while the pointer is on
// it. The result is null when no normal icon is set either.
QIcon IconPushButton::currentIcon() const {
    if (!isEnabled() && !m_disabledIcon.isNull()) return m_disabledIcon;
    if (isDown() && !m_pressedIcon.isNull()) return m_pressedIcon;
    if (m_hovered && !m_hoverIcon.isNull()) return m_hoverIcon;
    return m_normalIcon;
}

QFont IconPushButton::currentFont() const {
    if (m_customFontEnabled && m_fontsFromStyleSheet) {
        if (!isEnabled() && !m_disabledFont.family().isEmpty()) return m_disabledFont;
        if (isDown() && !m_pressedFont.family().isEmpty()) return m_pressedFont;
        // m_hovered stays true when the button is disabled under the pointer, hence the extra
        // isEnabled() test.
        if (m_hovered && isEnabled() && !m_hoverFont.family().isEmpty()) return m_hoverFont;
        if (!m_normalFont.family().isEmpty()) return m_normalFont;
    }
    return font();
}

void IconPushButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    QStyleOptionButton option;
    initStyleOption(&option);
    // The label is kept before the option is emptied. With icon and text removed, the style draws
    // just the button itself and does not paint a second label under the one drawn below.
    const QString label = option.text;
    option.icon = QIcon();
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);

    const QIcon icon = currentIcon();
    const QFont textFont = currentFont();
    painter.setPen(
        palette().brush(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText).color());
    painter.setFont(textFont);
    // The mode follows the same priority as currentIcon. It lets a normal icon standing in for a
    // missing disabled one come out greyed.
    const QIcon::Mode mode = !isEnabled() ? QIcon::Disabled
                             : isDown()   ? QIcon::Selected
                             : m_hovered  ? QIcon::Active
                                          : QIcon::Normal;
    const auto drawIcon = [&](const QRect& rect) {
        icon.paint(&painter, rect, Qt::AlignCenter, mode, QIcon::Off);
    };

    if (icon.isNull() && label.isEmpty()) return;
    if (label.isEmpty()) {
        drawIcon(QRect(contents.left() + (contents.width() - m_iconSize.width()) / 2,
                       contents.top() + (contents.height() - m_iconSize.height()) / 2, m_iconSize.width(),
                       m_iconSize.height()));
        return;
    }
    if (icon.isNull()) {
        painter.drawText(contents, Qt::AlignCenter | Qt::TextShowMnemonic, label);
        return;
    }
    // Measured with the font and mnemonic flag used for drawing, so the "&" of a shortcut adds no
    // width.
    const QSize text = QFontMetrics(textFont).size(Qt::TextShowMnemonic, label);
    const int w = m_iconSize.width() + m_iconSpacing + text.width();
    const int h = std::max(m_iconSize.height(), text.height());
    // Icon, gap and text are centred as one block, and each is centred vertically within it. Take
    // contents of 100 by 30 at the origin, a 16 by 16 icon, spacing 4 and text of 40 by 12: the
    // block is 60 by 16 and starts at (20, 7). With the icon on the left, the icon is at x 20 and
    // the text at (40, 9); otherwise the text is at x 20 and the icon at x 64.
    const int startX = contents.left() + (contents.width() - w) / 2;
    const int startY = contents.top() + (contents.height() - h) / 2;
    const int iconTop = startY + (h - m_iconSize.height()) / 2;
    const int textTop = startY + (h - text.height()) / 2;
    const bool left = m_iconPosition == IconLeft;
    const int iconX = left ? startX : startX + text.width() + m_iconSpacing;
    const int textX = left ? startX + m_iconSize.width() + m_iconSpacing : startX;
    drawIcon(QRect(QPoint(iconX, iconTop), m_iconSize));
    painter.drawText(QRect(QPoint(textX, textTop), text),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, label);
}

// Takes the widest and the tallest text over all state fonts, not just the current one, so that a
// bolder hover font does not outgrow the button.
QSize IconPushButton::sizeHint() const {
    QList<QFont> fonts;
    if (m_customFontEnabled && m_fontsFromStyleSheet)
        for (const QFont* f : {&m_normalFont, &m_hoverFont, &m_pressedFont, &m_disabledFont})
            if (!f->family().isEmpty()) fonts.append(*f);
    if (fonts.isEmpty()) fonts.append(font());

    QSize text(-1, -1);
    for (const QFont& f : fonts)
        text = text.expandedTo(QFontMetrics(f).size(Qt::TextShowMnemonic, this->text()));
    QSize contents = text;
    if (!currentIcon().isNull())
        contents = QSize(m_iconSize.width() + text.width() + m_iconSpacing,
                         std::max(m_iconSize.height(), text.height()));

    QStyleOptionButton option;
    initStyleOption(&option);
    // The style adds its own frame and padding around the bare contents.
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, contents, this);
}

QSize IconPushButton::minimumSizeHint() const {
    return sizeHint();
}

void IconPushButton::enterEvent(QEnterEvent* event) {
    if (isEnabled()) {
        m_hovered = true;
        // Read again on each entry, so a style sheet changed while the button is visible takes
        // effect the next time the pointer comes in.
        updateFontsFromStyleSheet();
    }
    QPushButton::enterEvent(event);
    update();
}

void IconPushButton::leaveEvent(QEvent* event) {
    // Cleared without an isEnabled() test, so a button disabled under the pointer does not stay
    // hovered after it leaves.
    m_hovered = false;
    QPushButton::leaveEvent(event);
    update();
}

void IconPushButton::showEvent(QShowEvent* event) {
    QPushButton::showEvent(event);
    // Repeated at each showing until a rule is found; after that, only pointer entry rereads the
    // sheet.
    if (!m_fontsFromStyleSheet) updateFontsFromStyleSheet();
}
