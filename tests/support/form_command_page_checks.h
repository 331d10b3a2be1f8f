// Checks of a command page of the main window form against tables: where each widget or nested layout
// stands, what a double spin box accepts, which texts went through the translation layer, which signals
// a control offers the tools, and how many objects the page builds.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBoxLayout>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMetaMethod>
#include <QSpacerItem>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QMainWindow>
#include <QStackedWidget>
#include <initializer_list>
#include <string>
#include <vector>

#include "bracket_translator.h"
#include "forms/mainwindowform.h"

// Where a form puts a widget or a nested layout: an item of a box layout (column -1, row the index) or a
// cell of a grid with its span.
struct Placed {
    QObject* object;
    QLayout* layout;
    int row;
    int column = -1;
    int rowSpan = 1;
    int columnSpan = 1;
};

inline int layoutIndexOf(QLayout* layout, QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object)) return layout->indexOf(widget);
    return layout->indexOf(static_cast<QLayoutItem*>(qobject_cast<QLayout*>(object)));
}

inline void expectPlaced(const Placed& p) {
    SCOPED_TRACE(p.object->objectName().toStdString());
    const int index = layoutIndexOf(p.layout, p.object);
    ASSERT_GE(index, 0) << "not in " << p.layout->objectName().toStdString();
    if (p.column < 0) {
        EXPECT_EQ(index, p.row);
        return;
    }
    auto* grid = qobject_cast<QGridLayout*>(p.layout);
    ASSERT_NE(grid, nullptr);
    int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(row, p.row);
    EXPECT_EQ(column, p.column);
    EXPECT_EQ(rowSpan, p.rowSpan);
    EXPECT_EQ(columnSpan, p.columnSpan);
}

// A widget of a page: its object name (unique in the window), class, parent and place.
struct WidgetRow {
    QWidget* widget;
    const char* name;
    const char* cls;
    QWidget* parent;
    Placed place;
};

inline void expectWidget(const QWidget* window, const WidgetRow& r) {
    EXPECT_EQ(r.widget->objectName(), r.name);
    EXPECT_STREQ(r.widget->metaObject()->className(), r.cls);
    EXPECT_EQ(window->findChildren<QWidget*>(r.name).size(), 1);
    EXPECT_EQ(r.widget->parentWidget(), r.parent);
    expectPlaced(r.place);
}

// The object names of a widget's child widgets in creation order.
inline QStringList createdChildren(const QWidget* parent) {
    QStringList names;
    for (const QObject* child : parent->children())
        if (child->isWidgetType()) names << child->objectName();
    return names;
}

// A frame's shape and shadow.
struct FrameRow {
    QFrame* frame;
    QFrame::Shape shape;
    QFrame::Shadow shadow;
};

inline void expectFrames(std::initializer_list<FrameRow> rows) {
    for (const FrameRow& f : rows) {
        EXPECT_EQ(f.frame->frameShape(), f.shape) << f.frame->objectName().toStdString();
        EXPECT_EQ(f.frame->frameShadow(), f.shadow) << f.frame->objectName().toStdString();
    }
}

// What a double spin box accepts and starts at, as the form leaves it (before any translation).
struct SpinRow {
    QDoubleSpinBox* box;
    double minimum, maximum, step;
    double value;
};

// Types text into a spin box as a user would, key by key, and commits it as the Return key does.
inline void typeInto(QAbstractSpinBox* box, const QString& text) {
    box->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
    }
    box->interpretText();
}

inline void expectSpinBox(const SpinRow& r) {
    SCOPED_TRACE(r.box->objectName().toStdString());
    EXPECT_DOUBLE_EQ(r.box->minimum(), r.minimum);
    EXPECT_DOUBLE_EQ(r.box->maximum(), r.maximum);
    EXPECT_DOUBLE_EQ(r.box->singleStep(), r.step);
    EXPECT_EQ(r.box->decimals(), 2);
    EXPECT_DOUBLE_EQ(r.box->value(), r.value);
    // Values past either end are brought to it, whether set or typed; a typed minus sign is refused
    // where the field holds no negative value.
    r.box->setValue(r.maximum + 3);
    EXPECT_DOUBLE_EQ(r.box->value(), r.maximum);
    r.box->setValue(r.minimum - 3);
    EXPECT_DOUBLE_EQ(r.box->value(), r.minimum);
    typeInto(r.box, QString::number(r.maximum * 10 + 7));
    EXPECT_LE(r.box->value(), r.maximum);
    EXPECT_GE(r.box->value(), r.minimum);
    if (r.minimum >= 0) {
        typeInto(r.box, "-1");
        EXPECT_GE(r.box->value(), 0.0);
    }
    r.box->setValue(r.value);
}

