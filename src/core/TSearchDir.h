#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// A directory listing by extension: one row per folder searched, each with the names and sizes
// of its matching files. A file matches when it is a plain, visible regular file (the nearest
// thing on Linux to a file whose only attribute is "archive") and "*" followed by its name from
// the first "." on equals the mask exactly, so "a.b.personal" does not match "*.personal".
class TSearchDir {
public:
    // Lists folder (and, when recursive, every sub-folder below it, each its own row). Names are
    // in alphabetical order within a row. A folder that does not exist gives one empty row.
    void FindFiles(const QString& folder, const QString& mask, bool recursive);

    int RowCount() const { return int(m_rows.size()); }
    int FileCount(int row) const;
    QString Folder(int row) const;
    QString FileName(int row, int n) const;
    // The size in megabytes, as "0.000MB".
    QString FileSize(int row, int n) const;

    // Whether a file name matches a mask of the form "*.ext".
    static bool Matches(const QString& fileName, const QString& mask);

private:
    struct Row {
        QString folder;
        QStringList names;
        QStringList sizes;
    };
    void scan(const QString& folder, const QString& mask, bool recursive);
    const Row& row(int r) const;

    std::vector<Row> m_rows;
};
