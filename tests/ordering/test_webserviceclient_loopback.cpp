// The order upload against an in-process https service on 127.0.0.1 whose throwaway CA the client trusts
// through its configuration: what goes on the wire, how each kind of reply ends, TLS failures, the probe,
// and that neither the token nor the order's contents reach the log. Every wait is bounded.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSslError>
#include <QTemporaryDir>
#include <QUrlQuery>

#include "log_capture.h"
#include "order_service_loopback.h"
#include "ordering/webserviceclient.h"
#include "settings/preferences.h"

namespace {

using namespace orderloopback;

// The characters are ones that break a query string when sent raw: an unescaped & would end the
// value at "tok+en", and the literal %20 would decode to a space. The plain word at the end
// survives percent-encoding, so searches for it also find an encoded token.
const QString token = QStringLiteral("tok+en&=/%20secret");
const QString caseName = QStringLiteral("Rossi Maria");

// Holds the arguments of one frolixOrderCompleted signal; the defaults describe a failure with no
// text.
struct Outcome {
    bool success = false;
    QString orderCode, message;
};

HttpResponse answer(const QByteArray& body, int status = 200) {
    return {status, body};
}

// Runs a real client against two local servers: the service takes the order and the probe answers
// the reachability check that comes before it. Tests change config or a handler, apply the
// configuration again and submit. The client is declared after the servers and the folder, so it
// is destroyed before them.
class OrderUpload : public testing::Test {
protected:
    static OrderTestCertificates* certificates;
    // Runs once per test suite, not per test. The derived parameterized suite counts as its own
    // suite, so it makes a fresh set after this one's was released.
    static void SetUpTestSuite() {
        certificates = new OrderTestCertificates;
        ASSERT_TRUE(certificates->make()) << "the openssl CLI did not make the test certificates";
    }
    static void TearDownTestSuite() {
        delete certificates;
        // Clearing the pointer lets SetUp's check catch a suite that starts without certificates.
        certificates = nullptr;
    }

    OrderServiceServer service, probe;
    QTemporaryDir folder;
    WebServiceClient client;
    WebServiceClient::Configuration config;
    FrolixOrderData order;
    QString structurePath, modelPath;
    QByteArray structureBytes, modelBytes;
    // A list, not a single value, so that a completion signalled twice for one order shows up as a
    // second entry.
    QList<Outcome> outcomes;
    QList<QPair<qint64, qint64>> progress;
    int otherReplies = 0;

    void SetUp() override {
        ASSERT_TRUE(certificates);
        ASSERT_TRUE(service.start(certificates->leaf, certificates->key));
        ASSERT_TRUE(probe.start(certificates->leaf, certificates->key));
        probe.handler = [](const HttpRequest&) { return answer("up"); };
        // Default reply: an accepted order with code FX-1. Tests that need another reply replace
        // the handler before they submit.
        service.handler = [](const HttpRequest&) {
            return answer(R"({"ExitCode":0,"ExitDescription":"","Ordine":{"CodiceOrdineLumora":"FX-1"}})");
        };
        config.baseAddress = service.url("/service/");
        config.probePage = probe.url("/probe");
        // The servers' certificates come from a CA made for the test, so without this entry the
        // client would reject both of them.
        config.extraCaCertificates = certificates->ca;
        client.setConfiguration(config);
        client.setAccessToken(token);

        // A text header followed by 70,000 bytes of binary content, each the low eight bits of the
        // shifted product: i = 1 gives 7919 >> 5 = 247. The largest product, 69,999 * 7919, is
        // about 554 million and still fits a 32-bit int.
        structureBytes = "ply\nformat binary_little_endian 1.0\nend_header\n";
        for (int i = 0; i < 70000; ++i)
            structureBytes.append(char((i * 7919) >> 5));
        // Bytes that look like a form's line breaks and delimiters, and a zero byte.
        static const char model[] = "ply\nformat binary_little_endian 1.0\nend_header\n\r\n--\0\xff";
        // The explicit length keeps the embedded zero byte, where a plain C string conversion
        // would stop; the - 1 drops only the terminator the compiler adds.
        modelBytes = QByteArray(model, sizeof model - 1);
        structurePath = folder.filePath("FrolixStructure.ply");
        modelPath = folder.filePath("FrolixArch.ply");
        write(structurePath, structureBytes);
        write(modelPath, modelBytes);

        order.workTypeId = 7;
        order.orderType = 2;
        order.caseName = caseName;
        order.tubes = {{"K0920-24", 1}};

        // Using the client as context object ties these connections to its lifetime, so the
        // lambdas holding this fixture are not called after the client is gone.
        QObject::connect(&client, &WebServiceClient::frolixOrderCompleted, &client,
                         [this](bool success, const QString& code, const QString& message) {
                             outcomes.append({success, code, message});
                         });
        QObject::connect(&client, &WebServiceClient::uploadProgress, &client,
                         [this](qint64 sent, qint64 total) {
                             progress.append({sent, total});
                         });
        // Counts the client's other reply signal, which an order must not raise.
        QObject::connect(&client, &WebServiceClient::response_received, &client, [this] { ++otherReplies; });
        logcapture::startCapture();
    }
    // A test may have stopped the probe already, so stop() has to accept a second call.
    void TearDown() override {
        service.stop();
        probe.stop();
    }

