#include "TempHome.h"

#include "core/AppHome.h"
#include "core/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

TempHome::TempHome(Contents contents) : m_previous(AppHome::path()) {
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary home");
    if (contents == Contents::ShippedData)
        AppHome::populate(m_dir.path(), QStringLiteral(VZ800_BIN_DIR));
    AppHome::set(m_dir.path());
}

TempHome::~TempHome() {
    AppHome::set(m_previous);
}

void TempHome::writeFile(const QString& relative, const QString& text) const {
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(Cp1252::encode(text));
}

QByteArray TempHome::readBytes(const QString& relative) const {
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}
