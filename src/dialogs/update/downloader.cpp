#include "dialogs/update/downloader.h"

#include <easylogging++.h>

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <limits>

namespace updateui {

std::function<int(QMessageBox&)> prompt = [](QMessageBox& box) { return box.exec(); };

std::function<void()> quit = [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<QMainWindow*>(widget); window && window->isVisible()) {
            window->close();
            return;
        }
    }
    QCoreApplication::quit();
};

#define TAVRO_UPDATE_BUTTON_RULES                                                               \
    "QPushButton { min-height: 1.2em; min-width: 3em; padding-left: 10px; padding-right: 10px;" \
    " background-color: white; color: rgb(80, 80, 80); border-radius: 4px; }"                   \
    "QPushButton:hover { font-weight: bold; }"                                                  \
    "QPushButton:pressed, QPushButton:checked { font-weight: bold; background-color: white;"    \
    " color: rgb(19, 153, 199); }"                                                              \
    "QPushButton:disabled { background-color: transparent; color: rgb(84, 176, 223);"           \
    " border: 1px solid rgb(84, 176, 223); }"

const char* const kMessageBoxStyle =
    "QMessageBox { font: 10pt \"Poppins\"; background-color: rgb(0, 100, 172); }"
    "QLabel { color: white; }" TAVRO_UPDATE_BUTTON_RULES;

int ask(QWidget* parent, int icon, const QString& title, const QString& text, const QString& informative,
        int buttons, int defaultButton) {
    QMessageBox box(parent);
    box.setStyleSheet(QString::fromLatin1(kMessageBoxStyle));
    box.setWindowTitle(title);
    box.setTextFormat(Qt::RichText);
    box.setIcon(QMessageBox::Icon(icon));
    box.setText(text);
    box.setInformativeText(informative);
    box.setStandardButtons(QMessageBox::StandardButtons(buttons));
    if (defaultButton) box.setDefaultButton(QMessageBox::StandardButton(defaultButton));
    return prompt(box);
}

void configureRedirects(QNetworkReply* reply) {
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        const int count = reply->property("tavroRedirects").toInt() + 1;
        reply->setProperty("tavroRedirects", count);
        if (target.scheme() != QLatin1String("https")) {
            reply->setProperty("tavroRefused", QObject::tr("a redirect to a non-https address was refused"));
            reply->abort();
        } else if (count > kMaxRedirects) {
            reply->setProperty("tavroRefused", QObject::tr("too many redirects"));
            reply->abort();
        } else {
            emit reply->redirectAllowed();
        }
    });
}

QString failureReason(QNetworkReply* reply) {
    // An abort from within the redirect report can end the transfer without an error state.
    const QString refused = reply->property("tavroRefused").toString();
    if (!refused.isEmpty()) return refused;
    if (reply->error() != QNetworkReply::NoError) return reply->errorString();
    // A redirect that was not followed (one back to the same address) ends as if it had succeeded.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() >= 300))
        return QObject::tr("the server answered with status %1").arg(status.toInt());
    return {};
}

}  // namespace updateui

QString sizeText(qint64 bytes) {
    if (bytes <= 1023) return QCoreApplication::translate("Downloader", "%1 bytes").arg(bytes);
    if (bytes <= 1048575) return QCoreApplication::translate("Downloader", "%1 KB").arg(bytes / 1024);
    return QCoreApplication::translate("Downloader", "%1 MB").arg(bytes / 1048576);
}

QString timeRemainingText(qint64 seconds) {
    auto tr = [](const char* text) { return QCoreApplication::translate("Downloader", text); };
    if (seconds > 7200) return tr("about %1 hours").arg(qRound64(double(seconds) / 3600.0));
    if (seconds > 60) {
        const qint64 minutes = qRound64(double(seconds) / 60.0);
        return minutes < 2 ? tr("1 minute") : tr("%1 minutes").arg(minutes);
    }
    const qint64 rounded = qRound64(double(seconds));
    return rounded < 2 ? tr("1 second") : tr("%1 seconds").arg(rounded);
}

QString installerFileName(const QString& downloadUrl) {
    static const QString fallback = QStringLiteral("QSU_Update.bin");
    const QString last = downloadUrl.mid(downloadUrl.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(last.toUtf8());
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_\\-][A-Za-z0-9_.\\-]*$"));
    if (name.isEmpty() || name.toUtf8().size() > 255 || !plain.match(name).hasMatch()) return fallback;
    // Names that Windows reserves for devices, whatever their extension.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[1-9]|lpt[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (device.match(name).hasMatch()) return fallback;
    return name;
}

