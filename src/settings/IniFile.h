#pragma once

#include <QString>

// A settings file in the Windows profile format, read and written one key at a time:
// sections and keys match whatever their letter case, values are trimmed and cut at
// 2047 characters, and a write changes a single line (or adds the key or section) while every
// other byte of the file stays as it was. The file is single-byte Windows-1252 text.
// Every call opens the file afresh; nothing is cached.
namespace IniFile {

constexpr int kMaxValueLength = 2047;

// The value, or fallback when the file, the section or the key is missing.
QString read(const QString& path, const QString& section, const QString& key,
             const QString& fallback);

// Raises FileError "Unable to write to %s" when the file cannot be written; the file is then
// unchanged.
void write(const QString& path, const QString& section, const QString& key, const QString& value);

} // namespace IniFile
