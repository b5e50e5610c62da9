#include "records/TBDate.h"

#include "core/Clock.h"
#include "core/Convert.h"

QString TBDate::DataHoje() const {
    return FormatDate(Clock::current().today());
}

QString TBDate::HoraAgora() const {
    return Clock::current().now().time().toString(QStringLiteral("hh:mm:ss"));
}

QString TBDate::FormatDate(const QDate& date) {
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

std::optional<QDate> TBDate::ParseDate(const QString& texto) {
    const QStringList parts = texto.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3 || parts[2].trimmed().size() != 4)
        return std::nullopt;
    int d = 0, m = 0, y = 0;
    if (!TryStrToInt(parts[0], d) || !TryStrToInt(parts[1], m) || !TryStrToInt(parts[2], y))
        return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

int TBDate::IdadeEm(const QDate& nascimento, const QDate& dia) {
    int idade = dia.year() - nascimento.year();
    if (dia.month() < nascimento.month())
        --idade;
    return idade;
}

bool TBDate::CalcIdade(const QString& dataTexto) {
    const std::optional<QDate> nascimento = ParseDate(dataTexto);
    if (!nascimento)
        return false;
    const int idade = IdadeEm(*nascimento, Clock::current().today());
    if (idade <= 0)
        return false;
    m_idade = idade;
    return true;
}

bool TBDate::ValidateDateText(const QString& texto) const {
    QString parte;
    int barras = 0;
    int valor = 0;
    for (const QChar c : texto) {
        if (c != QLatin1Char('/')) {
            parte += c;
            continue;
        }
        if (!TryStrToInt(parte, valor))
            return false;
        ++barras;
        // The third separator does not start a new part: what follows joins the year.
        if (barras <= 2)
            parte.clear();
    }
    return barras > 0 && TryStrToInt(parte, valor);
}