void Ui_Downloader::setupUi(QWidget* Downloader) {
    if (Downloader->objectName().isEmpty()) Downloader->setObjectName("Downloader");
    Downloader->setWindowModality(Qt::ApplicationModal);
    Downloader->resize(550, 160);
    Downloader->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    auto* verticalLayout = new QVBoxLayout(Downloader);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setContentsMargins(9, 9, 9, 9);
    auto* widget = new QWidget(Downloader);
    widget->setObjectName("widget");
    auto* horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    updater_icon = new QLabel(widget);
    updater_icon->setObjectName("updater_icon");
    updater_icon->setMinimumSize(96, 96);
    updater_icon->setPixmap(QPixmap(QStringLiteral(":/icons/update.png")));
    horizontalLayout->addWidget(updater_icon);
    auto* progressFrame = new QWidget(widget);
    progressFrame->setObjectName("progressFrame");
    auto* verticalLayout_2 = new QVBoxLayout(progressFrame);
    verticalLayout_2->setObjectName("verticalLayout_2");
    downloadLabel = new QLabel(progressFrame);
    downloadLabel->setObjectName("downloadLabel");
    QFont font(QStringLiteral("Poppins"), 10);
    font.setBold(false);
    font.setItalic(false);
    downloadLabel->setFont(font);
    verticalLayout_2->addWidget(downloadLabel);
    progressBar = new QProgressBar(progressFrame);
    progressBar->setObjectName("progressBar");
    progressBar->setMinimumWidth(320);
    progressBar->setValue(0);
    progressBar->setInvertedAppearance(false);
    verticalLayout_2->addWidget(progressBar);
    timeLabel = new QLabel(progressFrame);
    timeLabel->setObjectName("timeLabel");
    verticalLayout_2->addWidget(timeLabel);
    horizontalLayout->addWidget(progressFrame);
    verticalLayout->addWidget(widget);
    auto* buttonFrame = new QWidget(Downloader);
    buttonFrame->setObjectName("buttonFrame");
    auto* horizontalLayout_2 = new QHBoxLayout(buttonFrame);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setContentsMargins(9, 9, 9, 9);
    horizontalLayout_2->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    openButton = new QPushButton(buttonFrame);
    openButton->setObjectName("openButton");
    horizontalLayout_2->addWidget(openButton);
    stopButton = new QPushButton(buttonFrame);
    stopButton->setObjectName("stopButton");
    horizontalLayout_2->addWidget(stopButton);
    verticalLayout->addWidget(buttonFrame);

    Downloader->setWindowTitle(QCoreApplication::translate("Downloader", "Automatic Update"));
    downloadLabel->setText(QCoreApplication::translate("Downloader", "Downloading updates"));
    timeLabel->setText(QCoreApplication::translate("Downloader", "Time remaining: 0 minutes"));
    openButton->setText(QCoreApplication::translate("Downloader", "Open"));
    stopButton->setText(QCoreApplication::translate("Downloader", "Stop"));
}

Downloader::Downloader(QWidget* parent) : QWidget(parent), form(std::make_unique<Ui_Downloader>()) {
    form->setupUi(this);
    setStyleSheet(QStringLiteral(
        "QObject { font: 10pt \"Poppins\"; }"
        "QFrame[frameShape=\"4\"] { border: none; background: white; max-height: 1px; }"
        "QFrame[frameShape=\"5\"] { border: none; background: white; max-width: 1px; }"
        "QLabel { color: white; }"
        "QWidget#Downloader { background-color: rgb(0, 100, 172); }" TAVRO_UPDATE_BUTTON_RULES));
    manager = new QNetworkAccessManager(this);
    downloadFolder.setPath(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation));
    setWindowIcon(QIcon());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    form->openButton->setEnabled(false);
    form->openButton->hide();
    connect(form->stopButton, &QPushButton::clicked, this, &Downloader::cancelDownload);
    connect(form->openButton, &QPushButton::clicked, this, &Downloader::installUpdate);
    // A waiting installer is nobody's once the application ends.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        dropTransfer();
        discardStash();
    });
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, this,
            [this] { fail(tr("the transfer took too long for the installer's size")); });
    setFixedSize(minimumSizeHint());
}

Downloader::~Downloader() {
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        delete reply;
    }
    discardPartial();
}

void Downloader::setFileName(const QString& file) {
    fileName = installerFileName(file);
}

void Downloader::discardPartial() {
    // Only a partial file this window created is ever removed.
    if (partial.isOpen()) {
        partial.close();
        partial.remove();
    }
}

void Downloader::dropTransfer() {
    deadline.stop();
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        reply = nullptr;
    }
    discardPartial();
}

