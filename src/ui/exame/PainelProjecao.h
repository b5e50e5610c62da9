#pragma once

#include <QImage>
#include <QWidget>

// imgProj: shows the live projection picture, stretched to the control, and repaints only the
// part of it that a finished point changed.
class PainelProjecao : public QWidget {
    Q_OBJECT
public:
    explicit PainelProjecao(QWidget* parent = nullptr);

    void Mostrar(const QImage& imagem);
    void Atualizar(const QImage& imagem, const QRect& parte);
    const QImage& Imagem() const { return m_imagem; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_imagem;
};
