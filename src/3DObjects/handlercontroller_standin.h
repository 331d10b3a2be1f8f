// Stand-in for HandlerController until the handle controller lands. It keeps the bookkeeping the scene
// relies on: which handles belong to which object or scene editor, their enabled state, the current
// handle, the screen positions handles are picked at and the Shift override. Of the moves it makes only
// the plain translations along an object's frame axes (kinds 5, 6 and 7, through activateHandler);
// every other move, the drags and the move history arrive with the real controller, and until then they
// move nothing and report nothing.
#pragma once

#include <QString>
#include <map>
#include <vector>

#include "MeshKernel/Vec.h"

class CustomOpenGLScene;
class Handler3D;
class Object3D;
class HandlerOwner;

class HandlerController {
public:
    explicit HandlerController(CustomOpenGLScene* scene);
    virtual ~HandlerController();
    HandlerController(const HandlerController&) = delete;
    HandlerController& operator=(const HandlerController&) = delete;

    bool hasHandlers() const { return !current.empty(); }
    bool hasObjectHandlers(Object3D* object) const;

    Handler3D* addObjectHandler(Object3D* object, int kind, const meshkernel::point& origin,
                                const meshkernel::point& axisX, const meshkernel::point& axisY,
                                const meshkernel::point& axisZ, const meshkernel::point& reference,
                                float size);
    void setObjectHandlersEnabled(Object3D* object, bool enabled);
    void removeObjectHandlers(Object3D* object);

    Handler3D* addEditorHandler(HandlerOwner* owner, int kind, const QString& name,
                                const meshkernel::point& position, const meshkernel::point& axisX,
                                const meshkernel::point& axisY, const meshkernel::point& axisZ,
                                const meshkernel::point& reference, float size, bool flag,
                                const meshkernel::point& extra);
    Handler3D* addNumberedEditorHandler(HandlerOwner* owner, int kind, int number,
                                        const meshkernel::point& position, const meshkernel::point& axisX,
                                        const meshkernel::point& axisY, const meshkernel::point& axisZ,
                                        const meshkernel::point& reference, float size, bool flag,
                                        const meshkernel::point& extra);
    void setEditorHandlersEnabled(HandlerOwner* owner, bool enabled);
    void removeEditorHandler(HandlerOwner* owner, Handler3D* handle);
    void removeEditorHandlers(HandlerOwner* owner);

    // The current handles from the maps; the pick data is renewed and no handle stays active.
    void refreshHandlers();
    // Enables the handles of the handle's object, makes the handle active and moves the object; the
    // object's name, or empty when there is no such object or nothing moved.
    QString activateHandler(Handler3D* handle, int kind, float value);
    // Screen positions of the enabled, visible handles in the scene's last frame.
    void updatePickTree();

    void setShiftOverride(bool shift);
    void clearShiftOverride();

    bool pickHandler(const meshkernel::point& screen, bool startDrag, bool shift, bool emitSignal);
    void dragHandler(const meshkernel::point& screen, bool shift);
    void endDrag(bool shift);
    bool releaseActiveHandler(bool shift);
    void disableAll();

    // The handle last picked, or null.
    Handler3D* currentHandler() const { return currentHandle; }

private:
    struct Entry {
        Handler3D* handle;
        meshkernel::point axes[3];
    };
    Handler3D* addEntry(std::vector<Entry>& list, int kind, const QString& name,
                        const meshkernel::point& position, const meshkernel::point& axisX,
                        const meshkernel::point& axisY, const meshkernel::point& axisZ, float size);
    void removeEntries(std::vector<Entry>& list);
    Object3D* ownerOf(const Handler3D* handle) const;

    CustomOpenGLScene* scene;
    std::map<Object3D*, std::vector<Entry>> objectHandles;
    std::map<HandlerOwner*, std::vector<Entry>> editorHandles;
    std::vector<Handler3D*> current;
    std::vector<std::pair<Handler3D*, meshkernel::point>> pickData;
    Handler3D* currentHandle = nullptr;
    bool shiftOverridden = false;
    bool overriddenShift = false;
};
