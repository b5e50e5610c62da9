#pragma once

#include "QtPrinters.h"
#include "RecordingExamScreen.h"
#include "TempHome.h"
#include "engine/DeviceLink.h"
#include "engine/MemoryPort.h"
#include "settings/TBIniSettings.h"

#include <QCoreApplication>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// Four points in the array, the second one with known motors and level.
inline void fourPoints(TEstadoExame& state) {
    state.pontos.assign(4, TMatExame{});
    TMatExame& p = state.pontos[1];
    p.motorH = 123;
    p.motorV = -45;
    p.foco = 67;
    p.nivel = 20;
    p.detFeitas = 1;
    TMatExame& pool = state.pontos[3];
    pool.motorH = 11;
    pool.motorV = 22;
    pool.foco = 33;
    pool.nivel = 20;
    TMatExame& deep = state.pontos[2];
    deep.motorH = 44;
    deep.motorV = 55;
    deep.foco = 66;
    deep.nivel = 5;
    state.manchaCega = {301.5, -12.4, 88.6};
}

// The run as the link sees it, with the answers a test scripts.
class ScriptedRun : public DeviceLinkListener {
public:
    bool RunActive() const override { return active; }
    bool PauseRequested() const override { return pauseRequested; }
    bool PauseDialog() override {
        pauseRequested = false;
        ++pauseDialogs;
        if (duringPause)
            duringPause();
        return handleAfterPause;
    }
    void HandleAnswer(int value) override {
        answers.push_back(value);
        if (onAnswer)
            onAnswer(value);
    }
    void PatientInterrupt(int digit) override { interrupts.push_back(digit); }
    void ReplyError(const QString& reply) override { errors.append(reply); }

    bool active = false;
    bool pauseRequested = false;
    bool handleAfterPause = false;
    int pauseDialogs = 0;
    std::vector<int> answers;
    std::vector<int> interrupts;
    QStringList errors;
    std::function<void(int)> onAnswer;
    std::function<void()> duringPause;
};

// A link on an in-memory port in a fresh home with the shipped settings.
class LinkFixture : public ::testing::Test {
protected:
    // The reply deadline is long unless a test is about it: waiting out incomplete replies
    // must not add resends of its own.
    explicit LinkFixture(std::chrono::milliseconds partialReply = std::chrono::milliseconds(500),
                         std::chrono::milliseconds replyDeadline = std::chrono::seconds(60))
        : m_partialReply(partialReply) {
        settings.LoadSettingsFrom(home.path());
        DeviceLink::Pacing pacing;
        pacing.afterReply = pacing.aroundMovement = std::chrono::milliseconds(0);
        pacing.partialReply = partialReply;
        pacing.replyDeadline = replyDeadline;
        link = std::make_unique<DeviceLink>(state, settings, port, screen, pacing);
        link->SetListener(&run);
        link->OpenPort("memoria");
    }

    // The instrument sends these characters; the driver's notification is then delivered.
    void deliver(const QByteArray& chars) {
        port.push(chars);
        QCoreApplication::processEvents();
    }
    // Lets the time for an incomplete reply run out.
    void letPartialReplyExpire() {
        QThread::msleep(static_cast<unsigned long>(m_partialReply.count()) + 10);
        QCoreApplication::processEvents();
    }
    QByteArray sent() { return port.takeWritten(); }
    // Lets events run for a while, as the link's timers need.
    static void waitFor(std::chrono::milliseconds time) {
        QThread::msleep(static_cast<unsigned long>(time.count()));
        QCoreApplication::processEvents();
    }

    // Answers the command just sent as the instrument does (echo, then "Valido" and the status
    // once the workstation has confirmed) and returns what the workstation sent next.
    QByteArray complete(const QByteArray& status = "000003") {
        deliver(state.ultimoComando.toLatin1());
        EXPECT_EQ(sent(), "Valido") << qPrintable(state.ultimoComando);
        deliver("Valido" + status);
        return sent();
    }

    TempHome home;
    TBIniSettings settings;
    TEstadoExame state;
    MemoryPort port;
    RecordingExamScreen screen;
    ScriptedRun run;
    std::unique_ptr<DeviceLink> link;

private:
    std::chrono::milliseconds m_partialReply;
};
