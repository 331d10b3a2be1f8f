// Not built yet: every call reports failure so that callers can be written against the header.
#include "builders/distalizerparts.h"

#include <easylogging++.h>

using meshkernel::point;

bool toothAxisEnds(const QString&, CustomOpenGLScene*, point&, point&) {
    LOG(WARNING) << "toothAxisEnds: not built yet";
    return false;
}

bool placeTubeOnTooth(const QString&, CustomOpenGLScene*, point, int, float) {
    LOG(WARNING) << "placeTubeOnTooth: not built yet";
    return false;
}

void placeAttachmentAtHeight(const QString&, CustomOpenGLScene*, point, point, int, bool) {
    LOG(WARNING) << "placeAttachmentAtHeight: not built yet";
}

std::vector<point> ddArmProfile(const QString&, int, CustomOpenGLScene*, bool) {
    LOG(WARNING) << "ddArmProfile: not built yet";
    return {};
}

bool ddAttachmentFrame(const QString&, CustomOpenGLScene*, bool, point&, point&, point&, point&) {
    LOG(WARNING) << "ddAttachmentFrame: not built yet";
    return false;
}

bool ddBendFromMarker(CustomOpenGLScene*, int, float&) {
    LOG(WARNING) << "ddBendFromMarker: not built yet";
    return false;
}

bool ddArmInputs(const QString&, const QString&, int, CustomOpenGLScene*, int, float, DDArmInputs&) {
    LOG(WARNING) << "ddArmInputs: not built yet";
    return false;
}
