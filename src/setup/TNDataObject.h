#pragma once

#include <QString>
#include <cstdint>

// One getter and one setter per field: Get<Name>() and Set<Name>(value).
#define VZ800_NFIELD(Type, field, Name)                                                            \
public:                                                                                            \
    const Type& Get##Name() const {                                                                \
        return field;                                                                              \
    }                                                                                              \
    void Set##Name(const Type& value) {                                                            \
        field = value;                                                                             \
    }                                                                                              \
                                                                                                   \
private:                                                                                           \
    Type field{};

// What the new-exam dialog collects before it writes anything: the patient handed in, the
// choices of its lists and the measurements of both eyes. The exam header and the exam's
// TDataObject are filled from it.
class TNDataObject {
    VZ800_NFIELD(int, idPaciente, IdPaciente)
    VZ800_NFIELD(QString, nomePaciente, NomePaciente)
    VZ800_NFIELD(QString, responsavel, Responsavel)
    VZ800_NFIELD(int, olho, Olho) // 0 right, 1 left, -1 none chosen
    VZ800_NFIELD(QString, nomeOlho, NomeOlho)
    VZ800_NFIELD(QString, nomePrograma, NomePrograma)
    VZ800_NFIELD(int, programa, Programa)
    VZ800_NFIELD(QString, estrategia, Estrategia)
    VZ800_NFIELD(QString, monitoramento, Monitoramento)
    VZ800_NFIELD(QString, alvoFixacao, AlvoFixacao)
    VZ800_NFIELD(QString, flutuacao, Flutuacao)
    VZ800_NFIELD(int, idxLimiarFoveal, IdxLimiarFoveal) // 0 "Desligado", 1 "Ligado", -1 none
    VZ800_NFIELD(QString, tamEstimulo, TamEstimulo)
    VZ800_NFIELD(QString, corEstimulo, CorEstimulo)
    VZ800_NFIELD(QString, esfOD, EsfOD)
    VZ800_NFIELD(QString, esfOS, EsfOS)
    VZ800_NFIELD(QString, cilOD, CilOD)
    VZ800_NFIELD(QString, cilOS, CilOS)
    VZ800_NFIELD(QString, eixoOD, EixoOD)
    VZ800_NFIELD(QString, eixoOS, EixoOS)
    VZ800_NFIELD(QString, diamPupOD, DiamPupOD)
    VZ800_NFIELD(QString, diamPupOS, DiamPupOS)
    VZ800_NFIELD(QString, acuidadeOD, AcuidadeOD)
    VZ800_NFIELD(QString, acuidadeOS, AcuidadeOS)
    VZ800_NFIELD(QString, lente, Lente)
    VZ800_NFIELD(QString, acuidade, Acuidade)
    VZ800_NFIELD(QString, data, Data)
    VZ800_NFIELD(QString, hora, Hora)
    VZ800_NFIELD(QString, idade, Idade)
    VZ800_NFIELD(QString, dataNascimento, DataNascimento)

public:
    // "Esf: s   Cil: c   Eixo: a" of the tested eye (the right eye's when olho is 0); a
    // value never entered stays empty.
    void MontarLente();
    // The tested eye's acuity.
    void MontarAcuidade();
    bool OlhoEsquerdo() const { return olho != 0; }
};

#undef VZ800_NFIELD
