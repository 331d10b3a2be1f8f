/*
 * Sends one order at a time to the ordering service and turns the reply into stored results and a
 * signal. confirmFrolixOrder checks the addresses, reads both files, probes the service in local
 * event loops and then posts a multipart form, returning while the upload still runs. The outcome
 * arrives in replyFinished, which reads the marks that the TLS, cancel, deadline and size handlers
 * left on the reply as dynamic properties. busy spans probe and upload: it refuses a second order
 * and lets cancelOrder act.
 */
#include "ordering/webserviceclient.h"

#include <QCryptographicHash>
#include <QDnsLookup>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <limits>

#include "easylogging++.h"

// Nothing here logs a request or reply address (the token rides in the query), the order JSON (the case
// name may name a patient) or bytes received over a connection that failed its TLS checks.

namespace {

constexpr qint64 replyCap = 1024 * 1024;
constexpr int orderKindValue = int(FrolixRequestKind::OrderConfirmation);
// Each reply carries its own kind and TLS outcome, so that a late reply can never be read as another kind.
constexpr const char* kindProperty = "frolixRequestKind";
// This mark holds the error descriptions as a string; the three below are plain true flags, set
// just before the reply is aborted.
constexpr const char* tlsErrorsProperty = "frolixTlsErrors";
constexpr const char* tooLargeProperty = "frolixTooLarge";
constexpr const char* cancelledProperty = "frolixCancelled";
constexpr const char* timedOutProperty = "frolixTimedOut";

// Keeps an unreadable file apart from an empty one, which is valid and has ok set.
struct FileContents {
    QByteArray bytes;
    bool ok = false;
};

FileContents readWhole(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    FileContents contents;
    contents.bytes = file.readAll();
    // readAll may return part of the data when reading fails, so the file's error state decides,
    // not the bytes.
    contents.ok = file.error() == QFileDevice::NoError;
    return contents;
}

QHttpPart textPart(const QString& name, const QByteArray& body) {
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"%1\"").arg(name));
    part.setBody(body);
    return part;
}

QHttpPart filePart(const QString& name, const QString& path, const QByteArray& bytes) {
    QHttpPart part;
    // Sends the bare file name, without the directories of the local path.
    part.setHeader(
        QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(name, QFileInfo(path).fileName()));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    part.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    part.setBody(bytes);
    return part;
}

