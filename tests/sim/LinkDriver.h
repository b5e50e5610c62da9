#pragma once

// The workstation's link driven as the exam window and the run drive it, for tests that put the
// simulator at its other end.

#include "RecordingExamScreen.h"
#include "engine/DeviceLink.h"
#include "engine/UFuncoes.h"
#include "exam/TDataObject.h"
#include "exam/Vocabulario.h"
#include "settings/TBIniSettings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <functional>
#include <memory>

inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
    return done();
}

// The run as the link sees it: it records what reaches it.
class RecordingRun : public DeviceLinkListener {
public:
    bool RunActive() const override { return active; }
    bool PauseRequested() const override { return false; }
    bool PauseDialog() override { return true; }
    void HandleAnswer(int value) override { answers.push_back(value); }
    void PatientInterrupt(int digit) override { interrupts.push_back(digit); }
    void ReplyError(const QString& reply) override { errors << reply; }

    bool active = false;
    std::vector<int> answers;
    std::vector<int> interrupts;
    QStringList errors;
};

// A Central 30 point and a level.
struct Stimulus {
    int point;
    int level;
};

// A link on a port, with the Central 30 program loaded, in the application folder given.
class LinkDriver {
public:
    LinkDriver(const QString& home, SerialPort& port, DeviceLink::Pacing pacing = {}) {
        settings.LoadSettingsFrom(home);
        link = std::make_unique<DeviceLink>(state, settings, port, screen, pacing);
        link->SetListener(&run);
        state.exame.estrategia = "Limiar Completo";
        LoadTestProgram(state, settings, kCentral30, 0, "Limiar Completo");
    }

    // The set-up handshake; true once the window invites the operator to start, which it does
    // when the last set-up command has its status.
    bool SetUp(const QString& portName) {
        if (!link->OpenPort(portName))
            return false;
        TDataObject dados;
        dados.SetHardware("1500", "7500", "100", "200", "5");
        TExame exame;
        exame.alvoFixacao = "Central";
        exame.tamEstimulo = "III";
        exame.corEstimulo = "Branca";
        link->QueueSetUp(dados);
        for (const QString& frame : DeviceLink::RunSetUpFrames(exame))
            link->QueueCommand(frame);
        link->SendNextQueued();
        const bool ready = WaitFor([this] { return screen.startEnabled == 1; });
        run.active = ready;
        return ready;
    }

    // The patient's answer to one stimulus (0 when none came).
    int Present(const Stimulus& s, PresentationKind kind = PresentationKind::Ordinary) {
        const std::size_t before = run.answers.size();
        state.pontos[s.point].nivel = std::int8_t(s.level);
        link->SendPresentation({kind, s.point, 0, s.level});
        if (!WaitFor([&] { return run.answers.size() > before; }))
            return 0;
        return run.answers.back();
    }

    std::vector<int> PresentAll(const std::vector<Stimulus>& stimuli) {
        std::vector<int> out;
        for (const Stimulus& s : stimuli)
            out.push_back(Present(s));
        return out;
    }

    TBIniSettings settings;
    TEstadoExame state;
    RecordingExamScreen screen;
    RecordingRun run;
    std::unique_ptr<DeviceLink> link;
};
