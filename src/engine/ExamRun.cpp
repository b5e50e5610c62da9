#include "engine/ExamRun.h"

#include "core/AppHome.h"
#include "core/Convert.h"
#include "core/Nearest.h"
#include "core/VzError.h"
#include "engine/CommandLog.h"
#include "engine/DeviceFrames.h"
#include "engine/ElapsedCounter.h"
#include "engine/ExamScreen.h"
#include "engine/FieldToMotors.h"
#include "engine/RunSettings.h"
#include "engine/UEstrategias.h"
#include "engine/UFuncoes.h"
#include "exam/PointListText.h"
#include "exam/TDataObject.h"
#include "settings/TBIniSettings.h"

#include <QDir>
#include <algorithm>
#include <limits>
#include <set>

namespace {

const QString kFinished = QStringLiteral("=");
const QString kLimiarCompleto = QStringLiteral("Limiar Completo");
const QString kLimiarRapido = QStringLiteral("Limiar Rápido");
const QString kLimiarRapido2 = QStringLiteral("LimiarRapido2");
const QString kScreening = QStringLiteral("Screening");
const QString kSair = QStringLiteral("&Sair");
const QString kEmAndamento = QStringLiteral("Exame em andamento...");
const QString kCancelado = QStringLiteral("Exame cancelado!");

// The blind-spot search: half-width of the searched box and step, in degrees.
constexpr double kSearchWidth = 10.0;
constexpr double kSearchStep = 2.0;
constexpr double kBlindSpotY = -1.5;

bool isFastStrategy(const QString& estrategia) {
    return estrategia == kLimiarRapido || estrategia == kLimiarRapido2;
}

int counterIndex(ReliabilityCounter counter) {
    return static_cast<int>(counter);
}

// Shows a scope's wait window for as long as it lasts.
class WaitWindowScope {
public:
    explicit WaitWindowScope(ExamScreen& screen) : m_screen(screen) { m_screen.ShowWaitWindow(); }
    ~WaitWindowScope() { m_screen.HideWaitWindow(); }
    WaitWindowScope(const WaitWindowScope&) = delete;
    WaitWindowScope& operator=(const WaitWindowScope&) = delete;

private:
    ExamScreen& m_screen;
};

} // namespace

const QString ExamRun::kIniciar = QStringLiteral("&Iniciar Exame");
const QString ExamRun::kPausar = QStringLiteral("&Pausar Exame");
const QString ExamRun::kContinuar = QStringLiteral("&Continuar Exame");

ExamRun::ExamRun(TEstadoExame& state, const TBIniSettings& settings, DeviceLink& link,
                 ExamScreen& screen, TDataObject& dados, IndexCalculator* indices,
                 std::uint64_t seed)
    : m_state(state), m_settings(settings), m_link(link), m_screen(screen), m_dados(dados),
      m_indices(indices), m_random(seed), m_startCaption(kIniciar) {
    m_counterText.fill(QStringLiteral("0"));
    m_link.SetListener(this);
}

ExamRun::~ExamRun() {
    m_link.SetListener(nullptr);
}

// Set-up

void ExamRun::PrepareRun() {
    const int programa = m_state.exame.programa;
    const QString& e = m_state.exame.estrategia;
    m_state.faseSementes =
        programa != kMacula && programa != kLimiarFoveal &&
        (e == kLimiarCompleto || e == QLatin1String("BuscaB") || e == QLatin1String("step3"));
    m_state.monitorarMC = m_state.exame.monitoramento == QLatin1String("Mancha Cega");
    for (const QString& frame : DeviceLink::RunSetUpFrames(m_state.exame))
        m_link.QueueCommand(frame);
}

void ExamRun::StartButton() {
    if (m_startCaption == kIniciar) {
        StartPhase();
        return;
    }
    if (!m_state.emExecucao)
        return;
    m_state.pausaPedida = true;
    m_screen.PauseDuration();
    setStartCaption(kContinuar, true);
    m_screen.SetExamStatus(QStringLiteral("Exame em \"pausa\". Clique em Continuar Exame para "
                                          "prosseguir ou em Cancelar Exame para cancelar..."));
}

