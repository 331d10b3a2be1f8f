// Stand-in for FrolixData until the ordering record lands: only the order status.
#pragma once

#include <QMetaType>

struct FrolixData {
    int status = -1;  // -1: none; 100: rejected
};

Q_DECLARE_METATYPE(FrolixData)
