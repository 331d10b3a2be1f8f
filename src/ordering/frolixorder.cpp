#include "ordering/frolixorder.h"

#include "easylogging++.h"

QByteArray frolixOrderJson(const FrolixOrderData&) {
    LOG(WARNING) << "The order JSON is not built yet.";
    return {};
}

FrolixReply parseFrolixReply(FrolixRequestKind, const QByteArray&) {
    LOG(WARNING) << "The service reply reader is not built yet.";
    return {};
}

FrolixPriceList parseFrolixPriceList(const QJsonObject&) {
    LOG(WARNING) << "The price list reader is not built yet.";
    return {};
}
