/*
 * Runs the catch trials interleaved with a run's points and keeps their reliability counters in
 * the shared exam state. Blind-spot trials check fixation and, while the blind spot keeps being
 * seen, step a search around its expected position. False-positive trials count answers to
 * presentations without a stimulus, and false-negative trials use a pool of finished points that
 * OfferFinishedPoint fills as thresholds finish. Answer routes each response to the trial in
 * flight, and showCounter writes the "a/b" text, the percentage and the warning.
 * DrawFalseNegativePool must run before OfferFinishedPoint in each main test.
 */
#include "engine/CatchTrials.h"

#include "core/Nearest.h"
#include "engine/DeviceFrames.h"
#include "engine/DeviceLink.h"
#include "engine/FieldToMotors.h"
#include "engine/UConstantes.h"
#include "exam/Vocabulario.h"

namespace {

// Status of a point whose threshold is finished; only such points can be picked for a
// false-negative check.
const QString kFinished = QStringLiteral("=");

// The blind-spot search: half-width of the searched box and step, in degrees.
constexpr double kSearchWidth = 10.0;
constexpr double kSearchStep = 2.0;
// Expected vertical position of the blind spot, the centre of the y search.
constexpr double kBlindSpotY = -1.5;

} // namespace

CatchTrials::CatchTrials(TEstadoExame& state, const TBIniSettings& settings, DeviceLink& link,
                         ExamScreen& screen, RunRandom& random)
    : m_state(state), m_settings(settings), m_link(link), m_screen(screen), m_random(random) {
    // The labels show "0" until ResetCounters gives them "0/0".
    m_counterText.fill(QStringLiteral("0"));
}

void CatchTrials::DrawFalseNegativePool() {
    // Macula draws from Below(7), which can give 0 and then no pool; other programs start from 8.
    m_state.intervaloFN =
        m_state.exame.programa == kMacula ? m_random.Below(7) : 8 + m_random.Below(13);
    // One slot per interval's worth of points: 76 points with interval 10 give 7 slots.
    const int poolSize =
        m_state.intervaloFN > 0 ? int(m_state.pontos.size()) / m_state.intervaloFN : 0;
    m_state.filaFN.assign(std::size_t(poolSize), kEmptyPoolSlot);
}

void CatchTrials::ResetCounters() {
    for (ReliabilityCounter c :
         {ReliabilityCounter::FixationLoss, ReliabilityCounter::FalsePositive,
          ReliabilityCounter::FalseNegative}) {
        m_counterText[std::size_t(c)] = QStringLiteral("0/0");
        m_screen.ShowCounterValue(c, m_counterText[std::size_t(c)]);
    }
}

void CatchTrials::OfferFinishedPoint(int ponto) {
    const int poolSize = int(m_state.filaFN.size());
    TMatExame& p = m_state.pontos[std::size_t(ponto)];
    if (m_state.intervaloFN <= 0 || poolSize < 1 || p.naFilaFN != 0)
        return;
    // Slots fill in turn as thresholds finish, and redeterminations do not advance them. The
    // double modulo keeps the slot non-negative: with 7 slots and 3 - 5 = -2, the slot is 5.
    const int slot =
        ((m_state.limiaresFeitos - m_state.redeterminacoes) % poolSize + poolSize) % poolSize;
    m_state.filaFN[std::size_t(slot)] = ponto;
    p.naFilaFN = 1;
    // Only landing on slot 0 starts a check, so at most one per round of the pool, at a randomly
    // drawn slot.
    if (slot == 0) {
        // A slot not filled yet starts no check.
        const int chosen = m_state.filaFN[std::size_t(m_random.Below(poolSize))];
        if (chosen == kEmptyPoolSlot || m_state.pontos[std::size_t(chosen)].status != kFinished)
            return;
        m_state.pontoFN = chosen;
        startFalseNegativeTrial();
    }
}

// The blind spot takes precedence, then the false positive, then the false negative.
bool CatchTrials::Answer(bool seen) {
    if (m_state.ensaioMC) {
        blindSpotAnswer(seen);
    } else if (m_state.ensaioFP) {
        m_state.ensaioFP = false;
        if (seen)
            ++m_state.positivosFP;
        showCounter(ReliabilityCounter::FalsePositive, true);
    } else if (m_state.ensaioFN) {
        m_state.ensaioFN = false;
        // A trial past the counted ones is not counted on either side, so the counter never
        // shows more misses than trials.
        if (!seen && m_fnTrialCounted &&
            m_state.pontos[std::size_t(m_state.pontoFN)].nivelAnterior != 0)
            ++m_state.positivosFN;
        showCounter(ReliabilityCounter::FalseNegative, true);
    } else {
        return false;
    }
    return true;
}

void CatchTrials::DropUnpresentedFalseNegative() {
    if (!m_state.ensaioFN)
        return;
    m_state.ensaioFN = false;
    // Only a counted trial had raised ensaiosFN, so only then is it taken back.
    if (m_fnTrialCounted)
        --m_state.ensaiosFN;
    showCounter(ReliabilityCounter::FalseNegative, false);
}

void CatchTrials::RelocateBlindSpot() {
    m_state.relocalizarMC = true;
    m_state.mcLocalizada = false;
}

