#pragma once

// Exams run in the exam window against the simulated perimeter in this same process: the
// window's serial port is an in-memory line whose other end is the simulator, and its eye
// monitor a synthetic camera.

#include "RecordingChannel.h"
#include "SyntheticFrameSource.h"
#include "UiFixture.h"
#include "engine/MemoryPort.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"
#include "sim/SimSession.h"
#include "video/VideoDevices.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

// The line to the simulator; the simulator answers what the window writes, one reply every
// couple of milliseconds as a serial line delivers them (a frame takes about 3 ms at 19200
// baud), so that a test sees the window between replies.
class PortaSimulada : public MemoryPort {
public:
    static constexpr int kIntervaloMs = 2;

    explicit PortaSimulada(SimSession& session) {
        m_linha.setInterval(kIntervaloMs);
        m_linha.callOnTimeout([this] {
            if (!m_respostas.empty()) {
                push(m_respostas.front());
                m_respostas.pop_front();
            }
            if (m_respostas.empty())
                m_linha.stop();
        });
        setWriteObserver([this, &session](const QByteArray& chars) {
            for (const SimChunk& chunk : session.receive(chars))
                m_respostas.push_back(chunk.bytes);
            if (!m_respostas.empty() && !m_linha.isActive())
                m_linha.start();
        });
    }
    ~PortaSimulada() override { setWriteObserver({}); }

private:
    std::deque<QByteArray> m_respostas;
    QTimer m_linha;
};

// One camera that delivers nothing, with the usual controls.
class CameraSintetica : public VideoDevices {
public:
    std::unique_ptr<FrameSource> NewFrameSource() override {
        auto s = std::make_unique<SyntheticFrameSource>();
        s->controls[VideoProperty::Brightness] = {128, 0, 255};
        s->controls[VideoProperty::Saturation] = {32, 0, 63};
        return s;
    }
    std::unique_ptr<MultiCamChannel> NewChannel() override {
        return std::make_unique<RecordingChannel>();
    }
};

// Runs the event loop until the condition holds or the time is up; false when it is up.
inline bool Esperar(const std::function<bool()>& condicao, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!condicao()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// Chooses an entry of a list of the new-exam dialog as the operator does, with the keyboard, so
// that the list reports the choice as the operator's own.
inline void Escolher(QWidget& root, const char* nome, const QString& texto) {
    auto& lista = GuiDriver::FindUsable<QComboBox>(root, nome);
    const int alvo = lista.findText(texto, Qt::MatchExactly);
    ASSERT_GE(alvo, 0) << nome << ": no " << texto.toStdString();
    lista.setFocus();
    for (int passos = 0; lista.currentIndex() != alvo && passos < 20; ++passos)
        QTest::keyClick(&lista, lista.currentIndex() < alvo ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(lista.currentText(), texto) << nome;
}

// The choices of a new exam, as the new-exam dialog hands them on.
struct Escolhas {
    QString programa = QStringLiteral("Mácula");
    QString estrategia = QStringLiteral("Limiar Completo");
    QString olho = QStringLiteral("Olho Direito");
    QString monitoramento = QStringLiteral("Desligado");
    QString alvo = QStringLiteral("Inferior Maior");
    int foveal = 0;
    QString flutuacao = QStringLiteral("Desligado");
};

class ExameTest : public UiTest {
protected:
    ExameTest();
    ~ExameTest() override;

    // The simulated perimeter for the next windows: a patient with a normal field for his age
    // who answers exactly at his thresholds, unless the options say otherwise.
    void Simulador(SimOptions opcoes);
    SimOptions OpcoesNormais() const;
    SimSession& Sessao() { return *m_sessao; }
    // The line of the window made last.
    PortaSimulada* Porta() const { return m_porta; }

    // An exam prepared for the first demonstration patient under the first doctor.
    void Preparar(const Escolhas& e, TEstadoExame& state, TDataObject& dados);
    // The exam window for it, shown; its set-up has just begun.
    std::unique_ptr<class TfrmExameAndamento> Janela(const Escolhas& e = {});
    // Until the set-up is complete and the start button can be pressed.
    static bool Pronta(TfrmExameAndamento& janela);
    // How many exams the first demonstration patient has in the database.
    int Exames();

    CameraSintetica camera;

private:
    std::unique_ptr<SimSession> m_sessao;
    PortaSimulada* m_porta = nullptr;
};
