#pragma once

#include "records/TDExame.h"

// A complete exam row for tests and benchmarks that need stored exams: a right-eye Central 30
// full-threshold exam with every value distinct, so that a column read from the wrong place
// shows.
inline TValoresExame ExameExemplo(int idPaciente, const QString& medico,
                                  const QStringList& pontos = {"3%3%31", "-3%3%30%28"}) {
    TValoresExame v;
    v.idPaciente = idPaciente;
    v.nomeMedico = medico;
    v.idade = 73;
    v.data = QDate(2024, 6, 10);
    v.hora = QTime(9, 15, 42);
    v.programa = "Central 30º";
    v.estrategia = "Limiar Completo";
    v.olho = "Olho Direito";
    v.monitoraMC = "Mancha Cega";
    v.tamEstimulo = "III";
    v.corEstimulo = "Branca";
    v.tipoFixacao = "Inferior Maior";
    v.limiarFoveal = "33";
    v.acuidade = "20/40";
    v.rxEsf = 2.5;
    v.rxCil = -0.75;
    v.rxEixo = 90;
    v.diamPup = 3.5;
    v.duracao = QTime(0, 7, 31);
    v.pf = "1/14";
    v.fn = "0/9";
    v.fp = "2/11";
    v.totalPontos = 412;
    v.flutuacao = "Ligado";
    v.md = -3.4;
    v.psd = 2.6;
    v.sf = 1.5;
    v.cpsd = 0.2;
    v.fileXYZ = pontos;
    v.observacao = {"Paciente colaborativo."};
    v.diagnostico = {"Glaucoma inicial", "rever em 6 meses"};
    return v;
}

// A plainer exam, of Dra. Ana's, for the tests and benchmarks of its maps and reports: a
// right-eye exam with a central target and no fluctuation of a 60-year-old.
inline TValoresExame ExameDeMapas(int idPaciente, const QString& programa,
                                  const QString& estrategia, const QString& tamanho,
                                  const QStringList& pontos) {
    TValoresExame v;
    v.idPaciente = idPaciente;
    v.idade = 60;
    v.nomeMedico = "Dra. Ana";
    v.data = QDate(2024, 6, 10);
    v.hora = QTime(9, 15, 0);
    v.programa = programa;
    v.estrategia = estrategia;
    v.olho = "Olho Direito";
    v.tamEstimulo = tamanho;
    v.corEstimulo = "Branca";
    v.tipoFixacao = "Central";
    v.flutuacao = "Desligado";
    v.duracao = QTime(0, 6, 2);
    v.fileXYZ = pontos;
    return v;
}
