// The viewer, expander positioning, framework, model orientation and unloading pages in the real main
// window: each is reachable at its index, shows laid out and draws something other than an empty page
// (the viewer page is that empty page), and the window has no slot the form could connect by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMetaMethod>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include "form_page_checks.h"
#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"

namespace {

using PositioningPagesShown = MainWindowTest;

struct PageRow {
    int index;
    const char* name;
};

const PageRow kPages[] = {
    {7, "pageViewer"},         {8, "pageRPEPositioner"},
    {9, "pageOrthoFramework"}, {10, "pageOrientOrthoModels"},
    {14, "pageUnloadingArea"}, {15, "pageUnloadingBars"},
};

}  // namespace

TEST_F(PositioningPagesShown, EachPageIsReachableAtItsIndexAndShowsLaidOut) {
    Ui_MainWindow* ui = window->getUi();
    QStackedWidget* stack = ui->stackedWidgetCommandUI;
    QImage empty;
    for (const PageRow& row : kPages) {
        SCOPED_TRACE(row.name);
        QWidget* page = stack->widget(row.index);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), row.name);
        stack->setCurrentIndex(row.index);
        settle();
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(page->geometry(), stack->contentsRect());
        // Every shown widget of the page lies inside it with a size of its own.
        for (QWidget* w : page->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(page) || w->objectName().startsWith("qt_") || w->objectName().isEmpty())
                continue;
            SCOPED_TRACE(w->objectName().toStdString());
            EXPECT_FALSE(w->size().isEmpty());
            if (ui->scrollArea->isAncestorOf(w)) continue;  // scrolled content reaches below the viewport
            EXPECT_TRUE(page->rect().contains(QRect(w->mapTo(page, QPoint(0, 0)), w->size())));
        }
        const QImage picture = page->grab().toImage();
        if (row.index == 7) {
            empty = picture;
            EXPECT_TRUE(isUniformPicture(picture));  // the viewer page shows nothing but empty space
        } else {
            EXPECT_FALSE(isUniformPicture(picture));
            EXPECT_NE(picture, empty);
        }
    }
}

TEST_F(PositioningPagesShown, FrameworkContentWidensWithTheViewportAndScrollsInTheLowColumn) {
    Ui_MainWindow* ui = window->getUi();
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageOrthoFramework);
    settle();
    QWidget* viewport = ui->scrollArea->viewport();
    EXPECT_EQ(ui->scrollAreaWidgetFramework->width(), viewport->width());
    EXPECT_GE(ui->scrollAreaWidgetFramework->height(), viewport->height());
    // The command column of a 700-pixel window is lower than the framework page's content.
    EXPECT_EQ(ui->scrollArea->verticalScrollBar()->isVisible(),
              ui->scrollAreaWidgetFramework->minimumSizeHint().height() > viewport->height());
    EXPECT_FALSE(ui->scrollArea->horizontalScrollBar()->isVisible());
}

TEST_F(PositioningPagesShown, TheWindowHasNoSlotNamedAfterAControlOfThesePages) {
    Ui_MainWindow* ui = window->getUi();
    QStringList controls;
    for (const PageRow& row : kPages)
        for (QWidget* w : ui->stackedWidgetCommandUI->widget(row.index)->findChildren<QWidget*>())
            if (!w->objectName().isEmpty()) controls << w->objectName();
    const QMetaObject* meta = window->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QByteArray name = meta->method(i).name();
        if (!name.startsWith("on_")) continue;
        for (const QString& control : controls)
            EXPECT_FALSE(name.startsWith("on_" + control.toUtf8() + "_")) << name.constData();
    }
}
