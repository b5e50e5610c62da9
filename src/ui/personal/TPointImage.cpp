/*
 * Draws and edits the personal-program field picture, where the colour of each position's centre
 * pixel is its state. DrawBackground sets the scale, and a grid generator lays out grey
 * candidates. PickAt finds a state pixel around a click and calls MarkPoint or UnmarkPoint, which
 * repaint it and update the coordinate list, the initial-point list and the quadrant flags.
 * Coordinate texts use the angle of the last DrawBackground, not the angle given to a grid.
 */
#include "ui/personal/TPointImage.h"

#include "core/MessageService.h"
#include "core/Nearest.h"
#include "core/VzError.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

const QRgb TPointImage::kCinza = qRgb(128, 128, 128);
const QRgb TPointImage::kAmarelo = qRgb(255, 255, 0);
const QRgb TPointImage::kRoxo = qRgb(128, 0, 128);
const QRgb TPointImage::kAzul = qRgb(0, 0, 255);
const QRgb TPointImage::kVermelho = qRgb(255, 0, 0);

namespace {

// Dots are 6 pixels across; ticks reach 3 pixels to each side of an axis and are left out within 5
// pixels of the centre.
constexpr int kDiametroPonto = 6;
constexpr int kMeioTick = 3;
constexpr int kSemTickPerto = 5;

int inteiro(double v) {
    return static_cast<int>(Nearest(v));
}

void conferir(bool ok, const QString& mensagem) {
    if (!ok)
        throw VzError(mensagem);
}

} // namespace

TPointImage::TPointImage() : m_image(kLado, kLado, QImage::Format_RGB32) {
    DrawBackground(m_angulo);
}

bool TPointImage::dentroDaImagem(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height();
}

void TPointImage::DrawBackground(int anguloMax, int passoTick) {
    conferir(anguloMax > 0 && passoTick > 0,
             QStringLiteral("O ângulo máximo deve ser maior que zero."));
    m_angulo = anguloMax;
    m_image.fill(Qt::white);
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    const int w = m_image.width(), h = m_image.height();
    p.drawEllipse(0, 0, w - 1, h - 1);
    p.drawLine(kCentro, 0, kCentro, h - 1);
    p.drawLine(0, kCentro, w - 1, kCentro);
    // Ticks every passoTick degrees, counted from the edges; none at the centre.
    const int t = std::max(1, inteiro((w / 2.0) * passoTick / anguloMax));
    // t is the tick spacing in pixels: for angle 30 and step 10, t = round(201 × 10 / 30) = 67 and
    // n = 2 × round(201 / 67) = 6, giving ticks at 0, 67, 134, 268 and 335, with the one at 201
    // skipped.
    const int n = 2 * inteiro((w / 2.0) / t);
    for (int i = 0; i < n; ++i) {
        const int at = i * t;
        if (std::abs(at - kCentro) <= kSemTickPerto)
            continue;
        p.drawLine(at, kCentro - kMeioTick, at, kCentro + kMeioTick);
        p.drawLine(kCentro - kMeioTick, at, kCentro + kMeioTick, at);
    }
}

bool TPointImage::InsideField(int x, int y) const {
    // Inside means a rounded distance from the centre below 199 pixels: (400, 201) is 199 away and
    // so outside.
    return Nearest(std::hypot(double(x - kCentro), double(y - kCentro))) < kRaio - 2;
}

void TPointImage::cinza(const std::vector<QPoint>& posicoes, bool marcar) {
    for (const QPoint& q : posicoes) {
        // With marcar, MarkPoint paints a selected point over the grey pixel, or leaves it grey
        // when its coordinates repeat.
        m_image.setPixel(q, kCinza);
        if (marcar)
            MarkPoint(q, Selecao);
    }
}