void ExamRun::StartPhase() {
    const bool foveal = FovealPhase();
    const int programa = foveal ? int(kLimiarFoveal) : int(m_state.exame.programa);
    const int olho = foveal ? 0 : int(m_state.exame.olho);
    const QString fonte = foveal ? QString() : m_state.exame.estrategia;

    // Everything that can fail comes first, so that a failure leaves the run as it was.
    const int intensidadeMC = RunSettings::IntensidadeMCFromFile(m_settings);
    std::vector<QPoint> coordenadas;
    if (!foveal) {
        coordenadas =
            ReadGridCoordinates(ReadProgramFile(ProgramFilePath(m_state, programa, olho)));
        // The earlier exam stands in for the program's lines: a text of another length would
        // give a result that cannot be saved.
        if (isFastStrategy(fonte) && m_state.exame.pontosAnteriores &&
            std::size_t(m_state.exame.pontosAnteriores->size()) != coordenadas.size())
            throw VzError(QStringLiteral("O exame anterior tem %1 pontos e o programa de teste %2.")
                              .arg(m_state.exame.pontosAnteriores->size())
                              .arg(coordenadas.size()));
    }
    LoadTestProgram(m_state, m_settings, programa, olho, fonte);
    SaveLines(QDir(AppHome::workFolder()).filePath(QStringLiteral("ArrayGExame.txt")), {});

    m_state.coordenadas = std::move(coordenadas);
    m_state.projecoes = 0;
    m_state.limiaresFeitos = 0;
    m_state.redeterminacoes = 0;
    m_state.limiaresEsperados = 0;
    m_state.ensaiosMC = m_state.perdasFixacao = 0;
    m_state.ensaiosFP = m_state.positivosFP = 0;
    m_state.ensaiosFN = m_state.positivosFN = 0;
    m_state.intervaloFN = 0;
    m_state.pontoFN = 0;
    m_state.posicao = 0;
    m_state.pontoAtual = 0;
    m_state.sementes.fill(std::nullopt);
    m_state.filaFN.clear();
    m_state.emExecucao = true;
    m_state.concluido = m_state.salvo = false;
    m_state.relocalizarMC = m_state.mcLocalizada = false;
    m_state.primeiroFoveal = true;
    m_state.intensidadeMC = intensidadeMC;

    const int n = int(m_state.pontos.size());
    if (foveal) {
        m_state.limiaresEsperados = n;
    } else {
        buildPresentationOrder();
        markRedeterminations();
        prepareFalseNegativePool();
    }
    m_screen.PrepareLiveImage(m_state, foveal);

    m_state.pontoAtual = m_state.ordem.empty() ? 0 : m_state.ordem[0];
    m_link.SendPresentation({PresentationKind::Ordinary, m_state.pontoAtual, 0, 0});

    m_screen.SetExamStatus(foveal ? QStringLiteral("Determinando Limiar Foveal...") : kEmAndamento);
    for (ReliabilityCounter c :
         {ReliabilityCounter::FixationLoss, ReliabilityCounter::FalsePositive,
          ReliabilityCounter::FalseNegative}) {
        m_counterText[counterIndex(c)] = QStringLiteral("0/0");
        m_screen.ShowCounterValue(c, m_counterText[counterIndex(c)]);
    }
    m_screen.ShowPresentationCount(0);
    m_screen.ShowThresholdCount(QStringLiteral("0"));
    m_screen.SetExitButton(QStringLiteral("&Cancelar Exame"), true);
    setStartCaption(kPausar, true);
    m_screen.HideNotice();
    m_progress = 0;
    m_progressMax = foveal ? m_state.limiaresEsperados : m_state.limiaresEsperados + 2;
    m_screen.SetProgress(m_progress, m_progressMax);
    m_screen.ResetDuration();
    m_screen.StartDuration();
}

