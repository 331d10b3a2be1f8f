// The installer download's memory: a large body whose size neither the feed nor the server announces
// (no Content-Length, the connection closes at its end), served over loopback https by a server on its
// own thread, written into the partial file by the download window. Reports the growth of the process's
// peak resident set over the download (peak_rss_growth_MB, from getrusage's ru_maxrss) beside the body's
// size and the rate. One download per run: the peak only ever rises, so a second one would hide behind
// the first.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "bench_meshes.h"
#include "dialogs/update/downloader.h"
#include "temporary_home.h"

namespace {

// Serves every GET with `total` bytes and no length, keeping at most a few MiB queued in the socket,
// encrypted or not (the server shares the process whose memory is measured).
class BodyServer : public QObject {
public:
    qint64 total = 0;
    std::unique_ptr<QSslServer> server;  // made on the server's thread

    // Must run on the thread this object lives on, because the QSslServer made here belongs to the
    // thread that creates it. Port 0 lets the system pick a free port, which the caller reads back
    // afterwards.
    bool listen(const QSslCertificate& certificate, const QSslKey& key) {
        server = std::make_unique<QSslServer>();
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(certificate);
        tls.setPrivateKey(key);
        // The server asks its clients for no certificate. This touches only the server's side; the
        // client's check of the server is configured separately.
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(tls);
        piece = QByteArray(1 << 20, '\0');
        // The product wraps modulo 2^32 and its top byte is kept: i = 1 gives 0x9E, i = 2 gives
        // 0x3C.
        for (int i = 0; i < piece.size(); ++i)
            piece[i] = char((i * 2654435761u) >> 24);
        connect(server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (auto* socket = qobject_cast<QSslSocket*>(server->nextPendingConnection()))
                serve(socket);
        });
        return server->listen(QHostAddress::LocalHost, 0);
    }

private:
    QByteArray piece;

    void serve(QSslSocket* socket) {
        auto request = std::make_shared<QByteArray>();
        // Shared by the two lambdas below, which outlive this call; they are released when the
        // socket and its connections go.
        auto sent = std::make_shared<qint64>(-1);  // -1: the headers are not sent yet
        auto feed = [this, socket, sent] {
            // The TLS handshake also writes encrypted bytes and so triggers this lambda; without
            // the check the body could start before the headers.
            if (*sent < 0) return;
            // The limit is tested before each write of up to 1 MiB, so just under 4 MiB queued may
            // still grow to just under 5 MiB.
            while (*sent < total &&
                   socket->bytesToWrite() + socket->encryptedBytesToWrite() < 4 * piece.size()) {
                const qint64 n = qMin<qint64>(piece.size(), total - *sent);
                socket->write(piece.constData(), n);
                *sent += n;
            }
            // The close is the client's only sign of the body's end, so it waits until both the
            // plain and the encrypted queue are empty.
            if (*sent >= total && socket->bytesToWrite() + socket->encryptedBytesToWrite() == 0)
                socket->disconnectFromHost();
        };
        // A request may arrive in several reads, so it is collected until the blank line that ends
        // its headers. Anything read after that is ignored.
        connect(socket, &QSslSocket::readyRead, socket, [socket, request, sent, feed] {
            request->append(socket->readAll());
            if (*sent >= 0 || !request->contains("\r\n\r\n")) return;
            socket->write(
                "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n");
            *sent = 0;
            feed();
        });
        // Each write to the network shrinks the queue, and this signal then refills it; after the
        // first feed nothing else drives the transfer.
        connect(socket, &QSslSocket::encryptedBytesWritten, socket, feed);
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    }
};

