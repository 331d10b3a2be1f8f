// Clean and formatted: a comment may name SIGNAL() and std::thread, and the core count is no thread.
#include <QObject>
#include <thread>

unsigned cores() {
    return std::thread::hardware_concurrency();
}

void wire(QObject* a, QObject* b) {
    QObject::connect(a, &QObject::destroyed, b, &QObject::deleteLater);
}