std::vector<QPoint> TPointImage::GenerateCartesianGrid(int distX, int distY, int espH, int espV,
                                                       int anguloMax, bool marcar) {
    conferir(distX > 0 && distY > 0 && anguloMax > 0,
             QStringLiteral("As distâncias e o ângulo máximo devem ser maiores que zero."));
    conferir(espH >= 0 && espV >= 0, QStringLiteral("Os espaçamentos não podem ser negativos."));
    const int w = m_image.width(), h = m_image.height();
    // kx and ky are pixels per degree: with angle 30, kx = 402 / 60 = 6.7, so distX 6 gives a step
    // of round(40.2) = 40 pixels.
    const double kx = w / (2.0 * anguloMax), ky = h / (2.0 * anguloMax);
    const int sx = inteiro(kx * distX), sy = inteiro(ky * distY);
    const int ox = inteiro(kx * espH), oy = inteiro(ky * espV);
    // A step that rounds to zero pixels would never leave its loop.
    conferir(sx > 0 && sy > 0, QStringLiteral("A distância é pequena demais para esta escala."));
    const double minX = kx * espH, minY = ky * espV;

    std::vector<QPoint> out;
    auto linha = [&](int py, bool direita) {
        if (direita) {
            for (int px = kCentro + ox; px < w; px += sx)
                out.emplace_back(px, py);
        } else {
            for (int px = kCentro - ox; px > 0; px -= sx)
                out.emplace_back(px, py);
        }
    };
    for (int q = 1; q <= 4; ++q) {
        const bool acima = q <= 2, direita = q == 1 || q == 4;
        if (acima) {
            for (int py = kCentro - oy; py > 0; py -= sy)
                linha(py, direita);
        } else {
            for (int py = kCentro + oy; py < h; py += sy)
                linha(py, direita);
        }
    }
    // Inside the field, at least the offset away from both axes, never on one.
    std::erase_if(out, [&](QPoint q) {
        // With a zero offset both halves start on an axis and produce its positions twice; the ax
        // == 0 and ay == 0 tests drop them.
        const int ax = std::abs(q.x() - kCentro), ay = std::abs(q.y() - kCentro);
        return !InsideField(q.x(), q.y()) || ax == 0 || ay == 0 || ax < minX || ay < minY ||
               !dentroDaImagem(q.x(), q.y());
    });
    cinza(out, marcar);
    return out;
}

std::vector<QPoint> TPointImage::GeneratePolarGrid(int anel, int angulo, int anguloMax,
                                                   bool marcar) {
    conferir(anel > 0 && angulo > 0 && anguloMax > 0,
             QStringLiteral("A distância, o ângulo de rotação e o ângulo máximo devem ser "
                            "maiores que zero."));
    // Rings lie at whole multiples of anel below anguloMax, and angles run from angulo up to 360,
    // skipping the axes; positions are kept if they fall on the picture, without a check against
    // the field.
    const double k = m_image.width() / (2.0 * anguloMax);
    std::vector<QPoint> out;
    for (int d = anel; d < anguloMax; d += anel) {
        for (int theta = angulo; theta <= 360; theta += angulo) {
            if (theta % 90 == 0)
                continue;
            const double rad = theta * std::numbers::pi / 180.0;
            // Picture y grows downward, so a positive sine lands below the centre: ring 10 at
            // angle 30 has radius 67, and 45 degrees gives (248, 248), lower right.
            const QPoint q(inteiro(k * d * std::cos(rad) + kCentro),
                           inteiro(k * d * std::sin(rad) + kCentro));
            if (dentroDaImagem(q.x(), q.y()))
                out.push_back(q);
        }
    }
    cinza(out, marcar);
    return out;
}

QString TPointImage::Coordenada(QPoint pixel) const {
    // At angle 30, (248, 248) gives 47 × 30 / 201 = 7.01, truncated to 7, and -7 for y, since up
    // is positive: "7%-7".
    const int x = int(std::trunc(double(pixel.x() - kCentro) * m_angulo / kRaio));
    const int y = int(std::trunc(double(kCentro - pixel.y()) * m_angulo / kRaio));
    return QString::number(x) + QLatin1Char('%') + QString::number(y);
}

int TPointImage::Quadrante(QPoint p) {
    // Quadrants by fixed bounds: column 200 and row 200 fall in none and return 0.
    if (p.x() >= 201 && p.y() < 200)
        return 1;
    if (p.x() <= 199 && p.y() < 200)
        return 2;
    if (p.x() <= 199 && p.y() > 200)
        return 3;
    if (p.x() >= 201 && p.y() > 200)
        return 4;
    return 0;
}

bool TPointImage::AllQuadrantsSet() const {
    return std::all_of(m_quadrantes.begin(), m_quadrantes.end(), [](bool b) { return b; });
}

