#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

// The process-wide choice of normative set: "0" reads the first set of the NormalRef row
// (Arquivo/Variancia), any other text, the empty one it holds at start-up included, the second
// (Arquivo_2/Variancia_2). The exam browser sets it before it analyses a stored exam; the
// end-of-run indices use whatever it holds.
namespace NormSetSelector {

QString value();
void set(const QString& selector);

bool selectsFirstSet(const QString& selector);

// The browser's rule for a stored exam: "1" when the exam's date is later than its
// DATA_ATUALIZACAO, "0" when it is not, "1" when either date cannot be read.
QString forStoredExam(const std::optional<QDateTime>& examDate,
                      const std::optional<QDateTime>& updatedAt);

} // namespace NormSetSelector

// Restores the previous selector when it goes out of scope (tests and one-off analyses).
class NormSetSelectorScope {
public:
    explicit NormSetSelectorScope(const QString& selector);
    ~NormSetSelectorScope();
    NormSetSelectorScope(const NormSetSelectorScope&) = delete;
    NormSetSelectorScope& operator=(const NormSetSelectorScope&) = delete;

private:
    QString m_previous;
};
