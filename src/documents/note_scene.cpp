// The note's appearance in the 3-D view: the badge image, its line and label.
#include <QPainter>
#include <QPainterPath>

#include "3DObjects/Axis3D.h"
#include "3DObjects/Label3D.h"
#include "3DView/customopenglscene.h"
#include "documents/note.h"

// Outside the anonymous namespace: the macro declares the resource's function where it stands.
static void initNoteResources() {
    // The lambda runs on the first call only. Resources linked in from a static library may not be
    // registered without this macro, so it has to come before an icon path is opened.
    static const bool registered = [] {
        Q_INIT_RESOURCE(notes);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace {

QColor statusColour(int status) {
    if (status == note::Accepted) return QColor(Qt::green);
    if (status == note::Rejected) return QColor(Qt::red);
    return QColor(255, 215, 0, 255);
}

}  // namespace

QImage noteBadgeImage(int type, int status, bool highlighted) {
    initNoteResources();
    QImage image(100, 100, QImage::Format_RGBA8888);
    // A new QImage holds undefined pixels; zero makes them transparent, which is what shows
    // outside the rounded corners.
    image.fill(0);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);

    QPainterPath badge;
    badge.addRoundedRect(QRectF(image.rect().adjusted(1, 1, -1, -1)), 7, 7, Qt::AbsoluteSize);
    const QColor fill = statusColour(status);
    // Without the highlight the pen has the fill colour, so the outline merges into a badge of the
    // same size.
    const QPen pen(QBrush(highlighted ? QColor(Qt::darkGray) : fill), 4, Qt::SolidLine, Qt::SquareCap,
                   Qt::BevelJoin);
    painter.fillPath(badge, fill);
    painter.strokePath(badge, pen);

    const QString icon = type == note::Question
                             ? (highlighted ? QStringLiteral(":/icons/Resources/Icons/question_n.png")
                                            : QStringLiteral(":/icons/Resources/Icons/question_s.png"))
                             : (highlighted ? QStringLiteral(":/icons/Resources/Icons/problem_n.png")
                                            : QStringLiteral(":/icons/Resources/Icons/problem_s.png"));
    // Scales the icon's top left 512 x 512 pixels down to the badge; an icon that fails to load
    // draws nothing.
    painter.drawImage(QRect(0, 0, 100, 100), QImage(icon), QRect(0, 0, 512, 512));
    return image;
}

void note::setStatus(int status, bool highlighted) {
    // Stored first, because setHighlighted draws from m_status.
    m_status = status;
    setHighlighted(highlighted);
}

void note::setHighlighted(bool highlighted) {
    if (label) label->setImage(noteBadgeImage(m_type, m_status, highlighted));
    if (axis) {
        // The line of an open note stays dark grey even when highlighted and only widens from 3 to
        // 5.
        QColor colour = Qt::darkGray;
        if (highlighted && m_status == Accepted) colour = Qt::green;
        if (highlighted && m_status == Rejected) colour = Qt::red;
        axis->setColor(colour);
        axis->setLineWidth(highlighted ? 5 : 3);
    }
}

void note::addToScene(CustomOpenGLScene* scene, bool highlighted) {
    if (!scene) return;
    const meshkernel::point end = m_position + 8.0f * m_direction;
    axis = scene->addAxis3DFromPoints(m_position, end, QColor(Qt::darkGray), 3,
                                      scene->uniqueAxis3DName(QStringLiteral("NoteAxis")));
    if (axis) axis->persistent = false;
    label = scene->addImageLabel3D(end, noteBadgeImage(m_type, m_status, highlighted),
                                   scene->uniqueLabel3DName(QStringLiteral("NoteLabel")));
}

void note::removeFromScene(CustomOpenGLScene* scene) {
    if (scene && label) scene->removeLabel3D(label, false);
    if (scene && axis) scene->removeAxis3D(axis, false);
    // Cleared even without a scene, so that a later setHighlighted skips both.
    label = nullptr;
    axis = nullptr;
}