    // ASSERT_ macros need a function returning void and leave only this helper, not the calling
    // test. Opening with WriteOnly truncates, so writing an empty array empties an existing file.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Submits and waits for the one outcome.
    Outcome submit() {
        // A true return only means that the order was accepted and its probe passed; the result
        // follows by signal. A test that submits more than once must clear outcomes first, or the
        // wait ends at once with the earlier result. If nothing arrives, value(0) yields a
        // default, failed Outcome.
        EXPECT_TRUE(client.confirmFrolixOrder(order, structurePath, modelPath))
            << client.errorText().toStdString();
        EXPECT_TRUE(waitUntil([this] { return !outcomes.isEmpty(); })) << "no outcome";
        return outcomes.value(0);
    }

    // Keeps only requests whose path is the base address's "/service/" followed by the method
    // name, so the size counts posted orders.
    QList<HttpRequest> orders() const {
        QList<HttpRequest> posted;
        for (const HttpRequest& request : service.requests())
            if (request.path() == "/service/ConfirmFrolixOrder") posted.append(request);
        return posted;
    }
};

OrderTestCertificates* OrderUpload::certificates = nullptr;

// Lower-case hex, 32 characters, the form in which the checksum parts carry the digest.
QByteArray md5(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

TEST(OrderClientSettings, WithoutABaseAddressNothingIsSent) {
    WebServiceClient client;
    EXPECT_FALSE(client.isConfigured());
    EXPECT_FALSE(client.confirmFrolixOrder({}, "a", "b"));
    EXPECT_EQ(client.errorText(), "The ordering service is not configured.");
    EXPECT_EQ(WebServiceClient::notConfiguredText(), client.errorText());
}

TEST(OrderClientSettings, TheTokenStaysOutOfTheIniExport) {
    QTemporaryDir folder;
    Preferences preferences;
    WebServiceClient client;
    client.setAccessToken(token);
    const QString ini = folder.filePath("parameters.ini");
    ASSERT_TRUE(preferences.exportParameters(ini));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // An empty export would pass the two searches below without proving anything.
    EXPECT_FALSE(text.isEmpty());
    EXPECT_FALSE(text.contains(token.toUtf8()));
    // Finds the end of the token even if its special characters were written in some escaped form.
    EXPECT_FALSE(text.contains("secret"));
}

TEST_F(OrderUpload, SendsTheFivePartsInOrderWithTheTokenAndTakesTheCode) {
    const Outcome outcome = submit();
    EXPECT_TRUE(outcome.success);
    EXPECT_EQ(outcome.orderCode, "FX-1");
    EXPECT_EQ(outcome.message, "");
    EXPECT_EQ(client.orderCode(), "FX-1");
    EXPECT_EQ(client.resultCode(), 0);
    EXPECT_FALSE(client.isBusy());

    ASSERT_EQ(orders().size(), 1);
    const HttpRequest request = orders().first();
    EXPECT_EQ(request.method, "POST");
    // fromEncoded keeps the escapes as they were sent and FullyDecoded undoes them once. The
    // token's literal %20 must therefore travel as %2520; sent unescaped it would come back as a
    // space and fail.
    EXPECT_EQ(QUrlQuery(QUrl::fromEncoded(request.target)).queryItemValue("IN_StrToken", QUrl::FullyDecoded),
              token);
    EXPECT_TRUE(request.headers.value("content-type").startsWith("multipart/form-data"));
    const QList<FormPart> parts = formParts(request);
    ASSERT_EQ(parts.size(), 5);
    // The position matters as well as the name: the checksums at 3 and 4 belong to the files at 1
    // and 2, and the checks below pair them by index.
    const QStringList names{"IN_JsonDatiOrdine", "FileStruttura", "FileModelloAnatomico", "ChecksumStruttura",
                            "ChecksumModello"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(parts[i].name, names[i]);
        EXPECT_TRUE(parts[i].disposition.startsWith("form-data;")) << parts[i].disposition.constData();
    }
    const QJsonObject data = QJsonDocument::fromJson(parts[0].body).object()["DatiOrdine"].toObject();
    EXPECT_EQ(data["NomeCaso"].toString(), caseName);
    EXPECT_EQ(data["IdWorkType"].toInt(), 7);
    EXPECT_EQ(data["IdTipoLavoro"].toInt(), 2);
    // The first part must be the exact bytes of frolixOrderJson, not just equal JSON.
    EXPECT_EQ(parts[0].body, frolixOrderJson(order));
    EXPECT_TRUE(parts[0].fileName.isEmpty());

    // The members are references into parts and the fixture's byte arrays, so both must outlive
    // this table.
    const struct {
        const FormPart& part;
        const char* fileName;
        const QByteArray& bytes;
        const FormPart& checksum;
    } files[] = {{parts[1], "FrolixStructure.ply", structureBytes, parts[3]},
                 {parts[2], "FrolixArch.ply", modelBytes, parts[4]}};
    for (const auto& f : files) {
        EXPECT_EQ(f.part.fileName, f.fileName);
        EXPECT_EQ(f.part.contentType, "application/octet-stream");
        EXPECT_EQ(f.part.contentLength, f.bytes.size());
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both arrays, over 70,000 bytes
        // for the structure file, on a mismatch.
        EXPECT_TRUE(f.part.body == f.bytes) << f.fileName;
        EXPECT_EQ(f.checksum.body, md5(f.bytes));
        EXPECT_TRUE(f.checksum.fileName.isEmpty());
    }
}

// An empty file is a valid upload: its part is still sent, with length 0, and the part count stays
// at five.
TEST_F(OrderUpload, AnEmptyFileGoesWithTheChecksumOfNoBytes) {
    write(modelPath, {});
    ASSERT_TRUE(submit().success);
    ASSERT_EQ(orders().size(), 1);
    const QList<FormPart> parts = formParts(orders().first());
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[2].contentLength, 0);
    EXPECT_TRUE(parts[2].body.isEmpty());
    // This is the MD5 digest of empty input.
    EXPECT_EQ(parts[4].body, "d41d8cd98f00b204e9800998ecf8427e");
}

struct ServiceReply {
    const char* what;
    int status;
    QByteArray body;
    bool success;
    const char* message;
};

void PrintTo(const ServiceReply& c, std::ostream* out) {
    *out << c.what;
}

// OrderUpload already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class OrderReplies : public OrderUpload, public testing::WithParamInterface<ServiceReply> {};

TEST_P(OrderReplies, EachEndsInOneOutcome) {
    const ServiceReply c = GetParam();
    // The handler refers to the local c, so requests must be over before the body returns;
    // submit() sees to that by waiting for the outcome.
    service.handler = [&c](const HttpRequest&) { return answer(c.body, c.status); };
    const Outcome outcome = submit();
    EXPECT_EQ(outcome.success, c.success);
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    // A failure must yield no code even when the body holds one: "refused" and "httpError" both
    // carry FX-2 and still expect an empty string.
    EXPECT_EQ(outcome.orderCode, c.success ? "FX-2" : "");
    EXPECT_EQ(client.orderCode(), c.success ? "FX-2" : "");
    EXPECT_EQ(client.errorText(), outcome.message);
    // Exactly one completion per order, whatever the reply.
    EXPECT_EQ(outcomes.size(), 1);
    EXPECT_EQ(otherReplies, 0);
    EXPECT_FALSE(client.isBusy());
}

// The labels become test names unchanged, so they must be unique and free of spaces and
// punctuation. In "httpError" the body alone would succeed, so the status must decide. In
// "tooLarge" the JSON is valid and has a code, but its padding alone is 1,048,576 bytes, so only
// the size can reject it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrderReplies,
    testing::Values(
        ServiceReply{"code", 200, R"({"ExitCode":0,"ExitDescription":"","X":{"CodiceOrdineLumora":"FX-2"}})",
                     true, ""},
        ServiceReply{
            "refused", 200,
            R"({"ExitCode":3,"ExitDescription":"Ordine duplicato","X":{"CodiceOrdineLumora":"FX-2"}})", false,
            "Ordine duplicato"},
        ServiceReply{"empty", 200, "", false, "WebService not available"},
        ServiceReply{"notJson", 200, "Service Unavailable", false, "WebService not available"},
        ServiceReply{"noExitCode", 200, R"({"X":{"CodiceOrdineLumora":"FX-2"}})", false,
                     "WebService not available"},
        ServiceReply{"emptyCode", 200, R"({"ExitCode":0,"X":{"CodiceOrdineLumora":""}})", false,
                     "The ordering service gave no order code."},
        ServiceReply{"httpError", 500, R"({"ExitCode":0,"X":{"CodiceOrdineLumora":"FX-2"}})", false,
                     "WebService not available"},
        ServiceReply{"tooLarge", 200,
                     R"({"ExitCode":0,"X":{"CodiceOrdineLumora":"FX-2"}, "pad":")" +
                         QByteArray(1024 * 1024, 'a') + R"("})",
                     false, "The ordering service's reply is too large."}),
    [](const testing::TestParamInfo<ServiceReply>& info) { return std::string(info.param.what); });

