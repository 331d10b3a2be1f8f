// The recipes of the catalogue's generated models: for each table its shape, made of primitive shapes
// placed in the model frame, its exact counts and the unused points that end its vertex table.
//
//   catalogueModels()   every table, each with a unique identifier, and the per-tooth lists of tables
//                       that the bracket-system model functions index by tooth slot
//
// A recipe's build() gives the surface before its counts are reached, plus the tail (guide points and
// frame markers) that follows the used vertices; the generator splits edges up to `vertices` minus the
// tail and `faces` (a negative face count: whatever interior splits alone give), checks the topology
// against `shape` and appends the tail.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "MeshKernel/Mesh.h"

namespace catalogue_generator {

struct Surface {
    meshkernel::Mesh mesh;
    std::vector<meshkernel::point> tail;
};

struct Shape {
    bool closed;
    int pieces;  // 0: a point set, its points all in the tail
    int holes;   // through-holes of a closed surface
};

struct ModelRecipe {
    std::string name;         // identifier of its TableRef in the generated header
    std::string description;  // one line of the manifest
    int vertices;             // total, tail included
    int faces;
    Shape shape;
    std::function<Surface()> build;
};

struct TableList {
    std::string name;                 // identifier of the array in the generated header
    std::vector<std::string> tables;  // one recipe name per entry (per tooth slot unless said otherwise)
    std::string comment = "By tooth slot (catalogue::toothSlot).";
};

struct Catalogue {
    std::vector<ModelRecipe> models;
    std::vector<TableList> lists;
};

Catalogue catalogueModels();

// The parts of the catalogue: bracket systems 0 and 1 by tooth, the distalizer's system 2, the expanders,
// the periphery (TAD and face-mask parts, tube, blocks, hook and glyphs) and the tooth template crowns.
void addBracketSystemModels(Catalogue& catalogue);
void addDistalizerModels(Catalogue& catalogue);
void addExpanderModels(Catalogue& catalogue);
void addPeripheryModels(Catalogue& catalogue);
void addToothTemplateModels(Catalogue& catalogue);

}  // namespace catalogue_generator
