// Reads what the bracket positions table shows: the marked row of an arch and its labels.
#pragma once

#include <QLabel>
#include <QString>

#include "3DView/overlays/bondingform.h"

// The row (0..4 for A..E) whose letter carries the marking border; -1 when none does.
inline int markedRow(const BondingForm* form, bool upper) {
    int found = -1;
    for (int r = 0; r < 5; ++r) {
        const auto* label =
            form->findChild<QLabel*>(QStringLiteral("tbTab%1%2").arg(upper ? 'U' : 'L').arg(QChar('A' + r)));
        if (label && label->styleSheet().contains(QStringLiteral("2px solid"))) found = found < 0 ? r : 99;
    }
    return found;
}