std::vector<int> ExamRun::SeedPoints() const {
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

void ExamRun::buildPresentationOrder() {
    const int n = int(m_state.pontos.size());
    std::vector<bool> placed(std::size_t(n), false);
    int next = 0;
    const std::vector<int> seeds = SeedPoints();
    while (!seeds.empty() && next < 4) {
        const int s = seeds[std::size_t(m_random.Below(4))];
        if (!placed[std::size_t(s)]) {
            placed[std::size_t(s)] = true;
            m_state.ordem[std::size_t(next++)] = s;
        }
    }
    placeZones(placed, next);
}

// The centre first with about two mid-zone points in every nine, then the mid zone and the
// periphery two to one, then the rest of the periphery.
void ExamRun::placeZones(std::vector<bool>& placed, int next) {
    std::array<std::vector<int>, 3> zones;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i])
            zones[std::clamp(int(m_state.pontos[i].zona), 1, 3) - 1].push_back(int(i));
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

std::vector<int> ExamRun::RedeterminedPoints(int programa, int olho) {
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

void ExamRun::markRedeterminations() {
    const int n = int(m_state.pontos.size());
    // A screening point is seen or not seen once: there is nothing to determine again, and a
    // point marked for it would be saved as two determinations it never had.
    if (!m_state.flutuacaoLigada || m_state.exame.estrategia == kScreening) {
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

void ExamRun::prepareFalseNegativePool() {
    m_state.intervaloFN =
        m_state.exame.programa == kMacula ? m_random.Below(7) : 8 + m_random.Below(13);
    const int poolSize =
        m_state.intervaloFN > 0 ? int(m_state.pontos.size()) / m_state.intervaloFN : 0;
    m_state.filaFN.assign(std::size_t(poolSize), kEmptyPoolSlot);
}

// Answers

void ExamRun::HandleAnswer(int value) {
    m_screen.SetCommunicationStatus(QStringLiteral("Analisando resposta do paciente..."));
    m_screen.AppendMemo1(QString::number(value));
    if (value == kNaoVisto || value == kVisto) {
        // An answer that arrives after the run stopped (the presentation in flight when the
        // operator or the patient cancelled) belongs to no exam any more.
        if (m_state.emExecucao) {
            try {
                applyAnswer(value);
            } catch (const std::exception& e) {
                // The instrument has shown the stimulus and answered; asking it again would
                // get no answer. The trial or step is left out and the exam goes on.
                logRunError(QStringLiteral("Resposta %1 descartada: %2")
                                .arg(value)
                                .arg(QString::fromStdString(e.what())));
            }
        }
    } else if (value == 4) {
        m_link.AppendCommandLog(QStringLiteral("Comando desconhecido!"));
        return;
    }
    try {
        chooseNext();
    } catch (const std::exception& e) {
        // Nothing went out, so nothing would come back: the exam cannot go on.
        stopOnFailure(QString::fromStdString(e.what()));
    }
}

void ExamRun::applyAnswer(int value) {
    const bool seen = value == kVisto;
    if (m_state.ensaioMC)
        blindSpotAnswer(seen);
    else if (m_state.ensaioFP)
        falsePositiveAnswer(seen);
    else if (m_state.ensaioFN)
        falseNegativeAnswer(seen);
    else
        strategyAnswer(value);
}

void ExamRun::logRunError(const QString& line) {
    m_link.AppendCommandLog(line);
    m_screen.AppendMemo1(line);
}

void ExamRun::stopOnFailure(const QString& why) {
    logRunError(QStringLiteral("Exame interrompido: ") + why);
    m_screen.Ask(why + QStringLiteral(" O exame foi cancelado."), QStringLiteral("Erro"),
                 MessageService::Buttons::Ok, MessageService::Icon::Error);
    if (m_state.emExecucao)
        CancelRun();
    if (m_state.cancelamentoPendente)
        sendEndOfCancellation();
}

void ExamRun::strategyAnswer(int value) {
    const int ponto = m_state.pontoAtual;
    if (ponto < 0 || ponto >= int(m_state.pontos.size()))
        throw VzError(QStringLiteral("Ponto %1 fora do programa de teste.").arg(ponto));
    const QString& estrategia = m_state.exame.estrategia;
    const TMatExame& before = m_state.pontos[std::size_t(ponto)];
    const bool firstPresentationFinish = estrategia == kLimiarRapido2 && before.primeira == 1 &&
                                         value == kVisto && before.nivel != 0;
    const bool foveal = FovealPhase();
    const bool screening = estrategia == kScreening;

    if (StepStrategy(m_state, ponto, value)) {
        ++m_state.limiaresFeitos;
        if (!screening)
            m_screen.ShowThresholdCount(
                QStringLiteral("%1/%2").arg(m_state.limiaresFeitos).arg(m_state.limiaresEsperados));
        // The seed points' first thresholds only seed their quadrants: a point is re-determined
        // once the seed phase is over.
        if (m_state.flutuacaoLigada && !foveal && !m_state.faseSementes && !screening)
            RestartForRedetermination(m_state, ponto);
        // Only a finished threshold goes into the pool: the seed points' first thresholds are
        // reopened when the seed phase ends, and a re-determined point reopens at once.
        if (!screening && !firstPresentationFinish && !foveal && !m_state.faseSementes &&
            m_state.pontos[std::size_t(ponto)].status == kFinished)
            fillFalseNegativePool(ponto);
        m_screen.DrawPointValue(m_state, ponto, foveal);
        m_screen.SetProgress(++m_progress, m_progressMax);
    }
    appendResult(estrategia);
}

void ExamRun::fillFalseNegativePool(int ponto) {
    const int poolSize = int(m_state.filaFN.size());
    TMatExame& p = m_state.pontos[std::size_t(ponto)];
    if (m_state.intervaloFN <= 0 || poolSize < 1 || p.naFilaFN != 0)
        return;
    const int slot =
        ((m_state.limiaresFeitos - m_state.redeterminacoes) % poolSize + poolSize) % poolSize;
    m_state.filaFN[std::size_t(slot)] = ponto;
    p.naFilaFN = 1;
    if (slot == 0) {
        // A slot not filled yet starts no check.
        const int chosen = m_state.filaFN[std::size_t(m_random.Below(poolSize))];
        if (chosen == kEmptyPoolSlot || m_state.pontos[std::size_t(chosen)].status != kFinished)
            return;
        m_state.pontoFN = chosen;
        startFalseNegativeTrial();
    }
}

// Choosing the next presentation

void ExamRun::chooseNext() {
    if (!m_state.emExecucao) {
        if (m_state.cancelamentoPendente)
            sendEndOfCancellation();
        else if (m_onIdle)
            m_onIdle();
        return;
    }
    const bool foveal = FovealPhase();
    const int cadence = m_state.monitorarMC && m_state.faseSementes ? 4 : 25;
    if ((m_state.projecoes > 0 && m_state.projecoes % cadence == 0 && m_state.monitorarMC &&
         !foveal) ||
        m_state.relocalizarMC) {
        startBlindSpotTrial();
        m_screen.EnableRelocateBlindSpot();
    } else {
        if (!advanceToNextPoint())
            return;
        if (m_state.projecoes > 0 && m_state.projecoes % 33 == 0)
            startFalsePositiveTrial();
    }
    m_link.SendPresentation(nextPresentation());
}

bool ExamRun::anyUnfinishedPoint() const {
    return std::any_of(m_state.pontos.begin(), m_state.pontos.end(),
                       [](const TMatExame& p) { return p.status != kFinished; });
}

// Moves along the presentation order to the next unfinished point; false when the phase has
// ended instead.
bool ExamRun::advanceToNextPoint() {
    const int n = int(m_state.pontos.size());
    const QString& estrategia = m_state.exame.estrategia;
    const bool windows =
        estrategia != kScreening && estrategia != kLimiarRapido && estrategia != kLimiarRapido2;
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
        if (m_state.limiaresFeitos == m_state.limiaresEsperados || !anyUnfinishedPoint()) {
            endPhase();
            return false;
        }
    }
    endPhase();
    return false;
}

Presentation ExamRun::nextPresentation() const {
    Presentation p;
    p.pontoAtual = m_state.pontoAtual;
    p.pontoFN = m_state.pontoFN;
    p.intensidadeMC = m_state.intensidadeMC;
    // The trial whose answer comes first decides the stimulus, so that its position and its
    // brightness belong to the same trial.
    if (m_state.ensaioMC)
        p.kind = PresentationKind::BlindSpot;
    else if (m_state.ensaioFP)
        p.kind = PresentationKind::FalsePositive;
    else if (m_state.ensaioFN)
        p.kind = PresentationKind::FalseNegative;
    else
        p.kind = PresentationKind::Ordinary;
    return p;
}

// End of a phase

void ExamRun::endPhase() {
    // A false-negative trial started by the last point was never presented.
    if (m_state.ensaioFN) {
        m_state.ensaioFN = false;
        if (m_fnTrialCounted)
            --m_state.ensaiosFN;
        showCounter(ReliabilityCounter::FalseNegative, false);
    }
    if (FovealPhase())
        endFovealPhase();
    else
        endRun();
}

void ExamRun::endFovealPhase() {
    appendResult(QStringLiteral("Entrou"));
    const int nivel = m_state.pontos.empty() ? 0 : m_state.pontos[0].nivel;
    m_state.exame.limiarFoveal = static_cast<std::uint8_t>(std::max(nivel, 0));
    m_fovealText = QString::number(m_state.exame.limiarFoveal);
    m_screen.ShowFovealThreshold(m_fovealText);
    if (m_state.primeiroFoveal) {
        m_state.primeiroFoveal = false;
        m_link.SendFrame(FixationCommand(FixationMoment::AfterFovealPhase, m_state.exame));
        return;
    }
    const MessageService::Answer answer = m_screen.Ask(
        QStringLiteral("Determinação de limiar foveal concluída.Pressione o botão OK para "
                       "continuar ou Cancelar para cancelar o exame."),
        QStringLiteral("Aviso"), MessageService::Buttons::OkCancel, MessageService::Icon::Warning);
    if (answer != MessageService::Answer::Ok) {
        CancelRun();
        // Nothing is in flight any more: no answer would come to carry the end commands.
        sendEndOfCancellation();
        return;
    }
    m_state.exame.faseFoveal = 0;
    PrepareRun();
    setStartCaption(kIniciar, true);
    try {
        StartButton();
    } catch (const VzError& e) {
        // As a press of the start button would: the operator is told and may start again.
        m_state.emExecucao = false;
        m_screen.Ask(e.message(), QStringLiteral("Erro"), MessageService::Buttons::Ok,
                     MessageService::Icon::Error);
    }
}

void ExamRun::endRun() {
    m_screen.SetProgress(m_progressMax, m_progressMax);
    m_state.emExecucao = false;
    m_state.concluido = true;
    // One command at a time: "s" and then "R" go out each after the status of the one before.
    m_link.SendCommand(QStringLiteral("b"), 500);
    m_link.QueueCommand(QStringLiteral("s+0000"));
    m_screen.PauseDuration();
    setStartCaption(m_startCaption, false);
    m_screen.EnableSave(true);
    m_screen.SetExitButton(kSair, true);
    m_screen.SetExamStatus(QStringLiteral("Exame concluído!"));
    m_state.exame.totalProjecoes = static_cast<std::int16_t>(
        std::min<std::int32_t>(m_state.projecoes, std::numeric_limits<std::int16_t>::max()));
    m_link.QueueCommand(QStringLiteral("R+0000"));

    RunIndices indices;
    if (m_indices) {
        try {
            indices = m_indices->Calculate(m_state);
        } catch (const std::exception&) {
            // The exam is complete and can still be saved without its indices.
            indices = RunIndices{};
            MessageService::inform(QStringLiteral("ERRO"));
        }
    }
    m_state.exame.md = indices.md;
    m_state.exame.psd = indices.psd;
    m_state.exame.sf = indices.sf;
    m_state.exame.cpsd = indices.cpsd;

    fillDataObject();
    try {
        BuildPointListText();
    } catch (const VzError& e) {
        // The save refuses a text without one line per point; the operator learns why now.
        m_screen.Ask(e.message(), QStringLiteral("Erro"), MessageService::Buttons::Ok,
                     MessageService::Icon::Error);
    }
}

void ExamRun::fillDataObject() {
    const TExame& e = m_state.exame;
    m_dados.SetPf(CounterText(ReliabilityCounter::FixationLoss));
    m_dados.SetFp(CounterText(ReliabilityCounter::FalsePositive));
    m_dados.SetFn(CounterText(ReliabilityCounter::FalseNegative));
    m_dados.SetLimiarFovealTexto(m_fovealText);
    m_dados.SetDuracao(ElapsedCounter::ToTime(m_screen.DurationText()));
    m_dados.SetRxEsf(e.rxEsf);
    m_dados.SetRxCil(e.rxCil);
    m_dados.SetRxEixo(e.rxEixo);
    m_dados.SetDiamPup(e.diamPup);
    m_dados.SetTotalPontos(e.totalProjecoes);
    m_dados.SetMd(e.md);
    m_dados.SetPsd(e.psd);
    m_dados.SetSf(e.sf);
    m_dados.SetCpsd(e.cpsd);
    m_dados.SetResultado(m_resultado);
}

QStringList ExamRun::BuildPointListText() {
    {
        WaitWindowScope wait(m_screen);
        m_resultado.clear();
        m_screen.SetResultText(m_resultado);
        m_dados.SetResultado(m_resultado);
        m_resultado = ::BuildPointListText(m_state.pontos, m_state.coordenadas);
        m_screen.SetResultText(m_resultado);
        m_dados.SetResultado(m_resultado);
    }
    m_screen.SetExitButton(kSair, true);
    return m_resultado;
}

// Cancelling, pausing, interruptions

void ExamRun::CancelRun() {
    m_state.emExecucao = false;
    m_state.cancelamentoPendente = true;
    m_screen.PauseDuration();
    m_screen.SetExitButton(kSair, true);
    m_screen.SetExamStatus(kCancelado);
    setStartCaption(m_startCaption, false);
}

void ExamRun::sendEndOfCancellation() {
    m_link.SendCommand(QStringLiteral("b"), 1000);
    m_link.QueueCommand(QStringLiteral("s+0000"));
    m_screen.SetCommunicationStatus(
        QStringLiteral("Comunicação interrompida devido ao cancelamento do exame."));
    m_state.cancelamentoPendente = false;
}

// The reply that opened the dialog is handled once it closes: left aside, it would leave the
// instrument waiting for a "Valido" or the next command, and the exam would stall.
bool ExamRun::PauseDialog() {
    setStartCaption(kContinuar, true);
    m_state.pausaPedida = false;
    const MessageService::Answer answer = m_screen.Ask(
        QStringLiteral("Para continuar o exame clique no botão OK. Para cancelar o exame clique "
                       "no botão Cancelar."),
        QStringLiteral("Aviso"), MessageService::Buttons::OkCancel, MessageService::Icon::Warning);
    if (answer != MessageService::Answer::Ok) {
        m_state.emExecucao = false;
        CancelRun();
        return true;
    }
    m_screen.ResumeDuration();
    m_screen.SetExamStatus(kEmAndamento);
    setStartCaption(kPausar, true);
    return true;
}

void ExamRun::PatientInterrupt(int digit) {
    switch (digit) {
    case 0:
        m_screen.HideNotice();
        m_screen.ResumeDuration();
        break;
    case 1:
        m_screen.ShowNotice(QStringLiteral("Exame interrompido temporariamente pelo paciente!"),
                            145);
        m_screen.PauseDuration();
        break;
    case 2:
        m_state.emExecucao = false;
        m_cancelledByPatient = true;
        m_screen.ShowNotice(QStringLiteral("Exame cancelado pelo paciente!"), 88);
        m_screen.PauseDuration();
        setStartCaption(m_startCaption, false);
        m_screen.SetExitButton(kSair, true);
        m_screen.SetExamStatus(kCancelado);
        break;
    default:
        break;
    }
}

void ExamRun::RelocateBlindSpot() {
    m_state.relocalizarMC = true;
    m_state.mcLocalizada = false;
}

// Catch trials

void ExamRun::startBlindSpotTrial() {
    m_state.ensaioMC = true;
    if (m_state.relocalizarMC)
        m_state.relocalizarMC = false;
    else
        ++m_state.ensaiosMC;
    // Its "X" goes out with the presentation, once: a second one would be a second command in
    // flight, and its status would move the presentation a step ahead of the instrument.
    m_link.QueueFirst(StimulusCode(m_state.exame.tamEstimulo, m_state.exame.corEstimulo));
    showCounter(ReliabilityCounter::FixationLoss, false);
}

void ExamRun::blindSpotAnswer(bool seen) {
    m_state.ensaioMC = false;
    if (seen && m_state.mcLocalizada) {
        ++m_state.perdasFixacao;
    } else if (seen) {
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
bool ExamRun::moveBlindSpot() {
    const double c = m_state.exame.olho == 0 ? 15.5 : -15.5;
    const double k = kBlindSpotY;
    double x = m_state.manchaCegaSalva[0];
    double y = m_state.manchaCegaSalva[1];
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
    const MotorValues m = FieldToMotors(m_settings, CoordinateMode::Exam, x, y);
    m_state.manchaCegaSalva = {x, y, 0.0};
    m_state.manchaCega = {double(m.motorH), double(m.motorV), double(m.foco)};
    m_state.relocalizarMC = true;
    return true;
}

void ExamRun::startFalsePositiveTrial() {
    m_state.ensaioFP = true;
    ++m_state.ensaiosFP;
    showCounter(ReliabilityCounter::FalsePositive, false);
}

void ExamRun::falsePositiveAnswer(bool seen) {
    m_state.ensaioFP = false;
    if (seen)
        ++m_state.positivosFP;
    showCounter(ReliabilityCounter::FalsePositive, true);
}

void ExamRun::startFalseNegativeTrial() {
    m_state.ensaioFN = true;
    m_fnTrialCounted = m_state.ensaiosFN <= m_state.intervaloFN;
    if (m_fnTrialCounted)
        ++m_state.ensaiosFN;
    showCounter(ReliabilityCounter::FalseNegative, false);
}

void ExamRun::falseNegativeAnswer(bool seen) {
    m_state.ensaioFN = false;
    // A trial past the counted ones is not counted on either side, so the counter never shows
    // more misses than trials.
    if (!seen && m_fnTrialCounted &&
        m_state.pontos[std::size_t(m_state.pontoFN)].nivelAnterior != 0)
        ++m_state.positivosFN;
    showCounter(ReliabilityCounter::FalseNegative, true);
}

// Displays

QString ExamRun::CounterText(ReliabilityCounter counter) const {
    return m_counterText[counterIndex(counter)];
}

void ExamRun::showCounter(ReliabilityCounter counter, bool withWarning) {
    int a = 0, b = 0;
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
    QString& text = m_counterText[counterIndex(counter)];
    text = QStringLiteral("%1/%2").arg(a).arg(b);
    m_screen.ShowCounterValue(counter, text);
    if (b > 0)
        m_screen.ShowCounterPercent(counter, QStringLiteral("(%1%)").arg(Nearest(100.0 * a / b)));
    if (withWarning)
        m_screen.ShowCounterWarning(counter, b > 0 && 100.0 * a / b > limit);
}

void ExamRun::setStartCaption(const QString& caption, bool enabled) {
    m_startCaption = caption;
    m_screen.SetStartButton(caption, enabled);
}

void ExamRun::appendResult(const QString& line) {
    m_resultado.append(line);
    m_screen.AppendResult(line);
}