// A text of the translation tables: the caption (a label's or button's text, a group box's title, a
// spin box's suffix) and the tool tip; an empty one is set empty.
struct TextRow {
    const char* name;
    const char* text;
    const char* toolTip;
};

inline QString shownText(const QWidget* w) {
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return button->text();
    if (auto* box = qobject_cast<const QGroupBox*>(w)) return box->title();
    if (auto* spin = qobject_cast<const QDoubleSpinBox*>(w)) return spin->suffix();
    return {};
}

inline QString bracketedText(const char* source) {
    return *source ? QStringLiteral("[%1]").arg(QString::fromUtf8(source)) : QString();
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
        EXPECT_EQ(shownText(w), bracketedText(row.text));
        EXPECT_EQ(w->toolTip(), bracketedText(row.toolTip));
        named << row.name;
    }
    for (const TextRow& row : ownTexts) {
        SCOPED_TRACE(row.name);
        auto* w = window->findChild<QWidget*>(row.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(shownText(w), QString::fromUtf8(row.text));
        EXPECT_EQ(w->toolTip(), bracketedText(row.toolTip));
        named << row.name;
    }
    for (const QWidget* page : pages) {
        for (const QWidget* w : page->findChildren<QWidget*>()) {
            if (w->objectName().startsWith("qt_")) continue;  // the parts Qt's widgets make themselves
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_TRUE(w->statusTip().isEmpty());
            if (named.contains(w->objectName())) continue;
            EXPECT_TRUE(shownText(w).isEmpty());
            EXPECT_TRUE(w->toolTip().isEmpty());
        }
    }
}

// True when the control's class declares the signal (a normalized signature such as "toggled(bool)")
// that the tool's slot takes.
inline bool offersSignal(const QObject* control, const char* signature) {
    return control->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature)) >= 0;
}

// True when something is connected to the signal. It breaks those connections, so call it on a form
// built for this check alone.
inline bool hadReceivers(QObject* control, const char* signature) {
    const QMetaMethod signal =
        control->metaObject()->method(control->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature)));
    return QObject::disconnect(control, signal, nullptr, QMetaMethod());
}

// A control's signal that a tool's slot takes.
struct SignalRow {
    QObject* control;
    const char* signal;
};

// Each control offers the signal, and the form (its own connections and the by-name connection of the
// window's slots) left it unconnected. Call it on a form built for this check alone.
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

// A spacer's size hint and policies.
inline void expectSpacer(QLayout* layout, int item, QSize hint, QSizePolicy::Policy horizontal,
                         QSizePolicy::Policy vertical) {
    SCOPED_TRACE(layout->objectName().toStdString() + " item " + std::to_string(item));
    QSpacerItem* spacer = layout->itemAt(item)->spacerItem();
    ASSERT_NE(spacer, nullptr);
    EXPECT_EQ(spacer->sizeHint(), hint);
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), horizontal);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), vertical);
}

// True when every pixel of the picture has the colour of the first.
inline bool isUniformPicture(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
}

// A fresh form on a plain main window, as each page test starts from.
class FormPageTest : public testing::Test {
protected:
    void SetUp() override {
        initMainWindowFormResources();
        ui.setupUi(&window);
    }
    // Runs the form's translation step again with a translator that marks every text it translates.
    void retranslateMarked() {
        BracketTranslator translator("MainWindow");
        QCoreApplication::installTranslator(&translator);
        ui.retranslateUi(&window);
        QCoreApplication::removeTranslator(&translator);
    }
    // Shows the page in the window with the command column at the given height.
    void showInColumn(QWidget* page, int height) {
        window.resize(1200, height + 500);
        ui.stackedWidgetCommandUI->setFixedHeight(height);
        ui.stackedWidgetCommandUI->setCurrentWidget(page);
        window.show();
        QApplication::processEvents();
    }
    // Grows the column from `low` to `high`: every item of the page's column keeps its place but the
    // last (the bottom spacer), which takes the whole difference.
    void expectOnlyTheBottomSpacerGrows(QWidget* page, QBoxLayout* column, int low, int high) {
        SCOPED_TRACE(page->objectName().toStdString());
        auto geometries = [&](int height) {
            showInColumn(page, height);
            std::vector<QRect> rects;
            for (int i = 0; i < column->count(); ++i)
                rects.push_back(column->itemAt(i)->geometry());
            return rects;
        };
        const std::vector<QRect> before = geometries(low);
        const std::vector<QRect> after = geometries(high);
        ASSERT_EQ(before.size(), after.size());
        ASSERT_NE(column->itemAt(column->count() - 1)->spacerItem(), nullptr);
        const size_t last = before.size() - 1;
        for (size_t i = 0; i < last; ++i)
            EXPECT_EQ(before[i], after[i]) << "item " << i;
        EXPECT_EQ(after[last].height(), before[last].height() + high - low);
    }

    QMainWindow window;
    Ui_MainWindow ui;
};
