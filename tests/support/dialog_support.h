// Helpers for the settings dialogs' tests: answering the message boxes they ask, and a 3-D mouse driver
// on the scripted HID source.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <atomic>
#include <memory>

#include "3DView/devices/spacemousedevice.h"
#include "3DView/spacemouselistener.h"
#include "fake_hid_source.h"

// The dialog's child of that type and object name; a test failure when there is none.
template <class T>
T* child(QWidget& dialog, const QString& name) {
    T* widget = dialog.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// Escape pressed in the dialog, as the keyboard delivers it.
inline void pressEscape(QWidget* dialog) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(dialog, &press);
}

// Answers every message box that becomes modal while it lives with the given button, and keeps the
// texts asked. It polls from the event loop the box runs, so no wall-clock wait is involved.
class BoxAnswerer : public QObject {
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer) : answer(answer) {
        connect(&poll, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            texts << box->text();
            informativeTexts << box->informativeText();
            if (QAbstractButton* button = box->button(this->answer))
                button->click();
            else
                box->reject();
        });
        poll.start(0);
    }

    QStringList texts;
    QStringList informativeTexts;

private:
    QMessageBox::StandardButton answer;
    QTimer poll;
};

class IdleSpaceMouseListener final : public SpaceMouseListener {
public:
    bool isListening() override { return listening; }
    void setListening(bool on) override { listening = on; }
    void onMotion(const SpaceMouseMotion&) override {}
    void onButton(const int&) override {}
    void onButtonFunction(const int&) override {}

private:
    std::atomic<bool> listening{false};
};

// A driver that found a supported 3-D mouse (running) or none.
struct SpaceMouseRig {
    explicit SpaceMouseRig(bool withDevice = true)
        : state(withDevice ? FakeHidState::withDevice() : std::make_shared<FakeHidState>()),
          device(std::make_unique<SpaceMouseDevice>(&listener, std::make_unique<FakeHidSource>(state))) {}
    ~SpaceMouseRig() { device->stop(); }

    std::shared_ptr<FakeHidState> state;
    IdleSpaceMouseListener listener;
    std::unique_ptr<SpaceMouseDevice> device;
};