QByteArray md5Hex(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

bool isHttpsAddress(const QUrl& url) {
    // QUrl lowers the scheme while parsing, so an address written with HTTPS passes too.
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

// Waits in a local event loop until `done` is emitted by `sender`, `ms` pass or the loop is quit from
// outside (through `current`); true when it was emitted.
template <typename Sender, typename Signal>
bool waitFor(Sender* sender, Signal done, int ms, QPointer<QEventLoop>& current) {
    // A signal emitted before the connection below is missed and the wait then lasts the full
    // time, so the caller first checks whether the work is already finished.
    QEventLoop loop;
    // The QPointer clears itself when the loop is destroyed on return, so cancelOrder cannot quit
    // a loop that is gone.
    current = &loop;
    QTimer timer;
    timer.setSingleShot(true);
    bool emitted = false;
    // With the loop as context object the connection ends with it, so the lambda's references to
    // locals cannot outlive them.
    QObject::connect(sender, done, &loop, [&] {
        emitted = true;
        loop.quit();
    });
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
    return emitted;
}

}  // namespace

WebServiceClient::WebServiceClient(QObject* parent) : WebServiceClient(Configuration{}, parent) {}

WebServiceClient::WebServiceClient(const Configuration& configuration, QObject* parent)
    : QObject(parent),
      config(configuration),
      network(std::make_unique<QNetworkAccessManager>()),
      uploadDeadline(new QTimer(this)) {
    connect(network.get(), &QNetworkAccessManager::finished, this, &WebServiceClient::replyFinished);
    connect(network.get(), &QNetworkAccessManager::sslErrors, this, &WebServiceClient::sslErrors);
    uploadDeadline->setSingleShot(true);
    // Aborting is enough here: the aborted reply still finishes, and replyFinished reports the
    // timeout and clears busy.
    connect(uploadDeadline, &QTimer::timeout, this, [this] {
        LOG(WARNING) << "The order upload had no outcome within " << uploadDeadline->interval() << " ms";
        abortUpload(timedOutProperty);
    });
}

WebServiceClient::~WebServiceClient() {
    // Replies torn down with the manager must not reach members that are already gone.
    network->disconnect(this);
}

void WebServiceClient::setConfiguration(const Configuration& configuration) {
    config = configuration;
}

bool WebServiceClient::isConfigured() const {
    return !config.baseAddress.isEmpty();
}

void WebServiceClient::setAccessToken(const QString& token) {
    accessToken = token;
}

QString WebServiceClient::notConfiguredText() {
    return tr("The ordering service is not configured.");
}

QString WebServiceClient::cancelledText() {
    return tr("The order was cancelled.");
}

// Applies from the next upload on; a running timer keeps its interval. The rate is held at 1 or
// more because the deadline divides by it.
void WebServiceClient::setUploadDeadline(int floorMs, qint64 minimumBytesPerSecond) {
    deadlineFloorMs = qMax(0, floorMs);
    minimumRate = qMax<qint64>(1, minimumBytesPerSecond);
}

void WebServiceClient::cancelOrder() {
    if (!busy) return;
    LOG(INFO) << "The order was cancelled";
    // Set before the loop is quit, since the probe functions and confirmFrolixOrder read it as
    // soon as the wait returns. During the probe this flag stops the order; during the upload the
    // abort does.
    cancelRequested = true;
    if (probeLoop) probeLoop->quit();
    abortUpload(cancelledProperty);
}

void WebServiceClient::abortUpload(const char* why) {
    uploadDeadline->stop();
    if (!upload || upload->isFinished()) return;
    // Marked before the abort because abort() emits finished, and replyFinished may run inside
    // that call. It resets upload, so the pointer must not be used afterwards.
    upload->setProperty(why, true);
    upload->abort();
}

QSslConfiguration WebServiceClient::tlsConfiguration() const {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // These are added to the default authorities and do not replace them.
    if (!config.extraCaCertificates.isEmpty()) tls.addCaCertificates(config.extraCaCertificates);
    return tls;
}

QNetworkRequest WebServiceClient::request(const QUrl& url) const {
    QNetworkRequest request(url);
    request.setSslConfiguration(tlsConfiguration());
    // A redirect would carry the order (and, in the address, the token) somewhere not configured.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

bool WebServiceClient::confirmFrolixOrder(const FrolixOrderData& order, const QString& structurePath,
                                          const QString& modelPath) {
    if (busy) return fail(tr("An order is already being sent."));
    if (!isConfigured()) return fail(notConfiguredText());
    // The method name is appended as it stands, so the base address must end with a slash.
    QUrl url(config.baseAddress + QStringLiteral("ConfirmFrolixOrder"));
    if (!isHttpsAddress(url)) return fail(tr("The ordering service address is not an https address."));
    // An empty probe page is allowed and just leaves that probe out.
    if (!config.probePage.isEmpty() && !isHttpsAddress(QUrl(config.probePage)))
        return fail(tr("The service probe address is not an https address."));
    code.clear();

    // The files are read before anything is sent, and the bytes read are the ones checksummed and sent.
    const FileContents structure = readWhole(structurePath);
    if (!structure.ok) return fail(tr("Cannot open structure file: %1").arg(structurePath));
    const FileContents model = readWhole(modelPath);
    if (!model.ok) return fail(tr("Cannot open anatomical model file: %1").arg(modelPath));

    // The probe runs event loops in which the user interface stays live: busy turns away a second
    // order started from there and lets cancelOrder through.
    busy = true;
    cancelRequested = false;
    const bool reachable = checkServiceReachable();
    busy = false;
    // Comes before the reachability test because a cancelled probe usually looks like an
    // unreachable service.
    if (cancelRequested) return fail(cancelledText());
    if (!reachable) {
        // A probe page that failed its TLS checks says why; an address that does not answer cannot.
        if (probeFailure.isEmpty()) return fail(tr("Missing connection"));
        // fail() sets result to 1, so the -1 that stands for a TLS failure has to be stored after
        // it.
        fail(probeFailure);
        result = -1;
        return false;
    }
    busy = true;

    auto form = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    form->append(textPart(QStringLiteral("IN_JsonDatiOrdine"), frolixOrderJson(order)));
    form->append(filePart(QStringLiteral("FileStruttura"), structurePath, structure.bytes));
    form->append(filePart(QStringLiteral("FileModelloAnatomico"), modelPath, model.bytes));
    form->append(textPart(QStringLiteral("ChecksumStruttura"), md5Hex(structure.bytes)));
    form->append(textPart(QStringLiteral("ChecksumModello"), md5Hex(model.bytes)));

    // Percent-encoding keeps characters of the token from splitting the query: a+b&c travels as
    // a%2Bb%26c.
    url.setQuery(QByteArrayLiteral("IN_StrToken=") + QUrl::toPercentEncoding(accessToken), QUrl::StrictMode);
    QNetworkReply* reply = network->post(request(url), form.get());
    // The form must live until the upload is over; as a child of the reply it is deleted together
    // with it.
    form.release()->setParent(reply);
    reply->setProperty(kindProperty, orderKindValue);
    upload = reply;
    const qint64 sent = structure.bytes.size() + model.bytes.size() + frolixOrderJson(order).size();
    // The floor plus the time the data takes at the minimum rate: with a floor of 60000 ms and
    // 50000 bytes per second, 10000000 bytes add 200000 ms, 260000 in all.
    const qint64 budget = deadlineFloorMs + sent * 1000 / minimumRate;
    uploadDeadline->start(int(qMin<qint64>(budget, std::numeric_limits<int>::max())));
    connect(reply, &QNetworkReply::uploadProgress, this, &WebServiceClient::uploadProgress);
    // Stops an oversized reply while it is still arriving, so that it isn't buffered to its end.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received <= replyCap) return;
        reply->setProperty(tooLargeProperty, true);
        reply->abort();
    });
    LOG(INFO) << "Order upload started";
    // True means no more than that the upload is under way; frolixOrderCompleted brings its
    // outcome. After a false return no signal follows, and the reason is in error.
    return true;
}

