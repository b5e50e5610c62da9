#pragma once

#include <QString>

// Where a database lives, as DATABASE/PathBD or the command line names it: a file opened by the
// embedded engine (a relative path starts at the given base folder), or "host:/path/file.fdb" on
// a Firebird server. A one-letter prefix ("C:\...") is a drive of an old Windows installation,
// not a host: such a path simply does not exist here.
class DatabaseLocation {
public:
    static DatabaseLocation Parse(const QString& text, const QString& baseFolder);

    bool IsRemote() const { return m_remote; }
    // What the client library is given: an absolute file path, or "host:/path".
    const QString& ConnectionString() const { return m_connection; }
    // The local file (empty for a server database).
    QString LocalFile() const { return m_remote ? QString() : m_connection; }

private:
    bool m_remote = false;
    QString m_connection;
};
