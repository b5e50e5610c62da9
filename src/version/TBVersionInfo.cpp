/*
 * Builds the version text from the numbers the build stamped in. Stamped packs them into two
 * words, Format unpacks them, and GetVersionText appends the commit only when it is not empty.
 */
#include "version/TBVersionInfo.h"

#include "version/VersionStamp.h"

TBVersionInfo::TFixedFileInfo TBVersionInfo::Stamped() {
    TFixedFileInfo info;
    // For example, major 2 and minor 5 give (2 << 16) | 5 = 0x00020005, and Format reads back 2
    // from the high half and 5 from the low.
    info.dwFileVersionMS = (quint32(VZ800_VERSION_MAJOR) << 16) | quint32(VZ800_VERSION_MINOR);
    info.dwFileVersionLS = (quint32(VZ800_VERSION_PATCH) << 16) | quint32(VZ800_VERSION_BUILD);
    return info;
}

QString TBVersionInfo::Format(const TFixedFileInfo& info) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(info.dwFileVersionMS >> 16)
        .arg(info.dwFileVersionMS & 0xFFFF)
        .arg(info.dwFileVersionLS >> 16)
        .arg(info.dwFileVersionLS & 0xFFFF);
}

QString TBVersionInfo::Commit() {
    return QStringLiteral(VZ800_COMMIT);
}

QString TBVersionInfo::GetVersionText() {
    const QString version = Format(Stamped());
    const QString commit = Commit();
    return commit.isEmpty() ? version : QStringLiteral("%1 (%2)").arg(version, commit);
}

QString TBVersionInfo::SupportPhone() {
    return QStringLiteral(VZ800_SUPPORT_PHONE).trimmed();
}

QString TBVersionInfo::SupportUrl() {
    return QStringLiteral(VZ800_SUPPORT_URL).trimmed();
}