bool WebServiceClient::checkServiceReachable() {
    // One answering probe is enough, so the page is fetched when the name lookup is left out,
    // fails or times out.
    if (checkNameLookup()) return true;
    // A cancel during the lookup must not start another wait.
    if (cancelRequested) return false;
    return checkPage();
}

bool WebServiceClient::checkNameLookup() {
    if (config.probeHost.isEmpty()) return false;
    QDnsLookup lookup(QDnsLookup::A, config.probeHost);
    lookup.lookup();
    // waitFor returns false after a cancel as well as after the timeout; both abandon the lookup.
    if (!lookup.isFinished() && !waitFor(&lookup, &QDnsLookup::finished, config.probeTimeoutMs, probeLoop)) {
        lookup.abort();
        LOG(INFO) << "Service probe: the name lookup timed out";
        return false;
    }
    const bool found = lookup.error() == QDnsLookup::NoError;
    LOG(INFO) << "Service probe: the name lookup " << (found ? "answered" : "failed");
    return found;
}

bool WebServiceClient::checkPage() {
    probeFailure.clear();
    const QUrl page(config.probePage);
    // The page is fetched over https only, as every other address of the service.
    if (config.probePage.isEmpty() || !isHttpsAddress(page)) return false;
    // A manager of its own keeps the probe's reply away from replyFinished and sslErrors, which
    // listen to the member manager.
    QNetworkAccessManager manager;
    QString tlsErrors;
    connect(&manager, &QNetworkAccessManager::sslErrors, this,
            [&tlsErrors](QNetworkReply*, const QList<QSslError>& errors) {
                for (const QSslError& sslError : errors) {
                    tlsErrors += sslError.errorString() + QLatin1Char('\n');
                    LOG(WARNING) << "Service probe: SSL error: " << sslError.errorString().toStdString();
                }
            });
    std::unique_ptr<QNetworkReply> reply(manager.get(request(page)));
    reply->setReadBufferSize(4096);  // only whether bytes arrive matters
    // The first bytes answer the question; a reply that ends without any ends the wait too.
    QEventLoop loop;
    probeLoop = &loop;
    connect(reply.get(), &QNetworkReply::readyRead, &loop, &QEventLoop::quit);
    connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(config.probeTimeoutMs, &loop, &QEventLoop::quit);
    // Entered only if there is still something to wait for; a signal that came before the loop
    // started would not end it.
    if (!reply->isFinished() && reply->bytesAvailable() == 0 && !cancelRequested) loop.exec();
    // Read before the abort below, which closes the reply. The HTTP status plays no part: an error
    // page with a body also proves that the service answers.
    const bool received = reply->bytesAvailable() > 0;
    if (!reply->isFinished()) reply->abort();
    // Lets confirmFrolixOrder tell a TLS failure from silence; it stays empty when no TLS error
    // was seen.
    if (!received) probeFailure = tlsErrors;
    LOG(INFO) << "Service probe: the page " << (received ? "answered" : "did not answer");
    return received;
}

