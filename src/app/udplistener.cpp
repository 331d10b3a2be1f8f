/*
 * Turns datagrams from a loopback socket into command signals; the owning thread needs a running
 * event loop, because the socket's notifications drive readyRead.
 */
#include "app/udplistener.h"

#include <QHostAddress>
#include <QUdpSocket>

UDPCom::UDPCom(QObject* parent) : QObject(parent), socket(new QUdpSocket(this)) {
    if (!socket->bind(QHostAddress::LocalHost, 62554)) socket->bind(QHostAddress::LocalHost, 62555);
    connect(socket, &QUdpSocket::readyRead, this, &UDPCom::readyRead);
}

UDPCom::~UDPCom() {
    disconnect(socket, &QUdpSocket::readyRead, this, &UDPCom::readyRead);
    delete socket;
}

void UDPCom::readyRead() {
    const qint64 size = socket->pendingDatagramSize();
    // -1 means nothing is waiting; an empty datagram gives 0 and is still read, which takes it off
    // the queue.
    if (size < 0) return;
    QByteArray buffer(size, Qt::Uninitialized);
    QHostAddress sender;
    quint16 senderPort = 0;
    if (socket->readDatagram(buffer.data(), size, &sender, &senderPort) < 0) return;
    const QString text = QString::fromUtf8(buffer);
    if (text.size() < 2) return;
    // "01/tmp/a" gives code 1 and content "/tmp/a".
    emit command(text.left(2).toInt(nullptr, 10), text.mid(2));
}
