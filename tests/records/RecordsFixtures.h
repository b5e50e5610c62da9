#pragma once

#include "QtPrinters.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "core/Clock.h"
#include "core/VzError.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A small norms file: one row per given age, each value column its own run of 76 numbers, so a
// test can tell the columns and the rows apart.
inline QString NormsColumn(int age, int column) {
    QStringList numbers;
    for (int i = 0; i < 76; ++i)
        numbers << QString::number(age + column * 100 + i);
    return numbers.join(QLatin1Char(' '));
}

inline QString WriteNormsFile(const QString& path, const QList<int>& ages) {
    QString text = QStringLiteral("Idade;Programa;Arquivo;Variancia;Arquivo_2;Variancia_2\n");
    for (int age : ages) {
        QStringList row = {QString::number(age), QStringLiteral("Central 30º")};
        for (int c = 0; c < 4; ++c)
            row << NormsColumn(age, c);
        text += row.join(QLatin1Char(';')) + QLatin1Char('\n');
    }
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the norms fixture");
    f.write(text.toUtf8());
    return path;
}

// The norms every records test database is made with.
inline QString TestNormsFile() {
    static QTemporaryDir folder;
    static const QString path = WriteNormsFile(folder.filePath("normalref.csv"), {10, 40, 70});
    return path;
}

// A fresh database, the scripted message boxes and a clock standing on 10/06/2024 14:30.
class RecordsTest : public ::testing::Test {
protected:
    RecordsTest() : db(TestNormsFile()) {}

    TDMVovaveruze& dm() { return db.DataModule(); }

    ScriptedMessageService messages;
    FixedClock clock{QDateTime(QDate(2024, 6, 10), QTime(14, 30, 0))};
    ClockScope clockScope{clock};
    TempDatabase db;
};
