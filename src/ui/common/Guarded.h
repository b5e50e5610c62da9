#pragma once

#include <QAbstractButton>
#include <functional>

// Runs one operator action; an error that escapes it is shown in a message box (caption
// "Erro") and the action is abandoned, leaving the window usable.
void RunGuarded(const std::function<void()>& action);

// A slot for connect() that runs a member function guarded.
template <class W> auto Guarded(W* window, void (W::*member)()) {
    return [window, member] { RunGuarded([window, member] { (window->*member)(); }); };
}

// A button whose click runs a member function guarded.
template <class W> void OnClick(QAbstractButton* button, W* window, void (W::*member)()) {
    QObject::connect(button, &QAbstractButton::clicked, window, Guarded(window, member));
}
