#include "cli/CliMessageService.h"

#include <cstdio>

void CliMessageService::Print(const QString& text, const QString& caption) {
    QString line = text;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::fprintf(stderr, "vz800-cli: %s: %s\n", qPrintable(caption), qPrintable(line));
    std::fflush(stderr);
}

MessageService::Answer CliMessageService::show(const QString& text, const QString& caption,
                                               Buttons buttons, Icon) {
    Print(text, caption);
    if (buttons != Buttons::RetryCancel)
        m_retries = 0;
    switch (buttons) {
    case Buttons::RetryCancel:
        return ++m_retries <= 3 ? Answer::Retry : Answer::Cancel;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
        return Answer::No;
    default:
        return Answer::Ok;
    }
}
