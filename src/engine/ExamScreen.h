#pragma once

// What the exam engine shows and asks on the exam window. The window implements it; the engine
// never touches a widget. Members are named after the controls they stand for.

#include "MessageService.h"

#include <QString>

class ExamScreen {
public:
    virtual ~ExamScreen() = default;

    // stbExame: panel 1 "Status do exame" and panel 2 "Status comunicação".
    virtual void SetExamStatus(const QString& text) = 0;
    virtual void SetCommunicationStatus(const QString& text) = 0;
    // pnlAviso, the notice of a patient's interruption.
    virtual void HideNotice() = 0;
    // lblValTotalEst, the number of presentations.
    virtual void ShowPresentationCount(int projecoes) = 0;
    // spbIniciarPausar and spbSair, once the instrument has taken its set-up.
    virtual void EnableStartAndExit() = 0;

    // The hidden debug views: memInfo (every text sent), Memo2 (every reply), Memo1 (answers
    // and one line per presentation).
    virtual void AppendMemInfo(const QString& line) = 0;
    virtual void AppendMemo1(const QString& line) = 0;
    virtual void AppendMemo2(const QString& line) = 0;

    // A modal message or question; returns the operator's answer. Replies that arrive while it
    // is open are held by the engine until it returns.
    virtual MessageService::Answer Ask(const QString& text, const QString& caption,
                                       MessageService::Buttons buttons,
                                       MessageService::Icon icon) = 0;
    // Closes the exam window. It must not destroy the engine objects before the current
    // handler has returned (a deferred delete is fine).
    virtual void CloseWindow() = 0;
};
