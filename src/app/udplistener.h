// UDPCom: a listener for short local commands, announced with the signal of the application object's
// command slot. The application creates none and connects nothing to it.
//
// It binds to 127.0.0.1 port 62554, or 62555 when that is taken (neither: it exists and hears nothing).
// A datagram is UTF-8 text: its first two characters are the decimal code (0 when they are no number),
// the rest is the content (for code 1 a file path). Each notification of the socket reads one datagram;
// one shorter than two characters is dropped. The sender is not checked: anything that reaches the
// loopback port may send.
//
// Created by type: UDPCom::staticMetaObject.newInstance(). Lives on the thread that creates it.
#pragma once

#include <QObject>
#include <QString>

class QUdpSocket;

class UDPCom : public QObject {
    Q_OBJECT

public:
    Q_INVOKABLE explicit UDPCom(QObject* parent = nullptr);
    ~UDPCom() override;

signals:
    void command(int code, const QString& content);

private slots:
    void readyRead();

private:
    QUdpSocket* socket = nullptr;
};
