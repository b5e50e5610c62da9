#include "ui/common/MessageBoxService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon boxIcon(MessageService::Icon icon) {
    switch (icon) {
    case MessageService::Icon::Information:
        return QMessageBox::Information;
    case MessageService::Icon::Warning:
        return QMessageBox::Warning;
    case MessageService::Icon::Error:
        return QMessageBox::Critical;
    case MessageService::Icon::Question:
        return QMessageBox::Question;
    case MessageService::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

struct ButtonSpec {
    QMessageBox::StandardButton button;
    const char* text;
    MessageService::Answer answer;
};

QList<ButtonSpec> buttonsOf(MessageService::Buttons buttons) {
    using A = MessageService::Answer;
    const ButtonSpec ok{QMessageBox::Ok, "OK", A::Ok};
    const ButtonSpec cancel{QMessageBox::Cancel, "Cancelar", A::Cancel};
    const ButtonSpec yes{QMessageBox::Yes, "&Sim", A::Yes};
    const ButtonSpec no{QMessageBox::No, "&Não", A::No};
    const ButtonSpec retry{QMessageBox::Retry, "&Repetir", A::Retry};
    switch (buttons) {
    case MessageService::Buttons::Ok:
        return {ok};
    case MessageService::Buttons::OkCancel:
        return {ok, cancel};
    case MessageService::Buttons::YesNo:
        return {yes, no};
    case MessageService::Buttons::YesNoCancel:
        return {yes, no, cancel};
    case MessageService::Buttons::RetryCancel:
        return {retry, cancel};
    }
    return {ok};
}

} // namespace

MessageService::Answer MessageBoxService::show(const QString& text, const QString& caption,
                                               Buttons buttons, Icon icon) {
    // Texts kept from the old program break lines with a lone CR.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace('\r', '\n');
    QMessageBox box(boxIcon(icon), caption, shown, QMessageBox::NoButton,
                    QApplication::activeWindow());
    const QList<ButtonSpec> specs = buttonsOf(buttons);
    QMessageBox::StandardButtons standard;
    for (const ButtonSpec& s : specs)
        standard |= s.button;
    box.setStandardButtons(standard);
    for (const ButtonSpec& s : specs)
        box.button(s.button)->setText(QString::fromUtf8(s.text));
    box.setDefaultButton(specs.front().button);
    // Closing the box by its close button or Escape counts as the cautious answer.
    box.setEscapeButton(specs.size() > 1 ? specs.back().button : specs.front().button);
    const int clicked = box.exec();
    for (const ButtonSpec& s : specs)
        if (clicked == s.button)
            return s.answer;
    return specs.size() > 1 ? specs.back().answer : specs.front().answer;
}

void ShowPlainMessage(const QString& text) {
    MessageService::current().show(text, QApplication::applicationDisplayName(),
                                   MessageService::Buttons::Ok, MessageService::Icon::None);
}
