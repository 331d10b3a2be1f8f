/*
 * Builds shader programs on demand, binds them with their uniforms and paints the view's
 * background gradient. initializeGL must run first: it creates the vertex array for core profiles,
 * registers the shader resources and makes the glyph buffers. From then on useShader and
 * drawBackgroundGradient fetch programs through program(), which picks the source set by context
 * version and remembers each attempt, failed ones included. Each successful useShader should be
 * paired with releaseShader for the same index, since slot 10 on an older context also switches on
 * line stippling that would otherwise stay active.
 */
#include "3DView/glwidget.h"

#include <easylogging++.h>

#include <QColor>
#include <QFile>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionFunctionsFactory>
#include <QVector4D>
#include <algorithm>
#include <memory>

#include "3DObjects/VBOHandler.h"

// The shader resources live in a static library: nothing would pull them into the program otherwise.
static void initShaderResources() {
    // Q_INIT_RESOURCE cannot be used inside a namespace, so this function stays outside the
    // anonymous one below.
    Q_INIT_RESOURCE(shaders);
}

namespace {

// The values index programs and programTried and are the numbers callers pass to useShader, so the
// order is fixed. The last value, 10, must stay below kProgramCount.
enum Slot { VN, VNC, VNT, VNCT, VNtrf, Lines, LinesC, Unused, Labels, Background, Stipple };

// One row per program. The tag is the prefix of the log line for a failed build; a null geometry
// name means the program has no geometry stage.
struct ProgramSource {
    Slot slot;
    const char* tag;
    const char* vertex;
    const char* fragment;
    const char* geometry;
};

const ProgramSource kModernSet[] = {
    {VN, "S-VN3 ", "VN_v3.glsl", "VN_f3.glsl", nullptr},
    {VNC, "S-VNC3 ", "VNC_v3.glsl", "VNC_f3.glsl", nullptr},
    {VNT, "S-VNT3 ", "VNT_v3.glsl", "VNT_f3.glsl", nullptr},
    {VNCT, "S-VNCT3 ", "VNCT_v3.glsl", "VNCT_f3.glsl", nullptr},
    {VNtrf, "S-VNtrf3 ", "VNtrf_v3.glsl", "VNtrf_f3.glsl", nullptr},
    {Lines, "S-Lines3 ", "Lines_v3.glsl", "Lines_f3.glsl", nullptr},
    {LinesC, "S-LinesC3 ", "LinesC_v3.glsl", "LinesC_f3.glsl", nullptr},
    {Labels, "S-Labels3 ", "Label_v3.glsl", "Label_f3.glsl", nullptr},
    {Background, "S-Background3 ", "background_v3.glsl", "background_f3.glsl", nullptr},
    {Stipple, "S-Stipple3 ", "stipple_v3.glsl", "stipple_f3.glsl", "stipple_g3.glsl"},
};

// Rows are found by their slot, not by position, so their order is free. A slot without a row
// makes program() return null.
const ProgramSource kLegacySet[] = {
    {VN, "S-VN ", "vShaderVN.glsl", "fShaderVN.glsl", nullptr},
    {VNC, "S-VNC ", "vShaderVNC.glsl", "fShaderVNC.glsl", nullptr},
    {VNT, "S-VNT ", "vShaderVNT.glsl", "fShaderVNT.glsl", nullptr},
    {VNCT, "S-VNCT ", "vShaderVNCT.glsl", "fShaderVNCT.glsl", nullptr},
    {VNtrf, "S-VNtrf ", "vShaderVNtrf.glsl", "fShaderVNtrf.glsl", nullptr},
    {Labels, "S-Labels ", "vShaderLabel.glsl", "fShaderLabel.glsl", nullptr},
    {Lines, "S-Lines ", "vShaderLines.glsl", "fShaderLines.glsl", nullptr},
    {LinesC, "S-LinesC ", "vShaderLinesC.glsl", "fShaderLinesC.glsl", nullptr},
};

QString shaderText(const char* name) {
    // The empty text tells createShaderProgram to skip the geometry stage.
    if (!name) return QString();
    return QString::fromUtf8(readShaderSource(QStringLiteral(":/Shaders/Shaders/") + QLatin1String(name)));
}

// The factory returns null when the context cannot offer the 2.1 functions, so callers test the
// result before using it.
QOpenGLFunctions_2_1* legacyFunctions(QOpenGLContext* context) {
    return context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context) : nullptr;
}

}  // namespace

