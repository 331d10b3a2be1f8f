// Checks of a main window form page against tables: its widgets (class, parent, size limits), creation
// order, frames, style sheets, button flags, grid cells, spacers, double spin box ranges, and the texts
// that a marking translator sees. Box layouts are checked with form_layout_checks.h.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QRadioButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStringList>
#include <QTranslator>
#include <algorithm>
#include <map>
#include <vector>

inline constexpr int kUnlimitedSize = QWIDGETSIZE_MAX;

struct WidgetRow {
    QWidget* widget;
    const char* name;
    const char* cls;  // the exact class
    QWidget* parent;
    QSize minimum{0, 0};  // a negative height is left unchecked (a style sheet rule sets it when polished)
    QSize maximum{kUnlimitedSize, kUnlimitedSize};
};

inline void expectWidgets(QWidget* window, const std::vector<WidgetRow>& rows) {
    for (const WidgetRow& row : rows) {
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

// The object names of the widgets directly below parent, in creation order.
inline QStringList childWidgetNames(QWidget* parent) {
    QStringList names;
    for (QObject* child : parent->children())
        if (child->isWidgetType()) names << child->objectName();
    return names;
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

struct ButtonRow {
    QAbstractButton* button;
    bool checkable;
    bool checked;
    bool autoExclusive;
};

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

struct CellRow {
    QObject* item;  // a widget or a layout
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
};

struct GridRow {
    QGridLayout* grid;
    const char* name;
    QWidget* manages;  // null for a nested grid
    int horizontalSpacing;
    int verticalSpacing;
    QMargins margins;  // -1 where the side keeps the layout's default
    std::vector<CellRow> cells;  // in the order of the grid's items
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
        const CellRow& cell = g.cells[i];
        QLayoutItem* item = g.grid->itemAt(i);
        EXPECT_TRUE(item->widget() == cell.item || item->layout() == cell.item) << "item " << i;
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        g.grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, cell.row) << "item " << i;
        EXPECT_EQ(column, cell.column) << "item " << i;
        EXPECT_EQ(rowSpan, cell.rowSpan) << "item " << i;
        EXPECT_EQ(columnSpan, cell.columnSpan) << "item " << i;
    }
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

struct SpinRow {
    QDoubleSpinBox* box;
    double minimum;
    double maximum;
    double step;
    double value;
    bool enabled = true;
};

// Range, step, start value and the two decimals; a typed value inside the range is taken, and values set
// or typed outside it end inside it.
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
    for (const char* text : {"99999", "0", "-1"}) {
        SCOPED_TRACE(text);
        typeInto(box, QString::fromLatin1(text));
        EXPECT_GE(box->value(), row.minimum);
        EXPECT_LE(box->value(), row.maximum);
    }
    box->setValue(row.maximum + 1);
    EXPECT_DOUBLE_EQ(box->value(), row.maximum);
    box->setValue(row.minimum - 1);
    EXPECT_DOUBLE_EQ(box->value(), row.minimum);
    box->stepDown();
    EXPECT_DOUBLE_EQ(box->value(), row.minimum);
    box->setEnabled(row.enabled);
}

inline void expectSpinBoxes(const std::vector<SpinRow>& rows) {
    for (const SpinRow& row : rows)
        expectSpinBox(row);
}

// The texts of one widget after the translation step: caption (title of a group box), tool tip and
// suffix (double spin boxes); an empty entry stands for an empty property.
struct TextRow {
    const char* name;
    const char* text;
    const char* toolTip = "";
    const char* suffix = "";
};

inline QString captionOf(QWidget* w) {
    if (auto* box = qobject_cast<QGroupBox*>(w)) return box->title();
    return w->property("text").toString();
}

// With a marking translator every listed text comes out marked, so it went through the translation
// layer; unlisted properties stay empty, and no widget gets a status tip or a what's-this text.
inline void expectMarkedTexts(QWidget* window, const std::vector<TextRow>& rows) {
    auto marked = [](const char* s) { return *s ? QStringLiteral("[%1]").arg(QString::fromUtf8(s)) : QString(); };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        QWidget* w = window->findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        if (!qobject_cast<QDoubleSpinBox*>(w)) {
            EXPECT_EQ(captionOf(w), marked(row.text));
        }
        EXPECT_EQ(w->toolTip(), marked(row.toolTip));
        if (auto* box = qobject_cast<QDoubleSpinBox*>(w)) {
            EXPECT_EQ(box->suffix(), marked(row.suffix));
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
