// Planted: a string connect.
#include <QObject>

void wire(QObject* a, QObject* b) {
    QObject::connect(a, SIGNAL(x()), b, SLOT(y()));
}
