#pragma once

#include "video/MultiCamChannel.h"

#include <QColor>
#include <QMap>
#include <QSet>
#include <QStringList>

// A board channel that records every parameter it is given, in order, and refuses those a
// test names (by name, or by name and value: "Connector=VID1"). Readable parameters are the
// whole numbers it was given.
class RecordingChannel : public MultiCamChannel {
public:
    QStringList log;
    QSet<QString> refused;
    QMap<QString, int> ints;
    QString error = QStringLiteral("Parâmetro recusado pela placa.");

    bool SetParam(const QString& name, const QString& value) override { return take(name, value); }
    bool SetParam(const QString& name, int value) override {
        if (!take(name, QString::number(value)))
            return false;
        ints[name] = value;
        return true;
    }
    std::optional<int> GetParamInt(const QString& name) const override {
        if (!ints.contains(name))
            return std::nullopt;
        return ints[name];
    }
    QString LastError() const override { return error; }
    bool AttachSurface(int width, int height) override {
        log << QStringLiteral("Surface=%1x%2").arg(width).arg(height);
        m_surface = QImage(width, height, QImage::Format_Grayscale8);
        m_surface.fill(QColor(90, 90, 90));
        return true;
    }
    QImage Surface() const override { return m_surface; }

    // The board fills a surface, or ends its sequence.
    void Raise(int signal) { Signal(signal); }

private:
    bool take(const QString& name, const QString& value) {
        const QString entry = name + QLatin1Char('=') + value;
        if (refused.contains(name) || refused.contains(entry))
            return false;
        log << entry;
        return true;
    }

    QImage m_surface;
};
