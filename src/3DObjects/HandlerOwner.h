// What the handle controller sees of a scene editor that owns handles: its name, the prefix of its handle
// names, and the six calls through which it follows what the user does with them. The editors live in a
// higher layer and implement this; the scene and the controller know them only through it.
//
//   handlerSelected(name)            a drag of one of its handles starts; "" when a refresh drops it
//   highlightedHandler(name, on)     picked (true) or released (false)
//   updateHandler(number), (name)    after each drag step, the handle already moved
//   transformHandlerCompleted(number), (name)   after the drag's release
//
// The number is handlerNumber(name). All calls come synchronously on the GUI thread.
#pragma once

#include <QString>

class HandlerOwner {
public:
    virtual ~HandlerOwner() = default;

    virtual QString getName() const = 0;

    virtual void handlerSelected(const QString& hid) = 0;
    virtual void updateHandler(const QString& hid) = 0;
    virtual void updateHandler(int hid) = 0;
    virtual void transformHandlerCompleted(const QString& hid) = 0;
    virtual void transformHandlerCompleted(int hid) = 0;
    virtual void highlightedHandler(const QString& hid, bool mode) = 0;

    // The last three characters of a handle's name as a decimal integer ("_007" 7, "-12" -12, "1234"
    // 234); 0 when they are no number ("_TRNX").
    static int handlerNumber(const QString& name);
};