QByteArray readShaderSource(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Needs a current context. Whatever pointer slot held before is overwritten without being deleted,
// so pass an empty slot or keep the old pointer elsewhere.
int createShaderProgram(QOpenGLShaderProgram*& slot, const QString& vertex, const QString& fragment,
                        const QString& geometry, QString* log) {
    auto program = std::make_unique<QOpenGLShaderProgram>();
    int code = 0;
    // The chain stops at the first step that fails, so the code and the log both belong to that
    // step. A geometry error and a link error share code 3.
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex))
        code = 1;
    else if (!program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment))
        code = 2;
    else if (!geometry.isEmpty() && !program->addShaderFromSourceCode(QOpenGLShader::Geometry, geometry))
        code = 3;
    else if (!program->link())
        code = 3;
    else if (!program->bind())
        code = 4;
    if (code == 0) {
        // Ownership passes to the caller here; on the failure path the unique_ptr deletes the
        // program after its log has been copied.
        slot = program.release();
        return 0;
    }
    // A program that failed is not handed out: drawing with it would draw nothing or garbage.
    if (log) *log = program->log();
    slot = nullptr;
    return code;
}

glWidget::glWidget(QWidget* parent) : QOpenGLWidget(parent) {}

glWidget::~glWidget() {
    // Buffers and programs belong to this widget's context; without it current their names would leak
    // or free another context's objects.
    makeCurrent();
    qDeleteAll(glyphs);
    glyphs.clear();
    for (auto*& program : programs) {
        if (!program) continue;
        program->removeAllShaders();
        delete program;
        program = nullptr;
    }
    // Destroyed explicitly because the member's own destructor runs after doneCurrent(), when the
    // context is no longer current.
    vertexArray.destroy();
    doneCurrent();
}

bool glWidget::modernContext() const {
    // Without a context this is false, so callers that go on to use the context check initialised
    // first.
    return context() && context()->format().majorVersion() > 2;
}

void glWidget::bindVertexArray() {
    // The array is created for a core profile alone; on other contexts this does nothing.
    if (vertexArray.isCreated()) vertexArray.bind();
}

void glWidget::initializeGL() {
    if (initialised) return;
    initialised = true;

    QOpenGLFunctions* f = context()->functions();
    LOG(INFO) << "Graphics : " << reinterpret_cast<const char*>(f->glGetString(GL_VENDOR)) << " - "
              << reinterpret_cast<const char*>(f->glGetString(GL_VERSION));
    const QSurfaceFormat format = context()->format();
    LOG(INFO) << QString("Graphics : OpenGL %1.%2 Profile %3")
                     .arg(format.majorVersion())
                     .arg(format.minorVersion())
                     .arg(int(format.profile()))
                     .toStdString();
    LOG(INFO) << QString("Platform : %1").arg("x86-64").toStdString();

    // Created before any program can be requested, since useShader binds it ahead of the program.
    if (format.profile() == QSurfaceFormat::CoreProfile) vertexArray.create();
    // Must come before the first program() call, which reads its sources from these resources.
    initShaderResources();
    initVBOHandlers();
}

// Does no range check: slot must lie in 0 to 10, which useShader ensures before passing on a
// caller's index.
QOpenGLShaderProgram* glWidget::program(int slot) {
    if (programTried[slot]) return programs[slot];
    // Set before the build, so a failure is remembered as well: later calls return the null entry
    // instead of compiling and logging again for each draw.
    programTried[slot] = true;
    const bool modern = modernContext();
    const ProgramSource* begin = modern ? std::begin(kModernSet) : std::begin(kLegacySet);
    const ProgramSource* end = modern ? std::end(kModernSet) : std::end(kLegacySet);
    const ProgramSource* s =
        std::find_if(begin, end, [slot](const ProgramSource& p) { return p.slot == slot; });
    if (s == end) return nullptr;
    QString log;
    QOpenGLShaderProgram*& built = programs[slot];
    const int code = createShaderProgram(built, shaderText(s->vertex), shaderText(s->fragment),
                                         shaderText(s->geometry), &log);
    if (code != 0) {
        LOG(INFO) << s->tag << log.toStdString() << code;
        return nullptr;
    }
    // createShaderProgram leaves the program bound, as setUniformValue requires. Uniform values
    // are kept with the program, so setting these once is enough.
    if (slot == Stipple) {
        built->setUniformValue("pattern", 16191);  // 0x3F3F
        built->setUniformValue("nPatterns", 200);
    }
    // A build leaves no program bound, just like a lookup of one that exists; callers bind it
    // themselves.
    built->release();
    return built;
}

// The order is the index order callers see through getVBOHandlers, and the first argument matches
// each list position.
void glWidget::initVBOHandlers() {
    glyphs.append(new VBOHandler(0, 20));
    glyphs.append(new VBOHandler(1, 10));
    glyphs.append(new VBOHandler(2, 10));
    glyphs.append(new VBOHandler(3, 10));
    if (glyphs.size() != 4) LOG(INFO) << "Default VBO " << glyphs.size();
}

