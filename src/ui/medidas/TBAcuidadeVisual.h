#pragma once

#include <QString>

// The visual acuity of both eyes, as "20/20"-style texts.
class TBAcuidadeVisual {
public:
    // The exam's acuity column holds this many characters.
    static constexpr int kMaxTexto = 20;

    // Non-empty, holding "/", and short enough for the exam's column.
    static bool Valida(const QString& acuidade);

    void SetAcuidadeOD(const QString& acuidade) { m_od = acuidade; }
    void SetAcuidadeOS(const QString& acuidade) { m_os = acuidade; }
    QString GetAcuidadeOD() const { return m_od; }
    QString GetAcuidadeOS() const { return m_os; }

private:
    QString m_od;
    QString m_os;
};
