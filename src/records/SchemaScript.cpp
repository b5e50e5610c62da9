#include "records/SchemaScript.h"

#include "core/VzError.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Removes comments, keeping string literals intact.
QString withoutComments(const QString& script) {
    QString out;
    out.reserve(script.size());
    const int n = script.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        if (c == '\'' || c == '"') {
            const int end = script.indexOf(c, i + 1);
            const int stop = end < 0 ? n : end + 1;
            out += script.mid(i, stop - i);
            i = stop - 1;
        } else if (c == '-' && i + 1 < n && script[i + 1] == '-') {
            while (i < n && script[i] != '\n')
                ++i;
            out += '\n';
        } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            const int end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

namespace SchemaScript {

QStringList Statements(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString text = withoutComments(script);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    int i = 0;
    const int n = text.size();
    int start = 0;
    auto take = [&](int end) {
        const QString s = text.mid(start, end - start).trimmed();
        const QRegularExpressionMatch m = setTerm.match(s);
        if (m.hasMatch())
            terminator = m.captured(1);
        else if (!s.isEmpty() && s.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) != 0)
            statements << s;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == '\'' || c == '"') {
            const int end = text.indexOf(c, i + 1);
            i = end < 0 ? n : end + 1;
        } else if (text.mid(i, terminator.size()) == terminator) {
            take(i);
            i += terminator.size();
            start = i;
        } else {
            ++i;
        }
    }
    take(n);
    return statements;
}

QList<Script> ScriptsIn(const QString& folder) {
    static const QRegularExpression name(QStringLiteral("^(\\d+)_.*\\.sql$"),
                                         QRegularExpression::CaseInsensitiveOption);
    QList<Script> scripts;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.sql")}, QDir::Files)) {
        const QRegularExpressionMatch m = name.match(file);
        if (m.hasMatch())
            scripts.append({m.captured(1).toInt(), dir.filePath(file)});
    }
    if (scripts.isEmpty())
        throw FileError(QStringLiteral("Nenhum script de banco de dados em %1").arg(folder));
    std::sort(scripts.begin(), scripts.end(),
              [](const Script& a, const Script& b) { return a.version < b.version; });
    return scripts;
}

} // namespace SchemaScript
