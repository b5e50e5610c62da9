/*
 * Manages the saved personal programs. Each showing runs CarregarLista, which reads the folder
 * through PP::Carregar, fills the list with its signals blocked and shows the first entry through
 * selecionar. MostrarPrograma first clears the previous display and the exam state's personal
 * program. It then reads the points file, records the program in the exam state with
 * PP::Selecionar and draws the preview. m_mostrado holds the index shown, or -1 when none is
 * shown, and it gates Excluir and OK. incluir runs the editor modally and reloads, excluir removes
 * the two files, and ok reads the program again before opening the exam.
 */
#include "ui/personal/TfrmProgPersonal.h"

#include "core/MessageService.h"
#include "core/Nearest.h"
#include "core/VzError.h"
#include "engine/UConstantes.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScreenCentre.h"
#include "ui/personal/TfrmNovoProgPersonal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace PP = ProgramaPersonalizado;

namespace {

// Rounds through Nearest; used for the preview's pixel positions.
int inteiro(double v) {
    return static_cast<int>(Nearest(v));
}

// Only the letters a to z become capitals, as the search has always compared them.
QString maiusculas(QString texto) {
    for (QChar& c : texto) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return texto;
}

// Value label of the details form: at least 220 pixels wide, wrapping long text.
QLabel* valor(QWidget* parent, const char* nome) {
    QLabel* l = NewLabel(parent, nome, QString());
    l->setMinimumWidth(220);
    l->setWordWrap(true);
    return l;
}

} // namespace

// The preview is a square kLadoPreview-pixel image, created before montarTela because its final
// MostrarPrograma(-1) draws into it.
TfrmProgPersonal::TfrmProgPersonal(TEstadoExame& state, std::function<void()> abrirExame,
                                   QWidget* parent)
    : QDialog(parent), m_state(state), m_abrirExame(std::move(abrirExame)),
      m_preview(kLadoPreview, kLadoPreview, QImage::Format_RGB32) {
    montarTela();
}

