#pragma once

// A working log that grows line by line on disk: lines are kept until flush() appends them to
// the file, which the log starts afresh when it is created. Appending keeps the cost of a flush
// independent of the length of the exam.

#include <QFile>
#include <QString>
#include <QStringList>

class CommandLog {
public:
    // Raises FileError when the file cannot be created.
    explicit CommandLog(const QString& path);

    void append(const QString& line) { m_pending.append(line); }
    // Writes the pending lines. A failure is remembered (lastError) rather than raised: the
    // exam goes on without its diagnostics.
    void flush();
    const QString& lastError() const { return m_error; }
    QString path() const { return m_file.fileName(); }

private:
    QFile m_file;
    QStringList m_pending;
    QString m_error;
};

// Writes a whole list of lines as a working file (Windows-1252, CRLF). Raises FileError.
void SaveLines(const QString& path, const QStringList& lines);
