#include "ui/exame/TfrmExameAndamento.h"

#include "core/VzError.h"
#include "engine/DeviceLink.h"
#include "engine/ExamRun.h"
#include "engine/SerialPort.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"
#include "exam/Vocabulario.h"
#include "records/TDNormalRef.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"
#include "setup/RunIndexCalculator.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScreenCentre.h"
#include "ui/exame/PainelProjecao.h"
#include "ui/exame/ProjecaoGeometria.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/video/TPainelVideo.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

// The window's life: its construction, the set-up when it is first shown, the start button and
// the watch over a line that makes no progress. Its layout, its technician's controls, its
// closing and saving, and what the run shows on it are in the files beside this one.

const QString TfrmExameAndamento::kSair = QStringLiteral("&Sair");
const QString TfrmExameAndamento::kCancelar = QStringLiteral("&Cancelar Exame");

namespace {

const QString kCarregando = QStringLiteral("Carregando parâmetros do exame...");

} // namespace

TfrmExameAndamento::TfrmExameAndamento(CurrentObjects& objects, std::unique_ptr<TEstadoExame> state,
                                       std::unique_ptr<TDataObject> dados, int idPaciente,
                                       int numFicha, QWidget* parent)
    : QDialog(parent), m_objects(objects), m_state(std::move(state)), m_dados(std::move(dados)),
      m_idPaciente(idPaciente), m_numFicha(numFicha) {
    montarTela();
    TBIniSettings& settings = m_objects.Settings();
    m_port = m_objects.NewSerialPort();
    m_port->setPortName(settings.GetSerialPort());
    TDMVovaveruze& dm = m_objects.DataModule();
    m_indices =
        std::make_unique<RunIndexCalculator>([&dm] { return std::make_unique<TDNormalRef>(dm); });
    m_link = std::make_unique<DeviceLink>(*m_state, settings, *m_port, *this);
    m_run =
        std::make_unique<ExamRun>(*m_state, settings, *m_link, *this, *m_dados, m_indices.get());
    // The run has stopped and the perimeter has taken its end commands.
    m_run->SetIdleCallback([this] {
        m_linhaLivre = true;
        atualizarControlesDaLinha();
        if (m_fecharPendente)
            QTimer::singleShot(0, this, [this] { fechar(); });
    });
    m_link->SetProgressObserver([this] { m_semProgresso.restart(); });
    m_lblNome->setText(m_dados->GetNomePaciente());
}

TfrmExameAndamento::~TfrmExameAndamento() {
    // The run and the link go before the port and the state they work on.
    m_run.reset();
    m_link.reset();
}

// Showing

void TfrmExameAndamento::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    FillScreen(*this);
    m_memInfo->clear();
    mostrarDados();
    RunGuarded([this] { m_video->Iniciar(m_objects.Settings(), m_objects.Video()); });
    RunGuarded([this] { iniciarLinha(); });
    atualizarControlesDaLinha();
    m_semProgresso.start();
    m_vigia->start();
}

void TfrmExameAndamento::mostrarDados() {
    const TDataObject& d = *m_dados;
    m_lblNome->setText(d.GetNomePaciente());
    m_lblValIdade->setText(d.GetIdade());
    m_lblValDtNasc->setText(d.GetDataNascimento());
    m_lblNomeResp->setText(d.GetResponsavel());
    m_lblValOlho->setText(d.GetNomeOlho());
    m_lblValLenteEnsaio->setText(d.GetLente());
    m_lblValAcuidade->setText(d.GetAcuidade());
    m_lblValDtExame->setText(d.GetData() + QStringLiteral("  ") + d.GetHora());
    m_lblPrograma->setText(ProgramNameFromIndex(m_state->exame.programa) + QStringLiteral(" - ") +
                           m_state->exame.estrategia);
    // A blank picture of the exam's grid until the first phase draws its own.
    try {
        m_projecao.Preparar(m_imgProj->Quadrado().size(), *m_state, false);
        m_imgProj->Mostrar(m_projecao.Imagem());
    } catch (const VzError&) {
        // The start of the run reports what is wrong with the program.
    }
}

// The set-up handshake: the port, then the set-up frames one by one; the instrument's status
// to the last one makes the start button available.
void TfrmExameAndamento::iniciarLinha() {
    const QString porta = SettingsRange::Text(m_objects.Settings(), TBIniSettings::SerialPort,
                                              QStringLiteral("o dispositivo serial do perímetro"));
    if (!m_link->OpenPort(porta))
        return;
    SetExamStatus(kCarregando);
    m_link->QueueSetUp(*m_dados);
    m_run->PrepareRun();
    m_link->SendNextQueued();
}

// Buttons

void TfrmExameAndamento::iniciarPausar() {
    if (m_run->StartCaption() == ExamRun::kIniciar) {
        // Where the live drawing needs the personal program's range, nothing starts without it.
        ProjecaoGeometria::Grade(m_state->exame.programa, false, m_state->faixaPersonalizado);
        linhaOcupada();
        m_faseIniciada = true;
        try {
            m_run->StartButton();
        } catch (...) {
            // Nothing was sent: the operator may start again once the cause is mended.
            m_faseIniciada = m_state->emExecucao;
            m_linhaLivre = !m_state->emExecucao;
            atualizarControlesDaLinha();
            throw;
        }
        return;
    }
    m_run->StartButton();
}

void TfrmExameAndamento::relocalizarMC() {
    m_run->RelocateBlindSpot();
}

void TfrmExameAndamento::mostrarDuracao() {
    m_lblValDuracao->setText(m_duracao.Text());
}

// Progress

void TfrmExameAndamento::SetLimiteSemProgresso(int ms) {
    m_limiteSemProgresso = ms;
    m_vigia->setInterval(std::clamp(ms / 4, 1, 1000));
}

// The set-up (or a calibration) is on the line, or a run presents stimuli. A run that has
// stopped only waits for its end commands, which the exit button does not wait for long.
bool TfrmExameAndamento::esperandoPerimetro() const {
    // A closing window waits for the end commands a short while of its own.
    if (m_fechando || m_fecharPendente || !m_port->isOpen())
        return false;
    if (m_state->emExecucao)
        return true;
    return !m_linhaLivre && !m_faseIniciada;
}

// As the headless run, silence is no progress rather than no bytes. The operator sees why on
// the status bar and is asked what the exit button asks: cancel the run, or leave a set-up.
void TfrmExameAndamento::vigiarProgresso() {
    // The patient holding the pause button, or a question the operator has not answered yet,
    // is a wait that is right.
    if (!esperandoPerimetro() || m_pnlAviso->isVisible() || m_perguntas > 0) {
        m_semProgresso.restart();
        return;
    }
    if (m_semProgresso.elapsed() <= m_limiteSemProgresso)
        return;
    SetExamStatus(QStringLiteral("O exame não progrediu por %1 s: o perímetro não responde como "
                                 "deveria.")
                      .arg(double(m_limiteSemProgresso) / 1000.0));
    ++m_perguntas;
    try {
        sair();
    } catch (...) {
        --m_perguntas;
        m_semProgresso.restart();
        throw;
    }
    --m_perguntas;
    m_semProgresso.restart();
}
