#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>
#include <memory>

#include "arch_sheet.h"
#include "builders/workers/brackettray.h"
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
    enum Variant { bothArches, upperOnly, noPieces, pieceBesideTheArch };
    const struct {
        const char* name;
        Variant variant;
        bool lower, upper;
        bool noted;
    } cases[] = {
        {"both arches with their pieces", bothArches, true, true, false},
        {"only the upper arch, on the pool", upperOnly, false, true, false},
        {"no tray pieces: the based arch alone", noPieces, true, true, false},
        {"a piece beside the arch: its rim rays miss", pieceBesideTheArch, true, false, true},
    };
    const point lowerCavity(0, 10.5f, 25), upperCavity(0, -10.5f, 25);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exportscene::SceneHolder s;
        if (c.lower) s.add(new Mesh(archSheet(40, 6)), QStringLiteral("lowerArch"));
        if (c.upper) s.add(new Mesh(exportscene::upperSheet(archSheet(40, 6))), QStringLiteral("upperArch"));
        if (c.variant == bothArches || c.variant == upperOnly) {
            s.add(openBox({-2, 12, 23}, {2, 14, 27}, {0, -1, 0}), QStringLiteral("cut_3"));
            // Matched by containment: "cut_12" is a piece of the upper arch.
            s.add(openBox({-2, -14, 23}, {2, -12, 27}, {0, 1, 0}), QStringLiteral("cut_12"));
        }
        if (c.variant == pieceBesideTheArch)
            s.add(openBox({80, 12, 0}, {84, 14, 4}, {0, -1, 0}), QStringLiteral("cut_4"));

        WorkerExporter record;
        record.scene = &s.scene;
        record.fileName = QStringLiteral("/out/tray.stl");
        if (c.variant == upperOnly)
            EXPECT_EQ(QtConcurrent::run(QThreadPool::globalInstance(), workerBracketTray, &record).result(),
                      &record);
        else
            workerBracketTray(&record);

        EXPECT_FALSE(record.frameworkMesh);
        EXPECT_TRUE(record.frameworkName.isEmpty());
        EXPECT_EQ(record.archName, c.lower ? QStringLiteral("/out/tray_lower.stl") : QString());
        EXPECT_EQ(record.secondArchName, c.upper ? QStringLiteral("/out/tray_upper.stl") : QString());
        EXPECT_EQ(!record.notes.isEmpty(), c.noted) << record.notes.join(' ').toStdString();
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
            if (c.noted && !r.mesh) continue;  // a failed union is left out and noted
            ASSERT_TRUE(r.mesh);
            EXPECT_TRUE(closed(*r.mesh));
            EXPECT_EQ(components(*r.mesh), 1);
            // With its piece and band joined, the space between the piece and the teeth is solid.
            const bool joined = c.variant == bothArches || c.variant == upperOnly;
            EXPECT_EQ(inside(*r.mesh, r.cavity), joined);
        }
    }
}
