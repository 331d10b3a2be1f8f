// Two-character FDI tooth numbers as the indirect-bonding tools use them: quadrant digit, then position
// digit. Widgets and scene elements of a tooth end their names with its number.
#pragma once

#include <QString>
#include <QStringList>

namespace toothids {

// The quadrant digit read as a number; 0 when it does not parse.
inline int quadrantOf(const QString& tooth) {
    bool ok = false;
    const int q = tooth.left(1).toInt(&ok);
    return ok ? q : 0;
}

// The position digit read as a number; 0 when it does not parse.
inline int typeOf(const QString& tooth) {
    bool ok = false;
    const int t = tooth.right(1).toInt(&ok);
    return ok ? t : 0;
}

// Quadrants 1 and 2; a number that does not parse reads as quadrant 0 and so counts as upper.
inline bool isUpperTooth(const QString& tooth) {
    return quadrantOf(tooth) < 3;
}

// "1.6" for "16".
inline QString toothLabel(const QString& tooth) {
    return tooth.left(1) + QLatin1Char('.') + tooth.mid(1, 1);
}

// The 32 teeth in the order of the page's button lists: the upper arch before the lower, each arch from
// the right molar over the midline to the left molar.
inline const QStringList& pageToothOrder() {
    static const QStringList teeth = [] {
        QStringList t;
        for (int p = 8; p >= 1; --p)
            t << QStringLiteral("1%1").arg(p);
        for (int p = 1; p <= 8; ++p)
            t << QStringLiteral("2%1").arg(p);
        for (int p = 8; p >= 1; --p)
            t << QStringLiteral("3%1").arg(p);
        for (int p = 1; p <= 8; ++p)
            t << QStringLiteral("4%1").arg(p);
        return t;
    }();
    return teeth;
}

}  // namespace toothids
