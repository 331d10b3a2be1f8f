// Table checks of the main window form's pages: box and grid layouts, where each widget or nested layout
// stands, the widgets themselves (class, parent, size limits, style sheets), creation and focus order,
// frames, spacers, buttons' check flags, double spin boxes, the texts a marking translator sees, the
// signals a control offers and whether anything receives them, and how many objects a page builds.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QMetaMethod>
#include <QRadioButton>
#include <QSize>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QWidget>
#include <algorithm>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

inline constexpr int kUnlimitedSize = QWIDGETSIZE_MAX;

struct BoxLayoutRow {
    QBoxLayout* layout;
    const char* name;
    QWidget* manages;  // null for a nested layout
    int spacing;
    QMargins margins;             // -1 where the side keeps the layout's default
    std::vector<QObject*> items;  // the widget or layout each item holds; null stands for a spacer
    std::vector<int> stretch;     // empty: all 0
};

inline void expectBoxLayout(const BoxLayoutRow& row) {
    SCOPED_TRACE(row.name);
    QBoxLayout* layout = row.layout;
    EXPECT_EQ(layout->objectName(), row.name);
    if (row.manages) {
        EXPECT_EQ(row.manages->layout(), layout);
    }
    EXPECT_EQ(layout->spacing(), row.spacing);
    const QMargins m = layout->contentsMargins();
    const int expected[] = {row.margins.left(), row.margins.top(), row.margins.right(), row.margins.bottom()};
    const int actual[] = {m.left(), m.top(), m.right(), m.bottom()};
    for (int side = 0; side < 4; ++side) {
        if (expected[side] >= 0) {
            EXPECT_EQ(actual[side], expected[side]) << "side " << side;
        }
    }
    ASSERT_EQ(layout->count(), static_cast<int>(row.items.size()));
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (!row.items[i])
            EXPECT_NE(item->spacerItem(), nullptr) << "item " << i;
        else
            EXPECT_TRUE(item->widget() == row.items[i] || item->layout() == row.items[i]) << "item " << i;
        EXPECT_EQ(layout->stretch(i), row.stretch.empty() ? 0 : row.stretch[i]) << "item " << i;
    }
}

// Where a form puts a widget or a nested layout: item `row` of a box layout (column -1), or a cell of a
// grid with its span.
struct Place {
    QLayout* layout;
    int row;
    int column = -1;
    int rowSpan = 1;
    int columnSpan = 1;
};

inline int layoutIndexOf(QLayout* layout, const QObject* object) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == object || item->layout() == object) return i;
    }
    return -1;
}

inline void expectPlace(const QObject* object, const Place& place) {
    QLayout* layout = place.layout;
    const int index = layoutIndexOf(layout, object);
    ASSERT_GE(index, 0) << "not in " << layout->objectName().toStdString();
    if (place.column < 0) {
        EXPECT_EQ(index, place.row);
        return;
    }
    auto* grid = qobject_cast<QGridLayout*>(layout);
    ASSERT_NE(grid, nullptr) << "a box layout has no cells";
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, place.row);
    EXPECT_EQ(column, place.column);
    EXPECT_EQ(rowSpan, place.rowSpan);
    EXPECT_EQ(columnSpan, place.columnSpan);
}

// A cell of a grid: the widget or nested layout it holds and its span.
struct GridCell {
    QObject* item;
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
};

// The grid holds exactly these cells, in any order, none with an alignment of its own.
inline void expectGridCells(QGridLayout* grid, const std::vector<GridCell>& cells) {
    ASSERT_EQ(grid->count(), static_cast<int>(cells.size())) << grid->objectName().toStdString();
    for (const GridCell& cell : cells) {
        SCOPED_TRACE(cell.item->objectName().toStdString());
        expectPlace(cell.item, {grid, cell.row, cell.column, cell.rowSpan, cell.columnSpan});
        const int index = layoutIndexOf(grid, cell.item);
        if (index >= 0) {
            EXPECT_EQ(grid->itemAt(index)->alignment(), Qt::Alignment());
        }
    }
}

