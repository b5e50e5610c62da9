#pragma once

#include <QChar>
#include <QString>

// Number texts as the workstation reads and writes them: with the locale's decimal separator,
// failing with the same messages the operators have always seen.
namespace DecimalSeparator {
// The locale's decimal separator, read once from the system locale.
QChar current();
// Tests (and nothing else) replace it to exercise both "," and "." installations.
void set(QChar separator);
void reset();
} // namespace DecimalSeparator

// Restores the previous separator when it goes out of scope.
class DecimalSeparatorScope {
public:
    explicit DecimalSeparatorScope(QChar separator);
    ~DecimalSeparatorScope();
    DecimalSeparatorScope(const DecimalSeparatorScope&) = delete;
    DecimalSeparatorScope& operator=(const DecimalSeparatorScope&) = delete;

private:
    QChar m_previous;
};

// Leading blanks, an optional sign, decimal digits; raises ConvertError
// "'%s' is not a valid integer value".
qint64 StrToInt64(const QString& text);
int StrToInt(const QString& text);
bool TryStrToInt(const QString& text, int& value);

// A real number written with the locale's separator (blanks around it allowed, an exponent
// allowed, no thousands separator); raises "'%s' is not a valid floating point value".
double StrToFloat(const QString& text);
bool TryStrToFloat(const QString& text, double& value);

// A real number as text with the locale's separator, shortest form that reads back exactly
// to 15 significant digits ("1,25", "30", "-0,5").
QString FloatToStr(double value);
// Fixed decimals with the locale's separator, as the screens' "0.00" format.
QString FormatFixed(double value, int decimals);

// When the text does not contain the locale's separator, its first "," (or, on a ","
// system, its first ".") becomes the separator. Anything else is left as it is.
QString SwapDecimalSeparator(const QString& text);
