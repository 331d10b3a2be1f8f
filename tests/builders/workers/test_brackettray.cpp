#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>
#include <memory>

#include "arch_sheet.h"
#include "builders/workers/brackettray.h"
#include "builders/workers/workpool.h"
#include "documents/workerexporter.h"
#include "export_scene.h"

using exportscene::closed;
using exportscene::components;
using exportscene::inside;
using exportscene::openBox;
using meshkernel::Mesh;
using meshkernel::point;

TEST(BracketTray, Cases) {
    // The lower arch's teeth reach y 5 .. 8.9 (the upper's -8.9 .. -5); a tray piece is an open box
    // 4 x 2 x 4 over the front teeth, open towards them, 3 away: its rim band has to reach down (up).
    enum Variant {
        bothArches,
        upperOnly,
        noPieces,
        pieceBesideTheArch,
        pieceSunkIntoTheArch,
        overlapping,
        selfIntersecting
    };
    const struct {
        const char* name;
        Variant variant;
        bool lower, upper;
        QStringList notes;
    } cases[] = {
        {"both arches with their pieces", bothArches, true, true, {}},
        {"only the upper arch, on the pool", upperOnly, false, true, {}},
        {"no tray pieces: the based arch alone", noPieces, true, true, {}},
        // Its rim rays miss; apart from the arch, it goes with the smaller parts: the arch alone remains.
        {"a piece beside the arch",
         pieceBesideTheArch,
         true,
         false,
         {"1 tray piece(s) did not reach the arch model and were left out of the tray: 4.1."}},
        // Open away from the teeth, its rim rays miss too; its floor lies inside the based arch, so it
        // joins.
        {"a piece sunk into the arch",
         pieceSunkIntoTheArch,
         true,
         false,
         {"1 tray piece(s) did not reach the arch model and were joined without their rim band."}},
        // Neighbours of a crowded front overlap: appended into one operand, it would intersect itself.
        {"two overlapping neighbouring pieces", overlapping, true, false, {}},
        // A piece that intersects itself cannot be united, capped or not: it is left out, and named; its
        // neighbour joins.
        {"a piece that intersects itself beside a sound one",
         selfIntersecting,
         true,
         false,
         {"1 tray piece(s) could not be united with the arch model and were left out of the tray: 3.2."}},
    };
    const point lowerCavity(0, 10.5f, 25), upperCavity(0, -10.5f, 25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkerExporter record;
        record.fileName = QStringLiteral("/out/tray.stl");
        {
            exportscene::SceneHolder s;
            if (c.lower) s.add(new Mesh(archSheet(40, 6)), QStringLiteral("lowerArch"));
            if (c.upper)
                s.add(new Mesh(exportscene::upperSheet(archSheet(40, 6))), QStringLiteral("upperArch"));
            if (c.variant == bothArches || c.variant == upperOnly) {
                s.add(openBox({-2, 12, 23}, {2, 14, 27}, {0, -1, 0}), QStringLiteral("cut_3"));
                // Matched by containment: "cut_12" is a piece of the upper arch.
                s.add(openBox({-2, -14, 23}, {2, -12, 27}, {0, 1, 0}), QStringLiteral("cut_12"));
            }
            if (c.variant == overlapping) {
                s.add(openBox({-2, 12, 23}, {2, 14, 27}, {0, -1, 0}), QStringLiteral("cut_31"));
                s.add(openBox({1, 12.5f, 23.5f}, {5, 14.5f, 27.5f}, {0, -1, 0}), QStringLiteral("cut_41"));
            }
            if (c.variant == selfIntersecting) {
                s.add(openBox({-2, 12, 23}, {2, 14, 27}, {0, -1, 0}), QStringLiteral("cut_31"));
                // A triangle through both side walls of the second box.
                Mesh* crossed = openBox({8, 12, 23}, {12, 14, 27}, {0, -1, 0});
                const int first = int(crossed->vertices.size());
                crossed->vertices.insert(crossed->vertices.end(),
                                         {{7, 13, 25}, {13, 13, 25.5f}, {10, 13.5f, 24}});
                crossed->faces.push_back({first, first + 1, first + 2});
                s.add(crossed, QStringLiteral("cut_32"));
            }
            if (c.variant == pieceBesideTheArch)
                s.add(openBox({80, 12, 0}, {84, 14, 4}, {0, -1, 0}), QStringLiteral("cut_41"));
            if (c.variant == pieceSunkIntoTheArch)
                s.add(openBox({-2, 4.6f, 23}, {2, 14, 27}, {0, 1, 0}), QStringLiteral("cut_31"));
            // A piece without faces adds nothing.
            s.add(new Mesh, QStringLiteral("cut_11"));
            gatherBracketTray(s.scene, record);
        }
        // The scene has gone: the body works on what was gathered.
        if (c.variant == upperOnly)
            EXPECT_EQ(QtConcurrent::run(workPool(), workerBracketTray, &record).result(), &record);
        else
            workerBracketTray(&record);

        EXPECT_FALSE(record.frameworkMesh);
        EXPECT_TRUE(record.frameworkName.isEmpty());
        EXPECT_EQ(record.archName, c.lower ? QStringLiteral("/out/tray_lower.stl") : QString());
        EXPECT_EQ(record.secondArchName, c.upper ? QStringLiteral("/out/tray_upper.stl") : QString());
        EXPECT_EQ(record.notes.join(QLatin1Char('\n')).toStdString(),
                  c.notes.join(QLatin1Char('\n')).toStdString());
        const struct {
            bool present;
            const Mesh* mesh;
            point cavity;
        } results[] = {{c.lower, record.archMesh.get(), lowerCavity},
                       {c.upper, record.secondArchMesh.get(), upperCavity}};
        for (const auto& r : results) {
            if (!r.present) {
                EXPECT_FALSE(r.mesh);
                continue;
            }
            ASSERT_TRUE(r.mesh);
            // Closed, and no directed edge used twice (the border count fails the test on one).
            EXPECT_TRUE(closed(*r.mesh));
            EXPECT_EQ(components(*r.mesh), 1);
            // With its piece and band joined, the space between the piece and the teeth is solid; a
            // piece left out leaves it open.
            const bool joined = c.variant != noPieces && c.variant != pieceBesideTheArch;
            EXPECT_EQ(inside(*r.mesh, r.cavity), joined);
        }
    }
}
