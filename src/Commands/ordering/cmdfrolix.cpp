// The order command's page: its state from the workflow's order record, the edits of name, configuration
// and tube, and the price.
#include "Commands/ordering/cmdfrolix.h"

#include <easylogging++.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <algorithm>

#include "3DView/customopenglscene.h"
#include "Commands/wizard.h"
#include "app/mainwindow.h"
#include "app/os_application.h"
#include "forms/autoselectcombobox.h"
#include "forms/mainwindowform.h"
#include "ordering/webserviceclient.h"

namespace {

// The configuration whose price includes tubes.
constexpr int kCompleteDevice = 2;
// The tube of a complete device when the workflow holds none.
const QString kDefaultTube = QStringLiteral("K0920-24");

}  // namespace

// The work-type id goes before the list position. With ids 2, 0, 1 configuration 2 costs the first
// solution's price; with ids 5, 7, 9 no id matches, so the third solution is priced and byPosition
// is set.
FrolixQuote quoteFrolixOrder(const FrolixPriceList& prices, int orderType, const QString& tubeCode) {
    FrolixQuote quote;
    // A combo box without a selection reports -1, which would otherwise index the list; it costs
    // 0.
    if (orderType >= 0) {
        const auto& solutions = prices.solutions;
        const auto byId =
            std::find_if(solutions.begin(), solutions.end(),
                         [orderType](const FrolixSolution& s) { return s.workTypeId == orderType; });
        if (byId != solutions.end()) {
            quote.basePrice = byId->totalPrice;
        } else if (orderType < solutions.size()) {
            quote.basePrice = solutions[orderType].totalPrice;
            quote.byPosition = true;
        }
    }
    if (!tubeCode.isEmpty()) quote.tubePrice = prices.tubePrices.value(tubeCode, 0.0);
    return quote;
}

CmdFrolix::CmdFrolix(QAction* action, QPushButton* button, bool checkable, int codeA, int codeB,
                     MainWindow* mainWindow)
    : Command(action, button, checkable, codeA, codeB, mainWindow) {}

// Ends the connections while the members the slots use still exist; QObject's own destructor would
// cut them later.
CmdFrolix::~CmdFrolix() {
    disconnectPage();
}

bool CmdFrolix::isDefined() {
    return wizard && !wizard->orderCode().isEmpty();
}

bool CmdFrolix::isCompleted() {
    return isDefined();
}

// runCommand sets `started`, so a step already entered keeps its request and files.
void CmdFrolix::initWithPreselections() {
    if (!started) runCommand();
}

bool CmdFrolix::serviceConfigured() const {
    return client && client->isConfigured();
}

// An empty path stands for "no folder": the functions that write, delete or look for the files
// test for it.
QString CmdFrolix::structurePath() const {
    return folder && folder->isValid() ? folder->filePath(QStringLiteral("FrolixStructure.ply")) : QString();
}

QString CmdFrolix::archPath() const {
    return folder && folder->isValid() ? folder->filePath(QStringLiteral("FrolixArch.ply")) : QString();
}

void CmdFrolix::runCommand() {
    if (!ui || !scene || !wizard || !mainWindow) return;
    started = true;
    pageWanted = true;
    if (!client)
        if (auto* app = qobject_cast<OS_application*>(QCoreApplication::instance()))
            client = app->getWebServiceClient();
    // Settled once per entry, before the page is shown, because the selector's state, the price
    // and the export job's tube cutting depend on it.
    tubesOffered =
        scene->getObject3D(QStringLiteral("tube_left")) || scene->getObject3D(QStringLiteral("tube_right"));
    // Our choices where the service leaves them open: the scheme is the work type, no revision, no
    // preview-service case and no articles.
    orderData = FrolixOrderData{};
    orderData.revisionFlag = 0;
    orderData.workTypeId = wizard->scheme();
    orderData.orderType = wizard->orderType();
    orderData.caseName = wizard->orderName();
    // Fills the tube selector that updatePrice later searches, so it comes before the page is
    // shown. Without a client the list is empty and the price reads as not available.
    setPriceList(client ? client->priceList() : FrolixPriceList{});
    // With an order placed, or nowhere to send one, there is nothing to prepare.
    if (!wizard->orderCode().isEmpty() || !serviceConfigured()) {
        showFrameworkResult();
        showPage();
        return;
    }
    // The page is not shown here: the job's completion does that, once the files are written.
    // False means that no upload follows.
    startPreProcessing(false);
}

// Refills the selector but does not reprice; a page already showing needs updatePrice afterwards.
void CmdFrolix::setPriceList(const FrolixPriceList& prices) {
    priceList = prices;
    fillTubeSelector();
}

