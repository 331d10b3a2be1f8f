/*
 * Translates between the ordering records and the service's JSON, without any network access or
 * stored state. frolixOrderJson builds the request text; parseFrolixReply checks the envelope and
 * exit code first and then reads the data for the requested kind, handing price lists to
 * parseFrolixPriceList. A reply starts as a failure with a text already set, and success is set at
 * the very end, so an early return leaves a usable failure.
 */
#include "ordering/frolixorder.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <limits>

namespace {

// Uses the client's class name as translation context, so these free functions share its
// translations.
QString tr(const char* text) {
    return QCoreApplication::translate("WebServiceClient", text);
}

QJsonArray itemsJson(const QList<FrolixOrderItem>& items) {
    QJsonArray array;
    for (const FrolixOrderItem& item : items)
        array.append(QJsonObject{{"Codice", item.code}, {"Quantita", item.quantity}});
    return array;
}

// JSON numbers are doubles: an integer member is one whose value is a whole number in int range.
bool readInteger(const QJsonValue& value, int* out) {
    // A missing key and a quoted number such as "0" are refused here, not read as zero.
    if (!value.isDouble()) return false;
    const double number = value.toDouble();
    // Must come before the cast: converting a double outside the int range is undefined behaviour.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return false;
    // 3.0 survives the round trip through int and passes; 1.5 becomes 1 and is refused.
    if (number != double(int(number))) return false;
    *out = int(number);
    return true;
}

}  // namespace

QByteArray frolixOrderJson(const FrolixOrderData& order) {
    const QJsonObject data{
        {"FlgRevisione", order.revisionFlag}, {"CodiceOrdineLumora", order.lumoraOrderCode},
        {"IdWorkType", order.workTypeId},     {"IdTipoLavoro", order.orderType},
        {"NomeCaso", order.caseName},         {"Articoli", itemsJson(order.articles)},
        {"Tubi", itemsJson(order.tubes)}};
    return QJsonDocument(QJsonObject{{"DatiOrdine", data}}).toJson(QJsonDocument::Compact);
}

FrolixPriceList parseFrolixPriceList(const QJsonObject& data) {
    FrolixPriceList list;
    list.currency = data.value("Valuta").toString();
    for (const QJsonValue& entry : data.value("Soluzioni").toArray()) {
        const QJsonObject solution = entry.toObject();
        // Lenient, unlike readInteger: a value of the wrong type, or a fractional id such as 2.5,
        // reads as 0 or empty and the entry is still appended.
        list.solutions.append({solution.value("IdTipoLavoro").toInt(),
                               solution.value("Descrizione").toString(),
                               solution.value("PrezzoTotale").toDouble()});
    }
    const QJsonObject tubes = data.value("ListinoTubi").toObject();
    for (auto it = tubes.begin(); it != tubes.end(); ++it)
        list.tubePrices.insert(it.key(), it.value().toDouble());
    return list;
}

FrolixReply parseFrolixReply(FrolixRequestKind kind, const QByteArray& body) {
    FrolixReply reply;
    // Stands for the returns before the exit code is known; after that the service's own text
    // replaces it.
    reply.text = tr("WebService not available");
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) return reply;
    const QJsonObject root = document.object();
    // A reply without an exit code says nothing about the order: it is no success.
    int exitCode = 0;
    if (!readInteger(root.value("ExitCode"), &exitCode)) return reply;
    reply.text = root.value("ExitDescription").toString();
    if (exitCode != 0) {
        if (reply.text.isEmpty()) reply.text = tr("The ordering service refused the request.");
        return reply;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        // Skips the plain members, among them the exit code and its description. QJsonObject
        // iterates in key order, so the last object is the last by key, not by position in the
        // body.
        if (!it.value().isObject()) continue;
        const QJsonObject data = it.value().toObject();
        switch (kind) {
            case FrolixRequestKind::OrderConfirmation:
                reply.orderCode = data.value("CodiceOrdineLumora").toString();
                break;
            case FrolixRequestKind::OrderingEnabled: {
                int flag = 0;
                // A JSON true is not a number, so it counts as not enabled, as does a missing
                // flag.
                reply.orderingEnabled = readInteger(data.value("FlgAbilitato"), &flag) && flag == 1;
                break;
            }
            case FrolixRequestKind::PriceList:
                reply.priceList = parseFrolixPriceList(data);
                break;
        }
    }
    // An accepted order is known only by its code; without one the order cannot be followed up.
    if (kind == FrolixRequestKind::OrderConfirmation && reply.orderCode.isEmpty()) {
        // Replaces the service's description, which may well read like a success.
        reply.text = tr("The ordering service gave no order code.");
        return reply;
    }
    reply.success = true;
    return reply;
}
