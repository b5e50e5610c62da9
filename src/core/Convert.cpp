#include "core/Convert.h"

#include "core/VzError.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <optional>

namespace {

std::optional<QChar>& overrideSeparator() {
    static std::optional<QChar> value;
    return value;
}

QChar systemSeparator() {
    static const QChar sep = [] {
        const QString point = QLocale::system().decimalPoint();
        return point.isEmpty() ? QChar('.') : point.at(0);
    }();
    return sep;
}

bool isBlank(QChar c) {
    return c == ' ' || c == '\t';
}

std::optional<qint64> parseInt(const QString& text) {
    int i = 0;
    const int n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= n)
        return std::nullopt;
    qint64 value = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        if (value > (std::numeric_limits<qint64>::max() - 9) / 10)
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return negative ? -value : value;
}

std::optional<double> parseFloat(const QString& text) {
    const QChar sep = DecimalSeparator::current();
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // Translate to the C form, refusing anything the runtime's reader would refuse.
    QByteArray c;
    c.reserve(t.size());
    int i = 0;
    const int n = t.size();
    if (t[i] == '+' || t[i] == '-')
        c.append(char(t[i++].unicode()));
    int digits = 0;
    bool seenSep = false;
    for (; i < n; ++i) {
        const QChar ch = t[i];
        if (ch >= '0' && ch <= '9') {
            c.append(char(ch.unicode()));
            ++digits;
        } else if (ch == sep && !seenSep) {
            c.append('.');
            seenSep = true;
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        c.append('e');
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            c.append(char(t[i++].unicode()));
        int expDigits = 0;
        for (; i < n && t[i] >= '0' && t[i] <= '9'; ++i, ++expDigits)
            c.append(char(t[i].unicode()));
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(QString::fromLatin1(c), &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

namespace DecimalSeparator {
QChar current() {
    return overrideSeparator().value_or(systemSeparator());
}
void set(QChar separator) {
    overrideSeparator() = separator;
}
void reset() {
    overrideSeparator().reset();
}
} // namespace DecimalSeparator

DecimalSeparatorScope::DecimalSeparatorScope(QChar separator)
    : m_previous(DecimalSeparator::current()) {
    DecimalSeparator::set(separator);
}

DecimalSeparatorScope::~DecimalSeparatorScope() {
    DecimalSeparator::set(m_previous);
}

qint64 StrToInt64(const QString& text) {
    if (auto v = parseInt(text))
        return *v;
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

int StrToInt(const QString& text) {
    int v = 0;
    if (!TryStrToInt(text, v))
        throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return v;
}

bool TryStrToInt(const QString& text, int& value) {
    const auto v = parseInt(text);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return false;
    value = int(*v);
    return true;
}

double StrToFloat(const QString& text) {
    if (auto v = parseFloat(text))
        return *v;
    throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

bool TryStrToFloat(const QString& text, double& value) {
    const auto v = parseFloat(text);
    if (v)
        value = *v;
    return v.has_value();
}

QString FloatToStr(double value) {
    QString s = QString::number(value, 'g', 15);
    return s.replace('.', DecimalSeparator::current());
}

QString FormatFixed(double value, int decimals) {
    QString s = QString::number(value, 'f', decimals);
    return s.replace('.', DecimalSeparator::current());
}

QString SwapDecimalSeparator(const QString& text) {
    const QChar sep = DecimalSeparator::current();
    if (text.contains(sep))
        return text;
    QString out = text;
    const QChar from = sep == ',' ? QChar('.') : QChar(',');
    const int at = out.indexOf(from);
    if (at >= 0)
        out[at] = sep;
    return out;
}
