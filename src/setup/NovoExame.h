#pragma once

// The confirmation of a new exam, shared by the new-exam dialog and the command line: the
// choices are checked, every text that must become a number is converted, and only when all of
// it holds are the exam header and a fresh TDataObject written. A refusal leaves both as they
// were.

#include "core/VzError.h"

#include <QString>
#include <QStringList>
#include <optional>

class TBIniSettings;
class TDMVovaveruze;
class TDataObject;
class TNDataObject;
struct TEstadoExame;

// A choice the operator has to mend (no responsible doctor, a list left empty, a fast strategy
// without an earlier exam): the dialog shows it as a plain message and stays open.
class RecusaExame : public VzError {
public:
    using VzError::VzError;
};

namespace NovoExame {

// "Limiar Rápido" and "LimiarRapido2" start from an earlier full-threshold exam.
bool EstrategiaRapida(const QString& estrategia);

// The program index of a program list text: the first five names in turn, 6 for any other
// text (an empty one included).
int IndicePrograma(const QString& texto);

// For a fast strategy, the point list text of the patient's newest "Limiar Completo" exam of
// the same program and eye; nullopt for the other strategies, or when there is none.
std::optional<QStringList> ExameAnterior(TDMVovaveruze& dm, const TNDataObject& n);

// Checks the collected choices, converts the age, the tested eye's lens and pupil texts and the
// settings the run reads, then writes the exam header (with the engine's fluctuation switch)
// and fills dados afresh. An empty lens or pupil text of the tested eye becomes "0" in n.
// Raises RecusaExame for the operator's choices, ConvertError for a text that is no number,
// SettingsError for the installation's settings, VzError for anything else; then neither the
// header nor dados has changed.
void Preparar(TNDataObject& n, const std::optional<QStringList>& anteriores,
              const TBIniSettings& settings, TEstadoExame& state, TDataObject& dados);

} // namespace NovoExame
