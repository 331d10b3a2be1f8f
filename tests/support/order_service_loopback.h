// A stand-in for the production service on 127.0.0.1, in this process: an HTTP/1.1 server over TLS
// (QSslServer) or plain TCP that records each request and answers it through a handler the test sets.
//
//   OrderTestCertificates   a throwaway CA and two leaves it signs, made with the openssl CLI: one for
//                           "localhost" and 127.0.0.1, one for another name only (a host-name mismatch).
//   OrderServiceServer      start(certificate, key) serves https, start() plain http; requests() holds what
//                           arrived; stop() (also the destructor) closes it and every connection. With
//                           answers false it records each request and never answers (a stalled service).
//   formParts(request)      the parts of a multipart/form-data body, in order.
//   waitUntil(done, ms)     runs the event loop until done() holds or ms pass (bounded).
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <functional>
#include <memory>

namespace orderloopback {

// The condition is tested before any waiting, so one that already holds returns true without
// running the event loop, and the limit is tested only between slices of about 10 ms.
inline bool waitUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms) {
        // A nested loop, not a sleep: the server's sockets live in this thread and get their
        // events only while a loop runs here.
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Asked once more after the limit, so a condition that came true during the last slice still
    // counts.
    return done();
}

// The members are null or empty until make() has returned true. The files go with the temporary
// directory, while the loaded certificates and keys stay in memory.
struct OrderTestCertificates {
    QTemporaryDir dir;
    QList<QSslCertificate> ca;
    QSslCertificate leaf, strangerLeaf;
    QSslKey key, strangerKey;

    // The authority comes first because signLeaf() reads its ca.pem and ca.key. The first failing
    // step ends the work; a file that cannot be loaded shows only as a null object, hence the
    // check at the end.
    bool make() {
        if (!dir.isValid()) return false;
        const QString caKey = dir.filePath("ca.key"), caPem = dir.filePath("ca.pem");
        // -nodes leaves the key unencrypted, so openssl asks for no passphrase that nobody could
        // type.
        if (!openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                      "-keyout", caKey, "-out", caPem, "-days", "1", "-subj", "/CN=Throwaway order test CA",
                      "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                      "keyUsage=critical,keyCertSign,cRLSign"}))
            return false;
        // The IP entry is needed besides the DNS one because url() addresses the server as
        // 127.0.0.1.
        if (!signLeaf("leaf", "localhost", "DNS:localhost,IP:127.0.0.1")) return false;
        // Signed by the same authority, so a client that trusts it can object to the name alone.
        if (!signLeaf("stranger", "elsewhere.invalid", "DNS:elsewhere.invalid")) return false;
        ca = QSslCertificate::fromPath(caPem);
        leaf = certificate("leaf");
        strangerLeaf = certificate("stranger");
        key = privateKey("leaf");
        strangerKey = privateKey("stranger");
        return !ca.isEmpty() && !leaf.isNull() && !strangerLeaf.isNull() && !key.isNull() &&
               !strangerKey.isNull();
    }

private:
    // False when the program cannot start, runs beyond 30 s, crashes or exits with a code other
    // than 0. It blocks without running the event loop.
    bool openssl(const QStringList& arguments) {
        QProcess process;
        process.start("openssl", arguments);
        return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
    // Two steps: a new key with a signing request, then the authority's signature. The extensions
    // go in at the signature, from a file, since the request itself carries none.
    bool signLeaf(const QString& stem, const QString& name, const QString& altNames) {
        const QString extensions = dir.filePath(stem + ".ext");
        QFile file(extensions);
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write(QStringLiteral("subjectAltName=%1\nbasicConstraints=CA:FALSE\n"
                                  "keyUsage=digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\n")
                       .arg(altNames)
                       .toUtf8());
        // Closing flushes the text to disk before openssl, a separate process, reads it.
        file.close();
        return openssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                        "-keyout", dir.filePath(stem + ".key"), "-out", dir.filePath(stem + ".csr"), "-subj",
                        "/CN=" + name}) &&
               openssl({"x509", "-req", "-in", dir.filePath(stem + ".csr"), "-CA", dir.filePath("ca.pem"),
                        "-CAkey", dir.filePath("ca.key"), "-CAcreateserial", "-out",
                        dir.filePath(stem + ".pem"), "-days", "1", "-extfile", extensions});
    }
    QSslCertificate certificate(const QString& stem) const {
        const QList<QSslCertificate> list = QSslCertificate::fromPath(dir.filePath(stem + ".pem"));
        return list.isEmpty() ? QSslCertificate() : list.first();
    }
    QSslKey privateKey(const QString& stem) const {
        QFile file(dir.filePath(stem + ".key"));
        if (!file.open(QIODevice::ReadOnly)) return {};
        // The algorithm has to be named here and must match the elliptic-curve keys made above.
        return QSslKey(file.readAll(), QSsl::Ec);
    }
};