void TfrmProgPersonal::montarTela() {
    setObjectName(QStringLiteral("TfrmProgPersonal"));
    setWindowTitle(QStringLiteral("Gerenciador de programas personalizados"));

    m_lstBoxProgramas = new QListWidget(this);
    m_lstBoxProgramas->setObjectName(QStringLiteral("lstBoxProgramas"));
    m_lstBoxProgramas->setMinimumWidth(200);
    connect(m_lstBoxProgramas, &QListWidget::currentRowChanged, this,
            [this](int row) { RunGuarded([this, row] { MostrarPrograma(row); }); });
    auto* lblProgramas =
        NewLabel(this, "lblProgramas", QStringLiteral("Programas:"), m_lstBoxProgramas);

    m_imgPontos = new QLabel(this);
    m_imgPontos->setObjectName(QStringLiteral("imgPontos"));
    m_imgPontos->setFixedSize(kLadoPreview, kLadoPreview);

    m_lblNome = valor(this, "lblNome");
    m_lblDescricao = valor(this, "lblDescricao");
    m_lblTipo = valor(this, "lblTipo");
    auto* dados = new QFormLayout;
    dados->addRow(QStringLiteral("Nome:"), m_lblNome);
    dados->addRow(QStringLiteral("Descrição:"), m_lblDescricao);
    dados->addRow(QStringLiteral("Tipo:"), m_lblTipo);

    m_edtTxtLocalizar = NewEdit(this, "edtTxtLocalizar", 60);
    auto* btnLocalizar = NewButton(this, "btnLocalizar", QStringLiteral("Localizar"));
    OnClick(btnLocalizar, this, &TfrmProgPersonal::localizar);
    connect(m_edtTxtLocalizar, &QLineEdit::returnPressed, this,
            Guarded(this, &TfrmProgPersonal::localizar));
    auto* busca = new QHBoxLayout;
    busca->addWidget(m_edtTxtLocalizar);
    busca->addWidget(btnLocalizar);

    m_lblIgnorados = NewLabel(this, "lblIgnorados", QString());
    m_lblIgnorados->setWordWrap(true);
    m_lblIgnorados->setStyleSheet(QStringLiteral("color: #a04000"));
    m_lblIgnorados->hide();

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(lblProgramas);
    esquerda->addWidget(m_lstBoxProgramas, 1);
    esquerda->addLayout(busca);
    auto* direita = new QVBoxLayout;
    direita->addWidget(m_imgPontos);
    direita->addLayout(dados);
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(esquerda);
    corpo->addLayout(direita);

    auto* btnIncluir = NewButton(this, "btnIncluir", QStringLiteral("Incluir"));
    m_btnExcluir = NewButton(this, "btnExcluir", QStringLiteral("Excluir"));
    m_btnOk = NewButton(this, "btnOk", QStringLiteral("OK"));
    auto* btnCancelar = NewButton(this, "btnCancelar", QStringLiteral("Cancelar"));
    OnClick(btnIncluir, this, &TfrmProgPersonal::incluir);
    OnClick(m_btnExcluir, this, &TfrmProgPersonal::excluir);
    OnClick(m_btnOk, this, &TfrmProgPersonal::ok);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addWidget(m_lblIgnorados);
    layout->addLayout(ButtonRow({btnIncluir, m_btnExcluir}, {m_btnOk, btnCancelar}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Starts with nothing shown: empty details, a bare circle and Excluir and OK disabled.
    MostrarPrograma(-1);
}

void TfrmProgPersonal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(*this);
    RunGuarded([this] { CarregarLista(); });
}

void TfrmProgPersonal::CarregarLista() {
    m_pasta = PP::Pasta();
    PP::Lista lista = PP::Carregar(m_pasta);
    m_programas = std::move(lista.programas);
    if (lista.ignorados.isEmpty()) {
        m_lblIgnorados->hide();
    } else {
        m_lblIgnorados->setText(
            QStringLiteral("Arquivos ignorados em %1:\n").arg(QDir::toNativeSeparators(m_pasta)) +
            lista.ignorados.join(QLatin1Char('\n')));
        m_lblIgnorados->show();
    }
    {
        // Blocking keeps clear and addItem from calling MostrarPrograma once per change.
        // selecionar then shows a single program.
        const QSignalBlocker quieto(m_lstBoxProgramas);
        m_lstBoxProgramas->clear();
        for (const TProgr& p : m_programas)
            m_lstBoxProgramas->addItem(p.nome);
    }
    selecionar(m_programas.empty() ? -1 : 0);
}

// setCurrentRow on the row already current emits nothing. With the signal blocked and an explicit
// call, MostrarPrograma runs exactly once either way.
void TfrmProgPersonal::selecionar(int n) {
    {
        const QSignalBlocker quieto(m_lstBoxProgramas);
        m_lstBoxProgramas->setCurrentRow(n);
    }
    MostrarPrograma(n);
}

// A non-positive angle draws only the circle. Otherwise axes cross at c and ticks fall every t
// pixels, where c pixels equal angulo units. Example: w = 400, c = 200, angulo = 30 gives t =
// round(2000 / 30) = 67 and n = 2 * round(2.985) = 6. Ticks fall at 0, 67, 134, 268 and 335, and
// the one at 201 is skipped because it lies within 5 pixels of the axis.
void TfrmProgPersonal::desenharFundo(int angulo) {
    m_preview.fill(palette().color(QPalette::Window));
    QPainter p(&m_preview);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    const int w = m_preview.width();
    const int c = inteiro(m_preview.height() / 2.0);
    p.drawEllipse(0, 0, w - 1, w - 1);
    if (angulo <= 0)
        return;
    p.drawLine(c, 0, c, w - 1);
    p.drawLine(0, c, w - 1, c);
    const int t = std::max(1, inteiro((w / 2.0) * 10 / angulo));
    const int n = 2 * inteiro((w / 2.0) / t);
    for (int i = 0; i < n; ++i) {
        const int at = i * t;
        if (std::abs(at - c) <= 5)
            continue;
        p.drawLine(at, c - 3, at, c + 3);
        p.drawLine(c - 3, at, c + 3, at);
    }
}

void TfrmProgPersonal::MostrarPrograma(int n) {
    // Everything is reset before anything is read, so if reading fails the dialog is left with
    // nothing selected and with Excluir and OK still disabled.
    m_mostrado = -1;
    m_btnExcluir->setEnabled(false);
    m_btnOk->setEnabled(false);
    m_lblNome->clear();
    m_lblDescricao->clear();
    m_lblTipo->clear();
    m_state.arquivoPersonalizado.clear();
    m_state.indicePersonalizado = -1;
    desenharFundo(0);
    m_imgPontos->setPixmap(QPixmap::fromImage(m_preview));
    if (n < 0 || n >= int(m_programas.size()))
        return;

    const TProgr& programa = m_programas[std::size_t(n)];
    m_lblNome->setText(programa.nome);
    m_lblDescricao->setText(programa.descricao);
    m_lblTipo->setText(programa.tipo);
    const int angulo = programa.anguloMax.toInt();
    // The files were checked when listed; one that went since is reported and not offered.
    const std::vector<QPoint> pontos =
        PP::LerPontos(QDir(m_pasta).filePath(programa.arquivoPontos));
    PP::Selecionar(m_state, programa, n);

    desenharFundo(angulo);
    QPainter p(&m_preview);
    p.setPen(Qt::black);
    const int c = inteiro(m_preview.height() / 2.0);
    // Pixels per unit of the saved largest angle. The y axis is flipped because image rows grow
    // downward. Example: angulo 30 and point (15, -15) give s ≈ 6.67 and a dot at (300, 300).
    const double s = double(c) / angulo;
    std::size_t proximoInicial = 0;
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        const int px = inteiro(pontos[i].x() * s + c);
        const int py = inteiro(c - s * pontos[i].y());
        // Initial indices are matched in stored order, each point being compared only with the
        // next index not yet found, so at most four dots are red.
        const bool inicial =
            proximoInicial < 4 && programa.pontosIniciais[proximoInicial] == int(i);
        if (inicial)
            ++proximoInicial;
        p.setBrush(inicial ? Qt::red : Qt::white);
        p.drawEllipse(px - 2, py - 2, 4, 4);
    }
    p.end();
    m_imgPontos->setPixmap(QPixmap::fromImage(m_preview));
    m_mostrado = n;
    m_btnExcluir->setEnabled(true);
    m_btnOk->setEnabled(true);
}