struct GridRow {
    QGridLayout* grid;
    const char* name;
    QWidget* manages;  // null for a nested grid
    int horizontalSpacing;
    int verticalSpacing;
    QMargins margins;             // -1 where the side keeps the layout's default
    std::vector<GridCell> cells;  // in the order of the grid's items
};

inline void expectGrid(const GridRow& g) {
    SCOPED_TRACE(g.name);
    EXPECT_EQ(g.grid->objectName(), g.name);
    if (g.manages) {
        EXPECT_EQ(g.manages->layout(), g.grid);
    }
    EXPECT_EQ(g.grid->horizontalSpacing(), g.horizontalSpacing);
    EXPECT_EQ(g.grid->verticalSpacing(), g.verticalSpacing);
    const QMargins m = g.grid->contentsMargins();
    const int expected[] = {g.margins.left(), g.margins.top(), g.margins.right(), g.margins.bottom()};
    const int actual[] = {m.left(), m.top(), m.right(), m.bottom()};
    for (int side = 0; side < 4; ++side)
        if (expected[side] >= 0) {
            EXPECT_EQ(actual[side], expected[side]) << "side " << side;
        }
    ASSERT_EQ(g.grid->count(), static_cast<int>(g.cells.size()));
    for (int i = 0; i < g.grid->count(); ++i) {
        const GridCell& cell = g.cells[i];
        SCOPED_TRACE("item " + std::to_string(i));
        QLayoutItem* item = g.grid->itemAt(i);
        EXPECT_TRUE(item->widget() == cell.item || item->layout() == cell.item);
        expectPlace(cell.item, {g.grid, cell.row, cell.column, cell.rowSpan, cell.columnSpan});
    }
}

// A widget of a page and its place: its object name (unique in the window), exact class, parent and
// style sheet (byte for byte; null leaves it unchecked). A null widget is the one of that name below the
// root.
struct WidgetRow {
    QWidget* widget;
    const char* name;
    const char* cls;
    QWidget* parent;
    Place place;
    const char* styleSheet = nullptr;
};

inline void expectWidget(const QWidget* root, const WidgetRow& row) {
    SCOPED_TRACE(row.name);
    const QList<QWidget*> found = root->findChildren<QWidget*>(QString::fromLatin1(row.name));
    ASSERT_EQ(found.size(), 1);
    QWidget* widget = row.widget ? row.widget : found.front();
    EXPECT_EQ(widget, found.front());
    EXPECT_EQ(widget->objectName(), row.name);
    EXPECT_STREQ(widget->metaObject()->className(), row.cls);
    EXPECT_EQ(widget->parentWidget(), row.parent);
    if (row.styleSheet) {
        EXPECT_EQ(widget->styleSheet(), QString::fromUtf8(row.styleSheet));
    }
    expectPlace(widget, row.place);
}

// Each row as expectWidget, an unset style sheet counted as none.
inline void expectWidgetRows(const QWidget* root, std::initializer_list<WidgetRow> rows) {
    for (WidgetRow row : rows) {
        if (!row.styleSheet) row.styleSheet = "";
        expectWidget(root, row);
    }
}

// A widget of a page and its size limits.
struct SizedWidgetRow {
    QWidget* widget;
    const char* name;
    const char* cls;  // the exact class
    QWidget* parent;
    QSize minimum{0, 0};  // a negative height is left unchecked (a style sheet rule sets it when polished)
    QSize maximum{kUnlimitedSize, kUnlimitedSize};
};

inline void expectWidgets(QWidget* window, const std::vector<SizedWidgetRow>& rows) {
    for (const SizedWidgetRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.widget, nullptr);
        EXPECT_EQ(row.widget->objectName(), row.name);
        EXPECT_STREQ(row.widget->metaObject()->className(), row.cls);
        EXPECT_EQ(window->findChildren<QWidget*>(row.name).size(), 1);
        EXPECT_EQ(row.widget->parentWidget(), row.parent);
        EXPECT_EQ(row.widget->minimumWidth(), row.minimum.width());
        if (row.minimum.height() >= 0) {
            EXPECT_EQ(row.widget->minimumHeight(), row.minimum.height());
        }
        EXPECT_EQ(row.widget->maximumSize(), row.maximum);
    }
}

