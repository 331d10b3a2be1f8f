/*
 * Keeps one Updater per feed address and hands settings on to it. Calls that take an address go
 * through getUpdater, which makes the checker when an address is first named, so the setters need
 * no particular order among themselves. They belong before checkForUpdates, which already uses the
 * user agent. The checkers' signals are passed on as the registry's own, so a listener connects
 * once and tells feeds apart by the address argument where there is one.
 */
#include "dialogs/update/qsimpleupdater.h"

#include "dialogs/update/updater.h"

QSimpleUpdater* QSimpleUpdater::getInstance() {
    static QSimpleUpdater instance;
    return &instance;
}

// The address is matched as an exact string: the same one with a trailing slash gets a second
// checker with settings of its own. value() gives null for an unknown address, which leads on to a
// new checker.
Updater* QSimpleUpdater::getUpdater(const QString& url) {
    if (Updater* existing = updaters.value(url)) return existing;
    // Checkers live for the rest of the process, as their download windows may still be showing.
    auto* updater = new Updater;
    updater->setUrl(url);
    updaters.insert(url, updater);
    // These join signal to signal. They are made only for a new checker; repeating them on a later
    // call would deliver its reports twice.
    connect(updater, &Updater::checkingFinished, this, &QSimpleUpdater::checkingFinished);
    connect(updater, &Updater::downloadFinished, this, &QSimpleUpdater::downloadFinished);
    connect(updater, &Updater::appcastDownloaded, this, &QSimpleUpdater::appcastDownloaded);
    connect(updater, &Updater::started_update, this, &QSimpleUpdater::started_update);
    return updater;
}

void QSimpleUpdater::checkForUpdates(const QString& url) {
    getUpdater(url)->checkForUpdates();
}
void QSimpleUpdater::setModuleName(const QString& url, const QString& name) {
    getUpdater(url)->setModuleName(name);
}
void QSimpleUpdater::setModuleVersion(const QString& url, const QString& version) {
    getUpdater(url)->setModuleVersion(version);
}
void QSimpleUpdater::setNotifyOnUpdate(const QString& url, bool notify) {
    getUpdater(url)->setNotifyOnUpdate(notify);
}
void QSimpleUpdater::setNotifyOnFinish(const QString& url, bool notify) {
    getUpdater(url)->setNotifyOnFinish(notify);
}
void QSimpleUpdater::setNotifyMandatoryOnly(const QString& url, bool notify) {
    getUpdater(url)->setNotifyMandatoryOnly(notify);
}
void QSimpleUpdater::setUserAgentString(const QString& url, const QString& agent) {
    getUpdater(url)->setUserAgentString(agent);
}
void QSimpleUpdater::setDownloaderEnabled(const QString& url, bool enabled) {
    getUpdater(url)->setDownloaderEnabled(enabled);
}
void QSimpleUpdater::setPlatformKey(const QString& url, const QString& platformKey) {
    getUpdater(url)->setPlatformKey(platformKey);
}
void QSimpleUpdater::setUseCustomAppcast(const QString& url, bool customAppcast) {
    getUpdater(url)->setUseCustomAppcast(customAppcast);
}
void QSimpleUpdater::setUseCustomInstallProcedures(const QString& url, bool custom) {
    getUpdater(url)->setUseCustomInstallProcedures(custom);
}
void QSimpleUpdater::setMandatoryUpdate(const QString& url, bool mandatory_update) {
    getUpdater(url)->setMandatoryUpdate(mandatory_update);
}
