// The local UDP listener: the datagram format, one signal per datagram, and the fallback port. Real
// sockets on the loopback ports, all in one test so that no two cases hold the ports at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>
#include <memory>
#include <utility>
#include <vector>

#include "app/udplistener.h"

namespace {

using Received = std::vector<std::pair<int, QString>>;

Received sendAndCollect(UDPCom& listener, quint16 port, const std::vector<QByteArray>& datagrams,
                        size_t expected) {
    Received received;
    QObject::connect(&listener, &UDPCom::command, &listener,
                     [&](int code, const QString& content) { received.emplace_back(code, content); });
    QUdpSocket sender;
    for (const QByteArray& datagram : datagrams)
        sender.writeDatagram(datagram, QHostAddress::LocalHost, port);
    QElapsedTimer clock;
    clock.start();
    // A short grace period after the expected count shows that nothing more arrives.
    qint64 graceFrom = -1;
    while (clock.elapsed() < 3000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (received.size() >= expected && graceFrom < 0) graceFrom = clock.elapsed();
        if (graceFrom >= 0 && clock.elapsed() - graceFrom > 150) break;
    }
    QObject::disconnect(&listener, &UDPCom::command, &listener, nullptr);
    return received;
}

TEST(UdpListenerTest, DatagramsBecomeCommandsOnThePrimaryThenTheFallbackPort) {
    std::unique_ptr<QObject> created(UDPCom::staticMetaObject.newInstance());
    auto* listener = qobject_cast<UDPCom*>(created.get());
    ASSERT_NE(listener, nullptr) << "created by its type";
    EXPECT_EQ(listener->parent(), nullptr);

    struct Case {
        const char* name;
        QByteArray datagram;
        Received expected;
    };
    const std::vector<Case> cases{
        {"open a file", "01/home/u/case.3dw", {{1, "/home/u/case.3dw"}}},
        {"bring to front", "00", {{0, ""}}},
        {"no number", "ab rest", {{0, " rest"}}},
        {"other code", "02x", {{2, "x"}}},
        {"UTF-8 path", QString("01/tmp/caso \u00e8.3dw").toUtf8(), {{1, QString("/tmp/caso \u00e8.3dw")}}},
        {"one character", "1", {}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sendAndCollect(*listener, 62554, {c.datagram}, c.expected.size()), c.expected);
    }

    const Received burst = sendAndCollect(*listener, 62554, {"00", "01/a", "01/b"}, 3);
    EXPECT_EQ(burst, (Received{{0, ""}, {1, "/a"}, {1, "/b"}})) << "each datagram is announced once";

    // The port taken by a socket that does not share it: a second listener moves to 62555.
    created.reset();
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::LocalHost, 62554, QAbstractSocket::DontShareAddress));
    UDPCom fallback;
    EXPECT_EQ(sendAndCollect(fallback, 62555, {"00"}, 1), (Received{{0, ""}}));
}

}  // namespace
