#include "core/MessageService.h"

#include <cstdio>

namespace {
MessageService* g_installed = nullptr;
}

MessageService& MessageService::current() {
    static StderrMessageService fallback;
    return g_installed ? *g_installed : fallback;
}

void MessageService::install(MessageService* service) {
    g_installed = service;
}

MessageService::Answer MessageService::CautiousAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        return Answer::No;
    default:
        return Answer::Cancel;
    }
}

void MessageService::inform(const QString& text, const QString& caption) {
    current().show(text, caption, Buttons::Ok, Icon::Information);
}

void MessageService::error(const QString& text, const QString& caption) {
    current().show(text, caption, Buttons::Ok, Icon::Error);
}

bool MessageService::askYesNo(const QString& text, const QString& caption) {
    return current().show(text, caption, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

MessageService::Answer StderrMessageService::show(const QString& text, const QString& caption,
                                                  Buttons buttons, Icon) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(caption), qPrintable(text));
    return CautiousAnswer(buttons);
}

MessageServiceScope::MessageServiceScope(MessageService& service) : m_previous(g_installed) {
    MessageService::install(&service);
}

MessageServiceScope::~MessageServiceScope() {
    MessageService::install(m_previous);
}
