#pragma once

#include <QWidget>
#include <functional>

class QImage;

// Shows a picture pixel for pixel and reports left clicks on it; the pointer is the pointing
// hand over the places a test reports as inside.
class TImagemPontos : public QWidget {
    Q_OBJECT
public:
    TImagemPontos(const QImage& image, QWidget* parent = nullptr);

    std::function<void(QPoint)> aoClicar;
    std::function<bool(QPoint)> dentro;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const QImage& m_image;
};
