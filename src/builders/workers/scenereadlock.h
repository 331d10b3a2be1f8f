// Jobs that read scene meshes on the pool keep documents from replacing those meshes until their
// completion has run. The main window implements this lock: it counts the holds and refuses opens,
// imports and drops while any is held, so that the first of several concurrent jobs to end does not
// release the scene under the others.
//
//   holdSceneRead(true)    when a job starts reading (on the GUI thread, before its launch)
//   holdSceneRead(false)   once its completion has run; each true is matched by exactly one false
#pragma once

class SceneReadLock {
public:
    virtual void holdSceneRead(bool hold) = 0;

protected:
    ~SceneReadLock() = default;
};
