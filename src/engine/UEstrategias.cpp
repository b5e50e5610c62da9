#include "engine/UEstrategias.h"

#include "core/Convert.h"
#include "core/Nearest.h"
#include "core/VzError.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"

#include <algorithm>

namespace {

const QString kFim = QStringLiteral("=");
const QString kSubindo = QStringLiteral("+");
const QString kDescendo = QStringLiteral("-");

TMatExame& pointAt(TEstadoExame& state, int ponto) {
    if (ponto < 0 || ponto >= int(state.pontos.size()))
        throw VzError(QStringLiteral("Ponto %1 fora do programa de teste.").arg(ponto));
    return state.pontos[ponto];
}

bool seen(int resposta) {
    if (resposta != kNaoVisto && resposta != kVisto)
        throw VzError(QStringLiteral("Resposta %1 do paciente inválida.").arg(resposta));
    return resposta == kVisto;
}

std::int8_t level(int value) {
    return static_cast<std::int8_t>(value);
}

// Four dB dimmer, never past the instrument's dimmest level.
std::int8_t fourDimmer(int nivel) {
    return level(nivel >= kNivelMaximo - 4 ? kNivelMaximo : nivel + 4);
}

bool finish(TMatExame& p) {
    p.status = kFim;
    return true;
}

bool stepScreening(TMatExame& p, bool visto) {
    p.nivel = visto ? 1 : 0;
    return finish(p);
}

// The common staircase: up 4 on seen, down 3 on not seen, ending at the last seen level.
bool stepStaircase(TMatExame& p, bool visto) {
    // A point not seen yet since its staircase started has no last seen level: it goes on
    // getting brighter until it is seen. Ending it at once would record 0 dB (an absolute
    // defect) for a point that merely started above its threshold. Within one step of 0 dB
    // (or seen at 0 dB itself, which leaves the same remembered level) 0 is the answer.
    const bool neverSeen = p.nivelAnterior == 0 && p.nivel > 4;
    // Seen at the dimmest level the instrument gives: nothing dimmer can be shown, and a
    // patient who answers every stimulus would otherwise keep the point open for ever.
    if (visto && p.nivel >= kNivelMaximo) {
        p.nivelAnterior = static_cast<std::uint8_t>(kNivelMaximo);
        p.nivel = level(kNivelMaximo);
        return finish(p);
    }
    if (p.status == kSubindo && !(neverSeen && !visto)) {
        if (!visto) {
            p.nivel = level(p.nivelAnterior);
            return finish(p);
        }
        p.nivelAnterior = static_cast<std::uint8_t>(p.nivel);
        p.status = kDescendo;
        p.nivel = fourDimmer(p.nivel);
        return false;
    }
    if (!visto) {
        if (p.nivel - 3 > 0) {
            p.nivel = level(p.nivel - 3);
            p.status = kSubindo;
            return false;
        }
        p.nivel = 0;
        return finish(p);
    }
    p.nivelAnterior = static_cast<std::uint8_t>(p.nivel);
    p.status = kSubindo;
    p.nivel = fourDimmer(p.nivel);
    return false;
}

} // namespace

bool StepCommon(TEstadoExame& state, int ponto, int resposta) {
    TMatExame& p = pointAt(state, ponto);
    const bool visto = seen(resposta);
    const QString& estrategia = state.exame.estrategia;
    if (estrategia == QLatin1String("Screening"))
        return stepScreening(p, visto);
    if (estrategia == QLatin1String("LimiarRapido2") && p.primeira == 1) {
        // Seen where the earlier exam left it: the earlier threshold holds.
        if (visto && p.nivel != 0) {
            p.nivel = level(p.nivel + 2);
            p.primeira = 0;
            return finish(p);
        }
        if (!visto)
            p.primeira = 0;
    }
    return stepStaircase(p, visto);
}

bool StepStep3(TEstadoExame& state, int ponto, int resposta) {
    TMatExame& p = pointAt(state, ponto);
    const bool visto = seen(resposta);
    const int L = p.nivel;
    bool finished;
    if (!visto) {
        finished = (p.status == kSubindo && p.primeira == 0) || L == 0;
        p.status = finished ? kFim : kDescendo;
        p.nivel = level(std::max(L - 3, 0));
    } else if (p.status == kDescendo && p.primeira == 0) {
        finished = finish(p);
    } else if (L + 3 > kNivelMaximo) {
        // No dimmer step exists: the level just seen is the threshold.
        finished = finish(p);
    } else {
        finished = false;
        p.status = kSubindo;
        p.nivel = level(L + 3);
    }
    p.primeira = 0;
    return finished;
}

