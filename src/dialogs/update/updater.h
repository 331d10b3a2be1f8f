// The update checker: reads the feed, compares versions, asks the user and hands over the download.
#pragma once

#include <QJsonValue>
#include <QObject>
#include <QString>

#include "dialogs/update/update_verify.h"

// Forward declarations are enough here because this header uses the three classes through
// pointers; code that calls into the returned Downloader needs its full header.
class Downloader;
class QNetworkAccessManager;
class QNetworkReply;

// The feed's "bytesSize": a text of decimal digits within 32 bits, anything else 0.
qint64 feedBytesSize(const QJsonValue& value);

// Settings, feed results and the last error live side by side in one object. The inline setters
// store a value and do nothing else, and checkForUpdates takes no arguments, so the settings for a
// check have to be stored before it is called. The outcome is read back through the getters or
// received through the signals.
class Updater : public QObject {
    Q_OBJECT

public:
    // The feed may be at most this large.
    static constexpr qint64 kFeedCap = qint64(1) << 20;

    Updater();
    ~Updater() override;

    Downloader* getDownloader() const { return downloader; }
    bool getUpdateAvailable() const { return updateAvailable; }
    QString getUserAgent() const { return userAgent; }
    QString lastError() const { return error; }
    void setKeys(const UpdateKeys& k);

public slots:
    void checkForUpdates();
    // The parameter hides the member of the same name, so without "this->" the assignment would
    // leave the member unchanged.
    void setUrl(const QString& url) { this->url = url; }
    void setModuleName(const QString& name) { moduleName = name; }
    void setNotifyOnUpdate(bool notify) { notifyOnUpdate = notify; }
    void setNotifyOnFinish(bool notify) { notifyOnFinish = notify; }
    void setNotifyMandatoryOnly(bool notify) { notifyMandatoryOnly = notify; }
    void setUserAgentString(const QString& agent);
    void setModuleVersion(const QString& version) { moduleVersion = version; }
    void setDownloaderEnabled(bool enabled) { downloaderEnabled = enabled; }
    void setPlatformKey(const QString& platformKey) { this->platformKey = platformKey; }
    void setUseCustomAppcast(bool customAppcast) { this->customAppcast = customAppcast; }
    void setUseCustomInstallProcedures(bool custom);
    void setMandatoryUpdate(bool mandatory_update) { mandatoryUpdate = mandatory_update; }

signals:
    void checkingFinished(const QString& url);
    void downloadFinished(const QString& url, const QString& filepath);
    void appcastDownloaded(const QString& url, const QByteArray& data);
    void started_update();

private slots:
    void onReply(QNetworkReply* reply);
    void setUpdateAvailable(bool available);

private:
    void checkFailed(const QString& why);
    QString interpret(const QByteArray& data);

    QString url;
    QString userAgent;
    bool customAppcast = false;
    bool notifyOnUpdate = true;
    bool notifyOnFinish = false;
    bool notifyMandatoryOnly = false;
    // Other classes can read this through getUpdateAvailable, but the slot that sets it is
    // private.
    bool updateAvailable = false;
    bool downloaderEnabled = true;
    bool mandatoryUpdate = false;
    QString openUrl;
    QString platformKey = QStringLiteral("windows");
    QString changelog;
    QString moduleName;
    QString downloadUrl;
    QString moduleVersion;
    QString latestVersion;
    // Zero is also what feedBytesSize gives for a malformed size, so 0 means that no usable size
    // is known.
    qint64 bytesSize = 0;
    QString signature;
    QString signatureEd25519;
    QString manifestSignature;
    Downloader* downloader = nullptr;
    QNetworkAccessManager* manager = nullptr;
    QString error;
    // The default comes from buildUpdateKeys, so a key set is in place without a call to setKeys.
    UpdateKeys keys = buildUpdateKeys();
};
