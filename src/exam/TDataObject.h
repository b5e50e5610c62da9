#pragma once

#include "core/FieldAccessors.h"
#include "exam/TDadosPac.h"

#include <QString>
#include <QStringList>
#include <QTime>
#include <cstdint>

// The parameters and results of one exam run: filled by the new-exam dialog, shown by the exam
// window, completed at the end of the run and handed to the exam save.
class TDataObject {
    VZ800_FIELD(std::int32_t, id, Id)
    VZ800_FIELD(QString, responsavel, Responsavel)
    VZ800_FIELD(QString, nomePaciente, NomePaciente)
    VZ800_FIELD(QString, idade, Idade)
    VZ800_FIELD(QString, data, Data)
    VZ800_FIELD(QString, hora, Hora)
    VZ800_FIELD(QString, dataNascimento, DataNascimento)
    VZ800_FIELD(QString, lente, Lente)
    VZ800_FIELD(QString, nomeOlho, NomeOlho)
    VZ800_FIELD(QString, acuidade, Acuidade)
    VZ800_FIELD(TDadosPac, dadosPac, DadosPac)
    VZ800_FIELD(double, rxEsf, RxEsf)
    VZ800_FIELD(double, rxCil, RxCil)
    VZ800_FIELD(double, rxEixo, RxEixo)
    VZ800_FIELD(QString, pf, Pf)
    VZ800_FIELD(QString, fp, Fp)
    VZ800_FIELD(QString, fn, Fn)
    VZ800_FIELD(QTime, duracao, Duracao)
    VZ800_FIELD(std::int32_t, totalPontos, TotalPontos)
    VZ800_FIELD(QString, flutuacao, Flutuacao)
    VZ800_FIELD(double, md, Md)
    VZ800_FIELD(double, psd, Psd)
    VZ800_FIELD(double, sf, Sf)
    VZ800_FIELD(double, cpsd, Cpsd)
    VZ800_FIELD(double, background, Background)
    VZ800_FIELD(QString, ght, Ght)
    VZ800_FIELD(QStringList, observacaoTexto, ObservacaoTexto)
    VZ800_FIELD(QStringList, diagnosticoTexto, DiagnosticoTexto)
    VZ800_FIELD(QStringList, resultado, Resultado)
    VZ800_FIELD(QString, programa, Programa)
    VZ800_FIELD(QString, estrategia, Estrategia)
    VZ800_FIELD(QString, tipoFixacao, TipoFixacao)
    VZ800_FIELD(QString, limiarFovealTexto, LimiarFovealTexto)
    VZ800_FIELD(QString, tamEstimulo, TamEstimulo)
    VZ800_FIELD(QString, corEstimulo, CorEstimulo)
    VZ800_FIELD(QString, monitoramento, Monitoramento)
    VZ800_FIELD(double, diamPup, DiamPup)
    VZ800_FIELD(std::int16_t, brilhoVideo, BrilhoVideo)
    VZ800_FIELD(std::int16_t, primeiroEstagio, PrimeiroEstagio)
    VZ800_FIELD(std::int16_t, segundoEstagio, SegundoEstagio)
    VZ800_FIELD(std::int16_t, velocidadeMotores, VelocidadeMotores)
    VZ800_FIELD(std::int16_t, tempoEstimulo, TempoEstimulo)
    VZ800_FIELD(std::int16_t, intensidadeCupula, IntensidadeCupula)

public:
    // The grouped setters of the new-exam dialog, called in this order.
    void SetIdentificacao(const QString& responsavel, const QString& nomePaciente,
                          const QString& idade, const QString& data, const QString& hora,
                          const QString& dataNascimento, const QString& lente,
                          const QString& nomeOlho, const QString& acuidade);
    void SetEstimulo(const QString& cor, const QString& tamanho);
    // Decimal texts of the HARDWARE settings; raises ConvertError on a text that is not a
    // whole number in the 16-bit range, and then changes nothing.
    void SetHardware(const QString& primeiroEstagio, const QString& segundoEstagio,
                     const QString& intensidadeCupula, const QString& tempoEstimulo,
                     const QString& velocidadeMotores);
};
