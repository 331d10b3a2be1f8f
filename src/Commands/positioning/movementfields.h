// The movement fields of the positioning pages take the signed read-outs of their handles, millimetres
// and degrees: the form leaves them at the spin box's default range of 0 to 99.99.
#pragma once

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <initializer_list>

namespace movementfields {

constexpr double kRange = 999.99;
constexpr int kDecimals = 2;
constexpr double kStep = 0.1;

inline void setSignedRanges(std::initializer_list<QDoubleSpinBox*> fields) {
    for (QDoubleSpinBox* box : fields) {
        const QSignalBlocker block(box);
        box->setDecimals(kDecimals);
        box->setRange(-kRange, kRange);
        box->setSingleStep(kStep);
    }
}

}  // namespace movementfields
