// A scene editor for handle tests: a name, and every slot call the controller makes, in order, as text
// ("handlerSelected <name>", "updateHandler <number>", "highlightedHandler <name> 1", ...).
#pragma once

#include <QString>
#include <QStringList>

#include "3DObjects/HandlerOwner.h"

class RecordingHandlerOwner : public HandlerOwner {
public:
    explicit RecordingHandlerOwner(const QString& name) : name(name) {}

    QString getName() const override { return name; }
    void handlerSelected(const QString& hid) override { calls << "handlerSelected " + hid; }
    void updateHandler(const QString& hid) override { calls << "updateHandler " + hid; }
    void updateHandler(int hid) override { calls << QString("updateHandler %1").arg(hid); }
    void transformHandlerCompleted(const QString& hid) override {
        calls << "transformHandlerCompleted " + hid;
    }
    void transformHandlerCompleted(int hid) override {
        calls << QString("transformHandlerCompleted %1").arg(hid);
    }
    void highlightedHandler(const QString& hid, bool mode) override {
        calls << QString("highlightedHandler %1 %2").arg(hid).arg(int(mode));
    }

    QStringList take() {
        QStringList out;
        out.swap(calls);
        return out;
    }

    QString name;
    QStringList calls;
};
