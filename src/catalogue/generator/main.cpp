// catalogue_generator <output folder>
//
// Makes the built-in model tables, a generated approximation, not the maker's model, and writes into the
// folder:
//   catalogue_vertices.bin   every vertex table, little-endian float triples, one after the other
//   catalogue_faces.bin      every face table, little-endian int32 triples, each distinct one once
//   catalogue_tables.h       one catalogue::TableRef per table and the per-tooth lists
//   catalogue_blob.cpp       links the two tables into the program (.incbin), with their checksum
//   catalogue_manifest.txt   one line per table: counts, topology, extents, checksum
// A file is rewritten only when its contents change, so a rerun that makes the same tables rebuilds
// nothing. Exits 1, naming the model, when a recipe misses its counts or its topology.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "MeshKernel/base/messages.h"
#include "catalogue/generator/edgesplit.h"
#include "catalogue/generator/models.h"

namespace catalogue_generator {

Catalogue catalogueModels() {
    Catalogue catalogue;
    addBracketSystemModels(catalogue);
    addDistalizerModels(catalogue);
    addExpanderModels(catalogue);
    addPeripheryModels(catalogue);
    addToothTemplateModels(catalogue);
    return catalogue;
}

}  // namespace catalogue_generator

namespace {

using catalogue_generator::ModelRecipe;
using catalogue_generator::Shape;
using meshkernel::Mesh;
using meshkernel::point;

constexpr const char* kProvenance = "generated approximation, not the maker's model";

struct Table {
    const ModelRecipe* recipe;
    Mesh mesh;
    int used = 0;  // vertices before the tail
    std::string topology;
    std::uint32_t vertexOffset = 0, faceOffset = 0;
    std::uint64_t checksum = 0;
};

struct UnionFind {
    std::vector<int> parent;
    explicit UnionFind(std::size_t n) : parent(n) { std::iota(parent.begin(), parent.end(), 0); }
    int find(int x) {
        while (parent[std::size_t(x)] != x) {
            parent[std::size_t(x)] = parent[std::size_t(parent[std::size_t(x)])];
            x = parent[std::size_t(x)];
        }
        return x;
    }
    void join(int a, int b) { parent[std::size_t(find(a))] = find(b); }
    int roots(const std::vector<bool>& among) {
        int n = 0;
        for (std::size_t i = 0; i < parent.size(); ++i)
            if (among[i] && find(int(i)) == int(i)) ++n;
        return n;
    }
};

// Checks the surface made of the first `used` vertices against its recipe: every vertex used, every
// directed edge once (edge-manifold, consistently wound), the stated pieces, holes and border, and a
// positive volume when closed. Fills a one-line description for the manifest.
bool checkTopology(const Mesh& mesh, int used, const Shape& shape, std::string& description,
                   std::string& why) {
    // A point set: no surface at all, every point in the tail.
    if (shape.pieces == 0) {
        description = "points only";
        if (used != 0 || !mesh.faces.empty()) why = "a point set with a surface";
        return used == 0 && mesh.faces.empty();
    }
    std::vector<bool> usedVertex(std::size_t(used), false);
    std::map<std::pair<int, int>, int> directed;
    UnionFind faces(mesh.faces.size());
    for (std::size_t f = 0; f < mesh.faces.size(); ++f)
        for (int k = 0; k < 3; ++k) {
            const int a = mesh.faces[f][k], b = mesh.faces[f][(k + 1) % 3];
            if (a < 0 || a >= used) {
                why = "a face names vertex " + std::to_string(a) + " outside the surface";
                return false;
            }
            usedVertex[std::size_t(a)] = true;
            if (!directed.emplace(std::pair(a, b), int(f)).second) {
                why = "edge " + std::to_string(a) + "-" + std::to_string(b) +
                      " is not manifold or not consistently wound";
                return false;
            }
        }
    for (int v = 0; v < used; ++v)
        if (!usedVertex[std::size_t(v)]) {
            why = "vertex " + std::to_string(v) + " is used by no face";
            return false;
        }
    UnionFind border{std::size_t(used)};
    std::vector<bool> onBorder(std::size_t(used), false);
    int edges = 0, borderEdges = 0;
    for (const auto& [edge, f] : directed) {
        const auto opposite = directed.find({edge.second, edge.first});
        if (opposite == directed.end()) {
            ++borderEdges, ++edges;
            onBorder[std::size_t(edge.first)] = onBorder[std::size_t(edge.second)] = true;
            border.join(edge.first, edge.second);
        } else {
            faces.join(f, opposite->second);
            if (edge.first < edge.second) ++edges;
        }
    }
    const int pieces = faces.roots(std::vector<bool>(mesh.faces.size(), true));
    const int loops = border.roots(onBorder);
    const int borderVertices = int(std::count(onBorder.begin(), onBorder.end(), true));
    const int euler = used - edges + int(mesh.faces.size());
    // chi = 2(c - g) - k over the pieces.
    const int twiceHoles = 2 * pieces - loops - euler;
    const bool closed = borderEdges == 0;
    std::ostringstream out;
    if (closed) {
        double volume = 0;
        for (const Mesh::Face& f : mesh.faces)
            volume += dot(mesh.vertices[std::size_t(f[0])],
                          cross(mesh.vertices[std::size_t(f[1])], mesh.vertices[std::size_t(f[2])])) /
                      6.0;
        if (!(volume > 0)) {
            why = "closed surface with a volume of " + std::to_string(volume);
            return false;
        }
        out << "closed, " << pieces << (pieces == 1 ? " piece" : " pieces") << ", " << twiceHoles / 2
            << (twiceHoles == 2 ? " through-hole" : " through-holes") << ", volume " << volume;
    } else {
        out << "open, " << pieces << (pieces == 1 ? " piece" : " pieces") << ", " << loops
            << (loops == 1 ? " border loop" : " border loops") << " of " << borderVertices << " vertices";
    }
    description = out.str();
    if (closed != shape.closed || pieces != shape.pieces || twiceHoles != 2 * shape.holes ||
        (!shape.closed && loops != 1)) {
        why = "topology is " + description;
        return false;
    }
    return true;
}

std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t v) {
    char text[19];
    std::snprintf(text, sizeof text, "0x%016llx", (unsigned long long)v);
    return text;
}