// True only for a normal exit with code 0. A program that cannot start, crashes or takes over 60 s
// gives false.
bool openssl(const QStringList& arguments) {
    QProcess process;
    process.start("openssl", arguments);
    return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

void BM_DownloadWithoutAnnouncedSize(benchmark::State& state) {
    // The argument counts MiB: 1000 becomes 1,048,576,000 bytes. Widening to qint64 comes before
    // the shift, so 2048 MiB and more would fit too.
    const qint64 bytes = qint64(benchdata::size(long(state.range(0)), 8)) << 20;
    QTemporaryDir keys;
    const QString cert = keys.filePath("cert.pem"), key = keys.filePath("key.pem");
    // The URL below names the server by its IP address, so the certificate must carry that address
    // as a subject alternative name. The key is left unencrypted because it is read without a
    // passphrase.
    if (!openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                  "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=synthetic update server",
                  "-addext", "subjectAltName=IP:127.0.0.1"})) {
        state.SkipWithError("the openssl CLI did not make the server's certificate");
        return;
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(cert);
    QFile keyFile(key);
    if (certificates.isEmpty() || !keyFile.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the server's certificate cannot be read");
        return;
    }
    const QSslKey privateKey(keyFile.readAll(), QSsl::Ec);
    QSslConfiguration trusted = QSslConfiguration::defaultConfiguration();
    // The certificate is self-signed, so it has to be its own root for a client using the default
    // configuration to accept it.
    trusted.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(trusted);

    QThread thread;
    // From here on every path must reach the wait at the end: destroying a QThread that still runs
    // aborts the program.
    thread.start();
    auto* server = new BodyServer;
    server->moveToThread(&thread);
    // Set before listening starts; with a total of 0 a connection would be closed right after its
    // headers.
    server->total = bytes;
    bool listening = false;
    // The blocking call returns once the lambda has run, so it may refer to locals of this
    // function.
    QMetaObject::invokeMethod(
        server, [&] { listening = server->listen(certificates.first(), privateKey); },
        Qt::BlockingQueuedConnection);
    quint16 port = 0;
    QMetaObject::invokeMethod(
        server, [&] { port = server->server->serverPort(); }, Qt::BlockingQueuedConnection);

    // Message boxes handed to this hook are answered with Ok unseen, so none waits for a user.
    updateui::prompt = [](QMessageBox&) { return int(QMessageBox::Ok); };
    double growth = 0, seconds = 0;
    QString failure;
    for (auto _ : state) {
        if (!listening) break;
        Downloader downloader;
        downloader.setFileName("setup.bin");
        downloader.setExpectedBytesSize(0);
        downloader.setUseCustomInstallProcedures(true);  // placed, not verified: the transfer is measured
        QString placed;
        QObject::connect(&downloader, &Downloader::downloadFinished,
                         [&](const QString&, const QString& path) { placed = path; });
        // The peak so far, not the current use: if setup peaked at 90 MB and use fell back to 70,
        // the first 20 MB of the download do not show.
        const double before = benchdata::peakRssMb();
        QElapsedTimer clock;
        clock.start();
        downloader.startDownload(QUrl(QStringLiteral("https://127.0.0.1:%1/setup.bin").arg(port)));
        // Ends on a placed file, an error or 600 s. The nested loop delivers this thread's events
        // in slices of about 20 ms, so the end may be noticed that much late.
        while (placed.isEmpty() && downloader.lastError().isEmpty() && clock.elapsed() < 600000) {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        }
        seconds = clock.elapsed() / 1000.0;
        growth = benchdata::peakRssMb() - before;
        state.SetIterationTime(seconds);
        if (placed.isEmpty()) {
            failure = downloader.lastError().isEmpty() ? QStringLiteral("no end within 600 s")
                                                       : downloader.lastError();
        } else if (QFileInfo(placed).size() != bytes) {
            // With no announced length an early close looks like a normal end; comparing sizes
            // exposes a cut-off body.
            failure = QStringLiteral("the installer arrived with %1 of %2 bytes")
                          .arg(QFileInfo(placed).size())
                          .arg(bytes);
        }
        QFile::remove(placed);
    }
    // The server and its sockets must be destroyed on their own thread, and before quit: once the
    // event loop has ended, a blocking call would never return.
    QMetaObject::invokeMethod(
        server, [server] { delete server; }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
    if (!listening) {
        state.SkipWithError("the loopback server did not listen");
        return;
    }
    if (!failure.isEmpty()) {
        state.SkipWithError(failure.toStdString().c_str());
        return;
    }
    state.counters["body_MB"] = double(bytes) / (1 << 20);
    state.counters["peak_rss_growth_MB"] = growth;
    state.counters["MB_per_s"] = seconds > 0 ? double(bytes) / (1 << 20) / seconds : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The platform and the temporary home are settled before QApplication is constructed, which
    // reads the platform variable then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    if (!useTemporaryHome(home)) {
        std::fprintf(stderr, "bench_update_download: no temporary home\n");
        return 1;
    }
    QApplication app(argc, argv);
    // Manual time reports what SetIterationTime was given, leaving out the key and server setup.
    // Repetitions asked for on the command line would still run in this process, with the peak
    // already raised.
    benchmark::RegisterBenchmark("DownloadWithoutAnnouncedSize", BM_DownloadWithoutAnnouncedSize)
        ->Arg(1000)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