void WebServiceClient::replyFinished(QNetworkReply* reply) {
    if (!reply) return;
    // Deferred because the reply is still emitting the signal that led here; its properties and
    // data stay readable below.
    reply->deleteLater();
    const QVariant kindValue = reply->property(kindProperty);
    if (!kindValue.isValid()) return;
    const auto kind = FrolixRequestKind(kindValue.toInt());

    FrolixReply answer;
    const QVariant tlsErrors = reply->property(tlsErrorsProperty);
    // An aborted reply also carries a network error, so the marks are tested before the general
    // error case, which would hide the real reason.
    if (reply->property(cancelledProperty).toBool()) {
        answer.text = cancelledText();
    } else if (reply->property(timedOutProperty).toBool()) {
        answer.text = tr("The ordering service did not answer in time.");
    } else if (tlsErrors.isValid()) {
        answer.text = tlsErrors.toString();
    } else if (reply->property(tooLargeProperty).toBool() || reply->bytesAvailable() > replyCap) {
        answer.text = tr("The ordering service's reply is too large.");
        LOG(WARNING) << "Reply refused: more than " << replyCap << " bytes";
    } else if (reply->error() != QNetworkReply::NoError) {
        // errorString() may quote the address, token included: only the error's number is logged.
        answer.text = tr("WebService not available");
        LOG(WARNING) << "Reply failed: network error " << int(reply->error());
    } else {
        answer = parseFrolixReply(kind, reply->read(replyCap));
        LOG(INFO) << "Reply answer: " << (answer.success ? "success" : "failed");
    }

    // 0 is success, -1 a failure with TLS errors recorded, 1 any other failure.
    result = answer.success ? 0 : tlsErrors.isValid() ? -1 : 1;
    error = answer.text;
    // A failed query leaves the values of an earlier successful one in place.
    if (answer.success) {
        switch (kind) {
            case FrolixRequestKind::OrderConfirmation:
                code = answer.orderCode;
                break;
            case FrolixRequestKind::OrderingEnabled:
                enabled = answer.orderingEnabled;
                break;
            case FrolixRequestKind::PriceList:
                prices = answer.priceList;
                break;
        }
    }
    // Queries do not touch busy, the deadline or upload, which belong to an order that may still
    // be running.
    if (kind != FrolixRequestKind::OrderConfirmation) {
        emit response_received();
        return;
    }
    // The order's state is reset before the signal, so a slot connected to it can start the next
    // order at once.
    busy = false;
    uploadDeadline->stop();
    upload = nullptr;
    emit frolixOrderCompleted(answer.success, answer.success ? answer.orderCode : QString(), answer.text);
}

void WebServiceClient::sslErrors(QNetworkReply* reply, const QList<QSslError>& errlist) {
    // The errors are never ignored, so the request fails; its reply then reports these descriptions.
    QString descriptions;
    for (const QSslError& sslError : errlist) {
        descriptions += sslError.errorString() + QLatin1Char('\n');
        LOG(WARNING) << "SSL error: " << sslError.errorString().toStdString();
    }
    error = descriptions;
    // Kept on the reply because error is shared and may be overwritten by another request before
    // this one finishes.
    if (reply) reply->setProperty(tlsErrorsProperty, descriptions);
}

// Returns false so that a caller can record the reason and leave in one statement.
bool WebServiceClient::fail(const QString& text) {
    error = text;
    result = 1;
    LOG(WARNING) << "Error: " << text.toStdString();
    return false;
}
