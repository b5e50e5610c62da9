#pragma once

#include <QString>
#include <QTemporaryDir>

// A fresh application folder for one test: a temporary directory that becomes the program's
// home, holding a copy of the shipped data unless asked to stay empty.
class TempHome {
public:
    enum class Contents { ShippedData, Empty };
    explicit TempHome(Contents contents = Contents::ShippedData);
    ~TempHome();
    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.filePath(relative); }
    QString settingsPath() const { return file("VZ800.ini"); }

    // Writes a text file (Windows-1252) into the home.
    void writeFile(const QString& relative, const QString& text) const;
    QByteArray readBytes(const QString& relative) const;

private:
    QTemporaryDir m_dir;
    QString m_previous;
};