bool StepBuscaB(TEstadoExame& state, int ponto, int resposta) {
    TMatExame& p = pointAt(state, ponto);
    const bool visto = seen(resposta);
    const int L = p.nivel;
    const int U = state.limiteSuperior[ponto];
    const int D = state.limiteInferior[ponto];
    int nextL, nextU = U, nextD = D;
    if (!visto) {
        const int half = int(Nearest(U / 2.0));
        if (D == 0 && L == half) {
            nextL = 0;
            nextU = half;
        } else {
            nextU = L;
            p.status = kDescendo;
            nextL = int(Nearest(L - (L - D) / 2.0));
        }
    } else {
        p.nivelAnterior = static_cast<std::uint8_t>(L);
        nextD = L;
        p.status = kSubindo;
        nextL = int(Nearest(L + (U - L) / 2.0));
    }

    if (L == 0 && p.status == kDescendo)
        return finish(p);
    if (L != 0 && (L - D <= 3 || U - L <= 3)) {
        if (!visto)
            p.nivel = level(p.nivelAnterior);
        return finish(p);
    }
    p.nivel = level(nextL);
    state.limiteSuperior[ponto] = nextU;
    state.limiteInferior[ponto] = nextD;
    return false;
}

bool StepStrategy(TEstadoExame& state, int ponto, int resposta) {
    const QString& estrategia = state.exame.estrategia;
    if (estrategia == QLatin1String("BuscaB"))
        return StepBuscaB(state, ponto, resposta);
    if (estrategia == QLatin1String("step3"))
        return StepStep3(state, ponto, resposta);
    if (estrategia == QLatin1String("Limiar Completo") ||
        estrategia == QStringLiteral("Limiar Rápido") ||
        estrategia == QLatin1String("LimiarRapido2") || estrategia == QLatin1String("Screening"))
        return StepCommon(state, ponto, resposta);
    throw VzError(QStringLiteral("Estratégia \"%1\" desconhecida.").arg(estrategia));
}

void SeedStart(TEstadoExame& state, const TBIniSettings& settings) {
    if (state.ordem.size() < 4)
        throw VzError(QStringLiteral("O programa de teste não tem os quatro pontos semente."));
    const bool buscaB = state.exame.estrategia == QLatin1String("BuscaB");
    const bool step3 = state.exame.estrategia == QLatin1String("step3");

    state.sementes.fill(std::nullopt);
    for (int k = 0; k < 4; ++k) {
        const int i = state.ordem[k];
        TMatExame& p = pointAt(state, i);
        state.sementes[p.quadrante - 1] = p.nivel;
        p.status = kDescendo;
        p.nivelAnterior = 0;
        // A reopened seed starts a fresh staircase, as a re-determined point does; the narrowed
        // bounds or the spent first presentation would end it at once, below its threshold.
        if (buscaB) {
            state.limiteSuperior[i] = 40;
            state.limiteInferior[i] = 0;
        }
        if (step3)
            p.primeira = 1;
    }

    std::optional<int> limiarInicial;
    for (TMatExame& p : state.pontos) {
        const std::optional<std::int32_t>& semente = state.sementes[p.quadrante - 1];
        if (semente) {
            p.nivel = level(std::max(*semente - 3, 0));
        } else {
            if (!limiarInicial)
                limiarInicial = SettingsRange::Whole(settings, TBIniSettings::LimiarInicial,
                                                     kNivelMinimo, kNivelMaximo);
            p.nivel = level(*limiarInicial);
        }
    }
}

void RestartForRedetermination(TEstadoExame& state, int ponto) {
    TMatExame& p = pointAt(state, ponto);
    if (p.status == kFim) {
        if (state.exame.estrategia == QLatin1String("BuscaB")) {
            state.limiteSuperior[ponto] = 35;
            state.limiteInferior[ponto] = 0;
        } else if (state.exame.estrategia == QLatin1String("step3")) {
            p.primeira = 1;
        }
    }
    if (p.reteste != 1 || p.detFeitas >= p.detDesejadas)
        return;

    const auto reopen = [&p](std::int8_t found) {
        p.nivelAnterior = 0;
        p.nivel = level(found - int(Nearest(found / 3.0)));
        p.status = kDescendo;
    };
    switch (p.detFeitas) {
    case 0:
        p.detFeitas = 1;
        p.det1 = p.nivel;
        reopen(p.det1);
        break;
    case 1:
        p.detFeitas = 2;
        p.det2 = p.nivel;
        if (p.detDesejadas > 2)
            reopen(p.det2);
        ++state.redeterminacoes;
        break;
    case 2:
        p.detFeitas = 3;
        p.det3 = p.nivel;
        ++state.redeterminacoes;
        break;
    default:
        break;
    }
}
