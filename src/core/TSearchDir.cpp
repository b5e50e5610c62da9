#include "core/TSearchDir.h"

#include "core/VzError.h"

#include <QDir>
#include <QFileInfo>

bool TSearchDir::Matches(const QString& fileName, const QString& mask) {
    const qsizetype dot = fileName.indexOf('.');
    if (dot < 0)
        return false;
    return QStringLiteral("*") + fileName.mid(dot) == mask;
}

void TSearchDir::FindFiles(const QString& folder, const QString& mask, bool recursive) {
    m_rows.clear();
    scan(folder, mask, recursive);
}

void TSearchDir::scan(const QString& folder, const QString& mask, bool recursive) {
    Row r;
    r.folder = folder;
    const QDir dir(folder);
    // Hidden files, links and anything that is not a plain file are left out, as files with a
    // further attribute always were.
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& f : files) {
        if (!f.isFile() || f.isSymLink() || f.isHidden() || !Matches(f.fileName(), mask))
            continue;
        r.names << f.fileName();
        r.sizes << QString::number(double(f.size()) / (1024.0 * 1024.0), 'f', 3) +
                       QStringLiteral("MB");
    }
    m_rows.push_back(std::move(r));
    if (!recursive)
        return;
    for (const QFileInfo& sub :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        scan(sub.filePath(), mask, true);
}

const TSearchDir::Row& TSearchDir::row(int r) const {
    if (r < 0 || r >= RowCount())
        throw VzError(QStringLiteral("Linha %1 da listagem não existe.").arg(r));
    return m_rows[std::size_t(r)];
}

int TSearchDir::FileCount(int r) const {
    return int(row(r).names.size());
}

QString TSearchDir::Folder(int r) const {
    return row(r).folder;
}

QString TSearchDir::FileName(int r, int n) const {
    const Row& x = row(r);
    if (n < 0 || n >= x.names.size())
        throw VzError(QStringLiteral("Arquivo %1 da listagem não existe.").arg(n));
    return x.names[n];
}

QString TSearchDir::FileSize(int r, int n) const {
    FileName(r, n);
    return row(r).sizes[n];
}
