// One annotation of a review: a question or a warning pinned to a point on the models, with a title, a
// free text and a review status. In the 3-D view a note is a short line leaving the model along the
// surface normal ("NoteAxis…") with an image label at its far end ("NoteLabel…"), a badge whose colour
// tells the status.
//
// Values outside the known ones are kept as they are: any type other than 0 is shown as a warning, any
// status other than 1 and 2 as open. Whoever holds a list of notes owns them; the scene owns the label
// and the line, the note only points at them, so the holder calls removeFromScene before deleting a
// note that is in the scene.
//
// Stream encoding (project and annotation files): qint32 type, qint32 status, QString title, position
// x, y, z and direction x, y, z through the stream's float operator (8-byte doubles under the default
// precision), QString text.
//
// GUI thread only.
#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QString>

#include "MeshKernel/Vec.h"

class Axis3D;
class CustomOpenGLScene;
class Label3D;
class QDataStream;

class note {
public:
    note() = default;
    ~note() = default;
    note(const note&) = delete;
    note& operator=(const note&) = delete;

    enum Type { Question = 0, Warning = 1 };
    enum Status { Open = 0, Accepted = 1, Rejected = 2 };

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int status() const { return m_status; }
    // The badge and the line follow at once.
    void setStatus(int status, bool highlighted);
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString text() const { return m_text; }
    void setText(const QString& text) { m_text = text; }
    void setPosition(float x, float y, float z) { m_position = meshkernel::point(x, y, z); }
    void setDirection(float x, float y, float z) { m_direction = meshkernel::point(x, y, z); }

    // Refreshes the badge and the line that are in the scene; nothing for those that are not.
    void setHighlighted(bool highlighted);
    // The line from the position 8 x direction long, dark grey and 3 wide, left out of project files (the
    // note stores itself), and the badge at its far end.
    void addToScene(CustomOpenGLScene* scene, bool highlighted);
    // Takes the label and the line out of the scene without a repaint; both pointers become null.
    void removeFromScene(CustomOpenGLScene* scene);

    // The scene's objects of this note, null while it is not in the scene.
    Label3D* label = nullptr;
    Axis3D* axis = nullptr;

private:
    friend void writeNote(QDataStream& stream, const note* n);
    friend note* readNote(QDataStream& stream);

    int m_type = Question;
    int m_status = Open;
    meshkernel::point m_position;
    meshkernel::point m_direction;
    QString m_title;
    QString m_text;
};

// The 100 x 100 badge: a rounded square in the status colour (gold for open and unknown, green accepted,
// red rejected), outlined dark grey when highlighted, with the question or warning icon over it.
QImage noteBadgeImage(int type, int status, bool highlighted);

// A null note writes nothing.
void writeNote(QDataStream& stream, const note* n);
// A new note with no scene objects; null (nothing allocated stays) when the stream fails or a string
// claims more bytes than are left.
note* readNote(QDataStream& stream);

Q_DECLARE_METATYPE(QList<note*>)
