/*
 * Each answer is worked out afresh from the context current at the call, so it holds only while
 * that context stays current.
 */
#include "3DObjects/GlFeatures.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLFunctions_3_3_Core>
#include <QOpenGLVersionFunctionsFactory>
#include <QSurfaceFormat>

namespace {

bool coreProfile(const QOpenGLContext* c) {
    return c && c->format().profile() == QSurfaceFormat::CoreProfile;
}

}  // namespace

bool wideLinesAllowed() {
    const QOpenGLContext* c = QOpenGLContext::currentContext();
    // Only a core profile without the deprecated functions refuses; having no context gives false
    // as well.
    return c && !(coreProfile(c) && !c->format().testOption(QSurfaceFormat::DeprecatedFunctions));
}

QOpenGLFunctions_2_1* legacyFunctions() {
    QOpenGLContext* c = QOpenGLContext::currentContext();
    return c && !coreProfile(c) ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(c) : nullptr;
}

void setPointSize(float size) {
    QOpenGLContext* c = QOpenGLContext::currentContext();
    // A null context counts as not core, and legacyFunctions() then returns null, so nothing is
    // set.
    if (coreProfile(c)) {
        if (auto* f = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_3_3_Core>(c)) f->glPointSize(size);
    } else if (QOpenGLFunctions_2_1* f = legacyFunctions()) {
        f->glPointSize(size);
    }
}
