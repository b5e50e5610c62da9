#include "ui/exame/TfrmExameAndamento.h"

#include "core/MessageService.h"
#include "core/VzError.h"
#include "engine/DeviceLink.h"
#include "engine/ExamRun.h"
#include "engine/SerialPort.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"
#include "records/GravarExame.h"
#include "records/TBPaciente.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/video/TPainelVideo.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTimer>

// Leaving the window: the exit button's questions, the cancel of a run, the save of a finished
// exam, and a close that waits for the perimeter to take the end commands.

void TfrmExameAndamento::sair() {
    const auto pergunta = [](const QString& texto) {
        return MessageService::current().show(texto, QStringLiteral("Aviso"),
                                              MessageService::Buttons::YesNo,
                                              MessageService::Icon::Question);
    };
    if (m_spbSair->text() != kSair) {
        if (pergunta(QStringLiteral("Deseja realmente cancelar o teste?")) !=
                MessageService::Answer::Yes ||
            m_spbSair->text() == kSair) // the run ended while the question was open
            return;
        SetExamStatus(QStringLiteral("Cancelando exame... Aguarde!"));
        m_run->CancelRun();
        return;
    }
    if (m_state->concluido && !m_state->salvo) {
        if (pergunta(QStringLiteral("O exame ainda não foi salvo! Deseja salvá-lo agora?")) ==
                MessageService::Answer::Yes &&
            !salvar())
            return; // an exam that could not be saved is not thrown away with the window
        fecharQuandoLivre();
        return;
    }
    if (pergunta(QStringLiteral("Deseja realmente sair do teste?")) == MessageService::Answer::Yes)
        fecharQuandoLivre();
}

bool TfrmExameAndamento::salvar() {
    const QString problema = QStringLiteral("Problemas no salvamento do arquivo");
    const auto recusar = [&](const QString& motivo) {
        MessageService::current().show(problema + QStringLiteral("\n\n") + motivo,
                                       QStringLiteral("Erro"), MessageService::Buttons::Ok,
                                       MessageService::Icon::Error);
        m_spbSalvarExame->setEnabled(!m_state->salvo && m_state->concluido);
        return false;
    };
    if (!m_state->concluido || m_state->salvo)
        return m_state->salvo;
    try {
        const QStringList linhas = m_run->BuildPointListText();
        if (linhas.size() != qsizetype(m_state->pontos.size()))
            return recusar(QStringLiteral("O resultado tem %1 linhas para %2 pontos.")
                               .arg(linhas.size())
                               .arg(m_state->pontos.size()));
        // The patient list comes back to the patient it stood on.
        TBPaciente* paciente = m_objects.PacienteAtual();
        if (paciente)
            paciente->SaveBookmark();
        m_idSalvo = GravarExame(m_objects.DataModule(), *m_dados, m_idPaciente, m_numFicha);
        m_state->salvo = true;
        SetExamStatus(QStringLiteral("Exame salvo!"));
        m_objects.CommitAndReopenBrowse();
        if (paciente)
            paciente->GotoBookmark();
        // After the reopening, which puts every list back on its first row.
        try {
            AtualizarListaExames(m_objects.DataModule(), m_idSalvo);
        } catch (const VzError& e) {
            MessageService::error(e.message());
        }
    } catch (const std::exception& e) {
        if (m_state->salvo) {
            // Saved; only the lists could not be brought back to their rows.
            MessageService::error(QString::fromStdString(e.what()), QStringLiteral("Erro"));
        } else {
            const auto* vz = dynamic_cast<const VzError*>(&e);
            return recusar(vz ? vz->message() : QString::fromStdString(e.what()));
        }
    }
    ShowPlainMessage(QStringLiteral("Exame salvo com sucesso"));
    m_spbSalvarExame->setEnabled(false);
    return true;
}

// Closing

void TfrmExameAndamento::reject() {
    RunGuarded([this] { sair(); });
}

// The window manager's close and Alt+F4 ask as the exit button does; nothing closes under a
// run that still answers.
void TfrmExameAndamento::closeEvent(QCloseEvent* event) {
    if (m_fechando) {
        event->accept();
        return;
    }
    event->ignore();
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { sair(); }); });
}

void TfrmExameAndamento::fecharQuandoLivre() {
    // A run that has stopped still has its end commands on the line (the set-up or a
    // calibration, its frames): the perimeter must not be left with one it never had
    // confirmed.
    if (!m_linhaLivre && !m_state->emExecucao && m_port->isOpen() && !m_link->ReferenceError()) {
        m_fecharPendente = true;
        for (QPushButton* b : {m_spbIniciarPausar, m_spbSalvarExame, m_spbRelocalizarMC, m_spbSair})
            b->setEnabled(false);
        SetCommunicationStatus(QStringLiteral("Encerrando a comunicação... Aguarde!"));
        m_esperaFim->start();
        return;
    }
    fechar();
}

void TfrmExameAndamento::fechar() {
    if (m_fechando)
        return;
    m_fechando = true;
    m_esperaFim->stop();
    m_kztDuracao->stop();
    m_video->Parar();
    try {
        m_link->Close();
    } catch (const VzError& e) {
        // The LED log is a working file; the exam is not affected.
        MessageService::error(e.message(), QStringLiteral("Erro"));
    }
    done(QDialog::Rejected);
}

void TfrmExameAndamento::CloseWindow() {
    // The reply handler that asked for it has not returned yet.
    QTimer::singleShot(0, this, [this] {
        RunGuarded([this] {
            if (m_state->concluido && !m_state->salvo &&
                MessageService::current().show(
                    QStringLiteral("O exame ainda não foi salvo! Deseja salvá-lo agora?"),
                    QStringLiteral("Aviso"), MessageService::Buttons::YesNo,
                    MessageService::Icon::Question) == MessageService::Answer::Yes &&
                !salvar())
                return;
            fechar();
        });
    });
}
