/*
 * Reads a handle's number back from the end of its name.
 */
#include "3DObjects/HandlerOwner.h"

int HandlerOwner::handlerNumber(const QString& name) {
    bool ok = false;
    const int number = name.right(3).toInt(&ok, 10);
    return ok ? number : 0;
}