// A header sent twice keeps its last value. path() drops the query and decodes percent escapes:
// "/a%20b?x=1" gives "/a b".
struct HttpRequest {
    QByteArray method;
    QByteArray target;                     // path and query as sent
    QMap<QByteArray, QByteArray> headers;  // names in lower case
    QByteArray body;
    QString path() const { return QUrl::fromEncoded(target).path(); }
};

// serve() writes Content-Type, Content-Length and Connection itself, so `headers` is for others.
struct HttpResponse {
    int status = 200;
    QByteArray body;
    QByteArray headers;  // further header lines, each ending in "\r\n"
};

struct FormPart {
    QByteArray disposition;  // the Content-Disposition header as sent
    QString name, fileName;
    QByteArray contentType;
    // The length the part declares, not a measured one, so a test can compare it with body.size().
    qint64 contentLength = -1;  // -1: no header
    QByteArray body;
};

// Gives an empty list when there is no boundary, and also when a part is cut short, even if
// earlier parts were read.
inline QList<FormPart> formParts(const HttpRequest& request) {
    const QRegularExpressionMatch boundaryMatch =
        QRegularExpression(R"re(boundary="?([^";]+)"?)re")
            .match(QString::fromLatin1(request.headers.value("content-type")));
    if (!boundaryMatch.hasMatch()) return {};
    // The body puts two dashes before the boundary that the header names: boundary=abc is searched
    // as "--abc".
    const QByteArray delimiter = "--" + boundaryMatch.captured(1).toLatin1();
    QList<FormPart> parts;
    qsizetype at = request.body.indexOf(delimiter);
    while (at >= 0) {
        at += delimiter.size();
        if (request.body.mid(at, 2) == "--") break;  // the closing delimiter
        at += 2;                                     // the line break after the delimiter
        const qsizetype headersEnd = request.body.indexOf("\r\n\r\n", at);
        const qsizetype next = request.body.indexOf("\r\n" + delimiter, headersEnd);
        if (headersEnd < 0 || next < 0) return {};
        FormPart part;
        // Splitting at the line feed leaves a carriage return on the lines, which trimmed()
        // removes.
        for (const QByteArray& line : request.body.mid(at, headersEnd - at).split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon < 0) continue;
            const QByteArray name = line.left(colon).trimmed().toLower(),
                             value = line.mid(colon + 1).trimmed();
            if (name == "content-disposition") part.disposition = value;
            if (name == "content-type") part.contentType = value;
            if (name == "content-length") part.contentLength = value.toLongLong();
        }
        const QString disposition = QString::fromUtf8(part.disposition);
        // The \b keeps this from matching inside filename=. Without a match the capture is empty,
        // so a plain field has an empty fileName.
        part.name = QRegularExpression(R"re(\bname="([^"]*)")re").match(disposition).captured(1);
        part.fileName = QRegularExpression(R"re(\bfilename="([^"]*)")re").match(disposition).captured(1);
        // Skips the 4 bytes of the blank line and stops before the line break that belongs to the
        // delimiter: with headersEnd 50 and next 64, the body is the 10 bytes from 54.
        part.body = request.body.mid(headersEnd + 4, next - headersEnd - 4);
        parts.append(part);
        // Past the line break, onto the delimiter's dashes, where the loop's start expects to be.
        at = next + 2;
    }
    return parts;
}

class OrderServiceServer {
public:
    // Called from the event loop after the request is recorded; the default answers 200 with an
    // empty body.
    std::function<HttpResponse(const HttpRequest&)> handler = [](const HttpRequest&) {
        return HttpResponse{};
    };

    bool answers = true;

    ~OrderServiceServer() { stop(); }

    bool start(const QSslCertificate& certificate, const QSslKey& key) {
        auto tls = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(certificate);
        configuration.setPrivateKey(key);
        // The server asks the client for no certificate.
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        tls->setSslConfiguration(configuration);
        server = std::move(tls);
        return listen();
    }
    bool start() {
        server = std::make_unique<QTcpServer>();
        return listen();
    }
    // Harmless when nothing was started. The recorded requests stay until clear().
    void stop() {
        if (!server) return;
        server->close();
        server.reset();  // its connections are its children
    }

    // The scheme follows the server's actual type. The path is appended as it is, so it needs its
    // leading slash.
    QString url(const QString& path) const {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(qobject_cast<QSslServer*>(server.get()) ? "https" : "http")
            .arg(server ? server->serverPort() : 0)
            .arg(path);
    }
    // A reference to the live list: it grows as requests arrive.
    const QList<HttpRequest>& requests() const { return received; }
    void clear() { received.clear(); }

private:
    bool listen() {
        QObject::connect(server.get(), &QTcpServer::pendingConnectionAvailable, server.get(), [this] {
            // Drains the queue, as several connections may be waiting by the time this runs.
            while (QTcpSocket* socket = server->nextPendingConnection())
                serve(socket);
        });
        // Port 0 lets the system pick a free one, which url() then reads back.
        return server->listen(QHostAddress::LocalHost, 0);
    }

    void serve(QTcpSocket* socket) {
        // Shared with the lambda because the bytes must outlive this call; each connection has its
        // own.
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype headersEnd = buffer->indexOf("\r\n\r\n");
            // A request may arrive in pieces; this return and the one on the length wait for the
            // next readyRead with the bytes kept.
            if (headersEnd < 0) return;
            HttpRequest request;
            const QList<QByteArray> lines = buffer->left(headersEnd).split('\n');
            // value() gives an empty entry for a missing word, so a malformed request line leaves
            // empty fields.
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            request.method = requestLine.value(0);
            request.target = requestLine.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const qsizetype colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            const qsizetype length = request.headers.value("content-length", "0").toLongLong();
            // With the headers ending at 120 and a length of 300, nothing is recorded before 424
            // bytes are there. Without a Content-Length the request ends with its headers.
            if (buffer->size() < headersEnd + 4 + length) return;
            request.body = buffer->mid(headersEnd + 4, length);
            // Emptied so that bytes arriving later do not record this request again.
            buffer->clear();
            received.append(request);
            if (!answers) return;
            const HttpResponse response = handler(request);
            socket->write(QStringLiteral("HTTP/1.1 %1 Answer\r\nContent-Type: application/json\r\n"
                                         "Content-Length: %2\r\nConnection: close\r\n")
                              .arg(response.status)
                              .arg(response.body.size())
                              .toLatin1() +
                          response.headers + "\r\n" + response.body);
            // Closes only after the pending bytes are written, so the answer is not cut off.
            socket->disconnectFromHost();
        });
    }

    // The base type holds either kind of server, so listen() and serve() are the same for TLS and
    // plain TCP.
    std::unique_ptr<QTcpServer> server;
    QList<HttpRequest> received;
};

}  // namespace orderloopback
