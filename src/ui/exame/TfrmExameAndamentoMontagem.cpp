/*
 * Builds the window's widgets once, when montarTela runs: a white header with the logo, the exam's
 * program title, the patient grid and the video panel; a middle row with the left column (movement
 * arrows, reliability counters, totals and progress bar), the live projection panel and the button
 * column; a hidden debug strip; and a two-part status bar. montarTela calls the montar* helpers in
 * layout order, then creates the three timers and the key filter. The arrows, calibration targets
 * and buttons are wired here to mover, calibrar, iniciarPausar, salvar, relocalizarMC and sair,
 * most of them through RunGuarded.
 */
#include "ui/exame/TfrmExameAndamento.h"

#include "engine/ExamRun.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/exame/PainelCalibracao.h"
#include "ui/exame/PainelProjecao.h"
#include "ui/exame/SetaMovimento.h"
#include "ui/video/TPainelVideo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The debug memos keep the newest lines of a long exam.
constexpr int kLinhasMemo = 20000;
// The duration label is refreshed every 250 ms while the timer runs, so a new second appears no
// more than about a quarter second late.
constexpr int kTickDuracaoMs = 250;

// The maker's mark at the top left: the product's name drawn in the window's own colours.
QPixmap logotipo() {
    // The 150×56 pixmap is filled white so its empty parts match the white header; the three
    // circles share one centre, (24, 28), with diameters 40, 16 and 6, and the text starts at x =
    // 50, to the right of the outer circle.
    QPixmap logo(150, 56);
    logo.fill(Qt::white);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QRect(4, 8, 40, 40));
    p.setBrush(Qt::white);
    p.drawEllipse(QRect(16, 20, 16, 16));
    p.setBrush(QColor(40, 90, 170));
    p.drawEllipse(QRect(21, 25, 6, 6));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(40, 90, 170));
    p.drawText(QRect(50, 6, 100, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VZ800"));
    f.setPixelSize(10);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::darkGray);
    p.drawText(QRect(50, 34, 100, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Perímetro"));
    return logo;
}

// The value labels show their starting text until the exam data or the run replaces it, and they
// can be selected with the mouse so a value can be copied.
QLabel* valor(QWidget* parent, const char* name, const QString& inicial) {
    QLabel* l = NewLabel(parent, name, inicial);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

// Once a memo holds kLinhasMemo lines, setMaximumBlockCount drops the oldest line for each new
// one, so the log of a long exam stays bounded.
QPlainTextEdit* memo(QWidget* parent, const char* name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    m->setMaximumBlockCount(kLinhasMemo);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    return m;
}

QPushButton* botao(QWidget* parent, const char* name, const QString& texto) {
    QPushButton* b = NewButton(parent, name, texto);
    // A stray Enter must not start, cancel or save an exam.
    b->setAutoDefault(false);
    b->setMinimumHeight(40);
    return b;
}

} // namespace

// The window's controls, made and laid out once with the window.

void TfrmExameAndamento::montarTela() {
    // Without a frame the window has no title bar; the exit button, Esc (reject) and closeEvent
    // all lead to sair.
    setObjectName(QStringLiteral("TfrmExameAndamento"));
    setWindowTitle(QStringLiteral("Exame em andamento"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setContentsMargins(5, 5, 5, 5);

    // The live picture takes the room the columns leave, and is drawn afresh at its size.
    m_imgProj = new PainelProjecao(this);
    // Each resize of the panel redraws the projection at the new side and shows it at once;
    // without this the drawing would stay at its old size.
    connect(m_imgProj, &PainelProjecao::LadoMudou, this, [this](QSize lado) {
        m_projecao.Redimensionar(lado);
        m_imgProj->Mostrar(m_projecao.Imagem());
    });

    // Only the projection panel gets a stretch, so it takes whatever width the left column (at
    // least 280) and the button column (fixed at 170) leave.
    auto* meio = new QHBoxLayout;
    meio->addWidget(montarColunaEsquerda());
    meio->addWidget(m_imgProj, 1);
    meio->addWidget(montarBotoes());

    // The exam status and the communication status share the bar 3:2; their texts come from
    // SetExamStatus and SetCommunicationStatus.
    auto* status = new QFrame(this);
    status->setObjectName(QStringLiteral("stbExame"));
    status->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_statusExame = NewLabel(status, "stbExamePainel1", QStringLiteral("Status do exame"));
    m_statusExame->setMinimumWidth(400);
    m_statusComunicacao = NewLabel(status, "stbExamePainel2", QStringLiteral("Status comunicação"));
    m_statusComunicacao->setMinimumWidth(150);
    auto* linhaStatus = new QHBoxLayout(status);
    linhaStatus->setContentsMargins(6, 2, 6, 2);
    linhaStatus->addWidget(m_statusExame, 3);
    auto* separador = new QFrame(status);
    separador->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    linhaStatus->addWidget(separador);
    linhaStatus->addWidget(m_statusComunicacao, 2);

    // montarDepuracao must run inside this layout, before the filter loop at the end, because that
    // loop uses m_memInfo and m_memResultadoExame, which montarDepuracao creates.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(montarDados());
    layout->addLayout(meio, 1);
    layout->addWidget(montarDepuracao());
    layout->addWidget(status);

    // The patient's pause, over the live drawing.
    m_pnlAviso = new QFrame(this);
    // The panel is a child of the window but is put in no layout, so it lies over the other
    // widgets wherever it is placed; it starts hidden.
    m_pnlAviso->setObjectName(QStringLiteral("pnlAviso"));
    m_pnlAviso->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_pnlAviso->setAutoFillBackground(true);
    m_lblAviso = NewLabel(m_pnlAviso, "lblAviso",
                          QStringLiteral("Exame interrompido temporariamente pelo paciente!"));
    QFont aviso(QStringLiteral("Arial"));
    aviso.setPointSize(20);
    aviso.setBold(true);
    m_lblAviso->setFont(aviso);
    m_lblAviso->setStyleSheet(QStringLiteral("color: red;"));
    m_lblAviso->setWordWrap(true);
    m_lblAviso->setAlignment(Qt::AlignCenter);
    auto* avisoLayout = new QVBoxLayout(m_pnlAviso);
    avisoLayout->addWidget(m_lblAviso);
    m_pnlAviso->hide();

    // Created stopped; mostrarDuracao runs only while something starts this timer.
    m_kztDuracao = new QTimer(this);
    m_kztDuracao->setObjectName(QStringLiteral("kztDuracao"));
    m_kztDuracao->setInterval(kTickDuracaoMs);
    m_kztDuracao->callOnTimeout(this, [this] { mostrarDuracao(); });
    // Single shot: if the perimeter has not taken the end commands kEsperaFimMs (3000 ms) after
    // fecharQuandoLivre starts it, fechar closes the window anyway; fechar also stops it, so an
    // earlier close cancels the wait.
    m_esperaFim = new QTimer(this);
    m_esperaFim->setSingleShot(true);
    m_esperaFim->setInterval(kEsperaFimMs);
    m_esperaFim->callOnTimeout(this, [this] { fechar(); });
    // This timer gets its interval only in SetLimiteSemProgresso on the next line, which must
    // follow its creation.
    m_vigia = new QTimer(this);
    m_vigia->callOnTimeout(this, [this] { RunGuarded([this] { vigiarProgresso(); }); });
    SetLimiteSemProgresso(kSemProgressoMs);

    // A focused memo takes key presses itself, so the filter lets Ctrl+Alt+T reach
    // alternarDepuracao while one of these two has focus.
    for (QPlainTextEdit* m : {m_memInfo, m_memResultadoExame})
        m->installEventFilter(this);
}

// The header's palette is set white with auto-fill so the logo's white background blends into it.
QWidget* TfrmExameAndamento::montarDados() {
    auto* pnlDados = new QFrame(this);
    pnlDados->setObjectName(QStringLiteral("pnlDados"));
    pnlDados->setAutoFillBackground(true);
    QPalette branco = pnlDados->palette();
    branco.setColor(QPalette::Window, Qt::white);
    pnlDados->setPalette(branco);

    auto* imgLogo = new QLabel(pnlDados);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(logotipo());

    m_lblPrograma =
        NewLabel(pnlDados, "lblPrograma", QStringLiteral("Central 30º - Limiar completo"));
    QFont titulo(QStringLiteral("Arial"));
    titulo.setPointSize(16);
    titulo.setBold(true);
    m_lblPrograma->setFont(titulo);

    auto* pnlDadosExame = new QWidget(pnlDados);
    pnlDadosExame->setObjectName(QStringLiteral("pnlDadosExame"));
    auto* grade = new QGridLayout(pnlDadosExame);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setHorizontalSpacing(8);
    // "#" stays in each value label until mostrarDados fills in the exam's data.
    const QString hash = QStringLiteral("#");
    m_lblNome = valor(pnlDadosExame, "lblNome", hash);
    m_lblValIdade = valor(pnlDadosExame, "lblValIdade", hash);
    m_lblValDtExame = valor(pnlDadosExame, "lblValDtExame", hash);
    m_lblNomeResp = valor(pnlDadosExame, "lblNomeResp", hash);
    m_lblValDtNasc = valor(pnlDadosExame, "lblValDtNasc", hash);
    m_lblValLenteEnsaio = valor(pnlDadosExame, "lblValLenteEnsaio", hash);
    m_lblValOlho = valor(pnlDadosExame, "lblValOlho", hash);
    m_lblValAcuidade = valor(pnlDadosExame, "lblValAcuidade", hash);
    // Each row puts the caption right-aligned in column coluna and the value in coluna + 1;
    // "Idade:" at (0, 2) puts its value at (0, 3).
    const struct {
        const char* rotulo;
        QLabel* valor;
        int linha, coluna;
    } campos[] = {
        {"Paciente:", m_lblNome, 0, 0},
        {"Idade:", m_lblValIdade, 0, 2},
        {"Dt./Hr. Exame:", m_lblValDtExame, 0, 4},
        {"Responsável:", m_lblNomeResp, 1, 0},
        {"Dt. Nasc.:", m_lblValDtNasc, 1, 2},
        {"Lente de Ensaio:", m_lblValLenteEnsaio, 1, 4},
        {"Olho:", m_lblValOlho, 2, 0},
        {"Acuidade:", m_lblValAcuidade, 2, 2},
    };
    for (const auto& c : campos) {
        auto* rotulo = new QLabel(QString::fromUtf8(c.rotulo), pnlDadosExame);
        QFont negrito = rotulo->font();
        negrito.setBold(true);
        rotulo->setFont(negrito);
        grade->addWidget(rotulo, c.linha, c.coluna, Qt::AlignRight);
        grade->addWidget(c.valor, c.linha, c.coluna + 1);
    }
    // The value columns 1, 3 and 5 share the spare width 3:1:2, so the name column widens most.
    grade->setColumnStretch(1, 3);
    grade->setColumnStretch(3, 1);
    grade->setColumnStretch(5, 2);

    auto* textos = new QVBoxLayout;
    textos->addWidget(m_lblPrograma);
    textos->addWidget(pnlDadosExame);

    m_video = new TPainelVideo(pnlDados);

    auto* layout = new QHBoxLayout(pnlDados);
    layout->addWidget(imgLogo, 0, Qt::AlignTop);
    layout->addSpacing(12);
    layout->addLayout(textos, 1);
    layout->addWidget(m_video);
    return pnlDados;
}

QWidget* TfrmExameAndamento::montarColunaEsquerda() {
    auto* coluna = new QWidget(this);
    coluna->setObjectName(QStringLiteral("pnlEsquerda"));

    // The four arrows form a cross: m_setas[0] at the top (0, 1), m_setas[2] left (1, 0),
    // m_setas[3] right (1, 2) and m_setas[1] at the bottom (2, 1).
    auto* setas = new QGridLayout;
    m_setas = {new SetaMovimento(SetaMovimento::Direcao::Cima, "imgCima", coluna),
               new SetaMovimento(SetaMovimento::Direcao::Baixo, "imgBaixo", coluna),
               new SetaMovimento(SetaMovimento::Direcao::Esquerda, "imgEsq", coluna),
               new SetaMovimento(SetaMovimento::Direcao::Direita, "imgDir", coluna)};
    setas->addWidget(m_setas[0], 0, 1);
    setas->addWidget(m_setas[2], 1, 0);
    setas->addWidget(m_setas[3], 1, 2);
    setas->addWidget(m_setas[1], 2, 1);
    // The instrument's own code for each arrow, in the order of the arrows above.
    const char* const codigos[] = {"ddd", "uuu", "rrr", "lll"};
    // codigos[i] goes with m_setas[i]. A press sends that code; a release sends "sss", which mover
    // lets through even while the line is busy. The outer lambda holds its own copy of codigo,
    // which the inner [&] lambda reads during the call.
    for (std::size_t i = 0; i < m_setas.size(); ++i) {
        const QString codigo = QString::fromLatin1(codigos[i]);
        connect(m_setas[i], &SetaMovimento::Pressionada, this,
                [this, codigo] { RunGuarded([&] { mover(codigo); }); });
        connect(m_setas[i], &SetaMovimento::Solta, this,
                [this] { RunGuarded([&] { mover(QStringLiteral("sss")); }); });
    }

    auto* contadores = new QGridLayout;
    contadores->setVerticalSpacing(6);
    const char* const nomesValor[] = {"lblValPF", "lblValFP", "lblValFN"};
    const char* const nomesPercentual[] = {"lblper1", "lblper2", "lblper3"};
    const char* const nomesAviso[] = {"shpPF", "shpFP", "shpFN"};
    const char* const rotulos[] = {"Perda de Fixação:", "Falso Positivo:", "Falso Negativo:"};
    // Row i holds the widgets at index i of m_lblValContador, m_lblPercentual and m_shpAviso: a
    // count of "0", a percentage of "(0%)" and a hidden 12 px red dot.
    for (int i = 0; i < 3; ++i) {
        contadores->addWidget(new QLabel(QString::fromUtf8(rotulos[i]), coluna), i, 0);
        m_lblValContador[std::size_t(i)] = valor(coluna, nomesValor[i], QStringLiteral("0"));
        m_lblPercentual[std::size_t(i)] = valor(coluna, nomesPercentual[i], QStringLiteral("(0%)"));
        auto* ponto = new QLabel(coluna);
        ponto->setObjectName(QString::fromLatin1(nomesAviso[i]));
        QPixmap vermelho(12, 12);
        vermelho.fill(Qt::transparent);
        QPainter p(&vermelho);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::red);
        p.drawEllipse(1, 1, 10, 10);
        // The painter must end before the pixmap is handed to the label, or the label could take a
        // pixmap still being painted.
        p.end();
        ponto->setPixmap(vermelho);
        ponto->setFixedSize(12, 12);
        ponto->hide();
        m_shpAviso[std::size_t(i)] = ponto;
        contadores->addWidget(m_lblValContador[std::size_t(i)], i, 1);
        contadores->addWidget(m_lblPercentual[std::size_t(i)], i, 2);
        contadores->addWidget(ponto, i, 3);
    }
    m_lblValTotalEst = valor(coluna, "lblValTotalEst", QStringLiteral("0"));
    m_lblValLimiarFoveal = valor(coluna, "lblValLimiarFoveal", QStringLiteral("-"));
    m_lblValDuracao = valor(coluna, "lblValDuracao", QStringLiteral("0:00:00"));
    m_lblValLimiares = valor(coluna, "lblValLimiares", QStringLiteral("0"));
    const struct {
        const char* rotulo;
        QLabel* valor;
    } outros[] = {{"Nº de Projeções:", m_lblValTotalEst},
                  {"Limiar Foveal:", m_lblValLimiarFoveal},
                  {"Duração:", m_lblValDuracao},
                  {"Nº Limiares:", m_lblValLimiares}};
    // The totals take rows 3 to 6, under the three counter rows, and each value spans columns 1 to
    // 3.
    int linha = 3;
    for (const auto& o : outros) {
        contadores->addWidget(new QLabel(QString::fromUtf8(o.rotulo), coluna), linha, 0);
        contadores->addWidget(o.valor, linha, 1, 1, 3);
        ++linha;
    }

    m_gauge = new QProgressBar(coluna);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
    // With a range of 0 to 1 at 0 the bar shows empty until SetProgress gives the run's own
    // maximum.
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    auto* reserva = new QProgressBar(coluna);
    reserva->setObjectName(QStringLiteral("ProgressBar1"));
    reserva->hide();

    auto* layout = new QVBoxLayout(coluna);
    layout->addLayout(setas);
    layout->addSpacing(16);
    layout->addLayout(contadores);
    layout->addSpacing(16);
    layout->addWidget(m_gauge);
    layout->addWidget(reserva);
    layout->addStretch();
    coluna->setMinimumWidth(280);
    return coluna;
}

QWidget* TfrmExameAndamento::montarBotoes() {
    auto* coluna = new QWidget(this);
    coluna->setObjectName(QStringLiteral("pnlBotoes"));
    m_spbIniciarPausar = botao(coluna, "spbIniciarPausar", ExamRun::kIniciar);
    m_spbSalvarExame = botao(coluna, "spbSalvarExame", QStringLiteral("Sal&var Exame"));
    m_spbRelocalizarMC = botao(coluna, "spbRelocalizarMC", QStringLiteral("&Relocalizar MC"));
    m_spbSair = botao(coluna, "spbSair", kSair);
    m_spbMapas = botao(coluna, "spbMapas", QStringLiteral("&Mapas"));
    // Start, save and relocate stay disabled until the run or the line enables them; Mapas is made
    // but hidden.
    m_spbIniciarPausar->setEnabled(false);
    m_spbSalvarExame->setEnabled(false);
    m_spbRelocalizarMC->setEnabled(false);
    m_spbMapas->hide();

    OnClick(m_spbIniciarPausar, this, &TfrmExameAndamento::iniciarPausar);
    // salvar returns whether the exam was saved, so it is wrapped in a lambda that drops the
    // result instead of going through OnClick.
    connect(m_spbSalvarExame, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { salvar(); }); });
    OnClick(m_spbRelocalizarMC, this, &TfrmExameAndamento::relocalizarMC);
    OnClick(m_spbSair, this, &TfrmExameAndamento::sair);

    auto* layout = new QVBoxLayout(coluna);
    for (QPushButton* b :
         {m_spbIniciarPausar, m_spbSalvarExame, m_spbRelocalizarMC, m_spbSair, m_spbMapas})
        layout->addWidget(b);
    layout->addStretch();
    coluna->setFixedWidth(170);
    return coluna;
}

// Every debug widget starts hidden; alternarDepuracao toggles only memInfo, memResultadoExame and
// the calibration panel, so Memo1 and Memo2 stay hidden here.
QWidget* TfrmExameAndamento::montarDepuracao() {
    m_depuracao = new QWidget(this);
    m_depuracao->setObjectName(QStringLiteral("pnlDepuracao"));
    m_memInfo = memo(m_depuracao, "memInfo");
    m_memResultadoExame = memo(m_depuracao, "memResultadoExame");
    m_memo1 = memo(m_depuracao, "Memo1");
    m_memo2 = memo(m_depuracao, "Memo2");
    m_pnlDebug = new PainelCalibracao(m_depuracao);
    // A chosen target goes to calibrar, which sends nothing unless the line is free and no phase
    // has started.
    connect(m_pnlDebug, &PainelCalibracao::AlvoEscolhido, this,
            [this](int alvo) { RunGuarded([&] { calibrar(alvo); }); });
    auto* layout = new QHBoxLayout(m_depuracao);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memInfo, 1);
    layout->addWidget(m_memResultadoExame, 1);
    layout->addWidget(m_memo1, 1);
    layout->addWidget(m_memo2, 1);
    layout->addWidget(m_pnlDebug);
    // The debug strip is capped at 170 px so that, once shown, it leaves the middle row most of
    // the height.
    m_depuracao->setMaximumHeight(170);
    for (QWidget* w : {static_cast<QWidget*>(m_memInfo), static_cast<QWidget*>(m_memResultadoExame),
                       static_cast<QWidget*>(m_memo1), static_cast<QWidget*>(m_memo2),
                       static_cast<QWidget*>(m_pnlDebug)})
        w->hide();
    return m_depuracao;
}
