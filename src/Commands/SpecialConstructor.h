// The base of the interactive scene editors (curves, parts, brackets edited through handles). A command
// creates an editor with a name and the scene, the editor registers its handles with the scene, passing
// itself as their owner, and the scene's handle controller calls the editor's slots directly as the user
// picks, drags and releases them (HandlerOwner). Every slot is empty here; an editor overrides the ones it
// needs.
//
// The name keeps no "_": each becomes "-", so the handle names built from it ("name" + "_TRNX" + "007")
// split cleanly at the kind's suffix.
//
// The base destructor removes the editor's handles from the scene, so the controller never calls into a
// deleted editor; an editor whose slots need its own members removes them earlier, in its own destructor.
// GUI thread only.
#pragma once

#include <QObject>
#include <QString>

#include "3DObjects/HandlerOwner.h"

class CustomOpenGLScene;

class SpecialConstructor : public QObject, public HandlerOwner {
    Q_OBJECT
public:
    // No parent. The scene is not owned.
    SpecialConstructor(const QString& name, CustomOpenGLScene* scene);
    ~SpecialConstructor() override;

    QString getName() const override { return name; }

public slots:
    // The order of declaration is the order of the meta-object's methods that editors' own follow.
    void handlerSelected(const QString&) override {}
    void updateHandler(int) override {}
    void transformHandlerCompleted(int) override {}
    void updateHandler(const QString&) override {}
    void highlightedHandler(const QString&, bool) override {}
    void transformHandlerCompleted(const QString&) override {}

protected:
    QString name;
    CustomOpenGLScene* scene;
};
