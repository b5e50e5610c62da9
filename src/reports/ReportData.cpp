#include "reports/ReportData.h"

#include "core/Convert.h"
#include "core/Nearest.h"

namespace ReportFormat {

QString Fixed2(double value) {
    return FormatFixed(value, 2);
}

QString Signed(double value) {
    if (value > 0)
        return QStringLiteral("+ ") + Fixed2(value);
    if (value < 0)
        return QStringLiteral("- ") + Fixed2(-value);
    return Fixed2(0);
}

QString Whole(double value) {
    return QString::number(Nearest(value));
}

} // namespace ReportFormat
