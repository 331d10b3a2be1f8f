// The order step on the real main window: the order files prepared from a small framework scene, the
// price, Submit from click to outcome, and the outcomes. The service is a fake sender plus the client's own
// completion signal where the transport does not matter, and the in-process https service where it does.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <memory>

#include "Commands/ordering/cmdfrolix.h"
#include "Commands/wizard.h"
#include "command_step_fixture.h"
#include "forms/autoselectcombobox.h"
#include "forms/mainwindowform.h"
#include "order_service_loopback.h"
#include "ordering/webserviceclient.h"
#include "scene_test_support.h"

namespace {

// An expander scheme: its working arch is exported as it is, and its workflow ends in the order step.
constexpr int kScheme = 0;

TEST(FrolixQuote, PricesTheConfigurationsSolutionAndTheTube) {
    FrolixPriceList prices;
    // Listed out of work-type order: the position of a solution is not its configuration.
    prices.solutions = {{2, "complete", 300.0}, {0, "unpolished", 100.0}, {1, "polished", 150.0}};
    prices.tubePrices = {{"K0920-24", 20.0}, {"K1000", 35.5}};
    FrolixPriceList partial;
    partial.solutions = {{7, "other", 90.0}, {8, "another", 80.0}};
    struct Case {
        const char* name;
        const FrolixPriceList& list;
        int orderType;
        QString tube;
        double base, tube_;
        bool byPosition;
    };
    const FrolixPriceList empty;
    const Case cases[] = {
        {"by work type, not position", prices, 0, {}, 100.0, 0.0, false},
        {"the complete device", prices, 2, {}, 300.0, 0.0, false},
        {"with its tube", prices, 2, "K1000", 300.0, 35.5, false},
        {"a tube the list lacks", prices, 2, "K9999", 300.0, 0.0, false},
        {"no configuration", prices, -1, {}, 0.0, 0.0, false},
        {"no solution has the id: the position", partial, 1, {}, 80.0, 0.0, true},
        {"neither id nor position", partial, 2, {}, 0.0, 0.0, false},
        {"an empty list", empty, 2, "K0920-24", 0.0, 0.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FrolixQuote quote = quoteFrolixOrder(c.list, c.orderType, c.tube);
        EXPECT_DOUBLE_EQ(quote.basePrice, c.base);
        EXPECT_DOUBLE_EQ(quote.tubePrice, c.tube_);
        EXPECT_DOUBLE_EQ(quote.total(), c.base + c.tube_);
        EXPECT_EQ(quote.byPosition, c.byPosition);
    }
}

struct SentOrder {
    FrolixOrderData order;
    QByteArray structure, arch;  // the files' bytes when they were handed over; empty when missing
    QString structurePath, archPath;
};

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class FrolixCommandTest : public AnsweredStepTest {
protected:
    void SetUp() override {
        AnsweredStepTest::SetUp();
        window->getWizard()->setScheme(kScheme);
        for (const char* arch : {"upperArch", "lowerArch"})
            scene()->addObject3D(octahedron({0, 0, 0}, 10), arch, false, false);
        config.baseAddress = QStringLiteral("https://orders.invalid/");
        client.setConfiguration(config);
    }
    void TearDown() override {
        endStep(command);
        AnsweredStepTest::TearDown();
    }

    Wizard& wizard() { return *window->getWizard(); }
    Ui_MainWindow& ui() { return *window->getUi(); }

    void addFramework() { scene()->addObject3D(octahedron({0, 0, 0}, 8), "frameWork", false, false); }

    // The command on `client`; with `fake` Submit goes to the recording sender.
    void start(bool fake = true) {
        auto* made = qobject_cast<CmdFrolix*>(createFrolix(window.get()));
        ASSERT_NE(made, nullptr);
        made->setServiceClient(&client);
        if (fake)
            made->setOrderSender([this](const FrolixOrderData& order, const QString& s, const QString& a) {
                sent.append({order, contents(s), contents(a), s, a});
                return senderAnswer;
            });
        startCommand(command, made);
        ASSERT_TRUE(waitUntil([this] { return !command->isPreparing(); }, 30000));
        settle();
    }
    void submit() {
        ui().pbFrolixSubmitOrder->click();
        settle();
    }
    void complete(bool success, const QString& code, const QString& error) {
        emit client.frolixOrderCompleted(success, code, error);
        settle();
    }
    QString lastBoxText() const {
        return boxes.seen.isEmpty() ? QString()
                                    : boxes.seen.last().text + " | " + boxes.seen.last().informative;
    }
    bool pageEditable() {
        return ui().pbFrolixSubmitOrder->isEnabled() && !ui().leFrolixOrderName->isReadOnly() &&
               ui().cbFrolixOrderType->isEnabled();
    }

    WebServiceClient client;
    WebServiceClient::Configuration config;
    std::unique_ptr<CmdFrolix> command;
    QList<SentOrder> sent;
    bool senderAnswer = true;
};

TEST_F(FrolixCommandTest, PreparesBothOrderFilesInAPrivateFolderAndShowsThePage) {
    addFramework();
    start();
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageFrolix);
    for (const QString& path : {command->structurePath(), command->archPath()}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(contents(path).startsWith("ply\nformat binary_little_endian 1.0\n"));
    }
    EXPECT_EQ(QFileInfo(command->structurePath()).fileName(), "FrolixStructure.ply");
    EXPECT_EQ(QFileInfo(command->archPath()).fileName(), "FrolixArch.ply");
    // Other users cannot read a patient's model.
    const QFileDevice::Permissions folder = QFileInfo(QFileInfo(command->archPath()).path()).permissions();
    EXPECT_FALSE(folder & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    EXPECT_TRUE(ui().pbFrolixSubmitOrder->isEnabled());
    EXPECT_TRUE(ui().lbFrolixStatus->isHidden());
    // Our choices for the request.
    const FrolixOrderData& request = command->request();
    EXPECT_EQ(request.workTypeId, kScheme);
    EXPECT_EQ(request.revisionFlag, 0);
    EXPECT_TRUE(request.lumoraOrderCode.isEmpty());
    EXPECT_TRUE(request.articles.isEmpty());
    // Leaving takes the files with it.
    const QString structure = command->structurePath();
    command->leaveCommand();
    EXPECT_FALSE(QFile::exists(structure));
}

TEST_F(FrolixCommandTest, AMissingMeshWritesNothingAndSubmitIsRefusedNamingIt) {
    start();  // no framework in the scene
    EXPECT_FALSE(QFile::exists(command->structurePath()));
    EXPECT_TRUE(QFile::exists(command->archPath()));
    submit();
    EXPECT_TRUE(sent.isEmpty()) << "nothing may go out without the structure";
    EXPECT_TRUE(lastBoxText().contains("The order cannot be submitted.")) << lastBoxText().toStdString();
    EXPECT_TRUE(lastBoxText().contains("FrolixStructure.ply")) << lastBoxText().toStdString();
    EXPECT_FALSE(lastBoxText().contains("FrolixArch.ply"));
    EXPECT_TRUE(pageEditable());
}

TEST_F(FrolixCommandTest, SubmitStaysDisabledFromTheClickToTheOutcome) {
    addFramework();
    start();
    bool enabledWhileAsked = true;
    command->setConfirmation([&](const QString& text, const QString&) {
        asked << text;
        enabledWhileAsked = ui().pbFrolixSubmitOrder->isEnabled();
        return true;
    });
    submit();
    EXPECT_EQ(asked, QStringList{"Submit Frolix order"});
    EXPECT_FALSE(enabledWhileAsked);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent[0].structure.isEmpty());
    EXPECT_FALSE(sent[0].arch.isEmpty());
    // The upload runs: nothing on the page changes the order, and the step is not left.
    EXPECT_TRUE(command->isSubmitting());
    EXPECT_FALSE(ui().pbFrolixSubmitOrder->isEnabled());
    EXPECT_TRUE(ui().leFrolixOrderName->isReadOnly());
    EXPECT_FALSE(ui().cbFrolixOrderType->isEnabled());
    EXPECT_FALSE(ui().wizardframe->isEnabled());
    submit();
    EXPECT_EQ(sent.size(), 1);

    // The service refuses: its text is shown, the files are gone and the page is free again.
    complete(false, QString(), "Ordine rifiutato");
    EXPECT_FALSE(command->isSubmitting());
    EXPECT_TRUE(lastBoxText().contains("Ordine rifiutato")) << lastBoxText().toStdString();
    EXPECT_TRUE(pageEditable());
    EXPECT_TRUE(ui().wizardframe->isEnabled());
    EXPECT_TRUE(wizard().orderCode().isEmpty());
    EXPECT_FALSE(QFile::exists(command->structurePath()));
    EXPECT_FALSE(QFile::exists(command->archPath()));

    // Another try writes the files again before they go out.
    submit();
    ASSERT_TRUE(waitUntil([this] { return sent.size() == 2; }, 30000));
    EXPECT_EQ(sent[1].structure, sent[0].structure);
    EXPECT_EQ(sent[1].arch, sent[0].arch);
    EXPECT_TRUE(command->isSubmitting());
}

TEST_F(FrolixCommandTest, AStartThatFailsShowsTheClientsTextAndKeepsTheFiles) {
    addFramework();
    // A configured service that cannot be reached: no name to look up, a probe page nobody serves.
    config.probePage = QStringLiteral("https://127.0.0.1:1/probe");
    config.probeTimeoutMs = 2000;
    client.setConfiguration(config);
    start(false);
    submit();
    ASSERT_FALSE(client.errorText().isEmpty());
    EXPECT_TRUE(lastBoxText().contains("The order has not been submitted.")) << lastBoxText().toStdString();
    EXPECT_TRUE(lastBoxText().contains(client.errorText())) << lastBoxText().toStdString();
    EXPECT_TRUE(pageEditable());
    EXPECT_TRUE(ui().wizardframe->isEnabled());
    EXPECT_TRUE(QFile::exists(command->structurePath())) << "nothing was sent: the files stay for a retry";
}

TEST_F(FrolixCommandTest, AnAcceptedOrderShowsItsCodeAndLocksThePage) {
    addFramework();
    start();
    submit();
    ASSERT_EQ(sent.size(), 1);
    complete(true, "FX-7", QString());
    EXPECT_EQ(wizard().orderCode(), "FX-7");
    EXPECT_EQ(wizard().orderStatusText(), "Taken into care.");
    // The workflow's order step relabels itself.
    ASSERT_NE(wizard().orderButton, nullptr);
    EXPECT_EQ(wizard().orderButton->text(), "Frolix\nTaken into care.");
    EXPECT_EQ(added->count(), 1);
    EXPECT_TRUE(lastBoxText().contains("FX-7")) << lastBoxText().toStdString();
    EXPECT_TRUE(lastBoxText().contains("does not keep the order")) << lastBoxText().toStdString();
    EXPECT_FALSE(QFile::exists(command->structurePath()));
    EXPECT_TRUE(command->isCompleted());
    // The locked page, also when the step is entered again (nothing is prepared then).
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_TRUE(ui().pbFrolixSubmitOrder->isHidden());
        EXPECT_TRUE(ui().leFrolixOrderName->isReadOnly());
        EXPECT_FALSE(ui().cbFrolixOrderType->isEnabled());
        EXPECT_FALSE(ui().cbFrolixTubeSelector->isEnabled());
        EXPECT_EQ(ui().lbFrolixOrderId->text(), "FX-7");
        EXPECT_FALSE(ui().lbFrolixOrderId->isHidden());
        EXPECT_EQ(ui().lbFrolixStatus->text(), "Taken into care.");
        command->leaveCommand();
        command->initWithPreselections();
        EXPECT_FALSE(command->isPreparing());
        EXPECT_TRUE(command->structurePath().isEmpty());
    }
    // A late outcome is no second order.
    complete(true, "FX-8", QString());
    EXPECT_EQ(wizard().orderCode(), "FX-7");
}