TEST_F(OrderUpload, ARedirectIsNotFollowed) {
    // A followed redirect would post the order, and the token in the address, to a host nobody configured.
    OrderServiceServer elsewhere;
    ASSERT_TRUE(elsewhere.start(certificates->leaf, certificates->key));
    // Copied before the service's handler is replaced; taken afterwards, this server would answer
    // with the redirect as well.
    elsewhere.handler = service.handler;
    service.handler = [&elsewhere](const HttpRequest& request) {
        // Status 307 tells a client to repeat the same method and body, so following it would post
        // the whole order again. The target has a valid certificate and would return FX-1, so a
        // followed redirect would show as a success.
        return HttpResponse{307, {}, "Location: " + elsewhere.url(request.path()).toUtf8() + "\r\n"};
    };
    const Outcome outcome = submit();
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.message, "WebService not available");
    EXPECT_EQ(orders().size(), 1);
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(OrderUpload, TlsFailuresEndTheOrderWithTheirDescriptions) {
    OrderServiceServer stranger, unknownIssuer;
    // This certificate comes from the trusted set but does not match the host, so only the name
    // check can fail.
    ASSERT_TRUE(stranger.start(certificates->strangerLeaf, certificates->strangerKey));
    // The probe page stays trusted: a service certificate from another, untrusted CA.
    OrderTestCertificates otherCa;
    ASSERT_TRUE(otherCa.make());
    ASSERT_TRUE(unknownIssuer.start(otherCa.leaf, otherCa.key));
    const struct {
        const char* what;
        QString base;
        QSslError::SslError shown;
    } cases[] = {
        {"unknown CA", unknownIssuer.url("/service/"), QSslError::UnableToGetLocalIssuerCertificate},
        {"host mismatch", stranger.url("/service/"), QSslError::HostNameMismatch},
    };
    for (const auto& c : cases) {
        // Without this, submit() would return the previous case's outcome at once.
        outcomes.clear();
        config.baseAddress = c.base;
        client.setConfiguration(config);
        logcapture::startCapture();
        const Outcome outcome = submit();
        EXPECT_FALSE(outcome.success) << c.what;
        EXPECT_TRUE(outcome.orderCode.isEmpty());
        // The expected words come from Qt's own description of the error, and contains allows for
        // further errors in the same message.
        EXPECT_TRUE(outcome.message.contains(QSslError(c.shown).errorString()))
            << outcome.message.toStdString();
        EXPECT_EQ(client.resultCode(), -1) << c.what;
        EXPECT_FALSE(client.isBusy());
        EXPECT_TRUE(logcapture::loggedLineWith({"SSL error: "})) << c.what;
    }
    // The handshake fails before any HTTP is sent, so none of the servers may have recorded a
    // request, and the token in the address has not gone out.
    EXPECT_TRUE(orders().isEmpty());
    EXPECT_TRUE(stranger.requests().isEmpty());
    EXPECT_TRUE(unknownIssuer.requests().isEmpty());
}

