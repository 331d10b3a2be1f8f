// The order JSON and the readers of the service's replies, on canned bodies.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ordering/frolixorder.h"

namespace {

// A body that is not a JSON object comes back as an empty object, not as a failure, so two broken
// texts would compare equal; the checks that read a key from the result guard against that.
QJsonObject parsed(const QByteArray& json) {
    return QJsonDocument::fromJson(json).object();
}

TEST(FrolixOrderJson, HoldsEveryFieldUnderItsKeyAsCompactText) {
    FrolixOrderData order;
    order.revisionFlag = 0;
    order.lumoraOrderCode = "LM-77";
    order.workTypeId = 12;
    order.orderType = 2;
    order.caseName = QString::fromUtf8("Caso Né");
    order.tubes = {{"K0920-24", 1}};
    const QByteArray json = frolixOrderJson(order);
    // Comparing parsed objects ignores key order and white space, so this check covers names,
    // values and types only.
    EXPECT_EQ(
        parsed(json),
        parsed(QString::fromUtf8(R"({"DatiOrdine":{"FlgRevisione":0,"CodiceOrdineLumora":"LM-77",)"
                                 R"("IdWorkType":12,"IdTipoLavoro":2,"NomeCaso":"Caso Né","Articoli":[],)"
                                 R"("Tubi":[{"Codice":"K0920-24","Quantita":1}]}})")
                   .toUtf8()));
    // Parsing and writing again in Qt's compact form must give the same bytes, so a stray space or
    // line break in the order text fails here.
    EXPECT_EQ(json, QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact)) << "not compact";
    // The order has no articles, yet the key must still be there and hold an array, not be left
    // out or null.
    EXPECT_TRUE(parsed(json)["DatiOrdine"].toObject()["Articoli"].isArray());
}

