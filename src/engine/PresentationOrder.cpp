#include "engine/PresentationOrder.h"

#include "core/Nearest.h"
#include "engine/UEstrategias.h"
#include "exam/Vocabulario.h"

#include <QString>
#include <algorithm>
#include <array>
#include <set>

namespace {

const QString kFinished = QStringLiteral("=");

bool walksInWindows(const QString& estrategia) {
    return estrategia != QLatin1String("Screening") &&
           estrategia != QStringLiteral("Limiar Rápido") &&
           estrategia != QLatin1String("LimiarRapido2");
}

} // namespace

void PresentationOrder::Build() {
    std::vector<bool> placed(m_state.pontos.size(), false);
    int next = 0;
    placeSeeds(placed, next);
    placeZones(placed, next);
    markRedeterminations();
}

std::vector<int> PresentationOrder::SeedPoints() const {
    const int n = int(m_state.pontos.size());
    if (n <= 16 || m_state.exame.programa == kMacula)
        return {};
    std::vector<int> seeds;
    switch (m_state.exame.programa) {
    case kCentral30:
        seeds = {21, 24, 51, 54};
        break;
    case kCentral24:
        seeds = {12, 15, 38, 41};
        break;
    case kCentral10:
        seeds = {18, 21, 46, 49};
        break;
    case kPeriferico3060:
        seeds = {20, 21, 38, 39};
        break;
    case kPersonalizado:
        seeds.assign(m_state.sementesPersonalizado.begin(), m_state.sementesPersonalizado.end());
        break;
    default:
        return {};
    }
    // Four distinct points of the program, or the order has no seed positions.
    const std::set<int> distinct(seeds.begin(), seeds.end());
    if (distinct.size() != 4 || *distinct.begin() < 0 || *distinct.rbegin() >= n)
        return {};
    return seeds;
}

void PresentationOrder::placeSeeds(std::vector<bool>& placed, int& next) {
    const std::vector<int> seeds = SeedPoints();
    while (!seeds.empty() && next < 4) {
        const int s = seeds[std::size_t(m_random.Below(4))];
        if (!placed[std::size_t(s)]) {
            placed[std::size_t(s)] = true;
            m_state.ordem[std::size_t(next++)] = s;
        }
    }
}

// The centre first with about two mid-zone points in every nine, then the mid zone and the
// periphery two to one, then the rest of the periphery.
void PresentationOrder::placeZones(std::vector<bool>& placed, int next) {
    std::array<std::vector<int>, 3> zones;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i])
            zones[std::size_t(std::clamp(int(m_state.pontos[i].zona), 1, 3) - 1)].push_back(int(i));
    }
    std::array<std::size_t, 3> left = {zones[0].size(), zones[1].size(), zones[2].size()};
    int w = 9, o = 1;
    // A program without centre points would otherwise never draw the periphery.
    if (left[0] == 0) {
        w = left[1] > 0 ? 3 : 0;
        o = left[1] > 0 ? 8 : 10;
    }
    while (left[0] + left[1] + left[2] > 0) {
        const int r = m_random.Below(w) + o;
        const int zone = r <= 7 ? 0 : (r <= 9 ? 1 : 2);
        if (left[std::size_t(zone)] == 0)
            continue;
        const std::vector<int>& points = zones[std::size_t(zone)];
        const int pick = points[std::size_t(m_random.Below(int(points.size())))];
        if (placed[std::size_t(pick)])
            continue;
        placed[std::size_t(pick)] = true;
        m_state.ordem[std::size_t(next++)] = pick;
        --left[std::size_t(zone)];
        if (zone == 0 && left[0] == 0) {
            w = left[1] > 0 ? 3 : 0;
            o = left[1] > 0 ? 8 : 10;
        } else if (zone == 1 && left[1] == 0 && left[0] == 0) {
            w = 0;
            o = 10;
        }
    }
}

std::vector<int> PresentationOrder::RedeterminedPoints(int programa, int olho) {
    switch (programa) {
    case kCentral30:
        return {12, 15, 21, 24, 42, 43, 51, 54, 59, 64};
    case kCentral24:
        return olho == 0 ? std::vector<int>{5, 8, 12, 15, 31, 32, 38, 41, 44, 49}
                         : std::vector<int>{5, 8, 12, 15, 30, 31, 38, 41, 44, 49};
    case kCentral10:
        return {10, 13, 18, 21, 38, 39, 46, 49, 53, 58};
    case kMacula: {
        std::vector<int> all(16);
        for (int i = 0; i < 16; ++i)
            all[std::size_t(i)] = i;
        return all;
    }
    case kPeriferico3060:
        return {11, 16, 19, 22, 37, 40, 43, 48, 50, 55};
    default:
        return {};
    }
}

void PresentationOrder::markRedeterminations() {
    const int n = int(m_state.pontos.size());
    // A screening point is seen or not seen once: there is nothing to determine again, and a
    // point marked for it would be saved as two determinations it never had.
    if (!m_state.flutuacaoLigada || m_state.exame.estrategia == QLatin1String("Screening")) {
        m_state.limiaresEsperados = n;
        return;
    }
    const bool macula = m_state.exame.programa == kMacula;
    for (int i : RedeterminedPoints(m_state.exame.programa, m_state.exame.olho)) {
        if (i >= n)
            continue;
        TMatExame& p = m_state.pontos[std::size_t(i)];
        p.reteste = 1;
        p.det1 = p.det2 = p.det3 = 0;
        p.detFeitas = 0;
        p.detDesejadas = macula ? 3 : 2;
    }
    m_state.limiaresEsperados = macula ? 3 * n : n + 10;
}

bool PresentationOrder::anyUnfinishedPoint() const {
    return std::any_of(m_state.pontos.begin(), m_state.pontos.end(),
                       [](const TMatExame& p) { return p.status != kFinished; });
}

bool PresentationOrder::Advance() {
    const int n = int(m_state.pontos.size());
    const bool windows = walksInWindows(m_state.exame.estrategia);
    // No window of the order can hold a walk longer than this; past it the windows are left
    // aside rather than the exam hanging.
    const int patience = 4 * n + 16;
    for (int steps = 0; n > 0; ++steps) {
        ++m_state.posicao;
        if (windows && steps < patience) {
            if (m_state.posicao >= 4 && m_state.limiaresFeitos < 4 && m_state.faseSementes) {
                m_state.posicao = 0;
            } else if (m_state.limiaresFeitos == 4 && m_state.faseSementes) {
                SeedStart(m_state, m_settings);
                m_state.faseSementes = false;
                m_state.limiaresFeitos = 0;
                m_state.posicao = 0;
            }
            const int r = int(Nearest(n * 0.35));
            if (m_state.posicao >= r && m_state.limiaresFeitos < r)
                m_state.posicao = 0;
        }
        if (m_state.posicao >= n)
            m_state.posicao = 0;
        m_state.pontoAtual = m_state.ordem[std::size_t(m_state.posicao)];
        if (m_state.pontos[std::size_t(m_state.pontoAtual)].status != kFinished)
            return true;
        // The expected count cannot always be reached (fluctuation on with a strategy or a
        // program that re-determines nothing): the phase also ends when no point is left.
        if (m_state.limiaresFeitos == m_state.limiaresEsperados || !anyUnfinishedPoint())
            return false;
    }
    return false;
}