struct PageWidgetRow {
    QWidget* widget;
    const char* name;
    const char* kind;
    QWidget* parent;         // a stack's page counts its stack as parent
    QSize minimum = {0, 0};  // a negative height is not checked (a style sheet rule may replace it)
    QSize maximum = {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    const char* styleSheet = "";
};

inline void expectPageWidgets(QWidget* window, const std::vector<PageWidgetRow>& rows) {
    for (const PageWidgetRow& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.widget, nullptr);
        EXPECT_EQ(row.widget->objectName(), row.name);
        EXPECT_TRUE(row.widget->inherits(row.kind)) << row.widget->metaObject()->className();
        EXPECT_EQ(window->findChildren<QWidget*>(row.name).size(), 1);
        // A stack keeps its pages in an inner container.
        QWidget* parent = row.widget->parentWidget();
        if (parent && parent != row.parent) parent = parent->parentWidget();
        EXPECT_EQ(parent, row.parent);
        EXPECT_EQ(row.widget->minimumWidth(), row.minimum.width());
        if (row.minimum.height() >= 0) {
            EXPECT_EQ(row.widget->minimumHeight(), row.minimum.height());
        }
        EXPECT_EQ(row.widget->maximumSize(), row.maximum);
        EXPECT_EQ(row.widget->styleSheet(), QString::fromUtf8(row.styleSheet));
    }
}

// The object names of the widgets directly below parent, in creation order.
inline QStringList childWidgetNames(const QWidget* parent) {
    QStringList names;
    for (const QObject* child : parent->children())
        if (child->isWidgetType()) names << child->objectName();
    return names;
}

// The same, limited to `names`.
inline QStringList createdAmong(const QWidget* parent, const QStringList& names) {
    QStringList created;
    for (const QString& name : childWidgetNames(parent))
        if (names.contains(name)) created << name;
    return created;
}

// The widgets of names in the order the keyboard focus reaches them from start, each name once.
inline QStringList focusOrder(QWidget* start, const QStringList& names) {
    QStringList seen;
    for (QWidget* at = start->nextInFocusChain(); at != start; at = at->nextInFocusChain())
        if (names.contains(at->objectName()) && !seen.contains(at->objectName())) seen << at->objectName();
    return seen;
}

struct FrameRow {
    QFrame* frame;
    QFrame::Shape shape;
    QFrame::Shadow shadow;
};

inline void expectFrames(const std::vector<FrameRow>& rows) {
    for (const FrameRow& row : rows) {
        SCOPED_TRACE(row.frame->objectName().toStdString());
        EXPECT_EQ(row.frame->frameShape(), row.shape);
        EXPECT_EQ(row.frame->frameShadow(), row.shadow);
    }
}

// The page and every widget below it carry the listed style sheet, byte for byte, or none.
inline void expectStyleSheets(QWidget* page, const std::map<QWidget*, QString>& sheets) {
    QList<QWidget*> all = page->findChildren<QWidget*>();
    all.prepend(page);
    for (QWidget* w : all) {
        const auto found = sheets.find(w);
        EXPECT_EQ(w->styleSheet(), found == sheets.end() ? QString() : found->second)
            << w->objectName().toStdString();
    }
}

// The check flags of a button.
struct ButtonRow {
    QAbstractButton* button;
    bool checkable;
    bool checked;
    bool autoExclusive;
};

inline void expectButtonRows(const std::vector<ButtonRow>& rows) {
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        EXPECT_EQ(row.button->isCheckable(), row.checkable);
        EXPECT_EQ(row.button->isChecked(), row.checked);
        EXPECT_EQ(row.button->autoExclusive(), row.autoExclusive);
    }
}

// The flags of each listed button, which is also enabled and shows no icon of its own.
inline void expectButtonFlags(const std::vector<ButtonRow>& rows) {
    expectButtonRows(rows);
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        EXPECT_TRUE(row.button->isEnabled());
        EXPECT_TRUE(row.button->icon().isNull());
    }
}

