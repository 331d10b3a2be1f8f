/*
 * Checks one feed for a newer release and acts on the answer. checkForUpdates sends the request,
 * the manager's finished signal brings the reply to onReply, interpret fills the release fields
 * from the JSON, and setUpdateAvailable asks the user, then starts the download or opens an
 * address. Refusals on the way go to checkFailed, and both outcomes end in checkingFinished. The
 * download window is made along with the checker and receives the whole offer before it starts.
 */
#include "dialogs/update/updater.h"

#include <easylogging++.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

#include "dialogs/update/downloader.h"

// 0 stands for no announced size. It is the result for a missing entry, a JSON number instead of a
// string, and text that does not parse as an int: "52428800" gives 52428800, "50 MB" gives 0.
qint64 feedBytesSize(const QJsonValue& value) {
    if (!value.isString()) return 0;
    bool ok = false;
    const int size = value.toString().toInt(&ok, 10);
    return ok ? size : 0;
}

Updater::Updater() {
    userAgent = QStringLiteral("%1/%2 (Qt; QSimpleUpdater)")
                    .arg(QCoreApplication::applicationName(), QCoreApplication::applicationVersion());
    moduleName = QCoreApplication::applicationName();
    moduleVersion = QCoreApplication::applicationVersion();
    // Made without a parent, so the destructor has to delete it. The network manager is a child
    // and goes with this object.
    downloader = new Downloader;
    downloader->setUserAgentString(userAgent);
    manager = new QNetworkAccessManager(this);
    connect(downloader, &Downloader::downloadFinished, this, &Updater::downloadFinished);
    connect(manager, &QNetworkAccessManager::finished, this, &Updater::onReply);
}

Updater::~Updater() {
    delete downloader;
}

// The window holds its own copy of the agent, so both must be changed together.
void Updater::setUserAgentString(const QString& agent) {
    userAgent = agent;
    downloader->setUserAgentString(agent);
}

void Updater::setKeys(const UpdateKeys& k) {
    keys = k;
    downloader->setKeys(k);
}

void Updater::setUseCustomInstallProcedures(bool custom) {
    downloader->setUseCustomInstallProcedures(custom);
}

// The first refusals come before any network traffic and emit checkingFinished before this call
// returns, so listeners must already be connected.
void Updater::checkForUpdates() {
    error.clear();
    const QUrl address(url);
    if (url.isEmpty() || !keys.valid()) {
        checkFailed(tr("this build has no update address or keys"));
        return;
    }
    if (address.scheme() != QLatin1String("https")) {
        checkFailed(tr("the feed address is not https"));
        return;
    }
    QNetworkRequest request(address);
    if (!userAgent.isEmpty()) request.setRawHeader("User-Agent", userAgent.toUtf8());
    // Under this policy Qt holds a redirect until it is allowed, so configureRedirects has to be
    // attached to the reply before control returns to the event loop.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(30000);
    QNetworkReply* reply = manager->get(request);
    updateui::configureRedirects(reply);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64 total) {
        // total is -1 while the server announces no length, so the bytes received are tested as
        // well. The reason is stored before abort(), because aborting finishes the reply and leads
        // to onReply.
        if (received > kFeedCap || total > kFeedCap) {
            reply->setProperty("tavroRefused", tr("the feed is too large"));
            reply->abort();
        }
    });
}

void Updater::checkFailed(const QString& why) {
    error = why;
    updateAvailable = false;
    LOG(WARNING) << "The update check failed: " << why.toStdString();
    if (notifyOnFinish)
        updateui::ask(nullptr, QMessageBox::Critical, tr("3DTavro Viewer"),
                      QStringLiteral("<h3>") + tr("The update check failed") + QStringLiteral("</h3>"),
                      why.toHtmlEscaped(), QMessageBox::Close, 0);
    emit checkingFinished(url);
}

void Updater::onReply(QNetworkReply* reply) {
    // deleteLater and not delete, as the reply's own signal is still being delivered. The body is
    // copied out below before a message box can run an event loop.
    reply->deleteLater();
    if (const QString why = updateui::failureReason(reply); !why.isEmpty()) {
        checkFailed(why);
        return;
    }
    const QByteArray data = reply->readAll();
    if (data.size() > kFeedCap) {
        checkFailed(tr("the feed is too large"));
        return;
    }
    // The listener reads a custom feed itself: it gets the raw bytes, and the release fields and
    // updateAvailable stay untouched.
    if (customAppcast) {
        emit appcastDownloaded(url, data);
        emit checkingFinished(url);
        return;
    }
    const QString why = interpret(data);
    if (!why.isEmpty()) {
        checkFailed(why);
        return;
    }
    setUpdateAvailable(isNewer(latestVersion, moduleVersion));
    emit checkingFinished(url);
}

