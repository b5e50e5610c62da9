/*
 * Runs exams against a simulated perimeter session that the fixture owns. The constructor makes
 * the session and registers a factory with the exam devices, so each window gets a PortaSimulada
 * bound to it and the synthetic camera. Preparar turns a set of choices and the first
 * demonstration patient and doctor into the exam state and data through NovoExame::Preparar.
 * Janela hands these to a shown exam window, Pronta waits for its set-up, and Exames counts that
 * patient's saved exams.
 */
#include "ExameFixture.h"

#include "engine/UConstantes.h"
#include "exam/Vocabulario.h"
#include "records/TBDate.h"
#include "records/TDataSet.h"
#include "setup/NovoExame.h"
#include "setup/TNDataObject.h"
#include "ui/exame/TfrmExameAndamento.h"

#include <QPushButton>

// The session must exist before the lambda runs, since the lambda dereferences m_sessao. Each port
// binds to the session current when a window asks for its port, so a later Simulador call affects
// only windows made afterwards.
ExameTest::ExameTest() {
    Simulador(OpcoesNormais());
    objects.SetExamDevices(
        [this]() -> std::unique_ptr<SerialPort> {
            auto porta = std::make_unique<PortaSimulada>(*m_sessao);
            // This pointer does not own the port; the window owns it, and Porta() is usable only
            // while that window lives.
            m_porta = porta.get();
            return porta;
        },
        &camera);
}

ExameTest::~ExameTest() = default;

SimOptions ExameTest::OpcoesNormais() const {
    SimOptions o;
    o.patient = PatientKind::Normal;
    // This age matches the "73" that Preparar writes as the patient's age.
    o.age = 73;
    o.speed = SimSpeed::Fast;
    o.deterministic = true;
    return o;
}

void ExameTest::Simulador(SimOptions opcoes) {
    m_sessao = std::make_unique<SimSession>(opcoes, db.Home().path(), 7);
}

void ExameTest::Preparar(const Escolhas& e, TEstadoExame& state, TDataObject& dados) {
    TNDataObject n;
    n.SetIdPaciente(pacientes.first());
    n.SetNomePaciente(QString::fromUtf8(DemoRows::kPacientes.first().nome));
    n.SetIdade(QStringLiteral("73"));
    n.SetDataNascimento(QString::fromUtf8(DemoRows::kPacientes.first().nascimento));
    n.SetResponsavel(QString::fromUtf8(DemoRows::kMedicos.first().nome));
    n.SetNomeOlho(e.olho);
    // The index is the position of the eye's name in the vocabulary list; a name not in the list
    // gives -1.
    n.SetOlho(int(ListaVocabulario(Vocabulario::Olho).indexOf(e.olho)));
    n.SetNomePrograma(e.programa);
    n.SetPrograma(NovoExame::IndicePrograma(e.programa));
    n.SetEstrategia(e.estrategia);
    n.SetMonitoramento(e.monitoramento);
    n.SetAlvoFixacao(e.alvo);
    n.SetIdxLimiarFoveal(e.foveal);
    n.SetFlutuacao(e.flutuacao);
    n.SetTamEstimulo(QStringLiteral("III"));
    n.SetCorEstimulo(QStringLiteral("Branca"));
    n.MontarLente();
    n.MontarAcuidade();
    TBDate hoje;
    n.SetData(hoje.DataHoje());
    n.SetHora(hoje.HoraAgora());
    NovoExame::Preparar(n, std::nullopt, objects.Settings(), state, dados);
}

std::unique_ptr<TfrmExameAndamento> ExameTest::Janela(const Escolhas& e) {
    auto state = std::make_unique<TEstadoExame>();
    auto dados = std::make_unique<TDataObject>();
    Preparar(e, *state, *dados);
    auto janela = std::make_unique<TfrmExameAndamento>(objects, std::move(state), std::move(dados),
                                                       pacientes.first(),
                                                       DemoRows::kPacientes.first().numFicha);
    // Shown, but nothing the line brings has been handled yet.
    janela->show();
    return janela;
}

// This uses Esperar's default of 20000 ms and returns false if the button is still disabled when
// that time is up.
bool ExameTest::Pronta(TfrmExameAndamento& janela) {
    return Esperar(
        [&] { return GuiDriver::Find<QPushButton>(janela, "spbIniciarPausar").isEnabled(); });
}

int ExameTest::Exames() {
    // The count covers only the first demonstration patient, so a test can compare it before and
    // after a save.
    TDataSet contagem(dm(), QStringLiteral("contagem"),
                      QStringLiteral("SELECT COUNT(*) AS N FROM EXAME WHERE IDPACIENTE = :ID"));
    contagem.SetParam(QStringLiteral("ID"), pacientes.first());
    contagem.Open();
    return contagem.AsInteger(QStringLiteral("N"));
}