// Every button below page has the listed flags; an unlisted one is unchecked and keeps Qt's defaults:
// check boxes and radio buttons are checkable, and only radio buttons are auto-exclusive.
inline void expectButtonFlags(QWidget* page, const std::vector<ButtonRow>& rows) {
    for (QAbstractButton* b : page->findChildren<QAbstractButton*>()) {
        SCOPED_TRACE(b->objectName().toStdString());
        const bool radio = qobject_cast<QRadioButton*>(b) != nullptr;
        ButtonRow expected{b, radio || qobject_cast<QCheckBox*>(b) != nullptr, false, radio};
        for (const ButtonRow& row : rows)
            if (row.button == b) expected = row;
        EXPECT_EQ(b->isCheckable(), expected.checkable);
        EXPECT_EQ(b->isChecked(), expected.checked);
        EXPECT_EQ(b->autoExclusive(), expected.autoExclusive);
    }
}

// Every widget below page is enabled, but for the listed ones, which are disabled themselves (their inner
// widgets are disabled with them).
inline void expectEnabledBut(QWidget* page, const std::vector<QWidget*>& disabled) {
    for (QWidget* w : page->findChildren<QWidget*>()) {
        const bool off = std::find(disabled.begin(), disabled.end(), w) != disabled.end();
        EXPECT_EQ(w->testAttribute(Qt::WA_ForceDisabled), off) << w->objectName().toStdString();
    }
    for (QWidget* w : disabled)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

// The spacer item at `index` of `layout` with its size hint and policies; null (and a failure) when the
// item is no spacer.
inline QSpacerItem* expectSpacerAt(QLayout* layout, int index, QSize hint, QSizePolicy::Policy horizontal,
                                   QSizePolicy::Policy vertical) {
    SCOPED_TRACE(layout->objectName().toStdString() + " item " + std::to_string(index));
    QLayoutItem* item = index < layout->count() ? layout->itemAt(index) : nullptr;
    QSpacerItem* spacer = item ? item->spacerItem() : nullptr;
    EXPECT_NE(spacer, nullptr);
    if (!spacer) return nullptr;
    EXPECT_EQ(spacer->sizeHint(), hint);
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), horizontal);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), vertical);
    return spacer;
}

inline void expectSpacer(QLayout* layout, int index, QSize hint, QSizePolicy::Policy horizontal,
                         QSizePolicy::Policy vertical) {
    expectSpacerAt(layout, index, hint, horizontal, vertical);
}

// A vertical spacer that grows with the spare height: Minimum across, Expanding down.
inline QSpacerItem* expectExpandingSpacer(QLayout* layout, int index, QSize hint) {
    return expectSpacerAt(layout, index, hint, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

inline void expectSpacer(QLayoutItem* item, QSize hint, QSizePolicy::Policy horizontal,
                         QSizePolicy::Policy vertical) {
    ASSERT_NE(item, nullptr);
    QSpacerItem* spacer = item->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), hint);
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), horizontal);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), vertical);
}

// Lays `page` out as if its stack gave it `height` pixels at the command column's width, at once; the
// column itself keeps its pages at their preferred height.
inline void layOutPage(QWidget* page, int height) {
    page->layout()->setGeometry(QRect(0, 0, 300, height));
}

inline void expectSizePolicy(QWidget* w, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical) {
    SCOPED_TRACE(w->objectName().toStdString());
    EXPECT_EQ(w->sizePolicy().horizontalPolicy(), horizontal);
    EXPECT_EQ(w->sizePolicy().verticalPolicy(), vertical);
    EXPECT_EQ(w->sizePolicy().horizontalStretch(), 0);
    EXPECT_EQ(w->sizePolicy().verticalStretch(), 0);
}

// Types text into a spin box over its whole content, as the keyboard does, and ends with Return.
inline void typeInto(QAbstractSpinBox* box, const QString& text) {
    box->selectAll();
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(box, &enter);
}