bool writeIfChanged(const std::string& path, const std::string& contents) {
    std::ifstream in(path, std::ios::binary);
    if (in) {
        const std::string old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (old == contents) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(contents.data(), std::streamsize(contents.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "catalogue_generator: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool build(const ModelRecipe& recipe, Table& table) {
    catalogue_generator::Surface surface = recipe.build();
    const int used = recipe.vertices - int(surface.tail.size());
    // Without a stated face count, only interior splits: two faces per added vertex.
    const int faces = recipe.faces >= 0
                          ? recipe.faces
                          : int(surface.mesh.faces.size()) + 2 * (used - int(surface.mesh.vertices.size()));
    std::string why;
    if (!catalogue_generator::splitToCounts(surface.mesh, used, faces, &why) ||
        !checkTopology(surface.mesh, used, recipe.shape, table.topology, why)) {
        std::fprintf(stderr, "catalogue_generator: %s: %s\n", recipe.name.c_str(), why.c_str());
        return false;
    }
    for (const point& p : surface.tail)
        surface.mesh.vertices.push_back(p);
    table.recipe = &recipe;
    table.used = used;
    table.mesh = std::move(surface.mesh);
    return true;
}

std::string manifestLine(const Table& t) {
    meshkernel::point lo = t.mesh.vertices.front(), hi = lo;
    for (const point& p : t.mesh.vertices)
        lo = lo.min(p), hi = hi.max(p);
    char extents[160];
    std::snprintf(extents, sizeof extents, "x %.3f .. %.3f, y %.3f .. %.3f, z %.3f .. %.3f", lo[0], hi[0],
                  lo[1], hi[1], lo[2], hi[2]);
    std::ostringstream line;
    line << t.recipe->name << ": " << t.recipe->description << "; " << t.mesh.vertices.size() << " vertices ("
         << t.mesh.vertices.size() - std::size_t(t.used) << " unused at the end), " << t.mesh.faces.size()
         << " faces; " << t.topology << "; " << extents << "; fnv1a " << hex(t.checksum) << "; "
         << kProvenance << "\n";
    return line.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: catalogue_generator <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    if (folder.find_first_of("\"\\\n") != std::string::npos) {
        std::fprintf(stderr, "catalogue_generator: the folder name cannot go into an .incbin line\n");
        return 2;
    }
    meshkernel::enable_messages(false);

    const catalogue_generator::Catalogue catalogue = catalogue_generator::catalogueModels();
    std::vector<Table> tables(catalogue.models.size());
    bool ok = true;
    // Each recipe is independent and deterministic: the order of the work cannot change the tables.
#pragma omp parallel for schedule(dynamic) reduction(&& : ok)
    for (int i = 0; i < int(tables.size()); ++i)
        ok = build(catalogue.models[std::size_t(i)], tables[std::size_t(i)]) && ok;
    if (!ok) return 1;

    std::string vertexBytes, faceBytes;
    std::map<std::string, const Table*> byName;
    std::map<std::uint64_t, std::uint32_t> faceTables;  // checksum of a face table -> its offset
    for (Table& t : tables) {
        if (!byName.emplace(t.recipe->name, &t).second) {
            std::fprintf(stderr, "catalogue_generator: two tables named %s\n", t.recipe->name.c_str());
            return 1;
        }
        t.vertexOffset = std::uint32_t(vertexBytes.size() / 4);
        const std::size_t vbytes = t.mesh.vertices.size() * sizeof(point),
                          fbytes = t.mesh.faces.size() * sizeof(Mesh::Face);
        static_assert(sizeof(point) == 12 && sizeof(Mesh::Face) == 12, "tables hold packed triples");
        vertexBytes.append(reinterpret_cast<const char*>(t.mesh.vertices.data()), vbytes);
        // Models made on one face table (the same surface at other coordinates) store it once.
        const char* faceData = reinterpret_cast<const char*>(t.mesh.faces.data());
        const auto [stored, added] =
            faceTables.try_emplace(fnv1a(faceData, fbytes), std::uint32_t(faceBytes.size() / 4));
        if (added || faceBytes.compare(std::size_t(stored->second) * 4, fbytes, faceData, fbytes) != 0) {
            t.faceOffset = std::uint32_t(faceBytes.size() / 4);
            faceBytes.append(faceData, fbytes);
        } else {
            t.faceOffset = stored->second;
        }
        t.checksum = fnv1a(t.mesh.faces.data(), fbytes, fnv1a(t.mesh.vertices.data(), vbytes));
    }

    const std::string banner = std::string("Generated by catalogue_generator: ") + kProvenance + ".";
    std::ostringstream header;
    header << "// " << banner
           << "\n// Do not edit; the recipes are in src/catalogue/generator.\n#pragma once\n\n"
           << "#include \"catalogue/tables.h\"\n\nnamespace catalogue_tables {\n\n";
    for (const Table& t : tables)
        header << "// " << t.recipe->description << ": " << kProvenance
               << ".\ninline constexpr catalogue::TableRef " << t.recipe->name << "{" << t.vertexOffset
               << "u, " << t.mesh.vertices.size() << ", " << t.faceOffset << "u, " << t.mesh.faces.size()
               << "};\n";
    for (const catalogue_generator::TableList& list : catalogue.lists) {
        header << "\n// " << list.comment << "\ninline constexpr catalogue::TableRef " << list.name << "["
               << list.tables.size() << "] = {";
        for (const std::string& name : list.tables) {
            if (!byName.count(name)) {
                std::fprintf(stderr, "catalogue_generator: list %s names no table %s\n", list.name.c_str(),
                             name.c_str());
                return 1;
            }
            header << "\n    " << name << ",";
        }
        header << "\n};\n";
    }
    header << "\n}  // namespace catalogue_tables\n";

    const std::uint64_t checksum =
        fnv1a(faceBytes.data(), faceBytes.size(), fnv1a(vertexBytes.data(), vertexBytes.size()));
    std::ostringstream blob;
    // The checksum stands inside the assembly text so that a compiler cache, which sees the source and not
    // the included files, cannot hand back an object file of older tables.
    blob << "// " << banner << "\n// Do not edit.\n__asm__(\n"
         << "    \"/* tables " << hex(checksum) << " */\\n\"\n"
         << "    \".pushsection .rodata.tavro_catalogue, \\\"a\\\", @progbits\\n\"\n";
    for (const char* part : {"vertices", "faces"}) {
        const std::string symbol =
            std::string("tavro_catalogue_") + (part[0] == 'v' ? "vertex" : "face") + "_data";
        blob << "    \".balign 16\\n\"\n"
             << "    \".globl " << symbol << "\\n\"\n"
             << "    \".hidden " << symbol << "\\n\"\n"
             << "    \".type " << symbol << ", @object\\n\"\n"
             << "    \"" << symbol << ":\\n\"\n"
             << "    \".incbin \\\"" << folder << "/catalogue_" << part << ".bin\\\"\\n\"\n"
             << "    \".size " << symbol << ", . - " << symbol << "\\n\"\n";
    }
    blob << "    \".popsection\\n\");\n";

    std::ostringstream manifest;
    manifest << "# " << banner << "\n# " << tables.size() << " tables, " << vertexBytes.size()
             << " vertex bytes, " << faceBytes.size() << " face bytes, fnv1a " << hex(checksum) << "\n";
    for (const Table& t : tables)
        manifest << manifestLine(t);

    ok = writeIfChanged(folder + "/catalogue_vertices.bin", vertexBytes) &&
         writeIfChanged(folder + "/catalogue_faces.bin", faceBytes) &&
         writeIfChanged(folder + "/catalogue_tables.h", header.str()) &&
         writeIfChanged(folder + "/catalogue_blob.cpp", blob.str()) &&
         writeIfChanged(folder + "/catalogue_manifest.txt", manifest.str());
    return ok ? 0 : 1;
}