void Downloader::startDownload(const QUrl& url) {
    // A replaced transfer must never write, rename or finish; an installer still waiting is not this one.
    dropTransfer();
    discardStash();
    error.clear();
    written = 0;
    form->progressBar->setValue(0);
    form->stopButton->setText(tr("Stop"));
    form->downloadLabel->setText(tr("Downloading updates"));
    form->timeLabel->setText(tr("Time remaining") + QStringLiteral(": ") + tr("unknown"));

    if (url.scheme() != QLatin1String("https")) {
        fail(tr("the installer address is not https"));
        return;
    }
    const QString folderPath = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    downloadFolder.setPath(folderPath);
    if (!downloadFolder.mkpath(QStringLiteral("."))) {
        fail(tr("the downloads folder cannot be created"));
        return;
    }
    // Other programs write the downloads folder too: the installer is fetched and checked in a folder of
    // this download's own (mode 0700) and leaves it only to be opened.
    const QString stashRoot =
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/updates");
    if (QDir().mkpath(stashRoot)) stash = std::make_unique<QTemporaryDir>(stashRoot + "/download-XXXXXX");
    if (!stash || !stash->isValid()) {
        fail(tr("the private download folder cannot be created"));
        return;
    }
    if (fileName.isEmpty()) fileName = installerFileName(QString());
    installerPath = stash->filePath(fileName);
    partial.setFileName(installerPath + QStringLiteral(".part"));
    if (!partial.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        fail(tr("the partial file cannot be created"));
        return;
    }

    QNetworkRequest request(url);
    if (!userAgent.isEmpty()) request.setRawHeader("User-Agent", userAgent.toUtf8());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setTransferTimeout(transferTimeoutMs);
    reply = manager->get(request);
    // Without a bound the transfer takes in the body as fast as the network gives it, whatever has been
    // written yet: a large installer would sit in memory whole.
    reply->setReadBufferSize(kReadBufferBytes);
    clock.start();
    deadlineSized = offer.bytesSize > 0;
    armDeadline(offer.bytesSize);
    updateui::configureRedirects(reply);
    connect(reply, &QNetworkReply::downloadProgress, this, &Downloader::updateProgress);
    connect(reply, &QNetworkReply::readyRead, this, [this] { drain(); });
    connect(reply, &QNetworkReply::finished, this, &Downloader::finished);
    showNormal();
}

void Downloader::armDeadline(qint64 size) {
    const qint64 bytes = size > 0 ? size : kAbsoluteCap;
    const qint64 budget = deadlineFloorMs + bytes * 1000 / minimumRate;
    deadline.start(int(qBound(qint64(0), budget - clock.elapsed(), qint64(std::numeric_limits<int>::max()))));
}

void Downloader::updateProgress(qlonglong received, qlonglong total) {
    // Without the feed's size the server's announcement, once known, sets the deadline.
    if (!deadlineSized && total > 0) {
        deadlineSized = true;
        armDeadline(total);
    }
    form->progressBar->setRange(0, 100);
    const qint64 shown = total > 0 ? total : offer.bytesSize;
    if (shown > 0)
        form->progressBar->setValue(int(qBound(qint64(0), qint64(received * 100 / shown), qint64(100))));
    calculateSizes(received, shown);
    calculateTimeRemaining(received, shown);
    saveFile(received, total);
}

void Downloader::calculateSizes(qlonglong received, qlonglong total) {
    form->downloadLabel->setText(tr("Downloading updates") + QStringLiteral(" (") + sizeText(received) +
                                 QStringLiteral(" ") + tr("of") + QStringLiteral(" ") + sizeText(total) +
                                 QStringLiteral(")"));
}

void Downloader::calculateTimeRemaining(qlonglong received, qlonglong total) {
    const qint64 elapsed = clock.isValid() ? clock.elapsed() / 1000 : 0;
    if (elapsed <= 0 || total <= 0) return;
    const qint64 rate = received / elapsed;
    if (rate == 0) return;
    form->timeLabel->setText(tr("Time remaining") + QStringLiteral(": ") +
                             timeRemainingText((total - received) / rate));
}

void Downloader::saveFile(qlonglong, qlonglong) {
    drain();
}

bool Downloader::drain() {
    if (!reply || !partial.isOpen()) return false;
    const qint64 cap = offer.bytesSize > 0 ? offer.bytesSize : kAbsoluteCap;
    while (reply->bytesAvailable() > 0) {
        const QByteArray data = reply->read(kWriteChunkBytes);
        if (data.isEmpty()) break;
        if (written + data.size() > cap) {
            fail(tr("the installer is larger than announced"));
            return false;
        }
        if (partial.write(data) != data.size()) {
            fail(tr("the installer cannot be written: %1").arg(partial.errorString()));
            return false;
        }
        written += data.size();
    }
    return true;
}

void Downloader::fail(const QString& why) {
    error = why;
    LOG(WARNING) << "The update download failed: " << why.toStdString();
    dropTransfer();
    discardStash();
    hide();
    // The reason may quote the server or the feed's address, and the box shows rich text.
    updateui::ask(this, QMessageBox::Critical, tr("3DTavro Viewer"),
                  tr("The download failed: %1").arg(why.toHtmlEscaped()), QString(), QMessageBox::Ok, 0);
}

