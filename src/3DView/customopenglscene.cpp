// Construction and destruction of the scene with its overlays, clearing, the listing and the overlay
// accessors.
#include "3DView/customopenglscene.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGraphicsProxyWidget>
#include <QGraphicsRectItem>
#include <QOpenGLContext>
#include <QPen>
#include <QRadialGradient>

#include "3DObjects/HandlerController.h"
#include "3DView/glwidget.h"
#include "3DView/overlays/bondingform.h"
#include "3DView/overlays/customopenglmessagebox.h"
#include "3DView/overlays/helponscene.h"
#include "3DView/overlays/measurelegend.h"
#include "3DView/overlays/messageonscene.h"
#include "3DView/overlays/overlaylogframe.h"
#include "3DView/overlays/overlaysupport.h"
#include "3DView/overlays/selectoritem.h"
#include "3DView/overlays/toolbaronscene.h"
#include "3DView/overlays/treeviewframe.h"
#include "3DView/scene_elements.h"

CustomOpenGLScene::CustomOpenGLScene(glWidget* view) : QGraphicsScene(nullptr), viewWidget(view) {
    selector = new SelectorItem();
    selector->setPos(0, 0);
    addItem(selector);

    logFrame = new OverlayLogFrame();
    logFrameProxy = addWidget(logFrame);

    treeViewFrame = new TreeViewFrame(this);
    treeViewProxy = addWidget(treeViewFrame);

    bondingForm = new BondingForm(this);
    bondingFormProxy = addWidget(bondingForm);
    bondingFormProxy->hide();

    helpOnScene = new HelpOnScene(this);
    helpProxy = addWidget(helpOnScene);

    uiScale = float(interfaceScaleFactor());

    measureLegend = new MeasureLegend(-5.0f, 5.0f, 10, 30, 400);
    measureLegend->setPos(5, 0);
    addItem(measureLegend);
    measureLegend->hide();

    toolBar = new ToolBarOnScene(this);
    messageItem = new MessageOnScene(toolBar);
    toolBar->addItem(messageItem, QPointF(0, 0));
    addItem(toolBar);

    messageBox = new customOpenGLMessageBox(QString(), QString(), 1, messageItem, nullptr);
    messageBoxProxy = addWidget(messageBox);
    messageBoxProxy->setZValue(100);
    messageBoxProxy->hide();

    lightHandle = new QGraphicsRectItem(0, 0, 80, 80);
    lightHandle->setPen(Qt::NoPen);
    QRadialGradient glow(QPointF(40, 40), 40, QPointF(40, 40));
    glow.setColorAt(0.2, Qt::yellow);
    glow.setColorAt(1.0, Qt::transparent);
    lightHandle->setBrush(glow);
    lightHandle->setFlag(QGraphicsItem::ItemIsMovable);
    lightHandle->setPos(0, 0);
    addItem(lightHandle);
    lightHandle->hide();

    handlerController = new HandlerController(this);

    // The panels paint into pixmaps of their own, which the view only draws as images: painted straight
    // onto the OpenGL view, each kind of brush, text and control needs a program of the GL paint engine,
    // and a software renderer spends long compiling every one before the first frame. The pixmaps are
    // painted by Qt's raster engine, which spreads large fills over Qt's own thread pool and waits for
    // them; the application's long work runs on a pool of its own, so it never stalls them.
    for (QGraphicsProxyWidget* proxy : panelProxies())
        proxy->setCacheMode(QGraphicsItem::DeviceCoordinateCache);

    fitView(false);
}

CustomOpenGLScene::~CustomOpenGLScene() {
    // The elements' buffers live in the view's context.
    ViewContextScope context(viewWidget);
    delete toolBar;
    toolBar = nullptr;
    messageItem = nullptr;
    removeItem(selector);
    delete selector;
    selector = nullptr;
    delete handlerController;
    handlerController = nullptr;
    clearAll();
}

