// The main window form as the build compiles it (its stack pages made with their stack as parent) against
// uic's own output of the same form (made parentless, handed over when filled): under the application style
// sheet both build the same tree, with the same geometry, size hints, fonts, palettes and attributes, and
// draw the window as first shown and every page of every stack pixel for pixel alike. (The sizes that a
// scroll area's contents cached before the texts were set are what made the workflow choice page's first
// layout come out short.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QImage>
#include <QLayout>
#include <QMainWindow>
#include <QStackedWidget>
#include <QString>
#include <QStringList>
#include <memory>

#include "forms/mainwindowform.h"

// uic's output declares the same names and guard as the compiled form: in a namespace of its own it
// stands beside it (every header it includes is already in, so only the form's own record lands there).
#undef UI_MAINWINDOW_H
namespace as_uic_writes {
#include TAVRO_MAINWINDOW_UIC_HEADER
}  // namespace as_uic_writes

// Q_INIT_RESOURCE must stand outside any namespace.
static QString applicationStyleSheet() {
    Q_INIT_RESOURCE(application);
    QFile file(QStringLiteral(":/styles/Resources/styles/tavro.qss"));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

namespace {

QString describe(const QObject* object) {
    return QString("%1 \"%2\"").arg(object->metaObject()->className(), object->objectName());
}

// Every difference between the two trees, as "path: what".
void compareTrees(const QObject* a, const QObject* b, const QString& path, QStringList& differences) {
    const QString here = path + "/" + describe(a);
    if (describe(a) != describe(b)) {
        differences << here + ": stands where " + describe(b) + " does";
        return;
    }
    if (a->isWidgetType()) {
        const auto* wa = static_cast<const QWidget*>(a);
        const auto* wb = static_cast<const QWidget*>(b);
        auto differ = [&](bool same, const char* what) {
            if (!same) differences << here + ": " + what;
        };
        // A page its stack does not show keeps the size it was made with (a window's default size when
        // made parentless, a child's when made in its stack) until the stack shows it and gives it its own.
        if (wa->isVisible()) differ(wa->geometry() == wb->geometry(), "geometry");
        differ(wa->isVisible() == wb->isVisible(), "visibility");
        differ(wa->isHidden() == wb->isHidden(), "hidden flag");
        differ(wa->isEnabled() == wb->isEnabled(), "enabled");
        differ(wa->windowFlags() == wb->windowFlags(), "window flags");
        differ(wa->font() == wb->font(), "font");
        differ(wa->palette() == wb->palette(), "palette");
        differ(wa->styleSheet() == wb->styleSheet(), "style sheet");
        differ(wa->sizeHint() == wb->sizeHint(), "size hint");
        differ(wa->minimumSizeHint() == wb->minimumSizeHint(), "minimum size hint");
        for (int attribute = 0; attribute < Qt::WA_AttributeCount; ++attribute) {
            const auto flag = Qt::WidgetAttribute(attribute);
            if (wa->testAttribute(flag) != wb->testAttribute(flag))
                differences << here + QString(": attribute %1").arg(attribute);
        }
    }
    const QObjectList& ca = a->children();
    const QObjectList& cb = b->children();
    if (ca.size() != cb.size()) {
        differences << here + QString(": %1 children against %2").arg(ca.size()).arg(cb.size());
        return;
    }
    for (qsizetype i = 0; i < ca.size(); ++i)
        compareTrees(ca[i], cb[i], here, differences);
}

// Brings the stack on screen: every stack above it shows the page that holds it.
void bringForward(QStackedWidget* stack) {
    for (QWidget* child = stack; child->parentWidget(); child = child->parentWidget())
        if (auto* above = qobject_cast<QStackedWidget*>(child->parentWidget()))
            above->setCurrentWidget(child);
}

class ParentedMainWindowForm : public testing::Test {
protected:
    void SetUp() override {
        // No hover on either window.
        QCursor::setPos(0, 0);
        qApp->setStyleSheet(applicationStyleSheet());
        initMainWindowFormResources();
        asWritten.setupUi(&windowAsWritten);
        parented.setupUi(&windowParented);
        for (QMainWindow* window : {&windowAsWritten, &windowParented}) {
            // Neither is the active window, whose palette would differ from the other's.
            window->setAttribute(Qt::WA_ShowWithoutActivating);
            window->setGeometry(100, 100, 1400, 900);
            window->show();
        }
        QApplication::processEvents();
    }
    void TearDown() override { qApp->setStyleSheet(QString()); }

    QMainWindow windowAsWritten;
    QMainWindow windowParented;
    as_uic_writes::Ui_MainWindow asWritten;
    Ui_MainWindow parented;
};

TEST_F(ParentedMainWindowForm, BuildsTheTreeUicDescribes) {
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    QStringList differences;
    compareTrees(&windowAsWritten, &windowParented, QString(), differences);
    EXPECT_TRUE(differences.isEmpty()) << differences.size() << " differences, the first:\n"
                                       << differences.mid(0, 20).join('\n').toStdString();
}

TEST_F(ParentedMainWindowForm, DrawsEveryPageOfEveryStackAlike) {
    EXPECT_EQ(windowAsWritten.grab().toImage(), windowParented.grab().toImage()) << "the window as shown";

    const QList<QStackedWidget*> stacksAsWritten = windowAsWritten.findChildren<QStackedWidget*>();
    const QList<QStackedWidget*> stacksParented = windowParented.findChildren<QStackedWidget*>();
    ASSERT_EQ(stacksAsWritten.size(), stacksParented.size());
    ASSERT_GE(stacksParented.size(), 8);
    int pages = 0;
    for (qsizetype s = 0; s < stacksParented.size(); ++s) {
        QStackedWidget* a = stacksAsWritten[s];
        QStackedWidget* b = stacksParented[s];
        ASSERT_EQ(a->objectName(), b->objectName());
        ASSERT_EQ(a->count(), b->count()) << b->objectName().toStdString();
        bringForward(a);
        bringForward(b);
        for (int i = 0; i < b->count(); ++i) {
            a->setCurrentIndex(i);
            b->setCurrentIndex(i);
            QApplication::processEvents();
            EXPECT_EQ(a->grab().toImage(), b->grab().toImage())
                << b->objectName().toStdString() << " page " << i << " ("
                << b->widget(i)->objectName().toStdString() << ")";
            QStringList differences;
            compareTrees(a->widget(i), b->widget(i), a->objectName(), differences);
            EXPECT_TRUE(differences.isEmpty()) << differences.size() << " differences, the first:\n"
                                               << differences.mid(0, 20).join('\n').toStdString();
            ++pages;
        }
    }
    EXPECT_GE(pages, 44);
}

}  // namespace