QOpenGLShaderProgram* glWidget::useShader(int index, const QMatrix4x4& mvp, bool lit, const QMatrix4x4& model,
                                          const QMatrix3x3& normal, bool material, const QVector3D& ambient,
                                          const QVector3D& specular, const float& shininess) {
    if (index < 0 || index >= kProgramCount) return nullptr;
    if (!initialised) return nullptr;
    if (index == Background) {
        QOpenGLShaderProgram* program = this->program(Background);
        if (!program) return nullptr;
        bindVertexArray();
        program->bind();
        return program;
    }
    if (index == Stipple) {
        const bool modern = modernContext();
        // Slot 10 has no program of its own in the older set, so the Lines program stands in and
        // the fixed-function stipple makes the dashes.
        QOpenGLShaderProgram* program = this->program(modern ? Stipple : Lines);
        if (!program) return nullptr;
        bindVertexArray();
        program->bind();
        program->setUniformValue("mvp_matrix", mvp);
        if (!modern) {
            if (QOpenGLFunctions_2_1* f = legacyFunctions(context())) {
                // Each pattern bit covers two pixels and the low bits come first, so a line shows
                // 16 pixels drawn, then 16 left out.
                f->glLineStipple(2, 0x00FF);
                f->glEnable(GL_LINE_STIPPLE);
            }
        }
        return program;
    }
    QOpenGLShaderProgram* program = this->program(index);
    if (!program) return nullptr;
    bindVertexArray();
    program->bind();
    program->setUniformValue("mvp_matrix", mvp);
    if (lit) {
        program->setUniformValue("modelMatrix", model);
        program->setUniformValue("normalMatrix", normal);
        if (material) {
            program->setUniformValue("ambientColor", ambient);
            program->setUniformValue("specColor", specular);
            program->setUniformValue("Shininess", shininess);
            // The switch is at 1024: a shininess of 1000 sets shinmode to 1, while 1024 or more
            // sets 0.
            program->setUniformValue("shinmode", shininess < 1024.0f ? 1 : 0);
        }
    }
    return program;
}

void glWidget::releaseShader(int index) {
    if (index < 0 || index >= kProgramCount) return;
    // Mirrors the older-context branch of useShader: slot 10 is empty there, so the program to
    // release is that of Lines.
    if (index == Stipple && !modernContext()) {
        if (QOpenGLFunctions_2_1* f = legacyFunctions(context())) f->glDisable(GL_LINE_STIPPLE);
        if (programs[Lines]) programs[Lines]->release();
        return;
    }
    // Reads the array directly, because program() would build a missing program just to release
    // it.
    if (programs[index]) programs[index]->release();
}

void glWidget::drawBackgroundGradient(const QColor& upper, const QColor& lower) {
    if (!initialised) return;
    QOpenGLFunctions* f = context()->functions();
    // With the depth test off the gradient also writes no depth, so whatever is drawn afterwards
    // is not hidden by it.
    f->glDisable(GL_DEPTH_TEST);
    if (modernContext()) {
        if (QOpenGLShaderProgram* program = this->program(Background)) {
            bindVertexArray();
            program->bind();
            program->setUniformValue("top_color",
                                     QVector4D(upper.redF(), upper.greenF(), upper.blueF(), upper.alphaF()));
            program->setUniformValue("bot_color",
                                     QVector4D(lower.redF(), lower.greenF(), lower.blueF(), lower.alphaF()));
            // No vertex attributes are set up for these three vertices; the vertex shader has to
            // produce their positions itself.
            f->glDrawArrays(GL_TRIANGLES, 0, 3);
            program->release();
        }
    } else if (QOpenGLFunctions_2_1* g = legacyFunctions(context())) {
        // Normalised device coordinates need identity matrices, whatever the caller left loaded.
        g->glUseProgram(0);
        // Both matrices are pushed and popped in matching pairs, so the caller's projection and
        // modelview survive. The matrix mode itself is not restored: it ends as GL_MODELVIEW.
        g->glMatrixMode(GL_PROJECTION);
        g->glPushMatrix();
        g->glLoadIdentity();
        g->glMatrixMode(GL_MODELVIEW);
        g->glPushMatrix();
        g->glLoadIdentity();
        g->glBegin(GL_QUADS);
        // The colour set here holds for both bottom corners and the next one for both top corners;
        // interpolation between them makes the gradient. Alpha is not used on this path.
        g->glColor3f(lower.redF(), lower.greenF(), lower.blueF());
        g->glVertex2f(-1, -1);
        g->glVertex2f(1, -1);
        g->glColor3f(upper.redF(), upper.greenF(), upper.blueF());
        g->glVertex2f(1, 1);
        g->glVertex2f(-1, 1);
        g->glEnd();
        g->glPopMatrix();
        g->glMatrixMode(GL_PROJECTION);
        g->glPopMatrix();
        g->glMatrixMode(GL_MODELVIEW);
    }
    // Reached on each path after the disable, even when no background program or 2.1 functions
    // were available.
    f->glEnable(GL_DEPTH_TEST);
}
