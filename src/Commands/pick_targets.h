// The objects a pick prompt asks the user to click. While the prompt waits, the scene's object picks land
// on them through whatever lies in front, whatever opacity the step gave it, and those of them that were
// hidden are shown; when the prompt ends they are hidden again and the scene picks as before.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class CustomOpenGLScene;

// "band_" and a number: the bands and extensions that the band step made.
bool isBandElementName(const QString& name);

class PickTargets {
public:
    using Wanted = std::function<bool(const QString& name)>;

    PickTargets() = default;
    ~PickTargets() { end(); }
    PickTargets(const PickTargets&) = delete;
    PickTargets& operator=(const PickTargets&) = delete;

    // Waits for a pick on the objects whose names wanted accepts; a prompt still waiting ends first.
    void start(CustomOpenGLScene* scene, Wanted wanted);
    // Nothing when no prompt waits.
    void end();
    bool isWaiting() const { return !scene.isNull(); }

private:
    QPointer<CustomOpenGLScene> scene;
    // The wanted objects this prompt showed, by name: an object replaced meanwhile is hidden all the same.
    QStringList shown;
};