// The job is held on the pool while the step is left: the window is given back at once, and the job's
// late end neither writes files nor brings the page back over another step.
TEST_F(FrolixCommandTest, LeavingWhileTheFilesArePreparedFreesTheWindowAndTheLateJobDoesNothing) {
    addFramework();
    command.reset(qobject_cast<CmdFrolix*>(createFrolix(window.get())));
    ASSERT_NE(command, nullptr);
    command->setServiceClient(&client);
    {
        PoolHold hold;
        command->initWithPreselections();
        ASSERT_TRUE(command->isPreparing());
        EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWaiter);
        EXPECT_FALSE(ui().wizardframe->isEnabled());
        command->leaveCommand();
        EXPECT_NE(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWaiter);
        EXPECT_TRUE(ui().wizardframe->isEnabled());
        EXPECT_FALSE(ui().frameNavigation->isHidden());
        ui().stackedWidgetCommandUI->setCurrentWidget(ui().pageWizardStart);
    }
    ASSERT_TRUE(waitUntil([this] { return !command->isPreparing(); }, 30000));
    settle();
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageWizardStart);
    EXPECT_TRUE(command->structurePath().isEmpty());
}

TEST_F(FrolixCommandTest, CancellingTheConfirmationSendsNothing) {
    addFramework();
    start();
    command->showPage();  // a second showing must not connect a second time
    answers = {false, false};
    submit();
    EXPECT_EQ(asked.size(), 1) << "one click, one question";
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(pageEditable());
}