// What a double spin box accepts and starts at, as the form leaves it (before any translation).
struct SpinRow {
    QDoubleSpinBox* box;
    double minimum;
    double maximum;
    double step;
    double value;
    bool enabled = true;
};

// Range, step, start value and the two decimals; a typed value inside the range is taken, values set or
// typed past either end end inside it, and a typed minus sign is refused where the field holds no
// negative value. The box is left as it was.
inline void expectSpinBox(const SpinRow& row) {
    SCOPED_TRACE(row.box->objectName().toStdString());
    QDoubleSpinBox* box = row.box;
    EXPECT_DOUBLE_EQ(box->minimum(), row.minimum);
    EXPECT_DOUBLE_EQ(box->maximum(), row.maximum);
    EXPECT_DOUBLE_EQ(box->singleStep(), row.step);
    EXPECT_DOUBLE_EQ(box->value(), row.value);
    EXPECT_EQ(box->decimals(), 2);
    EXPECT_EQ(box->isEnabled(), row.enabled);
    box->setEnabled(true);
    const double inside = row.minimum + row.step;
    typeInto(box, QString::number(inside, 'f', 2));
    EXPECT_DOUBLE_EQ(box->value(), inside);
    // The keyboard refuses what cannot become a value of the range, and Return puts back the last good
    // value when the text is no value of the range yet.
    for (const QString& text : {QStringLiteral("99999"), QStringLiteral("0"), QStringLiteral("-1"),
                                QString::number(row.maximum * 10 + 7)}) {
        SCOPED_TRACE(text.toStdString());
        typeInto(box, text);
        EXPECT_GE(box->value(), row.minimum);
        EXPECT_LE(box->value(), row.maximum);
    }
    if (row.minimum >= 0) {
        typeInto(box, "-1");
        EXPECT_GE(box->value(), 0.0);
    }
    box->setValue(row.maximum + 3);
    EXPECT_DOUBLE_EQ(box->value(), row.maximum);
    box->setValue(row.minimum - 3);
    EXPECT_DOUBLE_EQ(box->value(), row.minimum);
    box->stepDown();
    EXPECT_DOUBLE_EQ(box->value(), row.minimum);
    box->setValue(row.value);
    box->setEnabled(row.enabled);
}

inline void expectSpinBoxes(const std::vector<SpinRow>& rows) {
    for (const SpinRow& row : rows)
        expectSpinBox(row);
}

// The texts the translation step sets on one widget: its caption (a label's or button's text, a group
// box's title), tool tip and a double spin box's suffix. A null text is one the step leaves as the form
// set it; an empty one is set empty.
struct TextRow {
    const char* name;
    const char* text;
    const char* toolTip = "";
    const char* suffix = "";
};

// A widget's caption: a group box's title, the text property of others; a spin box's text is its value,
// so it has none.
inline QString shownText(const QWidget* widget) {
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    if (widget->inherits("QAbstractSpinBox")) return {};
    return widget->property("text").toString();
}

// The caption of a label, button or group box; other widgets have none.
inline QString captionOf(const QWidget* widget) {
    if (qobject_cast<const QLabel*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
        qobject_cast<const QGroupBox*>(widget))
        return shownText(widget);
    return {};
}

// The caption, or a double spin box's suffix.
inline QString captionOrSuffix(const QWidget* widget) {
    if (auto* spin = qobject_cast<const QDoubleSpinBox*>(widget)) return spin->suffix();
    return captionOf(widget);
}

inline QString bracketed(const char* source) {
    return *source ? QStringLiteral("[%1]").arg(QString::fromUtf8(source)) : QString();
}

// Each listed widget below root shows the caption and tool tip as given.
inline void expectTexts(const QWidget* root, const std::vector<TextRow>& rows) {
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* w = root->findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(captionOf(w), QString::fromUtf8(row.text));
        EXPECT_EQ(w->toolTip(), QString::fromUtf8(row.toolTip));
    }
}

