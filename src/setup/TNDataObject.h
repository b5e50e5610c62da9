#pragma once

#include "core/FieldAccessors.h"

#include <QString>
#include <cstdint>

// What the new-exam dialog collects before it writes anything: the patient handed in, the
// choices of its lists and the measurements of both eyes. The exam header and the exam's
// TDataObject are filled from it.
class TNDataObject {
    VZ800_FIELD(int, idPaciente, IdPaciente)
    VZ800_FIELD(QString, nomePaciente, NomePaciente)
    VZ800_FIELD(QString, responsavel, Responsavel)
    VZ800_FIELD(int, olho, Olho) // 0 right, 1 left, -1 none chosen
    VZ800_FIELD(QString, nomeOlho, NomeOlho)
    VZ800_FIELD(QString, nomePrograma, NomePrograma)
    VZ800_FIELD(int, programa, Programa)
    VZ800_FIELD(QString, estrategia, Estrategia)
    VZ800_FIELD(QString, monitoramento, Monitoramento)
    VZ800_FIELD(QString, alvoFixacao, AlvoFixacao)
    VZ800_FIELD(QString, flutuacao, Flutuacao)
    VZ800_FIELD(int, idxLimiarFoveal, IdxLimiarFoveal) // 0 "Desligado", 1 "Ligado", -1 none
    VZ800_FIELD(QString, tamEstimulo, TamEstimulo)
    VZ800_FIELD(QString, corEstimulo, CorEstimulo)
    VZ800_FIELD(QString, esfOD, EsfOD)
    VZ800_FIELD(QString, esfOS, EsfOS)
    VZ800_FIELD(QString, cilOD, CilOD)
    VZ800_FIELD(QString, cilOS, CilOS)
    VZ800_FIELD(QString, eixoOD, EixoOD)
    VZ800_FIELD(QString, eixoOS, EixoOS)
    VZ800_FIELD(QString, diamPupOD, DiamPupOD)
    VZ800_FIELD(QString, diamPupOS, DiamPupOS)
    VZ800_FIELD(QString, acuidadeOD, AcuidadeOD)
    VZ800_FIELD(QString, acuidadeOS, AcuidadeOS)
    VZ800_FIELD(QString, lente, Lente)
    VZ800_FIELD(QString, acuidade, Acuidade)
    VZ800_FIELD(QString, data, Data)
    VZ800_FIELD(QString, hora, Hora)
    VZ800_FIELD(QString, idade, Idade)
    VZ800_FIELD(QString, dataNascimento, DataNascimento)

public:
    // "Esf: s   Cil: c   Eixo: a" of the tested eye (the right eye's when olho is 0); a
    // value never entered stays empty.
    void MontarLente();
    // The tested eye's acuity.
    void MontarAcuidade();
    bool OlhoEsquerdo() const { return olho != 0; }
};