TEST_F(FrolixCommandTest, WithoutAServiceNothingIsPreparedAndSubmitIsDisabled) {
    addFramework();
    client.setConfiguration({});
    start();
    EXPECT_EQ(ui().stackedWidgetCommandUI->currentWidget(), ui().pageFrolix);
    EXPECT_TRUE(command->structurePath().isEmpty());
    EXPECT_FALSE(ui().pbFrolixSubmitOrder->isEnabled());
    EXPECT_FALSE(ui().lbFrolixStatus->isHidden());
    EXPECT_EQ(ui().lbFrolixStatus->text(), "The ordering service is not configured.");
    // Even a click that gets through sends nothing.
    QMetaObject::invokeMethod(command.get(), "onSubmitOrder");
    settle();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(FrolixCommandTest, ThePagePricesTheConfigurationAndOrdersThePricedTube) {
    FrolixPriceList prices;
    prices.currency = "EUR";
    prices.solutions = {{0, "unpolished", 100.0}, {1, "polished", 150.0}, {2, "complete", 300.0}};
    prices.tubePrices = {{"K1000", 35.0}, {"K0920-24", 20.0}};
    struct Case {
        const char* name;
        bool tubes;  // the design has a tube
        FrolixPriceList list;
        int orderType;
        QString pick;  // the tube chosen in the selector, or none
        QString price;
        QString orderedTube;  // empty: none
        bool tubeSelectable;
    };
    const Case cases[] = {
        {"unpolished", true, prices, 0, {}, "100.00 EUR", {}, false},
        {"complete, the default tube", true, prices, 2, {}, "320.00 EUR", "K0920-24", true},
        {"complete, another tube", true, prices, 2, "K1000", "335.00 EUR", "K1000", true},
        {"complete without tubes in the design", false, prices, 2, {}, "300.00 EUR", {}, false},
        {"no price list", true, {}, 2, {}, "Not available", {}, true},
    };
    config = {};  // nothing to prepare: the price does not need the files
    client.setConfiguration(config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        endStep(command);
        window->getWizard()->setScheme(kScheme);
        wizard().setTubeType(QString());
        if (c.tubes) scene()->addObject3D(octahedron({0, 0, 0}, 1), "tube_left", false, false);
        start();
        command->setPriceList(c.list);
        // The selector offers the price list's codes, sorted.
        QStringList items;
        for (int i = 0; i < ui().cbFrolixTubeSelector->count(); ++i)
            items << ui().cbFrolixTubeSelector->itemText(i);
        EXPECT_EQ(items, c.list.tubePrices.keys());
        ui().cbFrolixOrderType->setCurrentIndex(-1);  // so that the case's choice is a change
        ui().cbFrolixOrderType->setCurrentIndex(c.orderType);
        if (!c.pick.isEmpty())
            ui().cbFrolixTubeSelector->setCurrentIndex(ui().cbFrolixTubeSelector->findText(c.pick));
        EXPECT_EQ(ui().lbFrolixPrice->text(), c.price);
        EXPECT_EQ(ui().cbFrolixTubeSelector->isEnabled(), c.tubeSelectable);
        const QList<FrolixOrderItem>& tubes = command->request().tubes;
        if (c.orderedTube.isEmpty()) {
            EXPECT_TRUE(tubes.isEmpty());
        } else {
            ASSERT_EQ(tubes.size(), 1);
            EXPECT_EQ(tubes[0].code, c.orderedTube);
            EXPECT_EQ(tubes[0].quantity, 1);
        }
        EXPECT_EQ(command->request().orderType, c.orderType);
        EXPECT_EQ(wizard().orderType(), c.orderType);
        EXPECT_FLOAT_EQ(wizard().frolixData().price, c.price.section(' ', 0, 0).toFloat());
        EXPECT_EQ(wizard().frolixData().currency, c.list.currency);
    }
}

// The in-process https service, which accepts each order with `code`, and its probe page, under a
// throwaway CA that `config` trusts.
struct LoopbackService {
    orderloopback::OrderTestCertificates certificates;
    orderloopback::OrderServiceServer service, probe;

    bool start(WebServiceClient::Configuration& config, const QByteArray& code) {
        using orderloopback::HttpRequest, orderloopback::HttpResponse;
        if (!certificates.make() || !service.start(certificates.leaf, certificates.key) ||
            !probe.start(certificates.leaf, certificates.key))
            return false;
        probe.handler = [](const HttpRequest&) { return HttpResponse{200, "up"}; };
        service.handler = [code](const HttpRequest&) {
            return HttpResponse{
                200,
                R"({"ExitCode":0,"ExitDescription":"","Ordine":{"CodiceOrdineLumora":")" + code + R"("}})"};
        };
        config.baseAddress = service.url("/service/");
        config.probePage = probe.url("/probe");
        config.extraCaCertificates = certificates.ca;
        return true;
    }
};

// The whole road: the command's files and request reach the in-process https service, whose code comes
// back into the workflow.
TEST_F(FrolixCommandTest, TheOrderReachesTheServiceAndItsCodeComesBack) {
    using orderloopback::FormPart, orderloopback::formParts;
    LoopbackService loopback;
    ASSERT_TRUE(loopback.start(config, "FX-42"));
    auto& service = loopback.service;
    client.setConfiguration(config);
    client.setAccessToken("token");
    addFramework();
    start(false);
    ui().leFrolixOrderName->setText("Case 12");
    ui().cbFrolixOrderType->setCurrentIndex(1);
    const QByteArray structure = contents(command->structurePath()), arch = contents(command->archPath());
    submit();
    ASSERT_TRUE(orderloopback::waitUntil([this] { return !wizard().orderCode().isEmpty(); }));
    EXPECT_EQ(wizard().orderCode(), "FX-42");
    ASSERT_EQ(service.requests().size(), 1);
    const QList<FormPart> parts = formParts(service.requests()[0]);
    ASSERT_EQ(parts.size(), 5);
    const QJsonObject data = QJsonDocument::fromJson(parts[0].body).object().value("DatiOrdine").toObject();
    EXPECT_EQ(data.value("IdWorkType").toInt(), kScheme);
    EXPECT_EQ(data.value("IdTipoLavoro").toInt(), 1);
    EXPECT_EQ(data.value("NomeCaso").toString(), "Case 12");
    EXPECT_EQ(parts[1].fileName, "FrolixStructure.ply");
    EXPECT_EQ(parts[1].body, structure);
    EXPECT_EQ(parts[2].fileName, "FrolixArch.ply");
    EXPECT_EQ(parts[2].body, arch);
}

// A service that takes the order and never answers: the window comes back at the upload's deadline, or
// at once through the Cancel shown while the order runs, clicked as a user clicks it.
TEST_F(FrolixCommandTest, AStalledOrderEndsAtItsDeadlineOrByCancelAndGivesTheWindowBack) {
    LoopbackService loopback;
    ASSERT_TRUE(loopback.start(config, "FX-9"));
    auto& service = loopback.service;
    service.answers = false;
    client.setConfiguration(config);
    addFramework();
    start(false);
    auto* cancel = ui().pageFrolix->findChild<QPushButton*>("pbFrolixCancelOrder");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isHidden()) << "nothing runs yet";
    auto windowBack = [this] {
        return !command->isSubmitting() && pageEditable() && ui().wizardframe->isEnabled() &&
               !ui().frameNavigation->isHidden() && !window->isCommandRunning();
    };

    // Cancelled: nothing is shown but the page, the files stay for another try.
    submit();
    ASSERT_TRUE(waitUntil([&] { return service.requests().size() == 1; }));
    EXPECT_TRUE(command->isSubmitting());
    EXPECT_TRUE(client.isBusy());
    EXPECT_FALSE(ui().wizardframe->isEnabled());
    ASSERT_TRUE(cancel->isVisible());
    ASSERT_TRUE(cancel->isEnabled());
    const int boxesBefore = boxes.seen.size();
    QTest::mouseClick(cancel, Qt::LeftButton, {}, cancel->rect().center());
    settle();
    EXPECT_TRUE(windowBack());
    EXPECT_TRUE(cancel->isHidden());
    EXPECT_FALSE(client.isBusy());
    EXPECT_EQ(boxes.seen.size(), boxesBefore) << lastBoxText().toStdString();
    EXPECT_TRUE(QFile::exists(command->structurePath()));
    EXPECT_TRUE(wizard().orderCode().isEmpty());

    // No answer within the deadline: the failure is shown and the window is free.
    client.setUploadDeadline(1000, qint64(1) << 40);
    submit();
    ASSERT_TRUE(waitUntil([&] { return !command->isSubmitting(); }));
    settle();
    EXPECT_TRUE(windowBack());
    EXPECT_TRUE(lastBoxText().contains("The order has not been submitted.")) << lastBoxText().toStdString();
    EXPECT_TRUE(lastBoxText().contains("did not answer in time")) << lastBoxText().toStdString();
    EXPECT_EQ(service.requests().size(), 2);

    // A service that answers takes the next order.
    service.answers = true;
    submit();
    ASSERT_TRUE(waitUntil([this] { return !wizard().orderCode().isEmpty(); }));
    EXPECT_EQ(wizard().orderCode(), "FX-9");
}

}  // namespace
