/*
 * Keeps free typing in step with a fixed list of entries. Each edit is tested against the
 * completer to set the valid mark; a pick, a finished edit or the closing of the pop-up then
 * settles the selection. m_lastValidIndex remembers the last real selection as the fallback for
 * text that matches nothing, and m_skipAutoSelect lets a pick suppress the search that a closing
 * pop-up would queue.
 */
#include "forms/autoselectcombobox.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDebug>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QTimer>

AutoSelectComboBox::AutoSelectComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // Without this, Enter would add the typed text to the list.
    setInsertPolicy(QComboBox::NoInsert);
    m_completer = new QCompleter(model(), this);
    m_completer->setCaseSensitivity(Qt::CaseInsensitive);
    m_completer->setFilterMode(Qt::MatchContains);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    setCompleter(m_completer);
    m_completer->popup()->installEventFilter(this);

    connect(m_completer, qOverload<const QString&>(&QCompleter::activated), this,
            &AutoSelectComboBox::onPicked);
    connect(lineEdit(), &QLineEdit::textEdited, this, &AutoSelectComboBox::updateColor);
    connect(lineEdit(), &QLineEdit::editingFinished, this, &AutoSelectComboBox::onEditingFinished);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) m_lastValidIndex = index;
    });
}

void AutoSelectComboBox::setValid(bool valid) {
    setProperty("valid", valid ? "true" : "false");
    // Rules on the property apply only after a fresh polish.
    style()->unpolish(this);
    style()->polish(this);
}

void AutoSelectComboBox::updateColor(const QString& text) {
    if (text.trimmed().isEmpty()) {
        setValid(true);
        return;
    }
    // completionCount() answers for the prefix set last, so the prefix has to go in first.
    m_completer->setCompletionPrefix(text);
    setValid(m_completer->completionCount() > 0);
}

void AutoSelectComboBox::selectFirstMatch() {
    const QString text = lineEdit()->text().trimmed();
    if (!text.isEmpty()) {
        int found = -1;
        // The first entry in list order wins: with "Dark red" ahead of "Red", typing "red" finds
        // "Dark red".
        for (int i = 0; i < count() && found < 0; ++i)
            if (itemText(i).contains(text, Qt::CaseInsensitive)) found = i;
        if (found >= 0)
            setCurrentIndex(found);
        else if (m_lastValidIndex >= 0 && m_lastValidIndex < count())
            setCurrentIndex(m_lastValidIndex);
    }
    // Text set by code does not emit textEdited, so updateColor would not clear the mark here.
    setValid(true);
}

void AutoSelectComboBox::onPicked(const QString& text) {
    m_skipAutoSelect = true;
    if (const int index = findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive); index >= 0)
        setCurrentIndex(index);
    setValid(true);
}

void AutoSelectComboBox::onEditingFinished() {
    qDebug() << "EditingFinished";
    // An exact entry is tried first; otherwise "Red" could settle on an earlier "Dark Red" that
    // merely contains it.
    if (const int index = findText(currentText(), Qt::MatchExactly); index >= 0)
        setCurrentIndex(index);
    else
        selectFirstMatch();
}

bool AutoSelectComboBox::eventFilter(QObject* object, QEvent* event) {
    if (object == m_completer->popup() && event->type() == QEvent::Hide) {
        // The box is the context: a box deleted before the queued call runs cancels it.
        if (!m_skipAutoSelect) QTimer::singleShot(0, this, &AutoSelectComboBox::selectFirstMatch);
        // The flag covers one closing only; the next one searches again unless another pick sets
        // it.
        m_skipAutoSelect = false;
    }
    return QObject::eventFilter(object, event);
}
