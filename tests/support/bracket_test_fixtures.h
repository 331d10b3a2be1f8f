// Fixtures of the bracket placement tests in the real scene: the synthetic upper arch (with helpers to
// place and store parts as the bracket command does) and small box teeth, markers and old bites.
#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <stdexcept>
#include <utility>
#include <vector>

#include "3DObjects/Curve3D.h"
#include "3DObjects/Marker3D.h"
#include "3DObjects/Object3D.h"
#include "MeshKernel/MeshGenerator.h"
#include "builders/brackets/bracketplacer.h"
#include "scene_view_fixture.h"
#include "synthetic_arch_scene.h"

namespace brackettest {

using meshkernel::Mesh;
using meshkernel::point;
using meshkernel::xform;
using Result = BracketPlacer::SchemeResult;

// Small enough to keep the tests quick, fine enough for the seat's normals.
constexpr int kArchResolution = 24;

// The real scene with the marker helper both fixtures use.
class BracketScene : public SceneViewFixture {
protected:
    void marker(const QString& name) { scene()->addMarker3D(point(), 0.5f, Qt::red, name, "", "", 1); }
};

class ArchFixture : public BracketScene {
protected:
    void SetUp() override {
        BracketScene::SetUp();
        upper = loadSyntheticArch(scene(), {true, kArchResolution, 2});
        ASSERT_FALSE(upper.empty());
    }
    const synthetic::Tooth& tooth(const std::string& number, const std::vector<synthetic::Tooth>& arch) {
        for (const synthetic::Tooth& t : arch)
            if (t.number == number) return t;
        throw std::runtime_error("no tooth " + number);
    }

    struct Placed {
        QStringList teeth, skipped;
        std::vector<Mesh*> brackets, jigs, cuts;
        std::vector<bool> collisions;
        ~Placed() {
            for (auto* list : {&brackets, &jigs, &cuts})
                for (Mesh* m : *list)
                    delete m;
        }
    };
    // Places the arch and moves the parts into the scene as the bracket command does.
    void placeIntoScene(const BracketPlacer& placer, bool isUpper, int sizeClass) {
        Placed placed;
        ASSERT_TRUE(placer.placeBrackets(isUpper, sizeClass, placed.teeth, placed.brackets, placed.jigs,
                                         placed.cuts, placed.collisions));
        for (int i = 0; i < placed.teeth.size(); ++i) {
            const QString N = placed.teeth[i];
            scene()->addObject3D(std::exchange(placed.brackets[i], nullptr), "bracket_" + N, false, false);
            scene()->addObject3D(std::exchange(placed.jigs[i], nullptr), "jig_" + N, false, false);
            scene()->addObject3D(std::exchange(placed.cuts[i], nullptr), "cut_" + N, false, true);
        }
    }

    std::vector<synthetic::Tooth> upper;
};

class BoxFixture : public BracketScene {
protected:
    // A box of half sizes h about centre, framed at the centre with the given Y (X = scene x, Z = X x Y
    // when Y is the scene's).
    Object3D* box(const QString& name, point centre, point h, point frameY = point(0, 1, 0)) {
        Mesh* m = meshkernel::MeshGenerator().cube(4);
        for (point& v : m->vertices)
            v = centre + v * h;
        m->need_normals(true);
        m->setFrame(centre, centre, point(1, 0, 0), frameY, meshkernel::cross(point(1, 0, 0), frameY));
        return scene()->addObject3D(m, name, false, false);
    }
    // Teeth 13, 12, 11 on a bend in the plane y = 0, small enough to lie within 1 mm of their sections.
    void threeSmallTeeth() {
        box("tooth_13", point(-10, 0, -3), point(0.2f, 0.2f, 0.2f));
        box("tooth_12", point(0, 0, 0), point(0.2f, 0.2f, 0.2f));
        box("tooth_11", point(10, 0, -3), point(0.2f, 0.2f, 0.2f));
    }
    // An old definition and curve of the word, to see whether a refusal removes them.
    void oldBite(const QString& word) {
        box("bite_def_" + word, point(), point(1, 1, 1));
        scene()->addCurve3D({point(), point(1, 0, 0)}, Qt::cyan, "bite_" + word, 1);
    }
    bool hasBite(const QString& word) {
        return scene()->getObject3D("bite_def_" + word) && scene()->getCurve3D("bite_" + word);
    }
};

}  // namespace brackettest
