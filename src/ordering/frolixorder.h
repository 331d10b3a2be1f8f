// The order request sent to the production service and the records its replies fill.
//
//   frolixOrderJson(order)         the request's order JSON: compact UTF-8 text of one object whose only
//                                  member "DatiOrdine" holds the fields below under their JSON keys.
//   parseFrolixReply(kind, body)   reads a reply body of the given kind. A reply is usable only when it is
//                                  a JSON object with an integer "ExitCode"; 0 is success, and
//                                  "ExitDescription" is the service's text. Without success nothing else is
//                                  read. On success every member of the root whose value is an object is read
//                                  as the kind's data (its key is not examined; of several, the last one's
//                                  values stay). An order confirmation without a non-empty order code is a
//                                  failure. Failures carry a text fit to show the user.
//   parseFrolixPriceList(data)     the price-list data object; missing keys read as empty or 0.
//
// Plain values; any thread.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

struct FrolixOrderItem {
    QString code;      // "Codice"
    int quantity = 0;  // "Quantita"
};

struct FrolixOrderData {
    int revisionFlag = 0;             // "FlgRevisione"
    QString lumoraOrderCode;          // "CodiceOrdineLumora": the case's code at the preview service
    int workTypeId = 0;               // "IdWorkType"
    int orderType = -1;               // "IdTipoLavoro": the chosen order configuration
    QString caseName;                 // "NomeCaso"; may name a patient, so it is never logged
    QList<FrolixOrderItem> articles;  // "Articoli"
    QList<FrolixOrderItem> tubes;     // "Tubi"
};

struct FrolixSolution {
    int workTypeId = 0;       // "IdTipoLavoro"
    QString description;      // "Descrizione"
    double totalPrice = 0.0;  // "PrezzoTotale"
};

struct FrolixPriceList {
    QString currency;                  // "Valuta"
    QList<FrolixSolution> solutions;   // "Soluzioni", in reply order
    QMap<QString, double> tubePrices;  // "ListinoTubi": tube code -> price
};

// The kinds of request the service answers; the values are the service client's own request numbers.
enum class FrolixRequestKind : int { OrderingEnabled = 13, PriceList = 14, OrderConfirmation = 15 };

struct FrolixReply {
    bool success = false;
    QString text;                  // the service's "ExitDescription", or why the reply is not usable
    QString orderCode;             // order confirmation
    bool orderingEnabled = false;  // ordering-enabled query: "FlgAbilitato" == 1
    FrolixPriceList priceList;     // price-list query
};

QByteArray frolixOrderJson(const FrolixOrderData& order);
FrolixReply parseFrolixReply(FrolixRequestKind kind, const QByteArray& body);
FrolixPriceList parseFrolixPriceList(const QJsonObject& data);
