// The movement fields of the positioning pages: three fields ("Transversal", the middle field,
// "Sagittal") that show what the last handle of the edited element has done, millimetres for the
// translations and degrees for a rotation, and take typed moves. The form leaves the fields at the spin
// box's default range of 0 to 99.99: they get signed ranges here.
//
// Readouts keeps what the fields show: the mode (1 rotation, only the middle field; 2 translation, all
// three; else none), the value last shown in each field and the kind of the last handle. The Sagittal
// field shows the Z translation negated. The commands own the handles and do the moves. The texts are
// the command's own: each lists them with QT_TRANSLATE_NOOP in its class's context (lupdate only finds
// literal texts there) and the read-outs translate them in that context when shown.
#pragma once

#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QString>
#include <array>
#include <initializer_list>

class QLabel;

namespace movementfields {

constexpr double kRange = 999.99;
constexpr int kDecimals = 2;
constexpr double kStep = 0.1;
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

// The handle kinds of the edited elements.
enum HandleKind { ViewPan = 0, RotXY = 2, RotYZ = 3, RotZX = 4, TrnX = 5, TrnY = 6, TrnZ = 7 };

inline bool isRotation(int kind) {
    return kind == RotXY || kind == RotYZ || kind == RotZX;
}

inline void setSignedRanges(std::initializer_list<QDoubleSpinBox*> fields) {
    for (QDoubleSpinBox* box : fields) {
        const QSignalBlocker block(box);
        box->setDecimals(kDecimals);
        box->setRange(-kRange, kRange);
        box->setSingleStep(kStep);
    }
}

// Source texts in the translation context `context`.
struct ReadoutTexts {
    const char* context;
    // The labels by handle kind.
    const char* movement;           // ViewPan
    const char* sagittalAngle;      // RotXY
    const char* transversalAngle;   // RotYZ
    const char* longitudinalAngle;  // RotZX
    const char* transversal;        // TrnX
    const char* longitudinal;       // TrnY
    const char* sagittal;           // TrnZ
    const char* millimetres;        // the middle field's suffix for a translation
    // The scene messages: label and value; label and angle; label and the three offsets.
    const char* translationMessage;
    const char* rotationMessage;
    const char* movementMessage;
};

class Readouts {
public:
    // The texts must outlive the read-outs.
    explicit Readouts(const ReadoutTexts& texts) : texts(&texts) {}
    void attach(std::array<QLabel*, 3> labelWidgets, std::array<QDoubleSpinBox*, 3> fieldWidgets);

    // "Movement", "Sagittal angle", ... for the kind; empty for a kind without a label.
    QString label(int kind) const;
    // reset: the fields to 0 first. Modes other than 1 and 2 hide everything and forget the values.
    void setMode(int newMode, bool reset);
    // What a handle event shows, the fields' signals blocked; a change between a rotation and any other
    // kind starts the fields from 0.
    void show(int kind, float dx, float value, float dz);
    // A value typed into one of the fields: the kind of the handle to move and the change (radians after
    // a rotation), the value kept as shown. False, keeping nothing, for another sender or a value that is
    // not finite.
    bool typedMove(const QObject* field, double value, int& handleKind, double& change);
    // The scene messages of a drag.
    QString translationMessage(int kind, float value) const;
    QString rotationMessage(int kind, float degrees) const;
    QString movementMessage(int kind, float dx, float dy, float dz) const;

    int mode = 0;
    std::array<float, 3> values{};
    // None yet: the first handle selection always updates the read-outs.
    int currentKind = -1;

private:
    QString text(const char* source) const;

    const ReadoutTexts* texts;
    std::array<QLabel*, 3> labels{};
    std::array<QDoubleSpinBox*, 3> fields{};
};

}  // namespace movementfields