void Downloader::finished() {
    QNetworkReply* ended = qobject_cast<QNetworkReply*>(sender());
    if (!ended || ended != reply) return;
    deadline.stop();
    if (const QString why = updateui::failureReason(ended); !why.isEmpty()) {
        fail(why);
        return;
    }
    if (!drain()) {
        if (!error.isEmpty()) return;
        fail(tr("the partial file is missing"));
        return;
    }
    partial.close();
    if (!partial.rename(installerPath)) {
        partial.remove();
        fail(tr("the installer cannot be renamed"));
        return;
    }
    reply->deleteLater();
    reply = nullptr;
    if (!useCustomProcedures) {
        installUpdate();
    } else if (placeInDownloads()) {
        // Another procedure takes the file from here and checks it itself.
        emit downloadFinished(url, installerPath);
    }
    hide();
}

void Downloader::discardStash() {
    // Removes the folder with whatever waits in it, checked or not.
    stash.reset();
    installerPath.clear();
}

bool Downloader::keepIfVerified() {
    const QString why = verifyInstaller(installerPath, offer, runningVersion, keys);
    if (why.isEmpty()) return true;
    error = why;
    LOG(WARNING) << "The downloaded installer was rejected: " << why.toStdString();
    updateui::ask(this, QMessageBox::Critical, tr("3DTavro Viewer"), tr("The downloaded file is corrupted!"),
                  QString(), QMessageBox::Ok, 0);
    discardStash();
    return false;
}

bool Downloader::placeInDownloads() {
    if (!stash || installerPath.isEmpty()) return false;
    if (!downloadFolder.mkpath(QStringLiteral("."))) {
        fail(tr("the downloads folder cannot be created"));
        return false;
    }
    // Files already there belong to someone else: take a free variant of the name instead. A rename never
    // replaces a file, so a name taken meanwhile only moves on to the next variant.
    const QString from = installerPath;
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString suffix = dot > 0 ? fileName.mid(dot) : QString();
    for (int i = 0; i < 1000; ++i) {
        const QString candidate = i == 0 ? fileName : QStringLiteral("%1-%2%3").arg(stem).arg(i).arg(suffix);
        const QString target = downloadFolder.filePath(candidate);
        if (QFileInfo::exists(target) || !QFile::rename(from, target)) continue;
        discardStash();
        installerPath = target;
        return true;
    }
    fail(tr("the installer cannot be moved into the downloads folder"));
    return false;
}

void Downloader::installUpdate() {
    if (useCustomProcedures) return;
    if (!keepIfVerified()) return;
    form->stopButton->setText(tr("Close"));
    form->downloadLabel->setText(tr("Download complete!"));
    form->timeLabel->setText(tr("The installer will open separately") + QStringLiteral("..."));
    QString text = tr("In order to install the update, you may need to quit the application.");
    if (mandatoryUpdate)
        text =
            tr("In order to install the update, you may need to quit the application.This is a mandatory "
               "update, exiting now will close the application");
    const int answer = updateui::ask(this, QMessageBox::Question, tr("3DTavro Viewer"), text,
                                     tr("Click \"OK\" to begin installing the update"),
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer == QMessageBox::Ok) {
        if (!useCustomProcedures) openDownload();
        return;
    }
    if (mandatoryUpdate) updateui::quit();
    form->openButton->setEnabled(true);
    form->openButton->show();
    form->timeLabel->setText(tr("Click the \"Open\" button to apply the update"));
}

void Downloader::openDownload() {
    if (fileName.isEmpty() || !stash || installerPath.isEmpty()) {
        updateui::ask(this, QMessageBox::Critical, tr("3DTavro Viewer"), tr("Cannot find downloaded update!"),
                      tr("Error"), QMessageBox::Ok, 0);
        return;
    }
    // Checked again after the wait for consent, then moved out and opened at once: the handler gets the
    // very file that passed.
    if (!keepIfVerified() || !placeInDownloads()) return;
    const QString path = installerPath;
    installerPath.clear();  // handed over: nothing of this window's any more
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    emit downloadFinished(url, path);
    updateui::quit();
}

void Downloader::cancelDownload() {
    if (!reply || reply->isFinished()) {
        if (mandatoryUpdate) updateui::quit();
        hide();
        return;
    }
    const QString text =
        mandatoryUpdate
            ? tr("Are you sure you want to cancel the download? This is a mandatory update, exiting "
                 "now will close the application")
            : tr("Are you sure you want to cancel the download?");
    if (updateui::ask(this, QMessageBox::Question, tr("Automatic Update"), text, QString(),
                      QMessageBox::Yes | QMessageBox::No, 0) != QMessageBox::Yes)
        return;
    hide();
    dropTransfer();
    if (mandatoryUpdate) updateui::quit();
}
