#pragma once

#include <QLabel>

// One of the exam window's movement arrows (imgCima, imgBaixo, imgEsq, imgDir): the projector
// moves while the mouse button is held on it and stops when it is released.
class SetaMovimento : public QLabel {
    Q_OBJECT
public:
    enum class Direcao { Cima, Baixo, Esquerda, Direita };
    SetaMovimento(Direcao direcao, const char* name, QWidget* parent = nullptr);

signals:
    void Pressionada();
    void Solta();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void desenhar();

    Direcao m_direcao;
    bool m_pressionada = false;
};
