#pragma once

#include <QString>
#include <optional>

// The rules every way into the register shares, the record screens and the command line alike:
// what a name, a record number, a birth date and a CPF may be.
namespace CamposCadastro {

// The oldest birth year the register takes: an earlier one is a typing slip, not a patient.
constexpr int kAnoMinimo = 1900;

// Whether a text reads back as it was meant: no control characters or line breaks, which a grid
// and a report cannot show, and no replacement character, which stands where bytes that were
// not valid UTF-8 arrived.
bool TextoLegivel(const QString& texto);

// Exactly the 11 digits of a CPF (no check-digit test: the register has always taken any).
bool CpfValido(const QString& cpf);

// The patient's fields in the order the patient screen checks them, with the screen's own
// messages; the refusal names the field (the screen's field code) so that it can take the focus.
enum TCampo { NumFicha = 0, Nome = 1, DataNascimento = 2, CPF = 3 };
struct TRecusa {
    TCampo campo;
    QString mensagem;
};
std::optional<TRecusa> ConferirPaciente(const QString& numFicha, const QString& nome,
                                        const QString& dataNascimento, const QString& cpf);

} // namespace CamposCadastro
