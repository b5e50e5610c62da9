#pragma once

#include <QString>
#include <QtGlobal>

// The program's version as the build stamped it into the executable: the project's version,
// the build number (the count of commits) and the commit the build comes from.
class TBVersionInfo {
public:
    // The version block as the executable carries it: two 32-bit words, each with two 16-bit
    // fields (major.minor in the first, release.build in the second).
    struct TFixedFileInfo {
        quint32 dwFileVersionMS = 0;
        quint32 dwFileVersionLS = 0;
    };

    static TFixedFileInfo Stamped();
    // "major.minor.release.build".
    static QString Format(const TFixedFileInfo& info);
    // The commit's short name; empty when the build knew none.
    static QString Commit();
    // What the about window shows and every program's --version prints: the version, and the
    // commit in parentheses when known.
    static QString GetVersionText();
    // The support telephone and web address the build was given; empty when none.
    static QString SupportPhone();
    static QString SupportUrl();
};
