#include "ordering/webserviceclient.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "easylogging++.h"

WebServiceClient::WebServiceClient(QObject* parent) : WebServiceClient(Configuration{}, parent) {}

WebServiceClient::WebServiceClient(const Configuration& configuration, QObject* parent)
    : QObject(parent), config(configuration), network(std::make_unique<QNetworkAccessManager>()) {}

WebServiceClient::~WebServiceClient() = default;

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

bool WebServiceClient::confirmFrolixOrder(const FrolixOrderData&, const QString&, const QString&) {
    return fail(tr("The order upload is not built yet."));
}

bool WebServiceClient::checkServiceReachable() {
    return false;
}

bool WebServiceClient::checkNameLookup() {
    return false;
}

bool WebServiceClient::checkPage() {
    return false;
}

void WebServiceClient::replyFinished(QNetworkReply* reply) {
    if (reply) reply->deleteLater();
}

void WebServiceClient::sslErrors(QNetworkReply*, const QList<QSslError>&) {}

bool WebServiceClient::fail(const QString& text) {
    error = text;
    result = 1;
    LOG(WARNING) << "Error: " << text.toStdString();
    return false;
}