// marked went through a BracketTranslator, plain through none; both are the same form's windows.
inline void expectTextRows(const QWidget* plain, const QWidget* marked, std::initializer_list<TextRow> rows) {
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QString name = QString::fromLatin1(row.name);
        QWidget* english = plain->findChild<QWidget*>(name);
        QWidget* other = marked->findChild<QWidget*>(name);
        ASSERT_TRUE(english && other);
        if (row.text) {
            EXPECT_EQ(shownText(english), QString::fromUtf8(row.text));
            EXPECT_EQ(shownText(other), bracketed(row.text));
        } else {
            EXPECT_EQ(shownText(other), shownText(english));
        }
        if (row.toolTip) {
            EXPECT_EQ(english->toolTip(), QString::fromUtf8(row.toolTip));
            EXPECT_EQ(other->toolTip(), bracketed(row.toolTip));
        }
        EXPECT_TRUE(english->statusTip().isEmpty());
        if (auto* box = qobject_cast<QDoubleSpinBox*>(other)) {
            const char* suffix = row.suffix ? row.suffix : "";
            EXPECT_EQ(box->suffix(), bracketed(suffix));
        }
    }
}

// Every text, title, tool tip and suffix shown on a marked page came through the translation layer:
// the list of those that did not, empty when all did.
inline std::string unmarkedTexts(const QWidget* page) {
    QStringList unmarked;
    auto check = [&](const QWidget* w, const QString& what, const QString& value) {
        if (!value.isEmpty() && !(value.startsWith('[') && value.endsWith(']')))
            unmarked << w->objectName() + " " + what + ": " + value;
    };
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        if (w->objectName().startsWith("qt_")) continue;  // a spin box's editor shows the box's value
        check(w, "text", shownText(w));
        check(w, "tool tip", w->toolTip());
        if (auto* box = qobject_cast<const QDoubleSpinBox*>(w)) check(w, "suffix", box->suffix());
    }
    return unmarked.join("; ").toStdString();
}

// Every row's texts came through the marking translator; every other label, button and spin box of the
// pages shows no text of its own but those in `ownTexts` (name and the text the form sets itself), and
// nothing on the pages carries a status tip.
inline void expectMarkedTexts(const QWidget* window, std::initializer_list<const QWidget*> pages,
                              std::initializer_list<TextRow> rows,
                              std::initializer_list<TextRow> ownTexts = {}) {
    QStringList named;
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        auto* w = window->findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(captionOrSuffix(w), bracketed(row.text));
        EXPECT_EQ(w->toolTip(), bracketed(row.toolTip));
        named << row.name;
    }
    for (const TextRow& row : ownTexts) {
        SCOPED_TRACE(row.name);
        auto* w = window->findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(captionOrSuffix(w), QString::fromUtf8(row.text));
        EXPECT_EQ(w->toolTip(), bracketed(row.toolTip));
        named << row.name;
    }
    for (const QWidget* page : pages) {
        for (const QWidget* w : page->findChildren<QWidget*>()) {
            if (w->objectName().startsWith("qt_")) continue;  // the parts Qt's widgets make themselves
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(w->statusTip().isEmpty());
            if (named.contains(w->objectName())) continue;
            EXPECT_TRUE(captionOrSuffix(w).isEmpty());
            EXPECT_TRUE(w->toolTip().isEmpty());
        }
    }
}

// With a marking translator every listed text comes out marked, so it went through the translation
// layer; unlisted properties stay empty, and no widget gets a status tip or a what's-this text.
inline void expectMarkedTexts(QWidget* window, const std::vector<TextRow>& rows) {
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = window->findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        if (!qobject_cast<QDoubleSpinBox*>(w)) {
            EXPECT_EQ(shownText(w), bracketed(row.text));
        }
        EXPECT_EQ(w->toolTip(), bracketed(row.toolTip));
        if (auto* box = qobject_cast<QDoubleSpinBox*>(w)) {
            EXPECT_EQ(box->suffix(), bracketed(row.suffix));
            EXPECT_TRUE(box->prefix().isEmpty());
        }
        EXPECT_TRUE(w->statusTip().isEmpty());
        EXPECT_TRUE(w->whatsThis().isEmpty());
    }
}

