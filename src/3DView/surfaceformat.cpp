/*
 * Scans the arguments for an exact match, then sets profile, version and samples on a copy of Qt's
 * default format, which itself stays unchanged.
 */
#include "3DView/surfaceformat.h"

#include <cstring>

QSurfaceFormat startupSurfaceFormat(int argc, const char* const* argv) {
    bool core = false;
    // Starts after the program name and skips null entries.
    for (int i = 1; i < argc && !core; ++i)
        core = argv[i] && std::strcmp(argv[i], "-opengl3") == 0;
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    if (core) {
        format.setProfile(QSurfaceFormat::CoreProfile);
        format.setVersion(3, 3);
    } else {
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setVersion(2, 1);
    }
    format.setSamples(10);
    return format;
}