// A prefix match on the name is tried over every program before any description is tried, both
// upper-cased with maiusculas. Empty text matches the first program. The field is emptied whether
// or not anything is found.
void TfrmProgPersonal::localizar() {
    const QString texto = maiusculas(m_edtTxtLocalizar->text());
    int achado = -1;
    for (int i = 0; achado < 0 && i < int(m_programas.size()); ++i) {
        if (maiusculas(m_programas[std::size_t(i)].nome).startsWith(texto))
            achado = i;
    }
    for (int i = 0; achado < 0 && i < int(m_programas.size()); ++i) {
        if (maiusculas(m_programas[std::size_t(i)].descricao).startsWith(texto))
            achado = i;
    }
    m_edtTxtLocalizar->clear();
    if (achado < 0) {
        MessageService::current().show(QStringLiteral("Registro não encontrado"),
                                       QStringLiteral("BUSCA"), MessageService::Buttons::Ok,
                                       MessageService::Icon::Information);
        return;
    }
    selecionar(achado);
}

void TfrmProgPersonal::excluir() {
    if (m_mostrado < 0)
        return;
    const TProgr& programa = m_programas[std::size_t(m_mostrado)];
    const QDir dir(m_pasta);
    const QString pontos = dir.filePath(programa.arquivoPontos);
    const QString descricao =
        dir.filePath(programa.arquivoPontos.left(programa.arquivoPontos.indexOf('.')) +
                     QStringLiteral(".personal"));
    // If either file has already gone, nothing is asked or removed.
    if (!QFileInfo::exists(pontos) || !QFileInfo::exists(descricao))
        return;
    if (MessageService::current().show(
            QStringLiteral("Deseja realmente excluir o programa selecionado?"),
            QStringLiteral("Informação"), MessageService::Buttons::YesNo,
            MessageService::Icon::Warning) != MessageService::Answer::Yes)
        return;
    // The description first: without it the program is no longer listed, whatever follows.
    if (!QFile::remove(descricao) || !QFile::remove(pontos)) {
        // The list is reloaded before throwing, so it shows whatever files remain.
        CarregarLista();
        throw VzError(
            QStringLiteral("Não foi possível excluir todos os arquivos do programa em %1.")
                .arg(QDir::toNativeSeparators(m_pasta)));
    }
    CarregarLista();
}

// Remembers the shown program's points file so the same entry can be selected again after the
// reload.
void TfrmProgPersonal::incluir() {
    const QString lembrado =
        m_mostrado >= 0 ? m_programas[std::size_t(m_mostrado)].arquivoPontos : QString();
    QString novo;
    {
        // The editor is modal and destroyed at the end of this block, before the list is reloaded.
        TfrmNovoProgPersonal editor(this);
        editor.exec();
        novo = PP::ArquivoPontosDe(editor.ArquivoSalvo());
        if (editor.ArquivoSalvo().isEmpty())
            novo.clear();
    }
    CarregarLista();
    // The new program when one was saved, otherwise the one shown before.
    const QString alvo = novo.isEmpty() ? lembrado : novo;
    // If no entry matches the target, nothing is selected; CarregarLista has already shown the
    // first program.
    for (int i = 0; i < int(m_programas.size()); ++i) {
        if (m_programas[std::size_t(i)].arquivoPontos == alvo) {
            selecionar(i);
            return;
        }
    }
}

void TfrmProgPersonal::ok() {
    if (m_mostrado < 0)
        return;
    // The files are read again: they may have changed since they were listed.
    const QString arquivo = m_programas[std::size_t(m_mostrado)].arquivoPontos;
    TProgr programa;
    try {
        programa =
            PP::Ler(m_pasta, arquivo.left(arquivo.indexOf('.')) + QStringLiteral(".personal"));
    } catch (const VzError& e) {
        CarregarLista();
        throw VzError(
            QStringLiteral("O programa selecionado não pode ser usado: %1.").arg(e.message()));
    }
    // When the exam has earlier points, PP::ConferirExameAnterior is given them together with the
    // freshly read points file, before anything is selected.
    if (m_state.exame.pontosAnteriores)
        PP::ConferirExameAnterior(*m_state.exame.pontosAnteriores,
                                  PP::LerPontos(QDir(m_pasta).filePath(programa.arquivoPontos)));
    // The freshly read program replaces the one MostrarPrograma recorded. The exam window is
    // opened before this dialog closes.
    PP::Selecionar(m_state, programa, m_mostrado);
    m_abrirExame();
    accept();
}
