/*
 * Builds the exam window's projection picture in two layers. m_base holds the bare picture: the
 * disc, the axes and ticks, and the blind-spot marker. m_imagem is a copy of it with every point's
 * label drawn on top. Preparar stores the phase's grid, eye and coordinates, resets every label,
 * then calls Redimensionar. Redimensionar recomputes the scale, font, pixel positions and base,
 * then measures and draws every label again. MostrarValor changes one label and repaints only the
 * union of its old and new boxes, from the base and the labels that reach into it.
 */
#include "ui/exame/ImagemProjecao.h"

#include "core/Nearest.h"
#include "core/VzError.h"
#include "engine/UConstantes.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace {

// Sizes on a picture of ImagemProjecao::kLadoBase pixels; a larger picture scales them up.
constexpr int kMeiaMarca = 3;
constexpr int kRaioPonto = 2;
constexpr int kLadoSimbolo = 8;
// The viewer's numeric map writes its values in Arial 8 at 96 dots per inch.
constexpr int kFontePixels = 11;

// Scales a base size by the picture's scale but never below the base, so marks keep their base
// size on a picture smaller than kLadoBase; e.g. base 3 at scale 0.75 stays 3.
int escalado(int base, double escala) {
    return std::max(base, int(Nearest(base * escala)));
}

// Pads to two digits with zeros ("5" gives "05", "123" stays as it is); any negative value shows
// as "<0" instead of a number.
QString doisDigitos(int valor) {
    if (valor < 0)
        return QStringLiteral("<0");
    return QString::number(valor).rightJustified(2, QLatin1Char('0'));
}

// The top-left is the centre less half the size, with integer division, so an odd size centres
// exactly: 5 by 5 at (100, 100) covers 98 to 102.
QRect centrado(QPoint centro, QSize tamanho) {
    return {centro - QPoint(tamanho.width() / 2, tamanho.height() / 2), tamanho};
}

} // namespace

// The font has its base size before any Preparar; Redimensionar rescales it for each size.
ImagemProjecao::ImagemProjecao() : m_fonte(QStringLiteral("Arial")) {
    m_fonte.setStyleHint(QFont::SansSerif);
    m_fonte.setPixelSize(kFontePixels);
}

// The grid and half-width are computed into locals before any member changes, so a VzError from
// ProjecaoGeometria leaves the previous picture intact.
void ImagemProjecao::Preparar(QSize tamanho, const TEstadoExame& state, bool fovealPhase) {
    const int programa = state.exame.programa;
    const GradeProjecao grade =
        ProjecaoGeometria::Grade(programa, fovealPhase, state.faixaPersonalizado);
    const int meiaLargura =
        fovealPhase ? 1 : ProjecaoGeometria::MeiaLarguraPontos(programa, state.faixaPersonalizado);

    m_grade = grade;
    m_meiaLargura = meiaLargura;
    m_olho = state.exame.olho;
    m_foveal = fovealPhase;
    // The foveal phase has no coordinates; its single label is placed at the picture's centre by
    // centroDoPonto.
    m_graus = fovealPhase ? std::vector<QPoint>() : state.coordenadas;
    Rotulo vazio;
    vazio.conteudo.tipo = fovealPhase ? Conteudo::Nada : Conteudo::Marca;
    // Every label restarts as an empty circle, one per coordinate, or as a single label showing
    // nothing in the foveal phase.
    m_rotulos.assign(fovealPhase ? 1 : m_graus.size(), vazio);
    m_preparada = true;
    Redimensionar(tamanho);
}

void ImagemProjecao::Redimensionar(QSize tamanho) {
    if (!m_preparada)
        return;
    // The shorter side sets the scale; e.g. 800 by 600 gives 600 / 400 = 1.5.
    m_escala = double(std::min(tamanho.width(), tamanho.height())) / kLadoBase;
    m_fonte.setPixelSize(escalado(kFontePixels, m_escala));
    m_posicoes.clear();
    m_posicoes.reserve(m_graus.size());
    for (const QPoint& c : m_graus)
        m_posicoes.push_back(ProjecaoGeometria::NaTela(c, tamanho.width(), m_meiaLargura));
    // A zero size gives a null image; desenharBase and the label drawing below then skip painting,
    // but the labels are still measured.
    m_base = QImage(tamanho, QImage::Format_RGB32);
    desenharBase();

    // Each label keeps its content across the resize; only its boxes are measured again at the new
    // scale.
    m_imagem = m_base;
    for (std::size_t i = 0; i < m_rotulos.size(); ++i)
        medir(i);
    if (m_imagem.isNull())
        return;
    QPainter p(&m_imagem);
    p.setFont(m_fonte);
    for (const Rotulo& r : m_rotulos)
        desenhar(p, r);
}

