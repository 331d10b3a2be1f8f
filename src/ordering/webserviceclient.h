// The application's client of the production service (one per application: OS_application::
// getWebServiceClient). It confirms orders: the order JSON, the structure and arch model files and their MD5
// checksums go in one multipart form-data POST to <base address>ConfirmFrolixOrder over HTTPS.
//
//   setConfiguration(c)       the service addresses, probe timeout and trusted CA certificates.
//   isConfigured()            whether a base address is set; without one nothing can be ordered and the
//                             error text is "The ordering service is not configured.".
//   setAccessToken(t)         the token sent with each order. Kept in memory only: never logged, never in an
//                             error text, never stored (so no request address is ever logged either).
//   confirmFrolixOrder(...)   true when the upload was started; the outcome then arrives, exactly once, as
//                             frolixOrderCompleted(success, orderCode, errorMessage), also after TLS errors
//                             (whose descriptions are the message). False, with errorText() and a log line,
//                             when nothing was sent: not configured, the base or the probe page is not
//                             https, a file cannot be read, the service is unreachable ("Missing
//                             connection", or the probe page's TLS errors), the order was cancelled during
//                             the probe, or an order is already running (isBusy()).
//   cancelOrder()             ends a running order: the probe stops, an upload is aborted and its outcome
//                             says so. The service may already hold an order whose upload had ended.
//   setUploadDeadline(f, r)   an upload with no outcome after f ms plus the bytes sent at r bytes per second
//                             is aborted and reported, so that a service that never answers (or never
//                             completes TLS) cannot hold the order open.
//   checkServiceReachable()   a DNS A lookup of the probe host, else a GET of the probe page: reachable when
//                             the lookup answers or the page sends any bytes; each step waits at most the
//                             probe timeout in a local event loop, and an empty host or page, or a page
//                             that is not https, fails its step. Nothing requests the price list or the
//                             ordering-enabled flag, and nothing signs in: the token is what was set.
//   priceList(), orderCode(), orderingEnabled()   what the last reply of each kind gave.
//
// TLS: the peer and its host name are always verified (errors are never ignored), TLS 1.2 or later. Reply
// bodies above 1 MiB are refused. The order JSON is never logged (the case name may name a patient).
// GUI thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslError>
#include <QString>
#include <memory>

#include "ordering/frolixorder.h"

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QSslConfiguration;
class QTimer;
class QUrl;

class WebServiceClient : public QObject {
    Q_OBJECT

public:
    struct Configuration {
        QString baseAddress;        // https, method names are appended directly (so it usually ends in '/')
        QString probeHost;          // looked up by name before an upload
        QString probePage;          // fetched when the lookup fails
        int probeTimeoutMs = 5000;  // per probe step
        QList<QSslCertificate> extraCaCertificates;  // trusted besides the system's
    };

    explicit WebServiceClient(QObject* parent = nullptr);
    explicit WebServiceClient(const Configuration& configuration, QObject* parent = nullptr);
    ~WebServiceClient() override;

    void setConfiguration(const Configuration& configuration);
    const Configuration& configuration() const { return config; }
    bool isConfigured() const;
    void setAccessToken(const QString& token);

    bool confirmFrolixOrder(const FrolixOrderData& order, const QString& structurePath,
                            const QString& modelPath);
    bool isBusy() const { return busy; }
    void cancelOrder();
    static constexpr int kUploadDeadlineFloorMs = 2 * 60 * 1000;
    static constexpr qint64 kUploadMinimumRate = 16 * 1024;  // bytes per second
    void setUploadDeadline(int floorMs, qint64 minimumBytesPerSecond);
    bool checkServiceReachable();
    bool checkNameLookup();

    QString errorText() const { return error; }
    int resultCode() const { return result; }  // 0 success, 1 failure, -1 TLS failure
    QString orderCode() const { return code; }
    bool orderingEnabled() const { return enabled; }
    const FrolixPriceList& priceList() const { return prices; }

    // The text shown when no base address is set.
    static QString notConfiguredText();
    // The outcome's text of an order cancelled by cancelOrder.
    static QString cancelledText();

public slots:
    void replyFinished(QNetworkReply* reply);
    void sslErrors(QNetworkReply* reply, const QList<QSslError>& errlist);

signals:
    void response_received();
    void uploadProgress(qint64 bytesSent, qint64 bytesTotal);
    void frolixOrderCompleted(bool success, QString orderCode, QString errorMessage);

private:
    bool fail(const QString& text);
    bool checkPage();
    QSslConfiguration tlsConfiguration() const;
    QNetworkRequest request(const QUrl& url) const;
    void abortUpload(const char* why);

    Configuration config;
    QString accessToken;
    std::unique_ptr<QNetworkAccessManager> network;
    bool busy = false;
    bool cancelRequested = false;
    QPointer<QEventLoop> probeLoop;  // the probe step waiting, so that a cancel ends its wait
    QString probeFailure;            // why the probe page did not answer, when it said why
    QPointer<QNetworkReply> upload;
    QTimer* uploadDeadline = nullptr;
    int deadlineFloorMs = kUploadDeadlineFloorMs;
    qint64 minimumRate = kUploadMinimumRate;
    int result = 1;
    QString error;
    QString code;
    bool enabled = false;
    FrolixPriceList prices;
};
