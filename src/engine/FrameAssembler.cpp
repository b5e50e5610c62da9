#include "engine/FrameAssembler.h"

#include <array>

namespace {

constexpr qsizetype kFrame = 6;

// Reply shapes, position by position: a class mark or the character itself.
constexpr char kLetter = '\x01';
constexpr char kSign = '\x02';
constexpr char kDigit = '\x03';
constexpr std::array<const char*, 6> kShapes = {
    "\x01\x02\x03\x03\x03\x03", // echo of a command frame
    "\x03\x03\x03\x03\x03\x03", // status
    "Valido",
    "FC_ERR",
    "OERR\x03!",
    "Inter\x03",
};

bool fits(QChar c, char mark) {
    switch (mark) {
    case kLetter:
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    case kSign:
        return c == '+' || c == '-';
    case kDigit:
        return c >= '0' && c <= '9';
    default:
        return c == QLatin1Char(mark);
    }
}

bool matchesStart(QStringView text) {
    for (const char* shape : kShapes) {
        qsizetype i = 0;
        while (i < text.size() && fits(text[i], shape[i]))
            ++i;
        if (i == text.size())
            return true;
    }
    return false;
}

} // namespace

bool FrameAssembler::isReplyShape(QStringView text) {
    return text.size() == kFrame && matchesStart(text);
}

bool FrameAssembler::couldBeginReply(QStringView text) {
    return text.size() < kFrame && matchesStart(text);
}

void FrameAssembler::append(const QByteArray& chars) {
    for (char c : chars)
        if (c != '\0')
            m_buffer += QChar::fromLatin1(c);
}

std::optional<FrameAssembler::Piece> FrameAssembler::next() {
    const QStringView buffer(m_buffer);
    if (buffer.isEmpty())
        return std::nullopt;
    if (buffer.size() >= kFrame && isReplyShape(buffer.first(kFrame)))
        return Piece{take(kFrame)};

    qsizetype start = 0;
    for (; start < buffer.size(); ++start) {
        const QStringView rest = buffer.sliced(start);
        if (rest.size() >= kFrame ? isReplyShape(rest.first(kFrame)) : couldBeginReply(rest))
            break;
    }
    if (start == 0)
        return std::nullopt;
    if (start >= kFrame)
        return Piece{take(kFrame)};
    return Piece{take(start), true};
}

QString FrameAssembler::takePartial() {
    return take(m_buffer.size());
}

QString FrameAssembler::take(qsizetype n) {
    QString out = m_buffer.left(n);
    m_buffer.remove(0, n);
    return out;
}
