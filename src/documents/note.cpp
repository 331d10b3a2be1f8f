/*
 * Stores and restores a single note as bare fields without tags or a version, so readNote has to
 * take them in the very order writeNote puts them.
 */
#include "documents/note.h"

#include <QDataStream>

#include "documents/datastreamreader.h"

void writeNote(QDataStream& stream, const note* n) {
    if (!n) return;
    stream << qint32(n->m_type) << qint32(n->m_status) << n->m_title;
    for (int i = 0; i < 3; ++i)
        stream << n->m_position[i];
    for (int i = 0; i < 3; ++i)
        stream << n->m_direction[i];
    stream << n->m_text;
}

note* readNote(QDataStream& stream) {
    DataStreamReader in(stream);
    // Owned here until every field is in: a failed read deletes it, a good one hands it to the
    // caller.
    auto* n = new note;
    qint32 type = 0, status = 0;
    const bool ok = in.read(type) && in.read(status) && in.read(n->m_title) && in.read(n->m_position) &&
                    in.read(n->m_direction) && in.read(n->m_text);
    if (!ok) {
        delete n;
        // A caller that reads on sees the failure in the stream status as well.
        if (stream.status() == QDataStream::Ok) stream.setStatus(QDataStream::ReadCorruptData);
        return nullptr;
    }
    n->m_type = type;
    n->m_status = status;
    return n;
}
