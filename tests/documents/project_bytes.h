// Project files written byte by byte, without QDataStream: the layouts the tests expect, so that the
// encoder is checked against the format rather than against itself, and files of older format versions
// and damaged ones can be made.
#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <cstring>
#include <vector>

#include "documents/processprefs.h"

class Bytes {
public:
    QByteArray data;

    Bytes& i8(int v) {
        data.append(char(v));
        return *this;
    }
    Bytes& i32(qint32 v) {
        for (int s = 24; s >= 0; s -= 8)
            data.append(char((quint32(v) >> s) & 0xFF));
        return *this;
    }
    Bytes& u16(quint16 v) {
        data.append(char(v >> 8)).append(char(v & 0xFF));
        return *this;
    }
    Bytes& i64(qint64 v) {
        for (int s = 56; s >= 0; s -= 8)
            data.append(char((quint64(v) >> s) & 0xFF));
        return *this;
    }
    // A float on disk: the double it widens to.
    Bytes& f(float v) {
        const double d = v;
        quint64 bits;
        std::memcpy(&bits, &d, 8);
        return i64(qint64(bits));
    }
    Bytes& p(float x, float y, float z) { return f(x).f(y).f(z); }
    Bytes& b(bool v) { return i8(v ? 1 : 0); }
    Bytes& s(const QString& text) {
        if (text.isNull()) return i32(-1);
        i32(qint32(text.size() * 2));
        for (QChar c : text)
            u16(c.unicode());
        return *this;
    }
    // An RGB colour from 8-bit components: kind 1 (QColor::Rgb), alpha, red, green, blue, pad; each component
    // x 257.
    Bytes& rgb(int r, int g, int bl, int a = 255) {
        return i8(1).u16(a * 257).u16(r * 257).u16(g * 257).u16(bl * 257).u16(0);
    }
    Bytes& raw(const QByteArray& bytes) {
        data.append(bytes);
        return *this;
    }
    // A framed record: version, body size, body.
    Bytes& record(qint32 version, const Bytes& body) {
        return i32(version).i64(body.data.size()).raw(body.data);
    }
};

// The settings block as a file of format version v lays it out (the values of `p`, legacyFlag for the
// bool of versions 8 to 18).
inline Bytes settingsBlock(int v, int scheme, const ProcessPrefs& p, const QString& name,
                           const QString& email, bool legacyFlag = false) {
    Bytes out;
    out.i32(scheme);
    if (v >= 5)
        out.f(p.extOffset)
            .f(p.intOffset)
            .f(p.armsRFRadius)
            .f(p.minDistance)
            .f(p.armsReserved)
            .f(p.supportsRadius);
    if (v >= 6) out.s(name);
    if (v >= 7) out.s(email);
    if (v >= 8 && v <= 18) out.b(legacyFlag);
    if (v >= 9) out.f(p.quillonMinDistance);
    if (v >= 10)
        out.f(p.retainerExtOffset).f(p.retainerIntOffset).f(p.retainerSupportsRadius).f(p.armsTBLowRadius);
    if (v >= 11) out.b(p.securityChecksDisabled);
    if (v >= 12) out.f(p.armsTBRadius);
    if (v >= 14) out.f(p.extOffsetExt).f(p.intOffsetExt);
    if (v >= 15) out.b(p.undercutsCorrectionDisabled);
    if (v >= 16) out.f(p.tArmsWidth2);
    if (v >= 17) out.f(p.faceOffset);
    if (v >= 18) out.f(p.frontThickness).f(p.chinThickness);
    if (v >= 19) out.i32(p.tadRingType);
    if (v >= 20) out.f(p.tArmsWidth4);
    if (v >= 22) out.f(p.tadsExtRadius);
    if (v >= 23)
        out.f(p.tubeLength)
            .f(p.tubeWidth)
            .f(p.tubeHeight)
            .f(p.tubeFilletRadius)
            .f(p.tubeHoleWidth)
            .f(p.tubeHoleHeight);
    if (v >= 24) out.f(p.tadRingHeight);
    if (v >= 25) out.f(p.supportsTadsRadius);
    return out;
}

// The float fields of the record, in declaration order but for the spare one.
inline const std::vector<float ProcessPrefs::*>& prefsFloatFields() {
    static const std::vector<float ProcessPrefs::*> fields = {&ProcessPrefs::extOffset,
                                                              &ProcessPrefs::intOffset,
                                                              &ProcessPrefs::extOffsetExt,
                                                              &ProcessPrefs::intOffsetExt,
                                                              &ProcessPrefs::armsRFRadius,
                                                              &ProcessPrefs::tArmsWidth2,
                                                              &ProcessPrefs::tArmsWidth4,
                                                              &ProcessPrefs::armsReserved,
                                                              &ProcessPrefs::minDistance,
                                                              &ProcessPrefs::quillonMinDistance,
                                                              &ProcessPrefs::supportsRadius,
                                                              &ProcessPrefs::supportsTadsRadius,
                                                              &ProcessPrefs::retainerExtOffset,
                                                              &ProcessPrefs::retainerIntOffset,
                                                              &ProcessPrefs::retainerSupportsRadius,
                                                              &ProcessPrefs::armsTBLowRadius,
                                                              &ProcessPrefs::armsTBRadius,
                                                              &ProcessPrefs::faceOffset,
                                                              &ProcessPrefs::frontThickness,
                                                              &ProcessPrefs::chinThickness,
                                                              &ProcessPrefs::tadsExtRadius,
                                                              &ProcessPrefs::tadRingHeight,
                                                              &ProcessPrefs::tubeLength,
                                                              &ProcessPrefs::tubeWidth,
                                                              &ProcessPrefs::tubeFilletRadius,
                                                              &ProcessPrefs::tubeHeight,
                                                              &ProcessPrefs::tubeHoleWidth,
                                                              &ProcessPrefs::tubeHoleHeight};
    return fields;
}

// Every field different from its default and from the others, so that a swapped pair shows.
inline ProcessPrefs distinctPrefs() {
    ProcessPrefs p;
    float value = 0.125f;
    for (float ProcessPrefs::*field : prefsFloatFields())
        p.*field = (value += 0.25f);
    p.tadRingType = 2;
    p.securityChecksDisabled = true;
    p.undercutsCorrectionDisabled = true;
    return p;
}

// Index of the first float field that differs, or -1; the int and the flags must match too (-2).
inline int firstDifferentField(const ProcessPrefs& a, const ProcessPrefs& b) {
    const auto& fields = prefsFloatFields();
    for (size_t i = 0; i < fields.size(); ++i)
        if (a.*fields[i] != b.*fields[i]) return int(i);
    if (a.tadRingType != b.tadRingType || a.securityChecksDisabled != b.securityChecksDisabled ||
        a.undercutsCorrectionDisabled != b.undercutsCorrectionDisabled ||
        a.spareParameter != b.spareParameter)
        return -2;
    return -1;
}

// A file of format version v with no elements: magic, version, six zero counts, the note count when
// the version has notes, the settings.
inline Bytes emptyProject(int v, const Bytes& settings) {
    Bytes out;
    out.i32(qint32(0xDADAC0C0u)).i32(v);
    for (int g = 0; g < 6; ++g)
        out.i32(0);
    if (v >= 12) out.i32(0);
    return out.raw(settings.data);
}
