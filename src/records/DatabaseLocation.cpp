#include "records/DatabaseLocation.h"

#include <QDir>
#include <QRegularExpression>

DatabaseLocation DatabaseLocation::Parse(const QString& text, const QString& baseFolder) {
    DatabaseLocation location;
    const QString t = text.trimmed();
    // host or host/port, then the path on the server
    static const QRegularExpression server(QStringLiteral("^[A-Za-z0-9_.\\-]{2,}(/[0-9]+)?:(.+)$"));
    if (server.match(t).hasMatch()) {
        location.m_remote = true;
        location.m_connection = t;
        return location;
    }
    location.m_connection =
        QDir::cleanPath(QDir::isAbsolutePath(t) ? t : QDir(baseFolder).absoluteFilePath(t));
    return location;
}
