#pragma once

#include <QList>
#include <QString>

// The age norms that a new database is filled with: a UTF-8 text file with the header line
// "Idade;Programa;Arquivo;Variancia;Arquivo_2;Variancia_2" and one row per age, each of the four
// value columns holding the 76 whole numbers of the Central 30 points separated by blanks.
class NormalRefFile {
public:
    static constexpr int kPontos = 76;

    struct Row {
        int idade = 0;
        QString programa;
        // As the database keeps them: one number per line, lines joined by CR LF.
        QString arquivo, variancia, arquivo2, variancia2;
    };

    // Raises FileError naming the file and line of the first fault; a file without rows is
    // a fault too, never an empty norms table.
    static QList<Row> Read(const QString& path);
};
