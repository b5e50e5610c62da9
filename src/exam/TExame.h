#pragma once

// The exam header and the test point: what the run fills and the records, the analysis and the
// maps read back.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// Exam header.
struct TExame {
    QString responsavel;
    std::uint8_t olho = 0; // 0 right eye, 1 left eye
    std::uint8_t idade = 0;
    std::uint8_t programa = 0;
    QString estrategia;
    QString monitoramento; // "Desligado" or "Mancha Cega"
    QString alvoFixacao;   // "Central", "Inferior Maior", "Inferior Menor", "LED Inferior"
    std::uint8_t limiarFoveal = 100; // 100: not measured
    std::uint8_t faseFoveal = 0;     // 1 while the foveal phase is to run or running
    QString tamEstimulo;             // "I" .. "V"
    QString corEstimulo;             // "Branca", "Vermelha", "Azul"
    QString acuidade;
    double rxEsf = 0, rxCil = 0, rxEixo = 0, diamPup = 0;
    std::int16_t totalProjecoes = 0;
    std::uint8_t flutuacao = 0;
    double md = 0, psd = 0, sf = 0, cpsd = 0;
    // Fast strategies only: the point list text of the newest earlier full-threshold exam.
    std::optional<QStringList> pontosAnteriores;
};

// One test point.
struct TMatExame {
    std::int32_t motorH = 0;
    std::int32_t motorV = 0;
    std::int32_t foco = 0;
    std::int32_t telaX = 0, telaY = 0; // pixel on the live image
    std::uint8_t quadrante = 0;        // 1..4
    std::int8_t nivel = 0;             // current level; once finished, the threshold
    QString status;                    // "", "+", "-" or "=" (finished)
    std::uint8_t nivelAnterior = 0;
    std::uint8_t reteste = 0;
    std::int8_t det1 = 0, det2 = 0, det3 = 0;
    std::uint8_t detDesejadas = 0;
    std::uint8_t detFeitas = 0;
    std::uint8_t naFilaFN = 0;
    std::uint8_t zona = 0; // 1..3
    std::uint8_t primeira = 0;
};

using TArrayOfTMatExame = std::vector<TMatExame>;
