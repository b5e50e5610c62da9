#include "ui/exame/ImagemProjecao.h"

#include "core/Nearest.h"
#include "core/VzError.h"
#include "engine/UConstantes.h"
#include "engine/UFuncoes.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kMeiaMarca = 3;
constexpr int kRaioPonto = 2;
constexpr int kLadoSimbolo = 8;
// 8 points at the 96 dots per inch the window was designed for.
constexpr int kFontePixels = 11;

QString doisDigitos(int valor) {
    if (valor < 0)
        return QStringLiteral("<0");
    return QString::number(valor).rightJustified(2, QLatin1Char('0'));
}

} // namespace

ImagemProjecao::ImagemProjecao() : m_fonte(QStringLiteral("Courier New")) {
    m_fonte.setStyleHint(QFont::TypeWriter);
    m_fonte.setPixelSize(kFontePixels);
}

void ImagemProjecao::Preparar(QSize tamanho, const TEstadoExame& state, bool fovealPhase) {
    const int programa = state.exame.programa;
    const GradeProjecao grade =
        ProjecaoGeometria::Grade(programa, fovealPhase, state.faixaPersonalizado);
    const int meiaLargura =
        fovealPhase ? 1 : ProjecaoGeometria::MeiaLarguraPontos(programa, state.faixaPersonalizado);

    QImage base(tamanho, QImage::Format_RGB32);
    base.fill(Qt::white);
    QPainter p(&base);
    p.setPen(Qt::black);
    p.setBrush(QColor::fromRgb(kCorDisco));
    p.drawEllipse(QRect(QPoint(0, 0), tamanho).adjusted(0, 0, -1, -1));
    const int eixoY = int(Nearest(tamanho.height() / 2.0));
    const int eixoX = int(Nearest(tamanho.width() / 2.0));
    p.drawLine(0, eixoY, tamanho.width() - 1, eixoY);
    p.drawLine(eixoX, 0, eixoX, tamanho.height() - 1);
    for (const int m : ProjecaoGeometria::Marcas(tamanho.width(), grade)) {
        p.drawLine(m, eixoY - kMeiaMarca, m, eixoY + kMeiaMarca);
        p.drawLine(eixoX - kMeiaMarca, m, eixoX + kMeiaMarca, m);
    }
    p.setBrush(Qt::NoBrush);
    if (const auto mancha = ProjecaoGeometria::ManchaCega(tamanho, grade, state.exame.olho))
        p.drawPolygon(*mancha);

    std::vector<QPoint> posicoes;
    if (!fovealPhase) {
        posicoes.reserve(state.coordenadas.size());
        for (const QPoint& c : state.coordenadas) {
            const QPoint tela = ProjecaoGeometria::NaTela(c, tamanho.width(), meiaLargura);
            posicoes.push_back(tela);
            p.drawEllipse(tela, kRaioPonto, kRaioPonto);
        }
    }
    p.end();

    m_base = std::move(base);
    m_imagem = m_base;
    m_posicoes = std::move(posicoes);
    m_rotulos.assign(fovealPhase ? 1 : m_posicoes.size(), Rotulo{});
}

ImagemProjecao::Item ImagemProjecao::texto(const QString& t, QPoint topoEsquerdo) const {
    const QFontMetrics fm(m_fonte);
    return {Item::Texto, t, QRect(topoEsquerdo, QSize(fm.horizontalAdvance(t) + 1, fm.height()))};
}

ImagemProjecao::Rotulo ImagemProjecao::rotuloDoPonto(const TEstadoExame& state, int ponto,
                                                     bool fovealPhase) const {
    const TMatExame& m = state.pontos[std::size_t(ponto)];
    Rotulo r;
    if (fovealPhase) {
        r.itens.push_back(
            texto(doisDigitos(m.nivel), ProjecaoGeometria::PosicaoDoValorFoveal(m_base.size())));
    } else if (m.reteste == 1 && m.detFeitas > 0) {
        const QPoint topo = ProjecaoGeometria::PosicaoDoValor(m_posicoes[std::size_t(ponto)]);
        const int dets[] = {m.det1, m.det2, m.det3};
        for (int d = 0; d < std::min<int>(m.detFeitas, 3); ++d) {
            const QString t = d == 0 ? doisDigitos(dets[d]) : QStringLiteral("(%1)").arg(dets[d]);
            r.itens.push_back(texto(t, topo + QPoint(0, d * ProjecaoGeometria::kEntrelinha)));
        }
    } else if (state.exame.estrategia == QLatin1String("Screening")) {
        const QPoint centro = m_posicoes[std::size_t(ponto)];
        const QRect area(centro - QPoint(kLadoSimbolo / 2, kLadoSimbolo / 2),
                         QSize(kLadoSimbolo, kLadoSimbolo));
        r.itens.push_back({m.nivel == 1 ? Item::Visto : Item::NaoVisto, QString(), area});
    } else {
        r.itens.push_back(texto(doisDigitos(m.nivel),
                                ProjecaoGeometria::PosicaoDoValor(m_posicoes[std::size_t(ponto)])));
    }
    for (const Item& i : r.itens)
        r.area |= i.area;
    return r;
}

QRect ImagemProjecao::MostrarValor(const TEstadoExame& state, int ponto, bool fovealPhase) {
    const std::size_t i = fovealPhase ? 0 : std::size_t(ponto);
    if (ponto < 0 || ponto >= int(state.pontos.size()) || i >= m_rotulos.size())
        throw VzError(QStringLiteral("Ponto %1 fora do desenho.").arg(ponto));
    Rotulo novo = rotuloDoPonto(state, ponto, fovealPhase);
    const QRect mudou = (m_rotulos[i].area | novo.area) & m_imagem.rect();
    m_rotulos[i] = std::move(novo);
    if (mudou.isEmpty())
        return mudou;

    // The changed part from the bare picture, then every value that reaches into it.
    QPainter p(&m_imagem);
    p.drawImage(mudou.topLeft(), m_base, mudou);
    p.setClipRect(mudou);
    p.setFont(m_fonte);
    for (const Rotulo& r : m_rotulos) {
        if (r.area.intersects(mudou))
            desenhar(p, r);
    }
    return mudou;
}

void ImagemProjecao::desenhar(QPainter& p, const Rotulo& rotulo) const {
    for (const Item& i : rotulo.itens) {
        switch (i.tipo) {
        case Item::Texto:
            p.setPen(Qt::black);
            p.drawText(i.area, Qt::AlignLeft | Qt::AlignTop, i.texto);
            break;
        case Item::Visto:
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::blue);
            p.drawEllipse(i.area);
            break;
        case Item::NaoVisto:
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::red);
            p.drawRect(i.area);
            break;
        }
    }
}

QStringList ImagemProjecao::Textos(int ponto) const {
    QStringList out;
    if (ponto < 0 || std::size_t(ponto) >= m_rotulos.size())
        return out;
    for (const Item& i : m_rotulos[std::size_t(ponto)].itens) {
        switch (i.tipo) {
        case Item::Texto:
            out << i.texto;
            break;
        case Item::Visto:
            out << QStringLiteral("visto");
            break;
        case Item::NaoVisto:
            out << QStringLiteral("não visto");
            break;
        }
    }
    return out;
}
