#pragma once

// The threshold strategies: one staircase step per answer for the point just presented, the
// restart after the seed phase and the restart of re-determined points.

#include "engine/UConstantes.h"

class TBIniSettings;

// The instrument's answer codes that reach a strategy.
enum Resposta : int { kNaoVisto = 1, kVisto = 2 };

// "Limiar Completo", "Limiar Rápido", "LimiarRapido2" and "Screening" (read from the header).
// Each step returns true when the point has just finished (status "=").
bool StepCommon(TEstadoExame& state, int ponto, int resposta);
bool StepStep3(TEstadoExame& state, int ponto, int resposta);
bool StepBuscaB(TEstadoExame& state, int ponto, int resposta);

// The step of the header's strategy. Raises VzError for a name the run has no step for.
bool StepStrategy(TEstadoExame& state, int ponto, int resposta);

// Ends the seed phase once the four seed points (the first four of the presentation order) have
// finished: records each quadrant's seed threshold, reopens the seed points and starts every
// point 3 dB brighter than its quadrant's seed; a quadrant without a seed starts from
// DEFAULTS/LimiarInicial. The caller then clears its seed-phase flag and restarts its count of
// finished determinations and its order position.
void SeedStart(TEstadoExame& state, const TBIniSettings& settings);

// After a point has just finished while fluctuation is measured: records the determination and
// reopens the point at two thirds of its level when another one is wanted.
void RestartForRedetermination(TEstadoExame& state, int ponto);
