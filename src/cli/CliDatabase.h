#pragma once

#include "records/TDMVovaveruze.h"

#include <QString>

// The database a command works on, connected for the command's lifetime. Paths on the command
// line are the shell's: relative to the current folder ("host:/path" for a server).
class CliDatabase {
public:
    // Raises VzError when the database cannot be used.
    explicit CliDatabase(const QString& path);
    TDMVovaveruze& dm() { return m_dm; }

    static QString Location(const QString& path);

private:
    TDMVovaveruze m_dm;
};