// The codes the price list prices, in order; the workflow's tube stays selected when it is among them.
void CmdFrolix::fillTubeSelector() {
    if (!ui) return;
    // Clearing and refilling would emit index changes, and onChangeTubeType would then overwrite
    // the workflow's tube with whatever the half-filled box shows.
    const QSignalBlocker block(ui->cbFrolixTubeSelector);
    ui->cbFrolixTubeSelector->clear();
    ui->cbFrolixTubeSelector->addItems(priceList.tubePrices.keys());
    // findText gives -1 for a code not in the list, which leaves the box without a selection.
    ui->cbFrolixTubeSelector->setCurrentIndex(
        wizard ? ui->cbFrolixTubeSelector->findText(wizard->tubeType(),
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive)
               : -1);
}

void CmdFrolix::showPage() {
    if (!ui) return;
    refreshPage();
    // Each entry used to add the connections again, so that one click submitted several times.
    if (pageConnections.isEmpty()) {
        pageConnections
            << connect(ui->pbFrolixSubmitOrder, &QPushButton::clicked, this, &CmdFrolix::onSubmitOrder)
            << connect(cancelOrderButton(), &QPushButton::clicked, this, &CmdFrolix::onCancelOrder)
            << connect(ui->leFrolixOrderName, &QLineEdit::textChanged, this, &CmdFrolix::onChangeOrderName)
            << connect(ui->cbFrolixOrderType, &QComboBox::currentIndexChanged, this,
                       &CmdFrolix::onChangeOrderType)
            << connect(ui->cbFrolixTubeSelector, &QComboBox::currentIndexChanged, this,
                       &CmdFrolix::onChangeTubeType);
        // Joined to the list above, so a client set while the page is connected is heard only
        // after disconnectPage and another showing.
        if (client)
            pageConnections << connect(client, &WebServiceClient::uploadProgress, this,
                                       &CmdFrolix::onOrderProgress)
                            << connect(client, &WebServiceClient::frolixOrderCompleted, this,
                                       &CmdFrolix::onOrderSubmitted);
    }
    ui->stackedWidgetCommandUI->setCurrentWidget(ui->pageFrolix);
}

QPushButton* CmdFrolix::cancelOrderButton() {
    if (cancelButton) return cancelButton;
    // Made here rather than in the window's form, below Submit; every order command on this window
    // shares the one button.
    static const QString name = QStringLiteral("pbFrolixCancelOrder");
    // The QPointer is empty for a new command, but an earlier one may have left its button on the
    // page; the object name finds it.
    cancelButton = ui->pageFrolix->findChild<QPushButton*>(name);
    if (cancelButton) return cancelButton;
    cancelButton = new QPushButton(tr("Cancel order"), ui->pageFrolix);
    cancelButton->setObjectName(name);
    cancelButton->setStyleSheet(ui->pbFrolixSubmitOrder->styleSheet());
    cancelButton->hide();
    // rowCount() is the first row after the existing ones; the button spans two columns there.
    ui->gridLayout_36->addWidget(cancelButton, ui->gridLayout_36->rowCount(), 0, 1, 2);
    return cancelButton;
}

void CmdFrolix::disconnectPage() {
    for (const QMetaObject::Connection& c : pageConnections)
        disconnect(c);
    // showPage connects only when this list is empty, so without clearing it the page would stay
    // dead on the next entry.
    pageConnections.clear();
}

// Copies the workflow's order record into the widgets. Signals are blocked meanwhile, so that the
// values do not come back as user edits.
void CmdFrolix::refreshPage() {
    if (!ui || !wizard) return;
    const bool ordered = !wizard->orderCode().isEmpty();
    const bool configured = serviceConfigured();
    ui->lbFrolixOrderType->setText(wizard->schemeName());
    ui->lbFrolixOrderId->setText(wizard->orderCode());
    {
        const QSignalBlocker block(ui->leFrolixOrderName);
        // Setting the same text again would move the cursor and drop the selection and undo
        // history.
        if (ui->leFrolixOrderName->text() != wizard->orderName())
            ui->leFrolixOrderName->setText(wizard->orderName());
    }
    {
        const QSignalBlocker block(ui->cbFrolixOrderType);
        ui->cbFrolixOrderType->setCurrentIndex(wizard->orderType());
    }
    // Without a service the status line says why nothing can be ordered.
    ui->lbFrolixStatus->setText(ordered || configured ? wizard->orderStatusText()
                                                      : WebServiceClient::notConfiguredText());

    const bool editable = !ordered && !submitting;
    ui->leFrolixOrderName->setReadOnly(!editable);
    ui->cbFrolixOrderType->setEnabled(editable);
    ui->lbFrolixTubes->setEnabled(tubesOffered);
    // Provisional while no order exists: updatePrice, called last, narrows it to the complete
    // device. With an order placed it stays disabled.
    ui->cbFrolixTubeSelector->setEnabled(editable && tubesOffered);

    ui->pbFrolixSubmitOrder->setVisible(!ordered);
    ui->pbFrolixSubmitOrder->setEnabled(configured && !submitting && !preparing);
    ui->pbFrolixSubmitOrder->setToolTip(configured ? QString() : WebServiceClient::notConfiguredText());
    // Hidden while files are prepared, since onCancelOrder ignores a click then. The button does
    // not exist yet on the first showing, which refreshes before connecting.
    if (cancelButton) cancelButton->setVisible(!ordered && submitting && !preparing);
    ui->lbFrolixStatusLabel->setVisible(ordered);
    ui->lbFrolixOrderIdLabel->setVisible(ordered);
    ui->lbFrolixOrderId->setVisible(ordered);
    ui->lbFrolixStatus->setVisible(ordered || !configured);
    // Once ordered, the recorded price must stay what it was, whatever the price list says now.
    if (!ordered) updatePrice();
}