// Returns an empty string on success, otherwise the reason. The refusals all come before the first
// assignment, so a refused feed leaves the fields of the previous one whole.
QString Updater::interpret(const QByteArray& data) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return tr("the feed is not a JSON document");
    const QJsonValue entryValue =
        document.object().value(QStringLiteral("updates")).toObject().value(platformKey);
    if (!entryValue.isObject()) return tr("the feed has no entry for this platform");
    const QJsonObject entry = entryValue.toObject();
    const QString open = entry.value(QStringLiteral("open-url")).toString();
    const QString download = entry.value(QStringLiteral("download-url")).toString();
    // Only web pages and installers over https ever reach the desktop's handler.
    auto https = [](const QString& text) { return QUrl(text).scheme() == QLatin1String("https"); };
    if (!open.isEmpty() && !https(open)) return tr("the feed's \"open-url\" is not https");
    // The installer address matters only without an "open-url", since setUpdateAvailable otherwise
    // opens that page and leaves downloadUrl unused.
    if (open.isEmpty() && !https(download)) return tr("the feed's \"download-url\" is not https");
    openUrl = open;
    downloadUrl = download;
    changelog = entry.value(QStringLiteral("changelog")).toString();
    latestVersion = entry.value(QStringLiteral("latest-version")).toString();
    bytesSize = feedBytesSize(entry.value(QStringLiteral("bytesSize")));
    signature = entry.value(QStringLiteral("signature")).toString();
    signatureEd25519 = entry.value(QStringLiteral("signature-ed25519")).toString();
    manifestSignature = entry.value(QStringLiteral("manifest-signature")).toString();
    // A feed without this key leaves the flag as it was; a value that is not a boolean turns it
    // off.
    if (entry.contains(QStringLiteral("mandatory-update")))
        mandatoryUpdate = entry.value(QStringLiteral("mandatory-update")).toBool(false);
    return {};
}

void Updater::setUpdateAvailable(bool available) {
    if (notifyMandatoryOnly && !mandatoryUpdate) return;
    updateAvailable = available;
    // Either flag is enough to show the offer, while the message that nothing is newer needs
    // notifyOnFinish.
    if (available && (notifyOnUpdate || notifyOnFinish)) {
        // The box shows rich text and opens its links: the feed's words must stay words.
        const QString text = QStringLiteral("<h3>") +
                             tr("Version %1 of %2 has been released!")
                                 .arg(latestVersion.toHtmlEscaped(), moduleName.toHtmlEscaped()) +
                             QStringLiteral("</h3>");
        const QString informative =
            mandatoryUpdate
                ? tr("Would you like to download the update now? This is a mandatory update, exiting "
                     "now will close the application")
                : tr("Would you like to download the update now?");
        const int answer = updateui::ask(nullptr, QMessageBox::Information, tr("3DTavro Viewer"), text,
                                         informative, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer == QMessageBox::Yes) {
            emit started_update();
            if (!openUrl.isEmpty()) {
                QDesktopServices::openUrl(QUrl(openUrl));
            } else if (downloaderEnabled) {
                // These calls fill the offer that the installer is later checked against, so they
                // must all come before startDownload. moduleVersion goes in as the running
                // version.
                downloader->setUrlId(url);
                // Takes the text after the last slash: "files/setup.exe" gives "setup.exe".
                // Without a slash lastIndexOf gives -1, so mid(0) keeps the whole text.
                downloader->setFileName(downloadUrl.mid(downloadUrl.lastIndexOf(QLatin1Char('/')) + 1));
                downloader->setMandatoryUpdate(mandatoryUpdate);
                downloader->setExpectedBytesSize(bytesSize);
                downloader->setSignature(signature);
                downloader->setSignatureEd25519(signatureEd25519);
                downloader->setRelease(platformKey, latestVersion, moduleVersion);
                downloader->setManifestSignature(manifestSignature);
                downloader->startDownload(QUrl(downloadUrl));
            } else {
                QDesktopServices::openUrl(QUrl(downloadUrl));
            }
        } else if (mandatoryUpdate) {
            // Declining a mandatory update ends the application; declining an optional one just
            // reaches the return below.
            emit started_update();
            updateui::quit();
        }
        return;
    }
    if (!available && notifyOnFinish) {
        updateui::ask(nullptr, QMessageBox::Information, tr("3DTavro Viewer"),
                      QStringLiteral("<h3>") +
                          tr("Congratulations! You are running the latest version of %1")
                              .arg(moduleName.toHtmlEscaped()) +
                          QStringLiteral("</h3>"),
                      tr("No updates are available for the moment"), QMessageBox::Close, 0);
    }
}
