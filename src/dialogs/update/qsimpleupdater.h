// The process-wide registry of update checkers, one per feed address.
#pragma once

#include <QMap>
#include <QObject>
#include <QString>

class Updater;

class QSimpleUpdater : public QObject {
    Q_OBJECT

public:
    static QSimpleUpdater* getInstance();

    // Does not return null: an address not seen before gets a checker with default settings. The
    // registry keeps the pointer, so callers must not delete it.
    Updater* getUpdater(const QString& url);

    void checkForUpdates(const QString& url);
    void setModuleName(const QString& url, const QString& name);
    void setModuleVersion(const QString& url, const QString& version);
    void setNotifyOnUpdate(const QString& url, bool notify);
    void setNotifyOnFinish(const QString& url, bool notify);
    void setNotifyMandatoryOnly(const QString& url, bool notify);
    void setUserAgentString(const QString& url, const QString& agent);
    void setDownloaderEnabled(const QString& url, bool enabled);
    void setPlatformKey(const QString& url, const QString& platformKey);
    void setUseCustomAppcast(const QString& url, bool customAppcast);
    void setUseCustomInstallProcedures(const QString& url, bool custom);
    void setMandatoryUpdate(const QString& url, bool mandatory_update);

signals:
    // Also emitted after a failed check, and only once the message box of that check, if there was
    // one, has been answered.
    void checkingFinished(const QString& url);
    void downloadFinished(const QString& url, const QString& filepath);
    void appcastDownloaded(const QString& url, const QByteArray& data);
    // Emitted when the user accepts an update, and also just before quitting over a refused
    // mandatory one.
    void started_update();

private:
    QMap<QString, Updater*> updaters;
};
