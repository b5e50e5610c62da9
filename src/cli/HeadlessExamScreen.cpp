#include "cli/HeadlessExamScreen.h"

void HeadlessExamScreen::SetCommunicationStatus(const QString& text) {
    m_communicationStatus = text;
    // A command went through: the line works again.
    if (text == QStringLiteral("Validação OK!"))
        m_retries = 0;
}

void HeadlessExamScreen::ShowPresentationCount(int projecoes) {
    m_presentations = projecoes;
    if (m_presented)
        m_presented(projecoes);
}

void HeadlessExamScreen::EnableStartAndExit() {
    m_setUpComplete = true;
    if (m_setUp)
        m_setUp();
}

MessageService::Answer HeadlessExamScreen::Ask(const QString& text, const QString& caption,
                                               MessageService::Buttons buttons,
                                               MessageService::Icon) {
    MessageService::Answer answer = MessageService::Answer::Ok;
    switch (buttons) {
    case MessageService::Buttons::Ok:
    case MessageService::Buttons::OkCancel:
        answer = MessageService::Answer::Ok;
        break;
    case MessageService::Buttons::YesNo:
    case MessageService::Buttons::YesNoCancel:
        answer = MessageService::Answer::No;
        break;
    case MessageService::Buttons::RetryCancel:
        answer = ++m_retries > kMaxRetries ? MessageService::Answer::Cancel
                                           : MessageService::Answer::Retry;
        break;
    }
    if (m_observer)
        m_observer(text, caption, answer);
    return answer;
}
