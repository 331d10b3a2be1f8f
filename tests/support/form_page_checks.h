// Table checks of a form page: each widget's class, parent, place in its layout and style sheet; the
// translated texts of a marked set-up; the signals the page's controls have receivers for.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMetaMethod>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <initializer_list>
#include <string>

#include "forms/mainwindowform.h"

// A main window form set up on a plain window, which shows a page as its tool does.
class FormPageTest : public testing::Test {
protected:
    void SetUp() override {
        initMainWindowFormResources();
        ui.setupUi(&window);
    }
    void showPage(QWidget* page) {
        window.show();
        ui.stackedWidgetCommandUI->setCurrentWidget(page);
        QApplication::processEvents();
    }
    QMainWindow window;
    Ui_MainWindow ui;
};

// Where an object sits: item `column` of a box layout (row -1), or a grid cell with its spans.
struct Place {
    QLayout* layout;
    int row;
    int column;
    int rowSpan = 1;
    int columnSpan = 1;
};

inline void expectPlace(const QObject* object, const Place& place) {
    QLayout* layout = place.layout;
    int index = -1;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == object || item->layout() == object) index = i;
    }
    ASSERT_GE(index, 0) << "not in " << layout->objectName().toStdString();
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, place.row);
        EXPECT_EQ(column, place.column);
        EXPECT_EQ(rowSpan, place.rowSpan);
        EXPECT_EQ(columnSpan, place.columnSpan);
    } else {
        EXPECT_EQ(place.row, -1) << "a box layout has no rows";
        EXPECT_EQ(index, place.column);
    }
}

struct WidgetRow {
    const char* name;
    const char* cls;  // the exact class
    QWidget* parent;
    Place place;
    const char* styleSheet = "";  // byte for byte
};

// Each row names one widget under root, of its class, under its parent, in its place.
inline void expectWidgetRows(const QWidget* root, std::initializer_list<WidgetRow> rows) {
    for (const WidgetRow& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<QWidget*> found = root->findChildren<QWidget*>(QString::fromLatin1(row.name));
        ASSERT_EQ(found.size(), 1);
        QWidget* widget = found.front();
        EXPECT_STREQ(widget->metaObject()->className(), row.cls);
        EXPECT_EQ(widget->parentWidget(), row.parent);
        EXPECT_EQ(widget->styleSheet(), QString::fromUtf8(row.styleSheet));
        expectPlace(widget, row.place);
    }
}

// A vertical spacer item of a box layout that grows with the spare height.
inline QSpacerItem* expectExpandingSpacer(QLayout* layout, int index, QSize hint) {
    SCOPED_TRACE(layout->objectName().toStdString() + " item " + std::to_string(index));
    QSpacerItem* spacer = layout->itemAt(index)->spacerItem();
    EXPECT_NE(spacer, nullptr);
    if (!spacer) return nullptr;
    EXPECT_EQ(spacer->sizeHint(), hint);
    EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
    return spacer;
}

// The unchecked state and the check flags of a page's buttons.
struct ButtonRow {
    QAbstractButton* button;
    bool checkable;
    bool autoExclusive;
};

inline void expectButtonRows(std::initializer_list<ButtonRow> rows) {
    for (const ButtonRow& row : rows) {
        SCOPED_TRACE(row.button->objectName().toStdString());
        EXPECT_EQ(row.button->isCheckable(), row.checkable);
        EXPECT_EQ(row.button->autoExclusive(), row.autoExclusive);
        EXPECT_FALSE(row.button->isChecked());
    }
}

// What the translation step sets on a widget: its text (a group box's title), tool tip and a double spin
// box's suffix. A null entry is a property the step leaves as the form set it.
struct TextRow {
    const char* name;
    const char* text;
    const char* toolTip = "";
    const char* suffix = nullptr;
};

inline QString shownText(const QWidget* widget) {
    if (auto* box = qobject_cast<const QGroupBox*>(widget)) return box->title();
    if (widget->inherits("QAbstractSpinBox")) return {};  // its text is its value
    return widget->property("text").toString();
}

inline QString bracketed(const char* source) {
    return *source ? QStringLiteral("[%1]").arg(QString::fromUtf8(source)) : QString();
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

// The signals of the object's own classes (below QWidget) that something is connected to, beyond those
// Qt itself connects on a fresh object of the same class (a tool button listens to its own presses).
inline std::string connectedSignals(const QObject* object, const QObject* fresh) {
    struct Probe : QObject {
        static bool connected(const QObject* o, const QMetaMethod& signal) {
            return (o->*(&Probe::isSignalConnected))(signal);
        }
    };
    QStringList connected;
    const QMetaObject* meta = object->metaObject();
    for (int i = QWidget::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal && Probe::connected(object, method) &&
            !Probe::connected(fresh, method))
            connected << QString::fromLatin1(method.methodSignature());
    }
    return connected.join("; ").toStdString();
}

inline bool offersSignal(const QObject* object, const char* signature) {
    return object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature)) >= 0;
}
