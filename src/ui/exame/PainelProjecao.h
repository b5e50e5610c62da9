#pragma once

#include <QImage>
#include <QWidget>

// imgProj: shows the live projection picture in the largest square the control holds, centred,
// and repaints only the part of it that a finished point changed. The control takes whatever
// room the window gives it; when the square's side changes it says so, for the picture to be
// drawn again at that side (a picture of another size is stretched to the square meanwhile).
class PainelProjecao : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLadoMinimo = 300;

    explicit PainelProjecao(QWidget* parent = nullptr);

    void Mostrar(const QImage& imagem);
    void Atualizar(const QImage& imagem, const QRect& parte);
    const QImage& Imagem() const { return m_imagem; }
    // The square the picture is shown in, in the control's pixels.
    QRect Quadrado() const;

signals:
    void LadoMudou(QSize lado);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage m_imagem;
};
