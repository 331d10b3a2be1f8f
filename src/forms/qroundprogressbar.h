// A round progress indicator: the value fills a circle clockwise from twelve o'clock as it goes from 0 to
// 100, and the number stands in the middle.
//
//   value, setValue(double)      the shown percentage, held within 0..100 (a NaN is ignored); "value" is a
//                                property, so a QPropertyAnimation can move it
//   setDecimals(int)             decimals of the number in the middle (default 1, negative counts as 0)
//   setBarStyle(BarStyle)        Donut: a filled ring; Pie: a filled disc sector; Line: a thin circle with
//                                the value drawn over it as an arc (default Donut)
//   setOutlinePenWidth(double)   width of the circle's outline; in the Line style, of the thin circle
//   setDataPenWidth(double)      width of the value's arc in the Line style
//
// Colours come from the palette of the widget's current colour group: Window behind everything, Base for
// the part not reached yet, Highlight for the value, Text for the number.
#pragma once

#include <QWidget>

class QRoundProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double value READ value WRITE setValue)

public:
    enum BarStyle { Donut = 0, Pie = 1, Line = 2 };
    Q_ENUM(BarStyle)

    explicit QRoundProgressBar(QWidget* parent = nullptr);

    double value() const { return m_value; }
    int decimals() const { return m_decimals; }
    BarStyle barStyle() const { return m_barStyle; }
    double outlinePenWidth() const { return m_outlinePenWidth; }
    double dataPenWidth() const { return m_dataPenWidth; }

public slots:
    void setValue(double value);
    void setDecimals(int decimals);
    void setBarStyle(QRoundProgressBar::BarStyle style);
    void setOutlinePenWidth(double width);
    void setDataPenWidth(double width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_value = 0.0;
    int m_decimals = 1;
    BarStyle m_barStyle = Donut;
    double m_outlinePenWidth = 1.0;
    double m_dataPenWidth = 1.0;
};
