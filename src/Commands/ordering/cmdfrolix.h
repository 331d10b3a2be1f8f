// The order step of the framework workflows: the finished appliance ordered from the production service.
//
// Entering the step takes the service client's price list, fills the request (work type = the scheme id,
// no revision, no preview-service code, no articles) and, unless the project already has an order or no
// service is configured, prepares the two order files behind the busy page: the framework export job
// (frameworkexport.h) builds the finished structure and the working arch model without writing anything,
// and its completion writes them as "FrolixStructure.ply" and "FrolixArch.ply" into a private temporary
// folder of the command's own, the old files deleted first. A part the job could not build writes
// nothing: Submit is then refused naming it. The page (pageFrolix) then shows with the framework result
// view.
//
// The page: case name, order configuration (0 unpolished, 1 polished structure, 2 complete device) and,
// when the design has tubes ("tube_left" or "tube_right"), the tube code of a complete device, chosen
// among the price list's codes. Each change goes to the workflow's order record and to the request, and
// reprices: the solution whose work-type id is the configuration (by list position only when none has it),
// plus the chosen tube's price for a complete device. The request's tube list is the tube priced. Nothing
// requests the price list from the service yet: without one the price reads "Not available", not 0.00.
//
// Submit asks for confirmation and hands request and files to the client. From the click to the outcome
// Submit and the order inputs are disabled and the step cannot be left, and "Cancel order" (shown only
// then) aborts the upload and gives the window back, keeping the files; the files are deleted once the
// outcome is known (a later Submit prepares them again). Every failure is shown with the client's text.
// On success the workflow's order record gets the code and status 1, and the page locks; project files
// do not store the order record, which the message that shows the code says. Without a configured service
// Submit stays disabled and the page says so.
//
// GUI thread only.
#pragma once

#include <QFutureWatcher>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "Commands/command.h"
#include "ordering/frolixorder.h"

class QTemporaryDir;
class WebServiceClient;
struct WorkerExporter;

// The price of an order: the base price of the configuration's solution, plus the tube's when a tube
// counts. `byPosition` tells that no solution carries the configuration's work-type id and the one at its
// position in the list was taken.
struct FrolixQuote {
    double basePrice = 0.0;
    double tubePrice = 0.0;
    bool byPosition = false;
    double total() const { return basePrice + tubePrice; }
};
// tubeCode empty: no tube counts. A configuration no solution answers to (by id or position) costs 0, as
// does a tube code the price list does not hold.
FrolixQuote quoteFrolixOrder(const FrolixPriceList& prices, int orderType, const QString& tubeCode);

class CmdFrolix : public Command {
    Q_OBJECT

public:
    CmdFrolix(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
              MainWindow* mainWindow);
    ~CmdFrolix() override;

    // The project holds an order code.
    bool isDefined() override;
    bool isCompleted() override;
    void initWithPreselections() override;
    void leaveCommand() override;

    // The client the order goes to; by default the application's (null when the program runs under
    // another application object: then no service is configured).
    void setServiceClient(WebServiceClient* serviceClient) { client = serviceClient; }
    // What Submit calls to start the upload: by default the client's confirmFrolixOrder. True when it
    // started; the outcome then comes through the client's frolixOrderCompleted.
    using OrderSender = std::function<bool(const FrolixOrderData&, const QString&, const QString&)>;
    void setOrderSender(OrderSender sender) { orderSender = std::move(sender); }
    // The price list the page prices against; entering the step takes the client's.
    void setPriceList(const FrolixPriceList& prices);

    // The order files' paths in the command's temporary folder; empty while there is none.
    QString structurePath() const;
    QString archPath() const;
    const FrolixOrderData& request() const { return orderData; }
    bool isPreparing() const { return preparing; }
    bool isSubmitting() const { return submitting; }

    void showPage();
    void refreshPage();
    void updatePrice();

public slots:
    void runCommand() override;

private slots:
    void onApply() override;
    void onCancel() override;
    void onChangeOrderName(const QString& name);
    void onChangeOrderType(int type);
    void onChangeTubeType(int type);
    void onSubmitOrder();
    void onCancelOrder();
    void onOrderProgress(qint64 sent, qint64 total);
    void onOrderSubmitted(bool success, const QString& orderCode, const QString& error);

private:
    bool serviceConfigured() const;
    void fillTubeSelector();
    // The framework step's result view on this scene (the framework, supports and working arch shown).
    void showFrameworkResult();
    // The page's connections go; a running preparation or upload is dropped and the files with it.
    void leavePage();
    // Runs the export job behind the busy page; with thenSubmit the upload follows its completion.
    void startPreProcessing(bool thenSubmit);
    void onPreProcessCompleted(std::unique_ptr<WorkerExporter> record, bool thenSubmit);
    // Writes one order file from the job's mesh (the old file is gone first); false when nothing was
    // written.
    bool writeOrderFile(const QString& path, const meshkernel::Mesh* mesh);
    void removeOrderFiles();
    bool orderFilesPresent() const;
    void submitNow();
    void endSubmission();
    void disconnectPage();
    // The page's "Cancel order" button, made with the page's first showing.
    QPushButton* cancelOrderButton();

    WebServiceClient* client = nullptr;
    OrderSender orderSender;
    bool tubesOffered = false;
    FrolixOrderData orderData;
    FrolixPriceList priceList;
    std::unique_ptr<QTemporaryDir> folder;
    // The parts the last preparation could not write, in the user's words, and the job's notes on them.
    QStringList missingParts;
    QStringList preparationNotes;
    bool preparing = false;
    bool submitting = false;
    // Cleared on leaving: a preparation that ends later writes nothing and shows nothing.
    bool pageWanted = false;
    QFutureWatcher<WorkerExporter*>* preparation = nullptr;
    QList<QMetaObject::Connection> pageConnections;
    QPointer<QPushButton> cancelButton;
};

Command* createFrolix(MainWindow* mainWindow);
