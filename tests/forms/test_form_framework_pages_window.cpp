// The band and extension selection, retainer holes, arms, supports and retainer supports pages in the real
// main window: each is reachable at its index and lays out, draws more than an empty page, is connected to
// nothing by the form, and offers the signals the tools take.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMetaMethod>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "forms/mainwindowform.h"
#include "mainwindow_fixture.h"

namespace {

struct PageRow {
    int index;
    const char* name;
    const char* scrollArea;  // null: the page does not scroll
};

const PageRow kPages[] = {
    {2, "pageSelection", nullptr},         {4, "pageRetainerHoles", nullptr},
    {5, "pageArms", "scrollAreaArms"},     {6, "pageSupports", "scrollAreaSupports"},
    {13, "pageRetainerSupports", nullptr},
};

// The widgets the form builds on the five pages, without the inner widgets Qt makes for them (a spin
// box's line edit, a scroll area's viewport and bars), which carry no name or one of Qt's own.
QList<QWidget*> pageWidgets(Ui_MainWindow* ui) {
    QList<QWidget*> all;
    for (const PageRow& page : kPages) {
        QWidget* w = ui->stackedWidgetCommandUI->widget(page.index);
        all << w;
        for (QWidget* child : w->findChildren<QWidget*>())
            if (!child->objectName().isEmpty() && !child->objectName().startsWith("qt_")) all << child;
    }
    return all;
}

// The signals of `object` that something is connected to. Breaking a wildcard connection reports whether
// there was one, so this is asked of objects no test uses afterwards.
QStringList connectedSignals(QObject* object) {
    QStringList found;
    // QObject's own signals are left out: the style sheet machinery watches every styled widget's end.
    const QMetaObject* meta = object->metaObject();
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal &&
            QObject::disconnect(object, method, nullptr, QMetaMethod()))
            found << QString::fromLatin1(method.methodSignature());
    }
    return found;
}

// The same for a fresh widget of the same class, which nobody but Qt itself has wired.
QStringList connectedByQt(QWidget* like) {
    const QByteArray cls = like->metaObject()->className();
    std::unique_ptr<QWidget> fresh;
    if (cls == "QPushButton")
        fresh = std::make_unique<QPushButton>();
    else if (cls == "QToolButton")
        fresh = std::make_unique<QToolButton>();
    else if (cls == "QCheckBox")
        fresh = std::make_unique<QCheckBox>();
    else if (cls == "QRadioButton")
        fresh = std::make_unique<QRadioButton>();
    else if (cls == "QLabel")
        fresh = std::make_unique<QLabel>();
    else if (cls == "QFrame")
        fresh = std::make_unique<QFrame>();
    else if (cls == "QGroupBox")
        fresh = std::make_unique<QGroupBox>();
    else if (cls == "QDoubleSpinBox")
        fresh = std::make_unique<QDoubleSpinBox>();
    else if (cls == "QSlider")
        fresh = std::make_unique<QSlider>();
    else if (cls == "QListWidget")
        fresh = std::make_unique<QListWidget>();
    else if (cls == "QScrollArea")
        fresh = std::make_unique<QScrollArea>();
    else if (cls == "QWidget")
        fresh = std::make_unique<QWidget>();
    if (!fresh) {
        ADD_FAILURE() << "no fresh widget of class " << cls.constData();
        return {};
    }
    return connectedSignals(fresh.get());
}

}  // namespace

TEST_F(MainWindowTest, FrameworkPagesAreReachableAndDrawMoreThanAnEmptyPage) {
    Ui_MainWindow* ui = window->getUi();
    QStackedWidget* stack = ui->stackedWidgetCommandUI;
    // An empty page in the same place, as the pages were before they were built.
    auto* blank = new QWidget;
    stack->addWidget(blank);
    stack->setCurrentWidget(blank);
    settle();
    const QImage empty = blank->grab().toImage();

    for (const PageRow& row : kPages) {
        SCOPED_TRACE(row.name);
        QWidget* page = stack->widget(row.index);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->objectName(), row.name);
        stack->setCurrentIndex(row.index);
        settle();
        ASSERT_TRUE(page->isVisible());
        ASSERT_NE(page->layout(), nullptr);
        EXPECT_EQ(page->layout()->geometry(), page->rect());
        EXPECT_EQ(page->size(), blank->size());
        const QImage shown = page->grab().toImage();
        EXPECT_EQ(shown.size(), empty.size());
        EXPECT_NE(shown, empty);
        if (row.scrollArea) {
            // The scrolled content is as wide as the viewport the column leaves it.
            auto* scroll = page->findChild<QScrollArea*>(row.scrollArea);
            ASSERT_NE(scroll, nullptr);
            QWidget* content = scroll->widget();
            EXPECT_EQ(content->width(),
                      std::max(scroll->viewport()->width(), content->minimumSizeHint().width()));
            EXPECT_GT(content->width(), 250);
        }
    }
    stack->removeWidget(blank);
    delete blank;
}