// The size is read before the null check because a null image reports an empty size, and nothing
// is drawn then.
void ImagemProjecao::desenharBase() {
    const QSize tamanho = m_base.size();
    if (m_base.isNull())
        return;
    m_base.fill(Qt::white);
    QPainter p(&m_base);
    p.setPen(Qt::black);
    p.setBrush(QColor::fromRgb(kCorDisco));
    // The ellipse rectangle is one pixel smaller in each direction so that the disc's outline
    // stays inside the picture.
    p.drawEllipse(QRect(QPoint(0, 0), tamanho).adjusted(0, 0, -1, -1));
    const int eixoY = int(Nearest(tamanho.height() / 2.0));
    const int eixoX = int(Nearest(tamanho.width() / 2.0));
    p.drawLine(0, eixoY, tamanho.width() - 1, eixoY);
    p.drawLine(eixoX, 0, eixoX, tamanho.height() - 1);
    const int meiaMarca = escalado(kMeiaMarca, m_escala);
    // The same tick positions serve as x on the horizontal axis and as y on the vertical one.
    for (const int m : ProjecaoGeometria::Marcas(tamanho.width(), m_grade)) {
        p.drawLine(m, eixoY - meiaMarca, m, eixoY + meiaMarca);
        p.drawLine(eixoX - meiaMarca, m, eixoX + meiaMarca, m);
    }
    // The brush is cleared so the blind-spot triangle is drawn as an outline only.
    p.setBrush(Qt::NoBrush);
    if (const auto mancha = ProjecaoGeometria::ManchaCega(tamanho, m_grade, m_olho))
        p.drawPolygon(*mancha);
}

// Outside the foveal phase, i must index m_posicoes, which has the same size as m_rotulos.
QPoint ImagemProjecao::centroDoPonto(std::size_t i) const {
    if (m_foveal)
        return {int(Nearest(m_base.width() / 2.0)), int(Nearest(m_base.height() / 2.0))};
    return m_posicoes[i];
}

// The boxes of what a point shows at the picture's present size: the first line of a value
// centred on the point, the further determinations below it.
void ImagemProjecao::medir(std::size_t i) {
    // Boxes are rebuilt from scratch at each call, so a resize or a new content never leaves stale
    // boxes.
    Rotulo& r = m_rotulos[i];
    r.linhas.clear();
    const QPoint centro = centroDoPonto(i);
    switch (r.conteudo.tipo) {
    case Conteudo::Nada:
        break;
    case Conteudo::Marca: {
        const int raio = escalado(kRaioPonto, m_escala);
        // A square of side 2r+1 makes the point its middle pixel; at scale 1 the radius 2 gives 5
        // by 5.
        r.linhas.push_back(centrado(centro, QSize(2 * raio + 1, 2 * raio + 1)));
        break;
    }
    case Conteudo::Visto:
    case Conteudo::NaoVisto: {
        const int lado = escalado(kLadoSimbolo, m_escala);
        r.linhas.push_back(centrado(centro, QSize(lado, lado)));
        break;
    }
    case Conteudo::Texto: {
        const QFontMetrics fm(m_fonte);
        // Line d sits d ascents below the first, each box 2 pixels wider than its text so the grey
        // patch frames the digits.
        for (int d = 0; d < r.conteudo.linhas.size(); ++d) {
            const QSize caixa(fm.horizontalAdvance(r.conteudo.linhas[d]) + 2, fm.height());
            r.linhas.push_back(centrado(centro + QPoint(0, d * fm.ascent()), caixa));
        }
        break;
    }
    }
    // Area is the union of the boxes; it stays empty for Nada, so such a label intersects no
    // repaint region.
    r.area = QRect();
    for (const QRect& caixa : r.linhas)
        r.area |= caixa;
}