struct ReplyCase {
    const char* what;
    FrolixRequestKind kind;
    const char* body;
    bool success;
    const char* text;
    const char* orderCode;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's label in place of the
// raw bytes of the struct.
void PrintTo(const ReplyCase& c, std::ostream* out) {
    *out << c.what;
}

class FrolixReplies : public testing::TestWithParam<ReplyCase> {};

TEST_P(FrolixReplies, ReadAsTheServiceMeantThem) {
    const ReplyCase& c = GetParam();
    // The body converts from a C string, so a case text ends at its first zero byte.
    const FrolixReply reply = parseFrolixReply(c.kind, c.body);
    EXPECT_EQ(reply.success, c.success);
    EXPECT_EQ(reply.text, QString::fromUtf8(c.text));
    EXPECT_EQ(reply.orderCode, QString::fromUtf8(c.orderCode));
}

constexpr auto Order = FrolixRequestKind::OrderConfirmation;
constexpr const char* notAvailable = "WebService not available";

// Refused rows carry a code in the body but expect an empty one, so a code counts only with exit
// code 0. The row with 0.5 catches a reader that truncates to an integer: 0.5 would become 0 and
// pass as success.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrolixReplies,
    testing::Values(
        ReplyCase{"code under any key", Order,
                  R"({"ExitCode":0,"ExitDescription":"","Qualsiasi":{"CodiceOrdineLumora":"FX-123"}})", true,
                  "", "FX-123"},
        ReplyCase{"refused", Order,
                  R"({"ExitCode":3,"ExitDescription":"Ordine rifiutato","D":{"CodiceOrdineLumora":"FX-9"}})",
                  false, "Ordine rifiutato", ""},
        ReplyCase{"refused without a description", Order, R"({"ExitCode":3})", false,
                  "The ordering service refused the request.", ""},
        ReplyCase{"empty body", Order, "", false, notAvailable, ""},
        ReplyCase{"not JSON", Order, "<html>busy</html>", false, notAvailable, ""},
        ReplyCase{"an array", Order, R"([{"ExitCode":0}])", false, notAvailable, ""},
        ReplyCase{"no exit code", Order, R"({"ExitDescription":"","D":{"CodiceOrdineLumora":"FX-1"}})", false,
                  notAvailable, ""},
        ReplyCase{"exit code as text", Order, R"({"ExitCode":"0","D":{"CodiceOrdineLumora":"FX-1"}})", false,
                  notAvailable, ""},
        ReplyCase{"fractional exit code", Order, R"({"ExitCode":0.5,"D":{"CodiceOrdineLumora":"FX-1"}})",
                  false, notAvailable, ""},
        ReplyCase{"empty code", Order,
                  R"({"ExitCode":0,"ExitDescription":"ok","D":{"CodiceOrdineLumora":""}})", false,
                  "The ordering service gave no order code.", ""},
        ReplyCase{"no data object", Order, R"({"ExitCode":0,"ExitDescription":"ok","D":"FX-1"})", false,
                  "The ordering service gave no order code.", ""},
        ReplyCase{"price list needs no code", FrolixRequestKind::PriceList,
                  R"({"ExitCode":0,"ExitDescription":"ok"})", true, "ok", ""}),
    [](const testing::TestParamInfo<ReplyCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, and they must be
        // unique: "code under any key" becomes "code_under_any_key". The cast is needed because
        // std::isalnum is undefined for negative char values.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(FrolixReplies, OrderingEnabledOnlyForTheIntegerOne) {
    // Each flag is pasted into the body as raw JSON, so "\"1\"" arrives as a string, "true" as a
    // boolean and "1.5" as a fraction; only the bare 1 enables ordering.
    const struct {
        const char* flag;
        bool enabled;
    } cases[] = {{"1", true}, {"0", false}, {"2", false}, {"\"1\"", false}, {"true", false}, {"1.5", false}};
    for (const auto& c : cases) {
        const QByteArray body = QByteArray(R"({"ExitCode":0,"D":{"FlgAbilitato":)") + c.flag + "}}";
        const FrolixReply reply = parseFrolixReply(FrolixRequestKind::OrderingEnabled, body);
        // The flag's value does not decide success: with exit code 0 even an odd flag is a valid
        // reply that leaves ordering off.
        EXPECT_TRUE(reply.success) << c.flag;
        EXPECT_EQ(reply.orderingEnabled, c.enabled) << c.flag;
    }
    // A non-zero exit code wins over the flag, so a refused reply never enables ordering.
    EXPECT_FALSE(
        parseFrolixReply(FrolixRequestKind::OrderingEnabled, R"({"ExitCode":1,"D":{"FlgAbilitato":1}})")
            .orderingEnabled);
}

TEST(FrolixPriceLists, ReadSolutionsInOrderAndTubePrices) {
    const FrolixReply reply =
        parseFrolixReply(FrolixRequestKind::PriceList, R"({"ExitCode":0,"ExitDescription":"",
        "Listino":{"Valuta":"EUR","Soluzioni":[
            {"IdTipoLavoro":1,"Descrizione":"Polished","PrezzoTotale":210.5},
            {"IdTipoLavoro":0,"Descrizione":"Unpolished","PrezzoTotale":180}],
          "ListinoTubi":{"K0920-24":12.25,"K0920-26":14}}})");
    ASSERT_TRUE(reply.success);
    const FrolixPriceList& list = reply.priceList;
    EXPECT_EQ(list.currency, "EUR");
    // This must stop the test on a mismatch, because the lines below index both entries.
    ASSERT_EQ(list.solutions.size(), 2);
    EXPECT_EQ(list.solutions[0].workTypeId, 1);
    EXPECT_EQ(list.solutions[0].description, "Polished");
    EXPECT_DOUBLE_EQ(list.solutions[0].totalPrice, 210.5);
    // The entry with work type 1 precedes the one with 0, so the reader keeps the reply's order
    // and does not sort.
    EXPECT_EQ(list.solutions[1].workTypeId, 0);
    EXPECT_DOUBLE_EQ(list.solutions[1].totalPrice, 180.0);
    EXPECT_EQ(list.tubePrices, (QMap<QString, double>{{"K0920-24", 12.25}, {"K0920-26", 14.0}}));
}

TEST(FrolixPriceLists, MissingKeysReadEmptyAndTheLastObjectStays) {
    const FrolixPriceList empty = parseFrolixPriceList(QJsonObject{});
    EXPECT_TRUE(empty.currency.isEmpty());
    EXPECT_TRUE(empty.solutions.isEmpty());
    EXPECT_TRUE(empty.tubePrices.isEmpty());
    // A solution with only a description still makes an entry, its missing numbers reading as 0; a
    // missing work type therefore looks the same as a real 0.
    const FrolixPriceList partial = parseFrolixPriceList(parsed(R"({"Soluzioni":[{"Descrizione":"x"}]})"));
    ASSERT_EQ(partial.solutions.size(), 1);
    EXPECT_EQ(partial.solutions[0].workTypeId, 0);
    EXPECT_DOUBLE_EQ(partial.solutions[0].totalPrice, 0.0);

    // JSON object members come in key order: "B" is read after "A".
    const FrolixReply reply = parseFrolixReply(
        FrolixRequestKind::PriceList,
        R"({"ExitCode":0,"A":{"Valuta":"USD","Soluzioni":[{},{}]},"B":{"Valuta":"EUR","Soluzioni":[{}]}})");
    // "A" holds two solutions and "B" one: a size of 1, not 3, shows that the later object
    // replaces the earlier one and is not merged into it.
    EXPECT_EQ(reply.priceList.currency, "EUR");
    EXPECT_EQ(reply.priceList.solutions.size(), 1);
}

}  // namespace
