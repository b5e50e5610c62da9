#include "analysis/NormSetSelector.h"

#include "exam/NormalRefSource.h"

namespace {
QString& selector() {
    static QString value;
    return value;
}
} // namespace

namespace NormSetSelector {

QString value() {
    return selector();
}

void set(const QString& value) {
    selector() = value;
}

bool selectsFirstSet(const QString& value) {
    return NormalRefSource::SelectsFirstSet(value);
}

QString forStoredExam(const std::optional<QDateTime>& examDate,
                      const std::optional<QDateTime>& updatedAt) {
    if (!examDate || !updatedAt || !examDate->isValid() || !updatedAt->isValid())
        return QStringLiteral("1");
    return *examDate > *updatedAt ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace NormSetSelector

NormSetSelectorScope::NormSetSelectorScope(const QString& value)
    : m_previous(NormSetSelector::value()) {
    NormSetSelector::set(value);
}

NormSetSelectorScope::~NormSetSelectorScope() {
    NormSetSelector::set(m_previous);
}