void CatchTrials::StartBlindSpotTrial() {
    m_state.ensaioMC = true;
    // The first trial after a relocation or a search step is not counted among the fixation
    // trials.
    if (m_state.relocalizarMC)
        m_state.relocalizarMC = false;
    else
        ++m_state.ensaiosMC;
    // Its "X" goes out with the presentation, once: a second one would be a second command in
    // flight, and its status would move the presentation a step ahead of the instrument.
    m_link.QueueFirst(StimulusCode(m_state.exame.tamEstimulo, m_state.exame.corEstimulo));
    showCounter(ReliabilityCounter::FixationLoss, false);
}

void CatchTrials::blindSpotAnswer(bool seen) {
    m_state.ensaioMC = false;
    // Seen while located is a fixation loss, and seen while not located moves the search. Not seen
    // marks the blind spot as found and queues the stimulus code again.
    if (seen && m_state.mcLocalizada) {
        ++m_state.perdasFixacao;
    } else if (seen) {
        // When the search gives up, the counter is not redrawn.
        if (!moveBlindSpot())
            return;
    } else {
        m_state.mcLocalizada = true;
        m_link.QueueFirst(StimulusCode(m_state.exame.tamEstimulo, m_state.exame.corEstimulo));
    }
    showCounter(ReliabilityCounter::FixationLoss, true);
}

// The blind spot was seen where it was looked for: the search moves on through a box around the
// expected position, first along x, then row by row along y.
bool CatchTrials::moveBlindSpot() {
    // Expected horizontal position; its sign depends on the eye.
    const double c = m_state.exame.olho == 0 ? 15.5 : -15.5;
    const double k = kBlindSpotY;
    double x = m_state.manchaCegaSalva[0];
    double y = m_state.manchaCegaSalva[1];
    // For olho 0, x goes 15.5, 13.5 … 5.5, jumps to 17.5 and climbs to 25.5. Then x returns to
    // 15.5 while y takes one step the same way: -1.5 down to -11.5, then 0.5 up to 8.5. A step
    // past 8.5 ends the search.
    if (c - kSearchWidth <= x && x <= c) {
        x = x == c - kSearchWidth ? c + kSearchStep : x - kSearchStep;
    } else if (x == c + kSearchWidth) {
        x = c;
        if (k - kSearchWidth <= y && y <= k) {
            y = y == k - kSearchWidth ? k + kSearchStep : y - kSearchStep;
        } else {
            y += kSearchStep;
            if (y > k + kSearchWidth) {
                m_screen.Ask(QStringLiteral("Não foi possível detectar a mancha cega!"),
                             QStringLiteral("Informação"), MessageService::Buttons::Ok,
                             MessageService::Icon::Information);
                m_state.monitorarMC = false;
                return false;
            }
        }
    } else {
        x += kSearchStep;
    }
    // The degrees are kept for the next step and the motor values place the stimulus;
    // relocalizarMC makes the next blind-spot trial uncounted.
    const MotorValues m = FieldToMotors(m_settings, CoordinateMode::Exam, x, y);
    m_state.manchaCegaSalva = {x, y, 0.0};
    m_state.manchaCega = {double(m.motorH), double(m.motorV), double(m.foco)};
    m_state.relocalizarMC = true;
    return true;
}

void CatchTrials::StartFalsePositiveTrial() {
    m_state.ensaioFP = true;
    ++m_state.ensaiosFP;
    showCounter(ReliabilityCounter::FalsePositive, false);
}

void CatchTrials::startFalseNegativeTrial() {
    m_state.ensaioFN = true;
    // A trial counts while ensaiosFN has not passed intervaloFN, so with interval 10 counting
    // stops at 11 trials.
    m_fnTrialCounted = m_state.ensaiosFN <= m_state.intervaloFN;
    if (m_fnTrialCounted)
        ++m_state.ensaiosFN;
    showCounter(ReliabilityCounter::FalseNegative, false);
}

void CatchTrials::showCounter(ReliabilityCounter counter, bool withWarning) {
    int a = 0, b = 0;
    // Warns above 20% for fixation losses and above 33% otherwise: 3/12 fixation losses (25%)
    // warn, and so do 4/12 false positives (33.3%).
    double limit = 33.0;
    switch (counter) {
    case ReliabilityCounter::FixationLoss:
        a = m_state.perdasFixacao;
        b = m_state.ensaiosMC;
        limit = 20.0;
        break;
    case ReliabilityCounter::FalsePositive:
        a = m_state.positivosFP;
        b = m_state.ensaiosFP;
        break;
    case ReliabilityCounter::FalseNegative:
        a = m_state.positivosFN;
        b = m_state.ensaiosFN;
        break;
    }
    QString& text = m_counterText[std::size_t(counter)];
    text = QStringLiteral("%1/%2").arg(a).arg(b);
    m_screen.ShowCounterValue(counter, text);
    if (b > 0)
        m_screen.ShowCounterPercent(counter, QStringLiteral("(%1%)").arg(Nearest(100.0 * a / b)));
    if (withWarning)
        m_screen.ShowCounterWarning(counter, b > 0 && 100.0 * a / b > limit);
}
