#pragma once

// Gathers the characters received from the perimeter into its six-character replies. A serial
// driver delivers a reply in pieces, or several at once; line noise may put characters in
// between. NUL characters are dropped as they arrive.
//
// Alignment: the head of the buffer is taken as a reply when it has the shape of one (an echo,
// "Valido", "OERRn!", "FC_ERR", "Intern", six digits). Otherwise the first position from which
// a reply could start is the resynchronisation point: fewer than six characters before it are
// noise and are dropped; six or more hold a garbled reply, which is handed on (six characters)
// so that it leads to one recovery. A head that may still grow into a reply waits for more.

#include <QByteArray>
#include <QString>
#include <optional>

class FrameAssembler {
public:
    struct Piece {
        QString text;
        bool noise = false; // dropped characters, for the log only
    };

    void append(const QByteArray& chars);
    // The next reply or run of noise; nothing while the buffer waits for more characters.
    std::optional<Piece> next();
    // Characters waiting for the rest of a reply.
    bool hasPartial() const { return !m_buffer.isEmpty(); }
    qsizetype waiting() const { return m_buffer.size(); }
    // Gives up waiting: the incomplete reply as it stands.
    QString takePartial();
    void clear() { m_buffer.clear(); }

    // Whether six characters have the shape of a reply; whether fewer could begin one.
    static bool isReplyShape(QStringView text);
    static bool couldBeginReply(QStringView text);

private:
    QString take(qsizetype n);

    QString m_buffer;
};