// Decides the tube once for the request, the price and the workflow's record, so that the three
// agree. It runs after each change of configuration or tube.
void CmdFrolix::updatePrice() {
    if (!ui || !wizard) return;
    const bool tubesCount = tubesOffered && wizard->orderType() == kCompleteDevice;
    ui->lbFrolixTubes->setEnabled(tubesCount);
    ui->cbFrolixTubeSelector->setEnabled(tubesCount && !submitting && wizard->orderCode().isEmpty());
    QString tube;
    if (tubesCount) {
        // The default goes into the workflow even if the price list lacks it; the lookup below
        // then fails, and no tube is priced or requested.
        if (wizard->tubeType().isEmpty()) wizard->setTubeType(kDefaultTube);
        const int item =
            ui->cbFrolixTubeSelector->findText(wizard->tubeType(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0) {
            tube = wizard->tubeType();
            // Without the block, selecting the item would call onChangeTubeType, which calls this
            // method again.
            const QSignalBlocker block(ui->cbFrolixTubeSelector);
            ui->cbFrolixTubeSelector->setCurrentIndex(item);
        }
    }
    // The request orders exactly the tube that is priced: none unless it counts.
    orderData.tubes.clear();
    if (!tube.isEmpty()) orderData.tubes.append({tube, 1});

    const FrolixQuote quote = quoteFrolixOrder(priceList, wizard->orderType(), tube);
    if (quote.byPosition)
        LOG(INFO) << "No price-list solution has the work type " << wizard->orderType()
                  << "; the solution at that position is priced";
    if (!tube.isEmpty())
        qDebug() << "Prezzo base" << quote.basePrice << "Prezzo tubi" << tube << quote.tubePrice;
    // Without a price list nothing is known about the price, and 0.00 would read as free.
    if (priceList.solutions.isEmpty()) {
        // The stored price and currency are reset too, so that no figure from an earlier list
        // remains in the order record.
        wizard->setOrderPrice(0.0F);
        wizard->setOrderCurrency(QString());
        ui->lbFrolixPrice->setText(tr("Not available"));
        return;
    }
    // A base of 120.5 and a tube of 30 with currency EUR show as "150.50 EUR".
    const float price = float(quote.basePrice) + float(quote.tubePrice);
    wizard->setOrderPrice(price);
    wizard->setOrderCurrency(priceList.currency);
    ui->lbFrolixPrice->setText(QStringLiteral("%1 %2").arg(price, 0, 'f', 2).arg(priceList.currency));
}

void CmdFrolix::onChangeOrderName(const QString& name) {
    wizard->setOrderName(name);
    orderData.caseName = name;
}

// The workflow is set first because updatePrice reads the configuration from there. Going from 2
// to 1 takes the tube out of the request but leaves it in the workflow, so going back to 2
// restores it.
void CmdFrolix::onChangeOrderType(int type) {
    wizard->setOrderType(type);
    orderData.orderType = type;
    updatePrice();
}

// The code is stored, not the index, which changes with the price list. An empty code makes
// updatePrice put the default in when tubes count.
void CmdFrolix::onChangeTubeType(int) {
    wizard->setTubeType(ui->cbFrolixTubeSelector->currentText());
    updatePrice();
}

void CmdFrolix::onOrderProgress(qint64 sent, qint64 total) {
    qDebug() << "Send data" << sent << total;
}

// Sends nothing: an order goes out through Submit alone, and leaving deletes the prepared files
// with their folder.
void CmdFrolix::onApply() {
    leavePage();
}

// Edits reached the workflow as they were made, so cancelling does not take them back.
void CmdFrolix::onCancel() {
    leavePage();
}

// The page is left first, so that a running preparation or upload has released the window before
// the base class goes on. After onApply or onCancel a second leavePage finds nothing more to drop.
void CmdFrolix::leaveCommand() {
    leavePage();
    Command::leaveCommand();
}

Command* createFrolix(MainWindow* mainWindow) {
    return new CmdFrolix(nullptr, nullptr, false, 9, 0, mainWindow);
}
