// Which reader a path goes to.
#include <gtest/gtest.h>

#include "documents/readerkind.h"

// Each path in the table goes through readerKindFor, where only the suffix after the last dot of
// the file name counts: "x.3dw.bak" and "arch.stl" inside a folder "a.3dw" both give Model, as
// does a name without a suffix.
TEST(ReaderRouting, GoesByTheSuffixInAnyCase) {
    struct Case {
        const char* path;
        ReaderKind kind;
    };
    const Case cases[] = {
        {"/cases/smith.3dw", ReaderKind::Project},    {"/cases/SMITH.3DW", ReaderKind::Project},
        {"/cases/x.obj.3dw", ReaderKind::Project},    {"/cases/x.3dw.bak", ReaderKind::Model},
        {"/a.3dw/arch.stl", ReaderKind::Model},       {"/cases/arch.OBJ", ReaderKind::Obj},
        {"/cases/points.asc", ReaderKind::PointList}, {"/cases/points.asc.stl", ReaderKind::Model},
        {"/cases/scan.Asc", ReaderKind::PointList},   {"/cases/noext", ReaderKind::Model},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readerKindFor(c.path), c.kind) << c.path;
}
