// An editable combo box for picking one entry of a fixed list by typing: a pop-up offers every entry that
// contains the typed text, whatever its case; the box marks itself invalid (property "valid") while no
// entry contains it, and settles on an entry of the list when the field is left or the pop-up closes.
#pragma once

#include <QComboBox>

class QCompleter;

class AutoSelectComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit AutoSelectComboBox(QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private slots:
    void updateColor(const QString& text);
    void selectFirstMatch();

private:
    void setValid(bool valid);
    void onPicked(const QString& text);
    void onEditingFinished();

    QCompleter* m_completer = nullptr;
    bool m_skipAutoSelect = false;
    int m_lastValidIndex = 0;
};