// The probe's own failure is the reason given: a bad certificate is not a missing connection.
TEST_F(OrderUpload, AProbePageWithABadCertificateIsReportedWithItsErrors) {
    OrderServiceServer strangerProbe;
    ASSERT_TRUE(strangerProbe.start(certificates->strangerLeaf, certificates->strangerKey));
    strangerProbe.handler = probe.handler;
    config.probePage = strangerProbe.url("/probe");
    client.setConfiguration(config);
    // The probe runs inside this call, so its failure is told by the false return and errorText(),
    // unlike a failed upload, which is told by the signal.
    EXPECT_FALSE(client.confirmFrolixOrder(order, structurePath, modelPath));
    EXPECT_TRUE(client.errorText().contains(QSslError(QSslError::HostNameMismatch).errorString()))
        << client.errorText().toStdString();
    EXPECT_FALSE(client.errorText().contains("Missing connection"));
    EXPECT_EQ(client.resultCode(), -1);
    EXPECT_FALSE(client.isBusy());
    EXPECT_TRUE(strangerProbe.requests().isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
    // An order refused by the return value must not also raise the completion signal, or a caller
    // would handle the same failure twice.
    EXPECT_TRUE(outcomes.isEmpty());
}

TEST_F(OrderUpload, AnUnreadableFileSendsNothing) {
    const QString missing = folder.filePath("gone.ply");
    const struct {
        QString structure, model, message;
    } cases[] = {{missing, modelPath, "Cannot open structure file: " + missing},
                 {structurePath, missing, "Cannot open anatomical model file: " + missing}};
    for (const auto& c : cases) {
        logcapture::startCapture();
        EXPECT_FALSE(client.confirmFrolixOrder(order, c.structure, c.model));
        EXPECT_EQ(client.errorText(), c.message);
        EXPECT_TRUE(logcapture::loggedLineWith({"Error: ", c.message.toStdString()}));
        EXPECT_FALSE(client.isBusy());
    }
    // Even the probe saw no request, so both files are opened before anything goes on the network.
    EXPECT_TRUE(probe.requests().isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(outcomes.isEmpty());
}

TEST_F(OrderUpload, AFailedLookupFallsBackOnThePage) {
    // The .invalid top-level domain is reserved and never resolves, so the lookup fails on any
    // network.
    config.probeHost = "no-such-host.invalid";
    config.probeTimeoutMs = 2000;
    client.setConfiguration(config);
    EXPECT_FALSE(client.checkNameLookup());
    EXPECT_TRUE(submit().success);
    // One request in total: checkNameLookup() does not ask the page itself, and the order asks it
    // once after its lookup fails.
    EXPECT_EQ(probe.requests().size(), 1);
    EXPECT_EQ(orders().size(), 1);
}

TEST_F(OrderUpload, WithBothProbesFailingNothingIsSent) {
    config.probeHost = "no-such-host.invalid";
    config.probeTimeoutMs = 2000;
    // With the lookup failing too, no way is left to show that a connection exists.
    probe.stop();  // its port now refuses
    client.setConfiguration(config);
    EXPECT_FALSE(client.confirmFrolixOrder(order, structurePath, modelPath));
    EXPECT_EQ(client.errorText(), "Missing connection");
    EXPECT_FALSE(client.isBusy());
    EXPECT_TRUE(service.requests().isEmpty());
    EXPECT_TRUE(outcomes.isEmpty());
}

TEST_F(OrderUpload, ANonHttpsBaseOrProbePageIsRefused) {
    OrderServiceServer plain;
    // Started without a certificate, the server speaks plain http. It has the probe's handler, so
    // a client that did ask it would get a good answer and the test would notice.
    ASSERT_TRUE(plain.start());
    plain.handler = probe.handler;
    const struct {
        const char* what;
        QString base, page, message;
    } cases[] = {
        {"base", plain.url("/service/"), probe.url("/probe"),
         "The ordering service address is not an https address."},
        {"probe page", service.url("/service/"), plain.url("/probe"),
         "The service probe address is not an https address."},
    };
    // Each case has one bad address and one good one, so the message must name the one at fault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        config.baseAddress = c.base;
        config.probePage = c.page;
        client.setConfiguration(config);
        EXPECT_FALSE(client.confirmFrolixOrder(order, structurePath, modelPath));
        EXPECT_EQ(client.errorText(), c.message);
        EXPECT_FALSE(client.isBusy());
    }
    // The probe alone does not ask over plain http either.
    EXPECT_FALSE(client.checkServiceReachable());
    // The first case had a good probe page that was never asked: the addresses are checked before
    // the probe.
    EXPECT_TRUE(probe.requests().isEmpty());
    EXPECT_TRUE(plain.requests().isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
}

// A service that takes the connection and never answers: the upload ends at its deadline (here a short
// one, the size counting for nothing), and the next order goes.
TEST_F(OrderUpload, AStalledUploadEndsAtItsDeadline) {
    OrderServiceServer silentTls, silentTcp;
    ASSERT_TRUE(silentTls.start(certificates->leaf, certificates->key));
    silentTls.answers = false;
    ASSERT_TRUE(silentTcp.start());  // https spoken to it: the TLS handshake never completes
    silentTcp.answers = false;
    const struct {
        const char* what;
        QString base;
    } cases[] = {
        {"reads the order and never answers", silentTls.url("/service/")},
        {"never completes TLS", silentTcp.url("/service/").replace("http://", "https://")},
    };
    // 2^40 is far above the roughly 70,000 bytes of the order, so the size adds no noticeable time
    // to the 1500 ms. The qint64 is needed because shifting a 32-bit int by 40 is undefined.
    client.setUploadDeadline(1500, qint64(1) << 40);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        outcomes.clear();
        config.baseAddress = c.base;
        client.setConfiguration(config);
        const Outcome outcome = submit();
        EXPECT_FALSE(outcome.success);
        EXPECT_EQ(outcome.message, "The ordering service did not answer in time.");
        EXPECT_TRUE(outcome.orderCode.isEmpty());
        EXPECT_EQ(outcomes.size(), 1);
        EXPECT_FALSE(client.isBusy());
    }
    // The order reached this server once: running out of time must not make the client send it
    // again.
    EXPECT_EQ(silentTls.requests().size(), 1);
    // The short deadline still applies to this last order, which the normal service answers within
    // it.
    config.baseAddress = service.url("/service/");
    client.setConfiguration(config);
    outcomes.clear();
    EXPECT_TRUE(submit().success);
}

TEST_F(OrderUpload, ACancelEndsTheOrderDuringTheUploadOrTheProbe) {
    OrderServiceServer silent;
    ASSERT_TRUE(silent.start(certificates->leaf, certificates->key));
    silent.answers = false;
    config.baseAddress = silent.url("/service/");
    client.setConfiguration(config);
    ASSERT_TRUE(client.confirmFrolixOrder(order, structurePath, modelPath));
    // Waiting until the server has the order makes sure that the cancel hits the upload and not an
    // earlier step.
    ASSERT_TRUE(waitUntil([&] { return !silent.requests().isEmpty(); }));
    EXPECT_TRUE(client.isBusy());
    client.cancelOrder();
    ASSERT_TRUE(waitUntil([this] { return !outcomes.isEmpty(); }));
    EXPECT_FALSE(outcomes.first().success);
    EXPECT_EQ(outcomes.first().message, "The order was cancelled.");
    EXPECT_FALSE(client.isBusy());

    // During the probe nothing is sent.
    outcomes.clear();
    config.baseAddress = service.url("/service/");
    client.setConfiguration(config);
    // The handler runs while confirmFrolixOrder is still waiting for the probe, so the cancel
    // arrives in the middle of that call, which then returns false and raises no signal.
    probe.handler = [this](const HttpRequest&) {
        client.cancelOrder();
        return answer("up");
    };
    EXPECT_FALSE(client.confirmFrolixOrder(order, structurePath, modelPath));
    EXPECT_EQ(client.errorText(), "The order was cancelled.");
    EXPECT_FALSE(client.isBusy());
    // The condition never holds, so this is a plain wait of 300 ms in which a late signal or post
    // could still turn up; checking at once might miss it.
    waitUntil([] { return false; }, 300);
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_TRUE(service.requests().isEmpty());
    client.cancelOrder();  // with nothing running: nothing happens
    EXPECT_FALSE(client.isBusy());
}

TEST_F(OrderUpload, ASecondSubmitIsRefusedWhileOneRuns) {
    bool triedDuringProbe = false, refusedDuringProbe = false;
    probe.handler = [&](const HttpRequest&) {
        // Lets the handler try only once: if the nested call were wrongly accepted, its own probe
        // would come back here and recurse.
        if (!triedDuringProbe) {
            triedDuringProbe = true;
            refusedDuringProbe = !client.confirmFrolixOrder(order, structurePath, modelPath);
        }
        return answer("up");
    };
    ASSERT_TRUE(client.confirmFrolixOrder(order, structurePath, modelPath));
    EXPECT_TRUE(refusedDuringProbe);
    // The second refusal comes during the upload, after the one during the probe, so both phases
    // count as busy.
    EXPECT_FALSE(client.confirmFrolixOrder(order, structurePath, modelPath));
    EXPECT_EQ(client.errorText(), "An order is already being sent.");
    ASSERT_TRUE(waitUntil([this] { return !outcomes.isEmpty(); }));
    // The refused attempts must leave the running order alone: it still ends with its own success
    // and code.
    EXPECT_TRUE(outcomes.first().success);
    EXPECT_EQ(outcomes.first().orderCode, "FX-1");
    EXPECT_EQ(orders().size(), 1);
    // A single probe request shows that the refused calls ended before they reached the network.
    EXPECT_EQ(probe.requests().size(), 1);
    // Once it has ended the next order goes.
    outcomes.clear();
    EXPECT_TRUE(submit().success);
    EXPECT_EQ(orders().size(), 2);
}

TEST_F(OrderUpload, ReportsProgressUpToTheWholeRequest) {
    ASSERT_TRUE(submit().success);
    // Qt ends an upload with a (0, 0) report: only reports with a total count.
    QList<QPair<qint64, qint64>> counted;
    for (const auto& report : progress)
        if (report.second > 0) counted.append(report);
    ASSERT_FALSE(counted.isEmpty());
    const qint64 total = counted.last().second;
    // The total covers the JSON, the checksums and the part headers too, so it must be larger than
    // the two files together.
    EXPECT_GT(total, structureBytes.size() + modelBytes.size());
    EXPECT_EQ(counted.last().first, total);
    // The sent count may repeat but not fall, and the total must stay the same from the first
    // counted report on.
    for (qsizetype i = 1; i < counted.size(); ++i) {
        EXPECT_LE(counted[i - 1].first, counted[i].first);
        EXPECT_EQ(counted[i].second, total);
    }
}

TEST_F(OrderUpload, NeitherTheTokenNorTheOrderReachTheLog) {
    service.handler = [](const HttpRequest&) { return answer(R"({"ExitCode":2,"ExitDescription":"No"})"); };
    EXPECT_FALSE(submit().success);
    // An empty probe page makes the next order fail before it is sent, so the log is checked after
    // both a refused reply and a refused submit.
    config.probePage.clear();
    client.setConfiguration(config);
    EXPECT_FALSE(client.confirmFrolixOrder(order, structurePath, modelPath));
    // With no captured lines the loop below would pass without checking anything.
    ASSERT_FALSE(logcapture::logLines().empty());
    // The token travels percent-encoded in the address, so a logged address would hold this form
    // and not the plain one.
    const std::string encoded = QUrl::toPercentEncoding(token).toStdString();
    for (const std::string& line : logcapture::logLines()) {
        EXPECT_EQ(line.find(token.toStdString()), std::string::npos) << line;
        EXPECT_EQ(line.find(encoded), std::string::npos) << line;
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
        EXPECT_EQ(line.find(caseName.toStdString()), std::string::npos) << line;
        EXPECT_EQ(line.find("DatiOrdine"), std::string::npos) << line;
        // The parameter's name would give away a logged request address even if the token's value
        // had been masked.
        EXPECT_EQ(line.find("IN_StrToken"), std::string::npos) << line;
    }
    EXPECT_FALSE(client.errorText().contains("secret"));
}

}  // namespace
