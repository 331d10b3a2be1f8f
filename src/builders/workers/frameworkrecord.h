// The job record of one framework or retainer build: filled on the GUI thread, computed on a pool thread
// and read back by the completion. The body builders read its inputs; the workers fill its results.
//
// One thread at a time touches a record. The pointers are borrowed from the scene, which must stay
// unchanged until the completion has run (busy page, no document opened meanwhile); the record owns its
// result meshes. `stop` may be set from any thread; the workers check it between stages.
#pragma once

#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "MeshKernel/Mesh.h"
#include "MeshKernel/XForm.h"

class Curve3D;
class Marker3D;
class Object3D;
namespace meshkernel {
class KDtree;
}

struct WorkerMakeFramework {
    Object3D* refinedModel = nullptr;
    std::vector<Object3D*> bandSelections;
    std::vector<Curve3D*> plainArms;
    std::vector<Curve3D*> supportCurves;
    std::vector<Curve3D*> extraArms;
    std::vector<Curve3D*> tadArms;
    std::vector<float> extraArmRadii;
    std::vector<meshkernel::Mesh*> frameworkArmDefinitions;
    std::vector<meshkernel::Mesh*> tadArmDefinitions;
    std::vector<meshkernel::point> ringParameters;
    std::vector<Curve3D*> tadBars;
    std::vector<Marker3D*> retainerHoles;
    std::vector<meshkernel::point> retainerSupportAnchors;
    std::vector<Object3D*> connectorObjects;
    std::vector<meshkernel::xform> tubePoses;
    std::vector<float> tubeSides;
    float tubeFilletRadius = 0.0f;
    float tubeWidth = 0.0f;
    float tubeHeight = 0.0f;
    float tubeLength = 0.0f;
    float tubeHoleWidth = 0.0f;   // 0: no hole
    float tubeHoleHeight = 0.0f;  // 0: a round hole
    float tubeHoleLength = 0.0f;
    std::vector<int> expanderCodes;
    std::vector<meshkernel::Mesh*> handlerMeshes;
    std::vector<bool> expanderFlags;
    std::vector<meshkernel::point> tadScrewPoints;  // (origin, direction) pairs
    meshkernel::Mesh* modelMesh = nullptr;
    const meshkernel::KDtree* modelTree = nullptr;
    std::unique_ptr<meshkernel::Mesh> frameworkMesh;
    std::unique_ptr<meshkernel::Mesh> supportsMesh;
    bool separateSupports = true;
    float bandExtOffset = 0.0f;
    float extensionExtOffset = 0.0f;
    float bandIntOffset = 0.0f;
    float extensionIntOffset = 0.0f;
    float armRadius = 0.0f;
    float supportsRadius = 0.0f;
    float tadSupportsRadius = 0.0f;
    float tadArmsWidth = 0.0f;
    double cellSize = 0.0;
    int scheme = 0;
    int tadRingType = 0;  // 0 standard, 1 tolerant, 2 ovalized
    float tadRingRadius = 0.0f;
    float tadRingHeight = 0.0f;
    bool upperArch = true;
    bool retentionsEnabled = false;
    float retentionRadius = 0.5f;
    float retentionDepth = 0.2f;

    // Why the result is missing or incomplete, in the user's words; empty on success.
    QString error;
    // Set to end the build early (at quit); the result is then dropped.
    std::atomic<bool> stop{false};
};

// The tube radius of every hook.
inline constexpr float kHookRadius = 0.65f;
