#pragma once

// The exam engine's state: the exam header, the point array and the run lists of the one exam
// in progress. The application holds the current TEstadoExame; every engine routine takes it
// by reference.

#include "exam/TDadosPac.h"
#include "exam/TExame.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Size of the bisection bound tables of "BuscaB": one entry for every point a program may have
// (at most 255), so that a large personal program never reads past them.
constexpr int kBuscaBTableSize = 256;

// The levels the instrument gives, in dB: 0 is its brightest stimulus, 50 its dimmest. Start
// levels from the settings must lie within them (a level is a signed byte).
constexpr int kNivelMinimo = 0;
constexpr int kNivelMaximo = 50;

// A slot of the false-negative pool that holds no point yet.
constexpr int kEmptyPoolSlot = -1;

struct TEstadoExame {
    TExame exame;
    TDadosPac dadosPac;

    TArrayOfTMatExame pontos;
    std::uint8_t numPontos = 0;
    // Presentation order: indices into pontos.
    std::vector<std::int32_t> ordem;
    // The whole-degree x and y of each program line, for the live drawing and the point list text.
    std::vector<QPoint> coordenadas;
    // False-negative pool: point indices of finished points, kEmptyPoolSlot where none yet.
    std::vector<int> filaFN;

    // Blind spot: degrees while it is being moved, H/V/focus motor values once converted.
    std::array<double, 3> manchaCega{};
    std::array<double, 3> manchaCegaSalva{};

    // Personal program chosen in the personal-program chooser.
    QString arquivoPersonalizado; // relative to "Programas/"
    int faixaPersonalizado = 0;   // grid range in degrees
    int indicePersonalizado = -1;
    // Its four initial points (line indices), one per quadrant: the seeds of its staircases.
    std::array<int, 4> sementesPersonalizado{};

    // "BuscaB" bisection bounds per point index.
    std::array<std::int32_t, kBuscaBTableSize> limiteSuperior{};
    std::array<std::int32_t, kBuscaBTableSize> limiteInferior{};

    // Device link: queued six-character frames and the last command sent.
    QStringList filaComandos;
    QString ultimoComando;

    // Run counters that the strategies and the link keep up to date.
    std::int32_t projecoes = 0;       // stimulus presentations ("E" commands) of the phase
    std::int32_t redeterminacoes = 0; // second and third determinations finished
    // Threshold of the seed point of each quadrant (1..4 at index 0..3), once the seed phase ends.
    std::array<std::optional<std::int32_t>, 4> sementes{};

    // The run controller's flags and counters. Counters the original kept in a byte are whole
    // ints here, so that a large personal program cannot wrap them round.
    bool emExecucao = false;           // a phase is running: answers are processed
    bool concluido = false;            // the main test ended normally
    bool salvo = false;                // the exam has been saved (set by whoever saves it)
    bool cancelamentoPendente = false; // cancelled; the end commands are still to be sent
    bool pausaPedida = false;          // the operator asked for a pause
    bool faseSementes = false;         // the seed phase is in progress
    bool monitorarMC = false;          // blind-spot fixation monitoring is on
    bool flutuacaoLigada = false;      // re-determinations are made
    bool ensaioMC = false, ensaioFP = false, ensaioFN = false; // a catch trial is in progress
    bool mcLocalizada = false;                                 // the blind spot has been found
    bool relocalizarMC = false;         // a blind-spot trial at a new position is due
    bool primeiroFoveal = false;        // the end of the foveal phase has not been reported yet
    std::int32_t limiaresFeitos = 0;    // finished determinations
    std::int32_t limiaresEsperados = 0; // determinations the phase needs
    std::int32_t ensaiosMC = 0, perdasFixacao = 0;
    std::int32_t ensaiosFP = 0, positivosFP = 0;
    std::int32_t ensaiosFN = 0, positivosFN = 0;
    std::int32_t intervaloFN = 0;   // finished points per false-negative trial (0: none)
    std::int32_t pontoFN = 0;       // the point of the false-negative trial in progress
    std::int32_t posicao = 0;       // position in the presentation order
    std::int32_t pontoAtual = 0;    // the point presented last
    std::int32_t intensidadeMC = 0; // level in dB of blind-spot trials
};
