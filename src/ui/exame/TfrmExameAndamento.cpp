#include "ui/exame/TfrmExameAndamento.h"

#include "analysis/RunIndexCalculator.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "engine/DeviceFrames.h"
#include "engine/DeviceLink.h"
#include "engine/ExamRun.h"
#include "engine/FieldToMotors.h"
#include "engine/SerialPort.h"
#include "engine/UConstantes.h"
#include "engine/UFuncoes.h"
#include "exam/TDataObject.h"
#include "records/GravarExame.h"
#include "records/TBPaciente.h"
#include "records/TDNormalRef.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/THelpViewer.h"
#include "ui/exame/PainelCalibracao.h"
#include "ui/exame/PainelProjecao.h"
#include "ui/exame/SetaMovimento.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/shell/TfrmAguarde.h"
#include "ui/video/TPainelVideo.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

const QString TfrmExameAndamento::kSair = QStringLiteral("&Sair");
const QString TfrmExameAndamento::kCancelar = QStringLiteral("&Cancelar Exame");

namespace {

constexpr int kLadoProjecao = 400;
// The help page of this window.
constexpr int kTopicoAjuda = 16;
// The debug memos keep the newest lines of a long exam.
constexpr int kLinhasMemo = 20000;
constexpr int kTickDuracaoMs = 250;

const QString kCarregando = QStringLiteral("Carregando parâmetros do exame...");

int indice(ReliabilityCounter c) {
    return int(c);
}

// The maker's mark at the top left: the product's name drawn in the window's own colours.
QPixmap logotipo() {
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

QLabel* valor(QWidget* parent, const char* name, const QString& inicial) {
    QLabel* l = NewLabel(parent, name, inicial);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return l;
}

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

TfrmExameAndamento::TfrmExameAndamento(CurrentObjects& objects, std::unique_ptr<TEstadoExame> state,
                                       std::unique_ptr<TDataObject> dados, int idPaciente,
                                       int numFicha, QWidget* parent)
    : QDialog(parent), m_objects(objects), m_state(std::move(state)), m_dados(std::move(dados)),
      m_idPaciente(idPaciente), m_numFicha(numFicha) {
    montarTela();
    TBIniSettings& settings = m_objects.Settings();
    m_port = m_objects.NewSerialPort();
    m_port->setPortName(settings.GetSerialPort());
    TDMVovaveruze& dm = m_objects.DataModule();
    m_indices =
        std::make_unique<RunIndexCalculator>([&dm] { return std::make_unique<TDNormalRef>(dm); });
    m_link = std::make_unique<DeviceLink>(*m_state, settings, *m_port, *this);
    m_run =
        std::make_unique<ExamRun>(*m_state, settings, *m_link, *this, *m_dados, m_indices.get());
    // The run has stopped and the perimeter has taken its end commands.
    m_run->SetIdleCallback([this] {
        m_linhaLivre = true;
        atualizarControlesDaLinha();
        if (m_fecharPendente)
            QTimer::singleShot(0, this, [this] { fechar(); });
    });
    m_link->SetProgressObserver([this] { m_semProgresso.restart(); });
    m_lblNome->setText(m_dados->GetNomePaciente());
}

TfrmExameAndamento::~TfrmExameAndamento() {
    // The run and the link go before the port and the state they work on.
    m_run.reset();
    m_link.reset();
}

// Layout

void TfrmExameAndamento::montarTela() {
    setObjectName(QStringLiteral("TfrmExameAndamento"));
    setWindowTitle(QStringLiteral("Exame em andamento"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setContentsMargins(5, 5, 5, 5);

    m_imgProj = new PainelProjecao(this);
    m_imgProj->setFixedSize(kLadoProjecao, kLadoProjecao);

    auto* meio = new QHBoxLayout;
    meio->addWidget(montarColunaEsquerda());
    meio->addStretch(1);
    meio->addWidget(m_imgProj, 0, Qt::AlignTop);
    meio->addStretch(1);
    meio->addWidget(montarBotoes());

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

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(montarDados());
    layout->addLayout(meio, 1);
    layout->addWidget(montarDepuracao());
    layout->addWidget(status);

    // The patient's pause, over the live drawing.
    m_pnlAviso = new QFrame(this);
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

    m_kztDuracao = new QTimer(this);
    m_kztDuracao->setObjectName(QStringLiteral("kztDuracao"));
    m_kztDuracao->setInterval(kTickDuracaoMs);
    m_kztDuracao->callOnTimeout(this, [this] { mostrarDuracao(); });
    m_esperaFim = new QTimer(this);
    m_esperaFim->setSingleShot(true);
    m_esperaFim->setInterval(kEsperaFimMs);
    m_esperaFim->callOnTimeout(this, [this] { fechar(); });
    m_vigia = new QTimer(this);
    m_vigia->callOnTimeout(this, [this] { RunGuarded([this] { vigiarProgresso(); }); });
    SetLimiteSemProgresso(kSemProgressoMs);

    for (QPlainTextEdit* m : {m_memInfo, m_memResultadoExame})
        m->installEventFilter(this);
}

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
    const QString hash = QStringLiteral("#");
    m_lblNome = valor(pnlDadosExame, "lblNome", hash);
    m_lblValIdade = valor(pnlDadosExame, "lblValIdade", hash);
    m_lblValDtExame = valor(pnlDadosExame, "lblValDtExame", hash);
    m_lblNomeResp = valor(pnlDadosExame, "lblNomeResp", hash);
    m_lblValDtNasc = valor(pnlDadosExame, "lblValDtNasc", hash);
    m_lblValLenteEnsaio = valor(pnlDadosExame, "lblValLenteEnsaio", hash);
    m_lblValOlho = valor(pnlDadosExame, "lblValOlho", hash);
    m_lblValAcuidade = valor(pnlDadosExame, "lblValAcuidade", hash);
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
    int linha = 3;
    for (const auto& o : outros) {
        contadores->addWidget(new QLabel(QString::fromUtf8(o.rotulo), coluna), linha, 0);
        contadores->addWidget(o.valor, linha, 1, 1, 3);
        ++linha;
    }

    m_gauge = new QProgressBar(coluna);
    m_gauge->setObjectName(QStringLiteral("Gauge1"));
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
    m_spbIniciarPausar->setEnabled(false);
    m_spbSalvarExame->setEnabled(false);
    m_spbRelocalizarMC->setEnabled(false);
    m_spbMapas->hide();

    OnClick(m_spbIniciarPausar, this, &TfrmExameAndamento::iniciarPausar);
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

QWidget* TfrmExameAndamento::montarDepuracao() {
    m_depuracao = new QWidget(this);
    m_depuracao->setObjectName(QStringLiteral("pnlDepuracao"));
    m_memInfo = memo(m_depuracao, "memInfo");
    m_memResultadoExame = memo(m_depuracao, "memResultadoExame");
    m_memo1 = memo(m_depuracao, "Memo1");
    m_memo2 = memo(m_depuracao, "Memo2");
    m_pnlDebug = new PainelCalibracao(m_depuracao);
    connect(m_pnlDebug, &PainelCalibracao::AlvoEscolhido, this,
            [this](int alvo) { RunGuarded([&] { calibrar(alvo); }); });
    auto* layout = new QHBoxLayout(m_depuracao);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_memInfo, 1);
    layout->addWidget(m_memResultadoExame, 1);
    layout->addWidget(m_memo1, 1);
    layout->addWidget(m_memo2, 1);
    layout->addWidget(m_pnlDebug);
    m_depuracao->setMaximumHeight(170);
    for (QWidget* w : {static_cast<QWidget*>(m_memInfo), static_cast<QWidget*>(m_memResultadoExame),
                       static_cast<QWidget*>(m_memo1), static_cast<QWidget*>(m_memo2),
                       static_cast<QWidget*>(m_pnlDebug)})
        w->hide();
    return m_depuracao;
}

// Showing

void TfrmExameAndamento::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_mostrado)
        return;
    m_mostrado = true;
    // The whole screen, with or without a window manager to maximise it.
    if (QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(tela->availableGeometry());
    m_memInfo->clear();
    mostrarDados();
    RunGuarded([this] { m_video->Iniciar(m_objects.Settings(), m_objects.Video()); });
    RunGuarded([this] { iniciarLinha(); });
    atualizarControlesDaLinha();
    m_semProgresso.start();
    m_vigia->start();
}

void TfrmExameAndamento::mostrarDados() {
    const TDataObject& d = *m_dados;
    m_lblNome->setText(d.GetNomePaciente());
    m_lblValIdade->setText(d.GetIdade());
    m_lblValDtNasc->setText(d.GetDataNascimento());
    m_lblNomeResp->setText(d.GetResponsavel());
    m_lblValOlho->setText(d.GetNomeOlho());
    m_lblValLenteEnsaio->setText(d.GetLente());
    m_lblValAcuidade->setText(d.GetAcuidade());
    m_lblValDtExame->setText(d.GetData() + QStringLiteral("  ") + d.GetHora());
    m_lblPrograma->setText(ProgramNameFromIndex(m_state->exame.programa) + QStringLiteral(" - ") +
                           m_state->exame.estrategia);
    // A blank picture of the exam's grid until the first phase draws its own.
    try {
        m_projecao.Preparar(m_imgProj->size(), *m_state, false);
        m_imgProj->Mostrar(m_projecao.Imagem());
    } catch (const VzError&) {
        // The start of the run reports what is wrong with the program.
    }
}

// The set-up handshake: the port, then the set-up frames one by one; the instrument's status
// to the last one makes the start button available.
void TfrmExameAndamento::iniciarLinha() {
    const QString porta = SettingsRange::Text(m_objects.Settings(), TBIniSettings::SerialPort,
                                              QStringLiteral("o dispositivo serial do perímetro"));
    if (!m_link->OpenPort(porta))
        return;
    SetExamStatus(kCarregando);
    m_link->QueueSetUp(*m_dados);
    m_run->PrepareRun();
    m_link->SendNextQueued();
}

// Buttons

void TfrmExameAndamento::iniciarPausar() {
    if (m_run->StartCaption() == ExamRun::kIniciar) {
        // Where the live drawing needs the personal program's range, nothing starts without it.
        ProjecaoGeometria::Grade(m_state->exame.programa, false, m_state->faixaPersonalizado);
        linhaOcupada();
        m_faseIniciada = true;
        try {
            m_run->StartButton();
        } catch (...) {
            // Nothing was sent: the operator may start again once the cause is mended.
            m_faseIniciada = m_state->emExecucao;
            m_linhaLivre = !m_state->emExecucao;
            atualizarControlesDaLinha();
            throw;
        }
        return;
    }
    m_run->StartButton();
}

void TfrmExameAndamento::sair() {
    const auto pergunta = [](const QString& texto) {
        return MessageService::current().show(texto, QStringLiteral("Aviso"),
                                              MessageService::Buttons::YesNo,
                                              MessageService::Icon::Question);
    };
    if (m_spbSair->text() != kSair) {
        if (pergunta(QStringLiteral("Deseja realmente cancelar o teste?")) !=
                MessageService::Answer::Yes ||
            m_spbSair->text() == kSair) // the run ended while the question was open
            return;
        SetExamStatus(QStringLiteral("Cancelando exame... Aguarde!"));
        m_run->CancelRun();
        return;
    }
    if (m_state->concluido && !m_state->salvo) {
        if (pergunta(QStringLiteral("O exame ainda não foi salvo! Deseja salvá-lo agora?")) ==
                MessageService::Answer::Yes &&
            !salvar())
            return; // an exam that could not be saved is not thrown away with the window
        fecharQuandoLivre();
        return;
    }
    if (pergunta(QStringLiteral("Deseja realmente sair do teste?")) == MessageService::Answer::Yes)
        fecharQuandoLivre();
}

bool TfrmExameAndamento::salvar() {
    const QString problema = QStringLiteral("Problemas no salvamento do arquivo");
    const auto recusar = [&](const QString& motivo) {
        MessageService::current().show(problema + QStringLiteral("\n\n") + motivo,
                                       QStringLiteral("Erro"), MessageService::Buttons::Ok,
                                       MessageService::Icon::Error);
        m_spbSalvarExame->setEnabled(!m_state->salvo && m_state->concluido);
        return false;
    };
    if (!m_state->concluido || m_state->salvo)
        return m_state->salvo;
    try {
        const QStringList linhas = m_run->BuildPointListText();
        if (linhas.size() != qsizetype(m_state->pontos.size()))
            return recusar(QStringLiteral("O resultado tem %1 linhas para %2 pontos.")
                               .arg(linhas.size())
                               .arg(m_state->pontos.size()));
        // The patient list comes back to the patient it stood on.
        TBPaciente* paciente = m_objects.PacienteAtual();
        if (paciente)
            paciente->SaveBookmark();
        m_idSalvo = GravarExame(m_objects.DataModule(), *m_dados, m_idPaciente, m_numFicha);
        m_state->salvo = true;
        try {
            AtualizarListaExames(m_objects.DataModule(), m_idSalvo);
        } catch (const VzError& e) {
            MessageService::error(e.message());
        }
        m_objects.CommitAndReopenBrowse();
        if (paciente)
            paciente->GotoBookmark();
    } catch (const std::exception& e) {
        if (m_state->salvo) {
            // Saved; only the lists could not be brought back to their rows.
            MessageService::error(QString::fromStdString(e.what()), QStringLiteral("Erro"));
        } else {
            const auto* vz = dynamic_cast<const VzError*>(&e);
            return recusar(vz ? vz->message() : QString::fromStdString(e.what()));
        }
    }
    ShowPlainMessage(QStringLiteral("Exame salvo com sucesso"));
    m_spbSalvarExame->setEnabled(false);
    return true;
}

void TfrmExameAndamento::relocalizarMC() {
    m_run->RelocateBlindSpot();
}

// The calibration panel drives the motors; only a line that waits for nothing may take it.
void TfrmExameAndamento::calibrar(int alvo) {
    if (!m_linhaLivre || m_faseIniciada)
        return;
    const TBIniSettings& settings = m_objects.Settings();
    const MotorValues m = FieldToMotors(settings, CoordinateMode::Calibration,
                                        m_pnlDebug->Teta(alvo), m_pnlDebug->Phi(alvo));
    const QStringList frames = {CommandFrame('X', m.motorH), CommandFrame('Y', m.motorV),
                                CommandFrame('F', m.foco),   QStringLiteral("C+0960"),
                                QStringLiteral("P+0001"),    QStringLiteral("r+0000")};
    linhaOcupada();
    try {
        m_link->SendSequence(frames);
    } catch (...) {
        m_linhaLivre = true;
        atualizarControlesDaLinha();
        throw;
    }
    m_pnlDebug->MostrarCalibracao(settings, m);
}

void TfrmExameAndamento::mover(const QString& codigo) {
    // The stop always goes: a movement must not go on after the arrow is released.
    if (codigo != QLatin1String("sss") && (!m_linhaLivre || m_faseIniciada))
        return;
    m_link->QueueFirst(codigo);
    m_link->SendNextQueued();
}

// The start, the calibration panel and the arrows each send commands that need the line to
// themselves: while one waits for the perimeter the others wait too.
void TfrmExameAndamento::linhaOcupada() {
    m_linhaLivre = false;
    if (!m_faseIniciada)
        m_spbIniciarPausar->setEnabled(false);
    atualizarControlesDaLinha();
}

void TfrmExameAndamento::atualizarControlesDaLinha() {
    const bool livre = m_linhaLivre && !m_faseIniciada;
    m_pnlDebug->HabilitarAlvos(livre);
    for (SetaMovimento* s : m_setas)
        s->setEnabled(livre);
}

void TfrmExameAndamento::alternarDepuracao() {
    const bool ocultar = m_memInfo->isVisible() && m_memResultadoExame->isVisible();
    for (QWidget* w : {static_cast<QWidget*>(m_memInfo), static_cast<QWidget*>(m_memResultadoExame),
                       static_cast<QWidget*>(m_pnlDebug)})
        w->setVisible(!ocultar);
}

void TfrmExameAndamento::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (event->key() == Qt::Key_T && mods == (Qt::ControlModifier | Qt::AltModifier)) {
        alternarDepuracao();
        return;
    }
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        RunGuarded(
            [this] { THelpViewer::ShowTopic(this, m_objects.Settings().GetHelp(), kTopicoAjuda); });
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmExameAndamento::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
        if (key->key() == Qt::Key_T && mods == (Qt::ControlModifier | Qt::AltModifier)) {
            alternarDepuracao();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmExameAndamento::mostrarDuracao() {
    m_lblValDuracao->setText(m_duracao.Text());
}

// Progress

void TfrmExameAndamento::SetLimiteSemProgresso(int ms) {
    m_limiteSemProgresso = ms;
    m_vigia->setInterval(std::clamp(ms / 4, 1, 1000));
}

// The set-up (or a calibration) is on the line, or a run presents stimuli. A run that has
// stopped only waits for its end commands, which the exit button does not wait for long.
bool TfrmExameAndamento::esperandoPerimetro() const {
    // A closing window waits for the end commands a short while of its own.
    if (m_fechando || m_fecharPendente || !m_port->isOpen())
        return false;
    if (m_state->emExecucao)
        return true;
    return !m_linhaLivre && !m_faseIniciada;
}

// As the headless run, silence is no progress rather than no bytes. The operator sees why on
// the status bar and is asked what the exit button asks: cancel the run, or leave a set-up.
void TfrmExameAndamento::vigiarProgresso() {
    // The patient holding the pause button, or a question the operator has not answered yet,
    // is a wait that is right.
    if (!esperandoPerimetro() || m_pnlAviso->isVisible() || m_perguntas > 0) {
        m_semProgresso.restart();
        return;
    }
    if (m_semProgresso.elapsed() <= m_limiteSemProgresso)
        return;
    SetExamStatus(QStringLiteral("O exame não progrediu por %1 s: o perímetro não responde como "
                                 "deveria.")
                      .arg(double(m_limiteSemProgresso) / 1000.0));
    ++m_perguntas;
    try {
        sair();
    } catch (...) {
        --m_perguntas;
        m_semProgresso.restart();
        throw;
    }
    --m_perguntas;
    m_semProgresso.restart();
}

// Closing

void TfrmExameAndamento::reject() {
    RunGuarded([this] { sair(); });
}

// The window manager's close and Alt+F4 ask as the exit button does; nothing closes under a
// run that still answers.
void TfrmExameAndamento::closeEvent(QCloseEvent* event) {
    if (m_fechando) {
        event->accept();
        return;
    }
    event->ignore();
    QTimer::singleShot(0, this, [this] { RunGuarded([this] { sair(); }); });
}

void TfrmExameAndamento::fecharQuandoLivre() {
    // A run that has stopped still has its end commands on the line (the set-up or a
    // calibration, its frames): the perimeter must not be left with one it never had
    // confirmed.
    if (!m_linhaLivre && !m_state->emExecucao && m_port->isOpen() && !m_link->ReferenceError()) {
        m_fecharPendente = true;
        for (QPushButton* b : {m_spbIniciarPausar, m_spbSalvarExame, m_spbRelocalizarMC, m_spbSair})
            b->setEnabled(false);
        SetCommunicationStatus(QStringLiteral("Encerrando a comunicação... Aguarde!"));
        m_esperaFim->start();
        return;
    }
    fechar();
}

void TfrmExameAndamento::fechar() {
    if (m_fechando)
        return;
    m_fechando = true;
    m_esperaFim->stop();
    m_kztDuracao->stop();
    m_video->Parar();
    try {
        m_link->Close();
    } catch (const VzError& e) {
        // The LED log is a working file; the exam is not affected.
        MessageService::error(e.message(), QStringLiteral("Erro"));
    }
    done(QDialog::Rejected);
}

void TfrmExameAndamento::CloseWindow() {
    // The reply handler that asked for it has not returned yet.
    QTimer::singleShot(0, this, [this] {
        RunGuarded([this] {
            if (m_state->concluido && !m_state->salvo &&
                MessageService::current().show(
                    QStringLiteral("O exame ainda não foi salvo! Deseja salvá-lo agora?"),
                    QStringLiteral("Aviso"), MessageService::Buttons::YesNo,
                    MessageService::Icon::Question) == MessageService::Answer::Yes &&
                !salvar())
                return;
            fechar();
        });
    });
}

// ExamScreen

void TfrmExameAndamento::SetExamStatus(const QString& text) {
    m_statusExame->setText(text);
}

void TfrmExameAndamento::SetCommunicationStatus(const QString& text) {
    m_statusComunicacao->setText(text);
}

void TfrmExameAndamento::HideNotice() {
    m_pnlAviso->hide();
}

void TfrmExameAndamento::ShowNotice(const QString& text, int height) {
    m_lblAviso->setText(text);
    const int largura = m_imgProj->width() + 120;
    const QPoint centro = m_imgProj->mapTo(this, m_imgProj->rect().center());
    m_pnlAviso->setGeometry(centro.x() - largura / 2, centro.y() - height / 2, largura, height);
    m_pnlAviso->show();
    m_pnlAviso->raise();
}

void TfrmExameAndamento::ShowPresentationCount(int projecoes) {
    m_lblValTotalEst->setText(QString::number(projecoes));
}

void TfrmExameAndamento::EnableStartAndExit() {
    m_linhaLivre = true;
    if (m_fecharPendente) {
        QTimer::singleShot(0, this, [this] { fechar(); });
        return;
    }
    if (!m_faseIniciada)
        m_spbIniciarPausar->setEnabled(true);
    m_spbSair->setEnabled(true);
    atualizarControlesDaLinha();
}

void TfrmExameAndamento::AppendMemInfo(const QString& line) {
    m_memInfo->appendPlainText(line);
}

void TfrmExameAndamento::AppendMemo1(const QString& line) {
    m_memo1->appendPlainText(line);
}

void TfrmExameAndamento::AppendMemo2(const QString& line) {
    m_memo2->appendPlainText(line);
}

MessageService::Answer TfrmExameAndamento::Ask(const QString& text, const QString& caption,
                                               MessageService::Buttons buttons,
                                               MessageService::Icon icon) {
    ++m_perguntas;
    const MessageService::Answer answer =
        MessageService::current().show(text, caption, buttons, icon);
    --m_perguntas;
    return answer;
}

void TfrmExameAndamento::SetStartButton(const QString& caption, bool enabled) {
    m_spbIniciarPausar->setText(caption);
    m_spbIniciarPausar->setEnabled(enabled);
    if (!m_state->emExecucao && !enabled)
        m_spbRelocalizarMC->setEnabled(false);
}

void TfrmExameAndamento::SetExitButton(const QString& caption, bool enabled) {
    m_spbSair->setText(caption);
    m_spbSair->setEnabled(enabled);
}

void TfrmExameAndamento::EnableSave(bool enabled) {
    m_spbSalvarExame->setEnabled(enabled);
}

void TfrmExameAndamento::EnableRelocateBlindSpot() {
    m_spbRelocalizarMC->setEnabled(true);
}

void TfrmExameAndamento::ShowCounterValue(ReliabilityCounter counter, const QString& text) {
    m_lblValContador[std::size_t(indice(counter))]->setText(text);
}

void TfrmExameAndamento::ShowCounterPercent(ReliabilityCounter counter, const QString& text) {
    m_lblPercentual[std::size_t(indice(counter))]->setText(text);
}

void TfrmExameAndamento::ShowCounterWarning(ReliabilityCounter counter, bool visible) {
    m_shpAviso[std::size_t(indice(counter))]->setVisible(visible);
}

void TfrmExameAndamento::ShowThresholdCount(const QString& text) {
    m_lblValLimiares->setText(text);
}

void TfrmExameAndamento::ShowFovealThreshold(const QString& text) {
    m_lblValLimiarFoveal->setText(text);
}

void TfrmExameAndamento::SetProgress(int position, int maximum) {
    m_gauge->setRange(0, std::max(maximum, 1));
    m_gauge->setValue(std::min(position, std::max(maximum, 1)));
}

void TfrmExameAndamento::PrepareLiveImage(const TEstadoExame& state, bool fovealPhase) {
    m_projecao.Preparar(m_imgProj->size(), state, fovealPhase);
    m_imgProj->Mostrar(m_projecao.Imagem());
}

void TfrmExameAndamento::DrawPointValue(const TEstadoExame& state, int ponto, bool fovealPhase) {
    const QRect parte = m_projecao.MostrarValor(state, ponto, fovealPhase);
    m_imgProj->Atualizar(m_projecao.Imagem(), parte);
}

void TfrmExameAndamento::AppendResult(const QString& line) {
    m_memResultadoExame->appendPlainText(line);
}

void TfrmExameAndamento::SetResultText(const QStringList& lines) {
    m_memResultadoExame->setPlainText(lines.join(QLatin1Char('\n')));
}

void TfrmExameAndamento::ShowWaitWindow() {
    TfrmAguarde& aguarde = m_objects.Aguarde();
    aguarde.show();
    aguarde.raise();
}

void TfrmExameAndamento::HideWaitWindow() {
    m_objects.Aguarde().close();
}

void TfrmExameAndamento::ResetDuration() {
    m_duracao.Reset();
    mostrarDuracao();
}

void TfrmExameAndamento::StartDuration() {
    m_duracao.Start();
    m_kztDuracao->start();
    mostrarDuracao();
}

void TfrmExameAndamento::PauseDuration() {
    m_duracao.Pause();
    m_kztDuracao->stop();
    mostrarDuracao();
}

void TfrmExameAndamento::ResumeDuration() {
    m_duracao.Resume();
    m_kztDuracao->start();
}

QString TfrmExameAndamento::DurationText() const {
    return m_duracao.Text();
}
