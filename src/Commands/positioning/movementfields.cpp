/*
 * Keeps three number fields in step with moves made by handles and turns a typed number back into
 * a move. show writes a move into the fields and remembers it; typedMove compares the typed number
 * with the remembered one and returns the difference. Both share the remembered values and the
 * current kind, which decides whether the middle field means an angle or a distance. attach must
 * supply the widgets first: setMode, show and typedMove do nothing while the first field is null.
 */
#include "Commands/positioning/movementfields.h"

#include <easylogging++.h>

#include <QCoreApplication>
#include <QLabel>
#include <cmath>

namespace movementfields {

void Readouts::attach(std::array<QLabel*, 3> labelWidgets, std::array<QDoubleSpinBox*, 3> fieldWidgets) {
    labels = labelWidgets;
    fields = fieldWidgets;
}

QString Readouts::text(const char* source) const {
    return QCoreApplication::translate(texts->context, source);
}

QString Readouts::label(int kind) const {
    switch (kind) {
        case ViewPan:
            return text(texts->movement);
        case RotXY:
            return text(texts->sagittalAngle);
        case RotYZ:
            return text(texts->transversalAngle);
        case RotZX:
            return text(texts->longitudinalAngle);
        case TrnX:
            return text(texts->transversal);
        case TrnY:
            return text(texts->longitudinal);
        case TrnZ:
            return text(texts->sagittal);
        default:
            return QString();
    }
}

void Readouts::setMode(int newMode, bool reset) {
    if (!fields[0]) return;
    if (reset)
        for (QDoubleSpinBox* f : fields) {
            // Signals are blocked so that the zero is not taken for a number typed by the user.
            const QSignalBlocker block(f);
            f->setValue(0.0);
        }
    mode = newMode;
    // Mode 2 shows all three distances. The middle label and suffix are set again because a
    // rotation uses the same widgets.
    if (newMode == 2) {
        for (int i = 0; i < 3; ++i) {
            labels[i]->setVisible(true);
            fields[i]->setVisible(true);
        }
        labels[1]->setText(text(texts->longitudinal));
        fields[1]->setSuffix(text(texts->millimetres));
        return;
    }
    // Mode 1 shows the middle field alone, in degrees.
    if (newMode == 1) {
        for (int i = 0; i < 3; ++i) {
            labels[i]->setVisible(i == 1);
            fields[i]->setVisible(i == 1);
        }
        fields[1]->setSuffix(QStringLiteral("\u00b0"));
        return;
    }
    for (int i = 0; i < 3; ++i) {
        labels[i]->setVisible(false);
        fields[i]->setVisible(false);
    }
    // With the fields hidden, the next typed number is measured from zero.
    values = {0.0f, 0.0f, 0.0f};
}

void Readouts::show(int kind, float dx, float value, float dz) {
    if (!fields[0]) return;
    const QSignalBlocker b0(fields[0]), b1(fields[1]), b2(fields[2]);
    if (kind != currentKind) {
        const bool wasRotation = isRotation(currentKind);
        currentKind = kind;
        if (isRotation(kind)) labels[1]->setText(label(kind));
        // Angles and distances never add up in one field.
        if (isRotation(kind) || wasRotation)
            for (int i = 0; i < 3; ++i) {
                fields[i]->setValue(0.0);
                values[i] = 0.0f;
            }
    }
    // Field and remembered value are written together, or the next typed number would give a wrong
    // difference.
    const auto put = [this](int i, float v) {
        fields[i]->setValue(v);
        values[i] = v;
    };
    switch (kind) {
        case ViewPan:
            put(0, dx);
            put(1, value);
            put(2, dz);
            break;
        case RotXY:
        case RotYZ:
        case RotZX:
        case TrnY:
            put(1, value);
            break;
        case TrnX:
            put(0, value);
            break;
        case TrnZ:
            // This field shows the opposite sign: a move of 1.5 appears as -1.5. typedMove turns
            // it back.
            put(2, -value);
            break;
        default:
            break;
    }
}

// Returns the change since the remembered value, not the typed value itself. False means the field
// is not one of the three or the number is unusable, and then nothing is remembered.
bool Readouts::typedMove(const QObject* field, double value, int& handleKind, double& change) {
    if (!field || !fields[0]) return false;
    if (!std::isfinite(value)) {
        LOG(WARNING) << "Movement fields: a value that is not finite moves nothing";
        return false;
    }
    if (field == fields[0]) {
        change = value - double(values[0]);
        currentKind = handleKind = TrnX;
        values[0] = float(value);
    } else if (field == fields[1]) {
        change = value - double(values[1]);
        if (isRotation(currentKind)) {
            // The field holds degrees and the move needs radians: from 10 to 40 the change is 30
            // degrees, about 0.524.
            change *= kRadiansPerDegree;
            handleKind = currentKind;
        } else {
            currentKind = handleKind = TrnY;
        }
        values[1] = float(value);
    } else if (field == fields[2]) {
        // Going from 1 to 3 gives -2, matching the sign used in show.
        change = -(value - double(values[2]));
        currentKind = handleKind = TrnZ;
        values[2] = float(value);
    } else {
        return false;
    }
    return true;
}

QString Readouts::translationMessage(int kind, float value) const {
    return text(texts->translationMessage).arg(label(kind)).arg(value, 0, 'f', 2);
}

QString Readouts::rotationMessage(int kind, float degrees) const {
    return text(texts->rotationMessage).arg(label(kind)).arg(degrees, 0, 'f', 2);
}

QString Readouts::movementMessage(int kind, float dx, float dy, float dz) const {
    return text(texts->movementMessage)
        .arg(label(kind))
        .arg(dx, 0, 'f', 2)
        .arg(dy, 0, 'f', 2)
        .arg(dz, 0, 'f', 2);
}

}  // namespace movementfields
