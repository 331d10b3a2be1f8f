// A titled list from which one row can be chosen; reports the current row.
#pragma once

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QWidget>

class QGroupBox;
class QListWidget;

class EntitySelector : public QWidget {
    Q_OBJECT
public:
    explicit EntitySelector(QWidget* parent = nullptr, const QString& title = QStringLiteral("Group"));
    ~EntitySelector() override;

    QGroupBox* groupBox() const { return m_groupBox; }
    QListWidget* listWidget() const { return m_list; }

signals:
    // The new current row; -1 when the list has none.
    void selectionChanged(int row);

private:
    QGroupBox* m_groupBox;
    QListWidget* m_list;
    QList<QMetaObject::Connection> listConnections;
};
