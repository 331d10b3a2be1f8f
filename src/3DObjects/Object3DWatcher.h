// Told when an object it watches is destroyed: for holders of plain pointers to objects that someone
// else may delete, such as an undo record that keeps an object after it has left the scene.
#pragma once

class Object3D;

class Object3DWatcher {
public:
    // Called at the start of the object's destruction, once; the object's own data is still intact,
    // but a derived class's part is gone.
    virtual void objectDestroyed(Object3D* object) = 0;

protected:
    ~Object3DWatcher() = default;
};