// The texts each widget's rows ask the translation layer for, in the order of the rows: tool tip, then
// caption, then suffix; empty texts are not asked for.
inline QStringList sourcesInOrder(const std::vector<TextRow>& rows) {
    QStringList sources;
    for (const TextRow& row : rows)
        for (const char* s : {row.toolTip, row.text, row.suffix})
            if (*s) sources << QString::fromUtf8(s);
    return sources;
}

// Records every source text asked for in one context, in order, and translates nothing.
class RecordingTranslator : public QTranslator {
public:
    explicit RecordingTranslator(QByteArray context) : m_context(std::move(context)) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char*, int) const override {
        if (QByteArrayView(context) == m_context) m_sources << QString::fromUtf8(source);
        return {};
    }
    QStringList sources() const { return m_sources; }

private:
    QByteArray m_context;
    mutable QStringList m_sources;
};

// True when `part` stands in `whole` as one unbroken run.
inline bool containsRun(const QStringList& whole, const QStringList& part) {
    for (qsizetype start = 0; start + part.size() <= whole.size(); ++start)
        if (whole.mid(start, part.size()) == part) return true;
    return false;
}

// Whether anything is connected to one of the object's signals.
inline bool hasReceivers(const QObject* object, const QMetaMethod& signal) {
    struct Probe : QObject {
        static bool connected(const QObject* o, const QMetaMethod& signal) {
            return (o->*(&Probe::isSignalConnected))(signal);
        }
    };
    return Probe::connected(object, signal);
}

// True when the control's class declares the signal (a signature such as "toggled(bool)").
inline bool offersSignal(const QObject* control, const char* signature) {
    return control->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature)) >= 0;
}

// True when something is connected to the signal the control offers.
inline bool hadReceivers(const QObject* control, const char* signature) {
    const QMetaObject* meta = control->metaObject();
    return hasReceivers(control,
                        meta->method(meta->indexOfSignal(QMetaObject::normalizedSignature(signature))));
}

// The signals of the object's own classes (below QWidget) that something is connected to, beyond those
// Qt itself connects on a fresh object of the same class (a tool button listens to its own presses).
inline std::string connectedSignals(const QObject* object, const QObject* fresh) {
    QStringList connected;
    const QMetaObject* meta = object->metaObject();
    for (int i = QWidget::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && hasReceivers(object, method) &&
            !hasReceivers(fresh, method))
            connected << QString::fromLatin1(method.methodSignature());
    }
    return connected.join("; ").toStdString();
}

// A control's signal that a tool's slot takes.
struct SignalRow {
    QObject* control;
    const char* signal;
};

// Each control offers the signal, and the form (its own connections and the by-name connection of the
// window's slots) left it unconnected.
inline void expectToolSignalsUnconnected(std::initializer_list<SignalRow> rows) {
    for (const SignalRow& r : rows) {
        SCOPED_TRACE(r.control->objectName().toStdString() + " " + r.signal);
        ASSERT_TRUE(offersSignal(r.control, r.signal));
        EXPECT_FALSE(hadReceivers(r.control, r.signal));
    }
}

// The objects a page of the form builds: its named widgets (the page included, Qt's own inner parts
// left out), its named layouts and the spacers in those layouts.
struct FormObjects {
    int widgets = 0;
    int layouts = 0;
    int spacers = 0;
};

inline FormObjects formObjectsOf(QWidget* page) {
    FormObjects count;
    count.widgets = 1;
    for (QWidget* w : page->findChildren<QWidget*>())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) ++count.widgets;
    for (QLayout* layout : page->findChildren<QLayout*>()) {
        if (layout->objectName().isEmpty() || layout->objectName().startsWith("qt_")) continue;
        ++count.layouts;
        for (int i = 0; i < layout->count(); ++i)
            if (layout->itemAt(i)->spacerItem()) ++count.spacers;
    }
    return count;
}

// True when every pixel of the picture has the colour of the first.
inline bool isUniformPicture(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}