void CustomOpenGLScene::clearAll() {
    ViewContextScope context(viewWidget);
    // The handles, their owners and the reference glyphs all go below; the controller must not keep them.
    if (handlerController) handlerController->forgetAll();
    pickTarget = nullptr;
    for (Object3D* object : objects3D)
        delete object;
    objects3D.clear();

    scale = 1.0;
    shift[0] = shift[1] = shift[2] = 0.0;
    alpha = beta = std::numbers::pi / 2;
    gamma = -std::numbers::pi / 2;
    requestRepaint();

    // A measure's destructor takes its markers and axis out of this scene, so the list is detached first.
    std::vector<Measure3D*> measures;
    measures.swap(measures3D);
    for (Measure3D* measure : measures)
        delete measure;
    requestRepaint();

    deleteAllMarkers();
    deleteAllHandlers();

    auto destroyAll = [this](auto& list) {
        for (auto* element : list)
            delete element;
        list.clear();
        requestRepaint();
    };
    destroyAll(planes3D);
    destroyAll(axes3D);
    destroyAll(curves3D);
    destroyAll(disks3D);
    destroyAll(labels3D);
}

void CustomOpenGLScene::printObjects(bool objects, bool curves, bool markers, bool axes) {
    if (objects) {
        qDebug() << "\n\n========= Objects3D =========";
        for (const Object3D* o : objects3D)
            qDebug() << o->name << o->isVisible() << o->persistent << o->getAlpha();
    }
    if (curves) {
        qDebug() << "========= Curve3D ===========";
        for (const Curve3D* c : curves3D)
            qDebug() << c->getName() << c->isVisible();
    }
    if (markers) {
        qDebug() << "========= Marker3D ==========";
        for (const Marker3D* m : markers3D)
            qDebug() << m->name << m->isVisible();
    }
    if (axes) {
        qDebug() << "========= Axis3D ==========";
        for (const Axis3D* a : axes3D)
            qDebug() << a->getName() << a->isVisible();
    }
    qDebug() << "============================";
}

void CustomOpenGLScene::joinOverlayRepaints() {
    // What an overlay changed waits in its own queue: a shown or hidden row lays the panel out anew, a
    // newly shown child repaints later, and only the overlay's own repaint request hands the changed
    // rectangles to its proxy item. All of it is done here, in that order; the scene's queued processing
    // of dirty items then marks the rectangles in the view, inside the repaint to come.
    for (QGraphicsProxyWidget* proxy : panelProxies()) {
        QWidget* overlay = proxy->widget();
        if (!overlay) continue;
        QList<QWidget*> widgets = overlay->findChildren<QWidget*>();
        widgets.prepend(overlay);
        for (QEvent::Type pending : {QEvent::LayoutRequest, QEvent::UpdateLater})
            for (QWidget* w : widgets)
                QCoreApplication::sendPostedEvents(w, pending);
        QCoreApplication::sendPostedEvents(overlay, QEvent::UpdateRequest);
    }
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

QList<QGraphicsProxyWidget*> CustomOpenGLScene::panelProxies() const {
    QList<QGraphicsProxyWidget*> proxies;
    for (QGraphicsProxyWidget* proxy :
         {logFrameProxy, treeViewProxy, bondingFormProxy, helpProxy, messageBoxProxy})
        if (proxy) proxies.append(proxy);
    return proxies;
}

void CustomOpenGLScene::showBondingForm(bool visible, bool tableChecked) {
    bondingForm->setVisible(visible);
    bondingForm->setPositionsTableChecked(tableChecked);
}

void CustomOpenGLScene::cancelSelection() {
    selector->reset();
    selectionInProgress = false;
}

QList<VBOHandler*>* CustomOpenGLScene::viewGlyphs() const {
    return viewWidget ? viewWidget->getVBOHandlers() : nullptr;
}

void CustomOpenGLScene::requestRepaint() {
    update();
}

void CustomOpenGLScene::cameraChanged() {
    handlersDirty = handlerController && handlerController->hasHandlers();
    requestRepaint();
}
