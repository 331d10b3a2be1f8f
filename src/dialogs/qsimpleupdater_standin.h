// Stand-in for QSimpleUpdater until the update check lands: it checks nothing and never reports a
// finished check.
#pragma once

#include <easylogging++.h>

#include <QObject>
#include <QString>

class QSimpleUpdater : public QObject {
    Q_OBJECT

public:
    static QSimpleUpdater* getInstance() {
        static QSimpleUpdater instance;
        return &instance;
    }

    void setModuleVersion(const QString&, const QString&) {}
    void setNotifyOnFinish(const QString&, bool) {}
    void setNotifyMandatoryOnly(const QString&, bool) {}
    void setNotifyOnUpdate(const QString&, bool) {}
    void setUseCustomAppcast(const QString&, bool) {}
    void setDownloaderEnabled(const QString&, bool) {}
    void checkForUpdates(const QString& url) {
        LOG(INFO) << "The update check is not available yet: " << url.toStdString();
    }

signals:
    void checkingFinished(const QString& url);
    void started_update();
};
