#pragma once

// A new exam prepared as the new-exam dialog prepares it: the choices checked against the
// dialog's lists, the earlier full-threshold exam fetched for the fast strategies, the exam
// header written and a fresh TDataObject filled.

#include "engine/ProgramaPersonalizado.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class TBIniSettings;
class TDMVovaveruze;
class TDataObject;
struct TEstadoExame;

struct NewExam {
    int idPaciente = 0;
    int numFicha = 0;
    QString nomePaciente;
    QDate nascimento;
    QString responsavel;
    // The dialog's list texts; an empty one takes the DEFAULTS choice of the settings. A
    // program that is not one of the list's names a personal program (its name or base name).
    QString olho, programa, estrategia, monitoramento, alvoFixacao;
    QString limiarFoveal, flutuacao, tamEstimulo, corEstimulo;

    // The fast strategies' starting point: the point list text of the patient's newest
    // earlier "Limiar Completo" exam of the same program and eye.
    std::optional<QStringList> anteriores;

    // The patient and the doctor as the database has them. Raises VzError when there is no
    // such patient or doctor.
    // The personal program named by programa, once resolved.
    std::optional<TProgr> personalizado;

    static NewExam For(TDMVovaveruze& dm, int idPaciente, const QString& responsavel);

    // For a fast strategy, the earlier exam from the database; raises VzError with the
    // dialog's message when there is none. Resolves a personal program first.
    void FetchEarlierExam(TDMVovaveruze& dm, const TBIniSettings& settings);

    // Fills the exam header (with the fluctuation switch) and the TDataObject. Raises VzError
    // with the dialog's message when a choice is not one of its list's, or is refused.
    void Prepare(const TBIniSettings& settings, TEstadoExame& state, TDataObject& dados) const;
};
