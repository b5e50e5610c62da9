#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Today's date and time as the screens show them, and a patient's age in years.
class TBDate {
public:
    // "dd/mm/yyyy" and "hh:mm:ss" of the application's clock.
    QString DataHoje() const;
    QString HoraAgora() const;

    // The age on today's date from a "dd/mm/yyyy" text: the difference of the years, one less
    // while the birthday's month has not come (the day does not count). True, and the age kept,
    // when it is at least 1; a text that is not a date is refused too.
    bool CalcIdade(const QString& dataTexto);
    int GetIdade() const { return m_idade; }

    // Whether a text has the shape of a d/m/y date: number parts separated by "/".
    bool ValidateDateText(const QString& texto) const;

    // A "dd/mm/yyyy" text as a date: three whole numbers, a four-digit year, a real day.
    static std::optional<QDate> ParseDate(const QString& texto);
    static QString FormatDate(const QDate& date);

    // The age rule on a given day (the database's procedures use the same one).
    static int IdadeEm(const QDate& nascimento, const QDate& dia);

private:
    int m_idade = 0;
};
