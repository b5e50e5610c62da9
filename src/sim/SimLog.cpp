#include "sim/SimLog.h"

#include "core/VzError.h"

#include <QFile>

SimLog::SimLog() = default;
SimLog::~SimLog() = default;

void SimLog::open(const QString& path) {
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw FileError(QStringLiteral("Unable to write to %1").arg(path));
    m_device = std::move(file);
}

void SimLog::line(const QString& tag, const QString& text) {
    if (!m_device)
        return;
    const QString time = QStringLiteral("%1.%2")
                             .arg(m_clockMs / 1000, 6)
                             .arg(m_clockMs % 1000, 3, 10, QLatin1Char('0'));
    m_device->write(QStringLiteral("%1 %2 %3\n").arg(time, tag.leftJustified(4), text).toUtf8());
    // Whoever reads the log while the instrument serves sees every line so far.
    static_cast<QFile*>(m_device.get())->flush();
}
