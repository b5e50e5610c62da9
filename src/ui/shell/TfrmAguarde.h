#pragma once

#include <QFrame>
#include <QPointer>

// The wait window: a small borderless panel in the middle of the screen saying "Aguarde..."
// while a long step runs. It frees itself when closed.
class TfrmAguarde : public QFrame {
    Q_OBJECT
public:
    static constexpr int kLargura = 187;
    static constexpr int kAltura = 66;

    explicit TfrmAguarde(QWidget* parent = nullptr);

    // Shows the window at once, painted, before the long step takes the event loop.
    void Mostrar();
};

// Shows the wait window for the lifetime of the scope.
class TAguardeScope {
public:
    explicit TAguardeScope(TfrmAguarde& janela);
    ~TAguardeScope();
    TAguardeScope(const TAguardeScope&) = delete;
    TAguardeScope& operator=(const TAguardeScope&) = delete;

private:
    QPointer<TfrmAguarde> m_janela;
};
