/*
 * Writes text lines as CP-1252 with CRLF endings. A CommandLog truncates its file when built and
 * appends queued lines on each flush, while SaveLines writes a whole list at once.
 */
#include "engine/CommandLog.h"

#include "core/Cp1252.h"
#include "core/VzError.h"

namespace {

QByteArray encodeLines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines) {
        out += Cp1252::encode(line);
        out += "\r\n";
    }
    return out;
}

} // namespace

CommandLog::CommandLog(const QString& path) : m_file(path) {
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw FileError(QStringLiteral("Unable to write to %1").arg(path));
}

void CommandLog::flush() {
    if (m_pending.isEmpty())
        return;
    // Pending lines are cleared before writing, so a failed write drops them; the failure is kept
    // in m_error rather than thrown.
    const QByteArray bytes = encodeLines(m_pending);
    m_pending.clear();
    if (m_file.write(bytes) != bytes.size() || !m_file.flush())
        m_error = QStringLiteral("Unable to write to %1").arg(m_file.fileName());
}

void SaveLines(const QString& path, const QStringList& lines) {
    QFile file(path);
    const QByteArray bytes = encodeLines(lines);
    // A short write throws just as a failed open does.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw FileError(QStringLiteral("Unable to write to %1").arg(path));
}
