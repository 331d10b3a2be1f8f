// The download window: fetches an installer into a private folder, verifies it there, and on consent moves
// it into the downloads folder and opens it. downloadFinished reports the installer once it is in the
// downloads folder (with custom install procedures, unchecked, as soon as it arrived).
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include "dialogs/update/update_verify.h"

class QLabel;
class QMessageBox;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;

// Message boxes and quitting go through these so tests can answer and observe them.
namespace updateui {
// Runs a modal box and returns the chosen standard button; the default calls exec().
extern std::function<int(QMessageBox&)> prompt;
// Ends the application; the default closes the main window, which asks about unsaved work.
extern std::function<void()> quit;
extern const char* const kMessageBoxStyle;
int ask(QWidget* parent, int icon, const QString& title, const QString& text, const QString& informative,
        int buttons, int defaultButton);
// Redirects: at most this many, each to https only.
inline constexpr int kMaxRedirects = 3;
// Shared by the checker and the download window.
void configureRedirects(QNetworkReply* reply);
// Why a transfer failed, naming a refused redirect rather than the abort it caused; empty when it did not.
QString failureReason(QNetworkReply* reply);
}  // namespace updateui

QString sizeText(qint64 bytes);
QString timeRemainingText(qint64 seconds);
// The installer's file name from its address: a plain base name or "QSU_Update.bin".
QString installerFileName(const QString& downloadUrl);

class Ui_Downloader {
public:
    QLabel* updater_icon = nullptr;
    QLabel* downloadLabel = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* timeLabel = nullptr;
    QPushButton* openButton = nullptr;
    QPushButton* stopButton = nullptr;
    void setupUi(QWidget* Downloader);
};

class Downloader : public QWidget {
    Q_OBJECT

public:
    explicit Downloader(QWidget* parent = nullptr);
    ~Downloader() override;

    // The installer may be at most this large when the feed announces no size.
    static constexpr qint64 kAbsoluteCap = qint64(2) << 30;
    // What the transfer holds of the body before it waits for the partial file to take it, and what one
    // write takes at most.
    static constexpr qint64 kReadBufferBytes = 1 << 20;
    static constexpr qint64 kWriteChunkBytes = 256 * 1024;

    void setKeys(const UpdateKeys& k) { keys = k; }
    void setSignatureEd25519(const QString& s) { offer.signatureEd25519 = s; }
    void setManifestSignature(const QString& s) { offer.manifestSignature = s; }
    // The release on offer and the one running: an installer is opened only when the manifest signature
    // binds it to the offered version and that version is newer than the running one.
    void setRelease(const QString& platform, const QString& version, const QString& runningVersion) {
        offer.platform = platform;
        offer.version = version;
        this->runningVersion = runningVersion;
    }
    // A transfer may stall for at most the transfer timeout; as a whole it may take the floor plus the time
    // its announced size (the feed's, else the server's, else the cap) needs at the minimum rate, so a
    // server that trickles bytes cannot hold the window open for good.
    static constexpr int kDeadlineFloorMs = 10 * 60 * 1000;
    static constexpr qint64 kMinimumRate = 16 * 1024;  // bytes per second
    void setTransferTimeout(int ms) { transferTimeoutMs = ms; }
    void setTransferDeadline(int floorMs, qint64 minimumBytesPerSecond) {
        deadlineFloorMs = floorMs;
        minimumRate = qMax<qint64>(1, minimumBytesPerSecond);
    }
    // Where the installer is: in the private folder while it arrives and waits, empty once handed over.
    QString downloadPath() const { return installerPath; }
    Ui_Downloader* ui() const { return form.get(); }
    QString lastError() const { return error; }

public slots:
    void setUrlId(const QString& url) { this->url = url; }
    void startDownload(const QUrl& url);
    void setFileName(const QString& file);
    void setUserAgentString(const QString& agent) { userAgent = agent; }
    void setUseCustomInstallProcedures(bool custom) { useCustomProcedures = custom; }
    void setMandatoryUpdate(bool mandatory_update) { mandatoryUpdate = mandatory_update; }
    void setExpectedBytesSize(qlonglong bytes) { offer.bytesSize = bytes; }
    void setSignature(const QString& signature) { offer.signature = signature; }

signals:
    void downloadFinished(const QString& url, const QString& filepath);

private slots:
    void finished();
    void openDownload();
    void installUpdate();
    void cancelDownload();
    void saveFile(qlonglong received, qlonglong total);
    void calculateSizes(qlonglong received, qlonglong total);
    void updateProgress(qlonglong received, qlonglong total);
    void calculateTimeRemaining(qlonglong received, qlonglong total);

private:
    bool drain();
    void fail(const QString& why);
    void discardPartial();
    void dropTransfer();
    void armDeadline(qint64 size);
    void discardStash();
    // The waiting installer passes every check, or it is reported, removed and false returned.
    bool keepIfVerified();
    // Moves the waiting installer into the downloads folder; installerPath follows it.
    bool placeInDownloads();

    QString url;
    QElapsedTimer clock;
    QDir downloadFolder;
    QString fileName;
    std::unique_ptr<QTemporaryDir> stash;  // this download's private folder
    QString installerPath;
    std::unique_ptr<Ui_Downloader> form;
    QPointer<QNetworkReply> reply;
    QString userAgent;
    bool useCustomProcedures = false;
    bool mandatoryUpdate = false;
    InstallerOffer offer;
    QString runningVersion;
    QNetworkAccessManager* manager = nullptr;
    UpdateKeys keys = buildUpdateKeys();
    QFile partial;
    qint64 written = 0;
    int transferTimeoutMs = 120000;
    QTimer deadline;
    int deadlineFloorMs = kDeadlineFloorMs;
    qint64 minimumRate = kMinimumRate;
    bool deadlineSized = false;
    QString error;
};
