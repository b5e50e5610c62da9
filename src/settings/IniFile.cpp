/*
 * Reads and writes single keys of an INI file as raw CP1252 bytes, keeping every other line, its
 * ending and its place. Both functions split the file into lines with their endings. They treat a
 * "[name]" line as a section start and a "key=value" line inside it as an entry, matching section
 * and key names without regard to case. read returns the first matching value, unquoted and cut to
 * kMaxValueLength, or the fallback. write replaces the first matching entry in the first matching
 * section, or adds one, and then saves through QSaveFile.
 */
#include "settings/IniFile.h"

#include "core/Cp1252.h"
#include "core/VzError.h"

#include <QFile>
#include <QList>
#include <QSaveFile>

namespace {

struct Line {
    QByteArray text;   // without its line ending
    QByteArray ending; // "\r\n", "\n" or "" for a last line without one
};

// Splits only on '\n', and a '\r' right before it joins the ending; for example, "a\r\nb" gives
// ("a", "\r\n") and ("b", ""). Empty data gives no lines.
QList<Line> splitLines(const QByteArray& data) {
    QList<Line> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        const qsizetype nl = data.indexOf('\n', start);
        if (nl < 0) {
            lines.append({data.mid(start), {}});
            break;
        }
        qsizetype end = nl;
        QByteArray ending("\n");
        // end > start keeps an empty line from looking back before its own start.
        if (end > start && data[end - 1] == '\r') {
            --end;
            ending = "\r\n";
        }
        lines.append({data.mid(start, end - start), ending});
        start = nl + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or a null string for any other line.
QString sectionOf(const QByteArray& raw) {
    const QString t = Cp1252::decode(raw).trimmed();
    // Whitespace around the line is trimmed first, and any text after ']' is ignored, so "[ x ]y"
    // gives "x".
    if (!t.startsWith('['))
        return {};
    const int close = t.indexOf(']');
    if (close < 0)
        return {};
    return t.mid(1, close - 1).trimmed();
}

bool keyOf(const QByteArray& raw, QString& key, QString& value) {
    const QString t = Cp1252::decode(raw);
    // The line splits at the first '=', so the value may contain '='. A line like "=x" has an
    // empty key and does not count as an entry.
    const int eq = t.indexOf('=');
    if (eq < 0)
        return false;
    key = t.left(eq).trimmed();
    value = t.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Windows drops one pair of matching quotes around a value.
QString unquote(const QString& v) {
    // Only a matching pair is removed: "'abc'" gives abc, while "\"abc'" stays as it is.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

namespace IniFile {

QString read(const QString& path, const QString& section, const QString& key,
             const QString& fallback) {
    QFile file(path);
    // A missing or unreadable file gives the fallback rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return fallback;
    const QList<Line> lines = splitLines(file.readAll());
    bool inSection = false;
    for (const Line& line : lines) {
        const QString name = sectionOf(line.text);
        if (!name.isNull()) {
            // The flag is reset at each header, so lines before any header never match, and a
            // later section with the same name is searched too.
            inSection = sameName(name, section);
            continue;
        }
        QString k, v;
        if (inSection && keyOf(line.text, k, v) && sameName(k, key))
            return unquote(v).left(kMaxValueLength);
    }
    return fallback;
}

void write(const QString& path, const QString& section, const QString& key, const QString& value) {
    QByteArray data;
    {
        QFile existing(path);
        if (existing.exists()) {
            // A file that exists but cannot be read raises an error instead of being overwritten
            // with only the new key.
            if (!existing.open(QIODevice::ReadOnly))
                throw FileError(QStringLiteral("Unable to write to %1").arg(path));
            data = existing.readAll();
        }
    }
    QList<Line> lines = splitLines(data);
    // New lines take the first line ending found in the file; a new file, or one with a single
    // unterminated line, gets "\r\n".
    QByteArray eol = "\r\n";
    for (const Line& l : lines) {
        if (!l.ending.isEmpty()) {
            eol = l.ending;
            break;
        }
    }
    const QByteArray newLine = Cp1252::encode(key) + '=' + Cp1252::encode(value);

    qsizetype sectionAt = -1; // index of the section header
    qsizetype lastEntry = -1; // last non-blank line inside the section
    qsizetype keyAt = -1;
    // The scan stops at the header after the matching section, so only the first matching section
    // is edited. lastEntry follows the last non-blank line, so a new key goes before any blank
    // lines that trail the section.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString name = sectionOf(lines[i].text);
        if (!name.isNull()) {
            if (sectionAt >= 0)
                break;
            if (sameName(name, section)) {
                sectionAt = i;
                lastEntry = i;
            }
            continue;
        }
        if (sectionAt < 0)
            continue;
        if (!lines[i].text.trimmed().isEmpty())
            lastEntry = i;
        QString k, v;
        if (keyOf(lines[i].text, k, v) && sameName(k, key)) {
            keyAt = i;
            break;
        }
    }

    if (keyAt >= 0) {
        // The whole line text is replaced and its ending kept, so the key is now written with the
        // caller's spelling.
        lines[keyAt].text = newLine;
    } else if (sectionAt >= 0) {
        // If the section's last line ended the file with no ending, it gets one so the new entry
        // starts on its own line.
        if (lines[lastEntry].ending.isEmpty())
            lines[lastEntry].ending = eol;
        lines.insert(lastEntry + 1, {newLine, eol});
    } else {
        if (!lines.isEmpty() && lines.last().ending.isEmpty())
            lines.last().ending = eol;
        lines.append({'[' + Cp1252::encode(section) + ']', eol});
        lines.append({newLine, eol});
    }

    QByteArray out;
    out.reserve(data.size() + newLine.size() + 8);
    for (const Line& l : lines)
        out += l.text + l.ending;

    QSaveFile file(path);
    // If no temporary file can be made beside the target, QSaveFile writes straight into the file;
    // that write is then not atomic.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw FileError(QStringLiteral("Unable to write to %1").arg(path));
}

} // namespace IniFile
