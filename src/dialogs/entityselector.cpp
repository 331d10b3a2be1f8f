/*
 * Puts a list into a titled group box and passes its row changes on, so that users of the widget
 * need not connect to the list itself.
 */
#include "dialogs/entityselector.h"

#include <QGroupBox>
#include <QListWidget>
#include <QVBoxLayout>

#include "dialogs/settingsdialogs.h"

EntitySelector::EntitySelector(QWidget* parent, const QString& title)
    : QWidget(parent), m_groupBox(new QGroupBox(title, this)), m_list(new QListWidget(m_groupBox)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_groupBox);
    m_groupBox->setMaximumWidth(270);

    auto* inner = new QVBoxLayout(m_groupBox);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_list);
    // Without focus the arrow keys never move the selection.
    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMaximumWidth(254);

    // Connected signal to signal: the row goes out unchanged, also when code rather than a click
    // moves it.
    listConnections << connect(m_list, &QListWidget::currentRowChanged, this,
                               &EntitySelector::selectionChanged);
}

EntitySelector::~EntitySelector() {
    dropConnections(listConnections);
}