QRect ImagemProjecao::MostrarValor(const TEstadoExame& state, int ponto, bool fovealPhase) {
    // In the foveal phase the single label 0 is used whatever ponto is, but ponto must still index
    // a state point; the throw comes before anything changes.
    const std::size_t i = fovealPhase ? 0 : std::size_t(ponto);
    if (ponto < 0 || ponto >= int(state.pontos.size()) || i >= m_rotulos.size())
        throw VzError(QStringLiteral("Ponto %1 fora do desenho.").arg(ponto));
    const TMatExame& m = state.pontos[std::size_t(ponto)];
    Conteudo novo;
    if (fovealPhase) {
        novo = {Conteudo::Texto, {doisDigitos(m.nivel)}};
    } else if (m.reteste == 1 && m.detFeitas > 0) {
        const int dets[] = {m.det1, m.det2, m.det3};
        novo.tipo = Conteudo::Texto;
        for (int d = 0; d < std::min<int>(m.detFeitas, 3); ++d)
            novo.linhas << (d == 0 ? doisDigitos(dets[d]) : QStringLiteral("(%1)").arg(dets[d]));
    } else if (state.exame.estrategia == QLatin1String("Screening")) {
        // Under Screening a nivel of 1 shows the blue disc; any other value shows the red square.
        novo.tipo = m.nivel == 1 ? Conteudo::Visto : Conteudo::NaoVisto;
    } else {
        novo = {Conteudo::Texto, {doisDigitos(m.nivel)}};
    }

    // The old area is kept so that a label that shrinks still has its old pixels erased.
    const QRect antes = m_rotulos[i].area;
    m_rotulos[i].conteudo = std::move(novo);
    medir(i);
    const QRect mudou = (antes | m_rotulos[i].area) & m_imagem.rect();
    if (mudou.isEmpty())
        return mudou;

    // The changed part from the bare picture, then every point that reaches into it.
    QPainter p(&m_imagem);
    // Copying the base over the region erases the old label; the clip keeps every neighbour's
    // redraw inside that erased region.
    p.drawImage(mudou.topLeft(), m_base, mudou);
    p.setClipRect(mudou);
    p.setFont(m_fonte);
    for (const Rotulo& r : m_rotulos) {
        if (r.area.intersects(mudou))
            desenhar(p, r);
    }
    return mudou;
}

// Draws one pass per box. A Texto box is filled with the disc's grey before its line is written,
// which hides the axes and the circle under the digits.
void ImagemProjecao::desenhar(QPainter& p, const Rotulo& rotulo) const {
    for (std::size_t d = 0; d < rotulo.linhas.size(); ++d) {
        const QRect& caixa = rotulo.linhas[d];
        switch (rotulo.conteudo.tipo) {
        case Conteudo::Nada:
            break;
        case Conteudo::Marca:
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(caixa.center(), caixa.width() / 2, caixa.height() / 2);
            break;
        case Conteudo::Texto:
            p.fillRect(caixa, QColor::fromRgb(kCorDisco));
            p.setPen(Qt::black);
            p.drawText(caixa, Qt::AlignCenter, rotulo.conteudo.linhas[qsizetype(d)]);
            break;
        case Conteudo::Visto:
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::blue);
            p.drawEllipse(caixa);
            break;
        case Conteudo::NaoVisto:
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::red);
            p.drawRect(caixa);
            break;
        }
    }
}

// An index outside the labels gives an empty list; in the foveal phase only index 0 exists.
QStringList ImagemProjecao::Textos(int ponto) const {
    if (ponto < 0 || std::size_t(ponto) >= m_rotulos.size())
        return {};
    const Conteudo& c = m_rotulos[std::size_t(ponto)].conteudo;
    switch (c.tipo) {
    case Conteudo::Texto:
        return c.linhas;
    case Conteudo::Visto:
        return {QStringLiteral("visto")};
    case Conteudo::NaoVisto:
        return {QStringLiteral("não visto")};
    case Conteudo::Marca:
    case Conteudo::Nada:
        break;
    }
    return {};
}

QRect ImagemProjecao::Area(int ponto) const {
    if (ponto < 0 || std::size_t(ponto) >= m_rotulos.size())
        return {};
    return m_rotulos[std::size_t(ponto)].area;
}