TEST_F(MainWindowTest, FormConnectsNothingOnTheFrameworkPages) {
    Ui_MainWindow* ui = window->getUi();
    // No slot of the window carries the on_<object>_<signal> name that would connect it by name.
    const QMetaObject* meta = window->metaObject();
    for (QWidget* w : pageWidgets(ui)) {
        const QByteArray prefix = "on_" + w->objectName().toLatin1() + "_";
        for (int i = 0; i < meta->methodCount(); ++i)
            EXPECT_FALSE(meta->method(i).methodSignature().startsWith(prefix))
                << meta->method(i).methodSignature().constData();
    }
    // No signal of the pages' widgets is connected beyond what Qt connects inside such a widget itself.
    for (QWidget* w : pageWidgets(ui))
        EXPECT_EQ(connectedSignals(w).join(", ").toStdString(), connectedByQt(w).join(", ").toStdString())
            << w->objectName().toStdString();
}

TEST_F(MainWindowTest, FrameworkPageControlsOfferTheSignalsTheToolsTake) {
    Ui_MainWindow* ui = window->getUi();
    // Checkable controls report their new state.
    const QList<QAbstractButton*> checkables = {
        // The checked mode button keeps its state when clicked: the other one goes first.
        ui->pbExtensionsSelection,
        ui->pbBandsSelection,
        ui->cbShowUndercuts,
        ui->cbDisableUndercutCorrection,
        ui->pbEditLeftHook,
        ui->pbEditRightHook,
        ui->cbRingSupport,
        ui->cbRingStandard_supports,
        ui->cbRingTolerant_supports,
        ui->cbRingOvalized_supports,
        ui->rbTavroTubes,
        ui->rbGenericTubes,
        ui->pbMoveTubeLeft_supports,
        ui->pbMoveTubeRight_supports,
        ui->cbTubeHoled,
        ui->rbTubeHoleRect,
        ui->rbTubeHoleCyl,
    };
    for (QAbstractButton* b : checkables) {
        SCOPED_TRACE(b->objectName().toStdString());
        QList<bool> states;
        auto connection = QObject::connect(b, &QAbstractButton::toggled, [&](bool on) { states << on; });
        const bool before = b->isChecked();
        b->click();
        EXPECT_EQ(states, QList<bool>({!before}));
        QObject::disconnect(connection);
    }
    // Every other button of the pages is a plain push: clicked, never toggled.
    for (QWidget* w : pageWidgets(ui)) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || checkables.contains(b)) continue;
        SCOPED_TRACE(b->objectName().toStdString());
        int clicks = 0;
        bool toggled = false;
        auto c1 = QObject::connect(b, &QAbstractButton::clicked, [&] { ++clicks; });
        auto c2 = QObject::connect(b, &QAbstractButton::toggled, [&] { toggled = true; });
        b->click();
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(toggled);
        QObject::disconnect(c1);
        QObject::disconnect(c2);
    }

    // The brush radius: its value, and the press and release of the slider.
    QSlider* radius = ui->hsLocalSelectionRadius;
    QStringList seen;
    QObject::connect(radius, &QSlider::valueChanged, [&](int v) { seen << QString::number(v); });
    QObject::connect(radius, &QSlider::sliderPressed, [&] { seen << "pressed"; });
    QObject::connect(radius, &QSlider::sliderReleased, [&] { seen << "released"; });
    radius->setSliderDown(true);
    radius->setValue(250);
    radius->setSliderDown(false);
    EXPECT_EQ(seen, QStringList({"pressed", "250", "released"}));
    // The probe of the previous test sees connections like these.
    EXPECT_EQ(connectedSignals(radius),
              QStringList({"valueChanged(int)", "sliderPressed()", "sliderReleased()"}));

    // The lists report their new current item.
    for (QListWidget* list : {ui->lwRetainerHoles, ui->lwAdditionalsArms}) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->addItems({"first", "second"});
        QListWidgetItem* current = nullptr;
        QObject::connect(list, &QListWidget::currentItemChanged,
                         [&](QListWidgetItem* now, QListWidgetItem*) { current = now; });
        list->setCurrentRow(1);
        EXPECT_EQ(current, list->item(1));
    }

    // The value fields report their new value.
    for (QWidget* w : pageWidgets(ui)) {
        auto* box = qobject_cast<QDoubleSpinBox*>(w);
        if (!box) continue;
        SCOPED_TRACE(box->objectName().toStdString());
        double got = -1;
        QObject::connect(box, &QDoubleSpinBox::valueChanged, [&](double v) { got = v; });
        box->setValue(box->maximum());
        EXPECT_DOUBLE_EQ(got, box->maximum());
    }
}
