#include "records/NormalRefFile.h"

#include "core/Convert.h"
#include "core/VzError.h"

#include <QFile>

namespace {

const QString kHeader = QStringLiteral("Idade;Programa;Arquivo;Variancia;Arquivo_2;Variancia_2");
const QStringList kValueColumns = {QStringLiteral("Arquivo"), QStringLiteral("Variancia"),
                                   QStringLiteral("Arquivo_2"), QStringLiteral("Variancia_2")};

[[noreturn]] void fail(const QString& path, int line, const QString& what) {
    throw FileError(QStringLiteral("%1, linha %2: %3").arg(path).arg(line).arg(what));
}

QString valueColumn(const QString& path, int line, const QString& column, const QString& text) {
    const QStringList numbers = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (numbers.size() != NormalRefFile::kPontos)
        fail(path, line,
             QStringLiteral("a coluna %1 deve ter %2 números, tem %3")
                 .arg(column)
                 .arg(NormalRefFile::kPontos)
                 .arg(numbers.size()));
    for (const QString& n : numbers) {
        int value = 0;
        if (!TryStrToInt(n, value))
            fail(path, line,
                 QStringLiteral("'%1' na coluna %2 não é um número inteiro").arg(n, column));
    }
    return numbers.join(QStringLiteral("\r\n"));
}

} // namespace

QList<NormalRefFile::Row> NormalRefFile::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Arquivo de normas não encontrado: %1").arg(path));
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.first().trimmed() != kHeader)
        fail(path, 1, QStringLiteral("o cabeçalho deve ser \"%1\"").arg(kHeader));

    QList<Row> rows;
    for (int i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const int number = i + 1;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() != 6)
            fail(path, number,
                 QStringLiteral("esperadas 6 colunas, encontradas %1").arg(fields.size()));
        Row row;
        if (!TryStrToInt(fields[0], row.idade) || row.idade < 0 || row.idade > 150)
            fail(path, number, QStringLiteral("idade inválida '%1'").arg(fields[0]));
        row.programa = fields[1].trimmed();
        if (row.programa.isEmpty())
            fail(path, number, QStringLiteral("programa vazio"));
        row.arquivo = valueColumn(path, number, kValueColumns[0], fields[2]);
        row.variancia = valueColumn(path, number, kValueColumns[1], fields[3]);
        row.arquivo2 = valueColumn(path, number, kValueColumns[2], fields[4]);
        row.variancia2 = valueColumn(path, number, kValueColumns[3], fields[5]);
        rows.append(row);
    }
    if (rows.isEmpty())
        fail(path, lines.size(), QStringLiteral("nenhuma linha de normas"));
    return rows;
}