void TPointImage::LimparListas() {
    m_coordenadas.clear();
    m_iniciais.clear();
    ResetQuadrants();
}

void TPointImage::ponto(QPoint pixel, QRgb cor, QRgb centro) {
    QPainter p(&m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor::fromRgb(cor));
    p.setBrush(QColor::fromRgb(cor));
    const int r = kDiametroPonto / 2;
    // The centre pixel is written last, after the painter ends, so it carries the state colour
    // that PickAt looks for.
    p.drawEllipse(pixel.x() - r, pixel.y() - r, kDiametroPonto - 1, kDiametroPonto - 1);
    p.end();
    m_image.setPixel(pixel, centro);
}

TPointImage::Acao TPointImage::MarkPoint(QPoint pixel, Passo passo) {
    const QString texto = Coordenada(pixel);
    if (passo == Selecao) {
        // Neighbouring grid positions can round to the same whole degrees: one test each.
        if (m_coordenadas.contains(texto))
            return Acao::Repetido;
        ponto(pixel, kAzul, kAmarelo);
        m_coordenadas << texto;
        return Acao::Marcado;
    }
    // An initial point needs a quadrant that holds none yet; the refusal is shown here, before
    // returning.
    const int q = Quadrante(pixel);
    if (q == 0 || m_quadrantes[std::size_t(q - 1)]) {
        MessageService::current().show(
            QStringLiteral("Ponto do quadrante já foi definido!\rSomente é permitido um ponto por "
                           "quadrante."),
            QStringLiteral("Informação"), MessageService::Buttons::Ok,
            MessageService::Icon::Information);
        return Acao::QuadranteOcupado;
    }
    m_quadrantes[std::size_t(q - 1)] = true;
    ponto(pixel, kVermelho, kRoxo);
    // The initial point is stored as the position of its coordinate text in m_coordenadas, as a
    // number string; a text not in that list gives -1.
    m_iniciais << QString::number(m_coordenadas.indexOf(texto));
    return Acao::InicialMarcado;
}

TPointImage::Acao TPointImage::UnmarkPoint(QPoint pixel, Passo passo) {
    const QString texto = Coordenada(pixel);
    if (passo == Selecao) {
        // A white dot with a grey centre makes the position a candidate again, and its text leaves
        // the coordinate list.
        ponto(pixel, qRgb(255, 255, 255), kCinza);
        m_coordenadas.removeOne(texto);
        return Acao::Desmarcado;
    }
    const int q = Quadrante(pixel);
    if (q > 0)
        m_quadrantes[std::size_t(q - 1)] = false;
    // Undoing an initial point frees its quadrant and leaves it a selected point, blue with a
    // yellow centre.
    ponto(pixel, kAzul, kAmarelo);
    m_iniciais.removeOne(QString::number(m_coordenadas.indexOf(texto)));
    return Acao::InicialDesmarcado;
}

TPointImage::Acao TPointImage::PickAt(int x, int y, Passo passo, int dx, int dy) {
    // A negative reach is treated as zero, so only the clicked pixel is tested.
    dx = std::max(dx, 0);
    dy = std::max(dy, 0);
    // Only the pixels of the picture: a click near its edge reaches no further.
    const int x0 = std::max(x - dx, 0), x1 = std::min(x + dx, m_image.width() - 1);
    const int y0 = std::max(y - dy, 0), y1 = std::min(y + dy, m_image.height() - 1);
    for (int px = x0; px <= x1; ++px) {
        for (int py = y0; py <= y1; ++py) {
            // The alpha is forced opaque so that the comparison with the qRgb colours holds; the
            // scan runs column by column, so the leftmost state pixel in the window wins.
            const QRgb c = m_image.pixel(px, py) | 0xff000000u;
            const QPoint q(px, py);
            if (passo == Selecao) {
                if (c == kCinza)
                    return MarkPoint(q, passo);
                if (c == kAmarelo)
                    return UnmarkPoint(q, passo);
            } else {
                if (c == kAmarelo)
                    return MarkPoint(q, passo);
                if (c == kRoxo)
                    return UnmarkPoint(q, passo);
            }
        }
    }
    return Acao::Nada;
}
