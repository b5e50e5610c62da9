/*
 * Runs a two-step dialog that builds a personal program on the TPointImage m_imagem, which holds
 * all point and quadrant state and is drawn by TImagemPontos. In step 0 the operator chooses a
 * cartesian or polar grid, types its spacings and largest angle, generates the grid and adds or
 * removes points by clicking. proximoPasso checks the point count, locks the grid controls and
 * moves to step 1. There the operator picks one initial point per quadrant and types a name, and
 * salvar writes the program through PP::Gravar. Every change to m_imagem is followed by repainting
 * the view and mostrarTotal, and most handlers run inside RunGuarded.
 */
#include "ui/personal/TfrmNovoProgPersonal.h"

#include "core/Clock.h"
#include "core/Convert.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "engine/ProgramaPersonalizado.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/ScreenCentre.h"
#include "ui/personal/TImagemPontos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace PP = ProgramaPersonalizado;

namespace {

// One button carries both captions: proximoPasso swaps kProximo for kSalvar, and proximoOuSalvar
// picks its action from m_passo rather than from the caption.
const QString kProximo = QStringLiteral("Próximo passo");
const QString kSalvar = QStringLiteral("Salvar");
const QString kSelecione = QStringLiteral("Selecione os ponto do programa");

// A padlock, shut or open, for the buttons that tie two fields together.
QIcon cadeado(bool fechado) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 2));
    p.setBrush(Qt::NoBrush);
    // Arcs are given in sixteenths of a degree, so 180 * 16 is the upper half-circle. The shut
    // shackle sits centred over the body, and the open one is shifted right so it rises clear of
    // it.
    if (fechado)
        p.drawArc(QRect(4, 1, 8, 10), 0, 180 * 16);
    else
        p.drawArc(QRect(8, 0, 8, 10), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 160, 40));
    p.drawRect(2, 7, 12, 8);
    return QIcon(pm);
}

// Starts checked, so each pair of fields is tied from the first opening; the equal defaults (6 and
// 6, 4 and 4) agree with that.
QToolButton* trava(QWidget* parent, const char* nome) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(nome));
    b->setCheckable(true);
    b->setChecked(true);
    b->setIcon(cadeado(true));
    b->setToolTip(QStringLiteral("Mesmo valor nos dois campos"));
    return b;
}

// A grid field created with its default text and capped at 60 pixels wide.
QLineEdit* numero(QWidget* parent, const char* nome, const char* texto) {
    QLineEdit* e = NewEdit(parent, nome, 5);
    e->setText(QString::fromLatin1(texto));
    e->setMaximumWidth(60);
    return e;
}

// Error box with only an OK button. salvar passes its own titles (ERRO-S1, ERRO-N1) in place of
// the default.
void erro(const QString& texto, const QString& titulo = QStringLiteral("ERRO")) {
    MessageService::current().show(texto, titulo, MessageService::Buttons::Ok,
                                   MessageService::Icon::Error);
}

// The whole number a grid field holds (it holds nothing else).
int valor(const QLineEdit* campo) {
    int v = 0;
    TryStrToInt(campo->text(), v);
    return v;
}

// "Aguarde!" over the whole of a small window while the files are written.
class AguardeSalvar : public QWidget {
public:
    // Lives on the stack for the duration of one save. processEvents lets the window paint before
    // the blocking write begins, and destroying the object removes it.
    explicit AguardeSalvar(QWidget* parent)
        : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint) {
        setObjectName(QStringLiteral("frmAguardeSalvar"));
        setFixedSize(400, 300);
        auto* l = new QLabel(QStringLiteral("Aguarde!"), this);
        QFont f = l->font();
        f.setBold(true);
        f.setPointSize(14);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        // Must come after setFixedSize, so the label fills the final 400 by 300 area and the text
        // sits centred in it.
        l->setGeometry(rect());
        CentreOnScreen(*this);
        show();
        QApplication::processEvents();
    }
};

} // namespace

TfrmNovoProgPersonal::TfrmNovoProgPersonal(QWidget* parent) : QDialog(parent) {
    montarTela();
}

// Builds every control of both steps. The name and description rows are created hidden and only
// appear in proximoPasso.
void TfrmNovoProgPersonal::montarTela() {
    setObjectName(QStringLiteral("TfrmNovoProgPersonal"));
    setWindowTitle(QStringLiteral("Novo programa personalizado"));

    m_rgTipo = new QGroupBox(QStringLiteral("Tipo de grade"), this);
    m_rgTipo->setObjectName(QStringLiteral("rgTipo"));
    m_rbCartesiano = new QRadioButton(QStringLiteral("Cartesiano"), m_rgTipo);
    m_rbCartesiano->setObjectName(QStringLiteral("rbCartesiano"));
    m_rbPolar = new QRadioButton(QStringLiteral("Coordenada Polar"), m_rgTipo);
    m_rbPolar->setObjectName(QStringLiteral("rbPolar"));
    // The choice is checked before the toggled connection exists. Otherwise aplicarTipo would run
    // while m_gbCartesiano and the other widgets it touches are still unset.
    m_rbCartesiano->setChecked(true);
    auto* tipos = new QButtonGroup(m_rgTipo);
    tipos->addButton(m_rbCartesiano);
    tipos->addButton(m_rbPolar);
    // A click reaches a choice only on its circle and text.
    for (QWidget* w : std::initializer_list<QWidget*>{m_rbCartesiano, m_rbPolar})
        w->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto* lt = new QVBoxLayout(m_rgTipo);
    lt->addWidget(m_rbCartesiano);
    lt->addWidget(m_rbPolar);
    // toggled fires on both check and uncheck of the cartesian button, so every switch between the
    // two types runs aplicarTipo once, which also clears the points.
    connect(m_rbCartesiano, &QRadioButton::toggled, this,
            [this] { RunGuarded([this] { aplicarTipo(); }); });

    m_gbCartesiano = new QGroupBox(QStringLiteral("Cartesiano"), this);
    m_gbCartesiano->setObjectName(QStringLiteral("gbCartesiano"));
    m_edtDistX = numero(m_gbCartesiano, "edtDistX", "6");
    m_edtDistY = numero(m_gbCartesiano, "edtDistY", "6");
    m_edtEspH2 = numero(m_gbCartesiano, "edtEspH2", "4");
    m_edtEspV2 = numero(m_gbCartesiano, "edtEspV2", "4");
    m_edtAngMax2 = numero(m_gbCartesiano, "edtAngMax2", "30");
    m_btnLockDist2 = trava(m_gbCartesiano, "btnLockDist2");
    m_btnLockEsp2 = trava(m_gbCartesiano, "btnLockEsp2");
    auto* gc = new QGridLayout(m_gbCartesiano);
    // The row order matters: DistX and DistY land in rows 0 and 1 and the spacings in rows 2 and
    // 3, which the two-row lock buttons placed below rely on.
    const std::pair<const char*, QLineEdit*> cartesianos[] = {
        {"Distância do eixo X (ang):", m_edtDistX},
        {"Distância do eixo Y (ang):", m_edtDistY},
        {"Espaçamento Horiz. (ang):", m_edtEspH2},
        {"Espaçamento Vert. (ang):", m_edtEspV2},
        {"Ângulo máximo compreendido:", m_edtAngMax2}};
    int linha = 0;
    for (const auto& [rotulo, campo] : cartesianos) {
        gc->addWidget(new QLabel(QString::fromUtf8(rotulo), m_gbCartesiano), linha, 0);
        gc->addWidget(campo, linha++, 1);
    }
    gc->addWidget(m_btnLockDist2, 0, 2, 2, 1);
    gc->addWidget(m_btnLockEsp2, 2, 2, 2, 1);

    m_gbPolar = new QGroupBox(QStringLiteral("Coordenada Polar"), this);
    m_gbPolar->setObjectName(QStringLiteral("gbPolar"));
    m_edtDist3 = numero(m_gbPolar, "edtDist3", "4");
    m_edtAng3 = numero(m_gbPolar, "edtAng3", "15");
    m_edtAngMax3 = numero(m_gbPolar, "edtAngMax3", "30");
    auto* gp = new QFormLayout(m_gbPolar);
    gp->addRow(QStringLiteral("Distância do eixo P (ang):"), m_edtDist3);
    gp->addRow(QStringLiteral("Ângulo de rotação:"), m_edtAng3);
    gp->addRow(QStringLiteral("Ângulo máximo compreendido:"), m_edtAngMax3);

    // textEdited fires only when the user types, not on setText. The mirrored value written by
    // campoEditado or travar therefore never starts another round.
    for (QLineEdit* campo : {m_edtDistX, m_edtDistY, m_edtEspH2, m_edtEspV2, m_edtAngMax2,
                             m_edtDist3, m_edtAng3, m_edtAngMax3})
        connect(campo, &QLineEdit::textEdited, this,
                [this, campo] { RunGuarded([this, campo] { campoEditado(campo); }); });
    connect(m_btnLockDist2, &QToolButton::toggled, this,
            [this] { travar(m_btnLockDist2, m_edtDistX, m_edtDistY); });
    connect(m_btnLockEsp2, &QToolButton::toggled, this,
            [this] { travar(m_btnLockEsp2, m_edtEspH2, m_edtEspV2); });

    // Its state becomes the marcar argument of the grid generators in gerarGrid.
    m_chkPrAuto = new QCheckBox(QStringLiteral("Marcar automaticamente"), this);
    m_chkPrAuto->setObjectName(QStringLiteral("chkPrAuto"));
    m_chkPrAuto->setChecked(true);
    m_chkPrAuto->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_btnLimpar = NewButton(this, "btnLimpar", QStringLiteral("Limpar"));
    m_btnGerarGrid = NewButton(this, "btnGerarGrid", QStringLiteral("Gerar grid"));
    m_btnProximo = NewButton(this, "btnProximo", kProximo);
    auto* btnCancelar = NewButton(this, "btnCancelar", QStringLiteral("Cancelar"));
    OnClick(m_btnLimpar, this, &TfrmNovoProgPersonal::limpar);
    OnClick(m_btnGerarGrid, this, &TfrmNovoProgPersonal::gerarGrid);
    OnClick(m_btnProximo, this, &TfrmNovoProgPersonal::proximoOuSalvar);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    m_edtNome = NewEdit(this, "edtNome", 60);
    m_edtDescricao = NewEdit(this, "edtDescricao", 120);
    m_lblNome = NewLabel(this, "lblNomePrograma", QStringLiteral("Nome:"), m_edtNome);
    m_lblDescricao =
        NewLabel(this, "lblDescricaoPrograma", QStringLiteral("Descrição:"), m_edtDescricao);
    auto* nome = new QFormLayout;
    nome->addRow(m_lblNome, m_edtNome);
    nome->addRow(m_lblDescricao, m_edtDescricao);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_lblNome, m_lblDescricao, m_edtNome, m_edtDescricao})
        w->hide();

    auto* coluna = new QVBoxLayout;
    coluna->addWidget(m_rgTipo);
    coluna->addWidget(m_gbCartesiano);
    coluna->addWidget(m_gbPolar);
    coluna->addWidget(m_chkPrAuto);
    auto* botoesGrade = new QHBoxLayout;
    botoesGrade->addWidget(m_btnLimpar);
    botoesGrade->addWidget(m_btnGerarGrid);
    coluna->addLayout(botoesGrade);
    coluna->addLayout(nome);
    coluna->addStretch();

    // The widget paints the picture owned by m_imagem. Clicks come back through aoClicar, and
    // dentro answers from InsideField whether a pixel lies on the field.
    m_imgPontos = new TImagemPontos(m_imagem.Image(), this);
    m_imgPontos->setObjectName(QStringLiteral("imgPontos"));
    m_imgPontos->aoClicar = [this](QPoint p) { RunGuarded([this, p] { clicar(p); }); };
    m_imgPontos->dentro = [this](QPoint p) { return m_imagem.InsideField(p.x(), p.y()); };

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(coluna);
    corpo->addWidget(m_imgPontos, 0, Qt::AlignTop);

    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("StatusBar1"));
    m_statusBar->setSizeGripEnabled(false);
    m_lblTotal = NewLabel(this, "lblTotal", QString());
    // Reserves room for a four-digit count so the status bar does not shift while points are
    // added.
    m_lblTotal->setMinimumWidth(
        m_lblTotal->fontMetrics().horizontalAdvance(QStringLiteral("Pontos: 0000")));
    m_statusBar->addPermanentWidget(m_lblTotal);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(ButtonRow({}, {m_btnProximo, btnCancelar}));
    layout->addWidget(m_statusBar);
    // The dialog follows its layout's size, so showing the name rows in step 1 grows it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Each showing in step 0 reapplies the type, which empties the points, and restores the
// instruction. Once in step 1 nothing is reset.
void TfrmNovoProgPersonal::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(*this);
    if (m_passo == 0) {
        RunGuarded([this] { aplicarTipo(); });
        m_statusBar->showMessage(kSelecione);
    }
}

bool TfrmNovoProgPersonal::polar() const {
    return m_rbPolar->isChecked();
}

// Reads the largest-angle field of the active type, through valor.
int TfrmNovoProgPersonal::anguloSelecionado() const {
    return valor(polar() ? m_edtAngMax3 : m_edtAngMax2);
}

// Enables only the active type's group, re-enables the grid controls, then clears so points of the
// other type do not remain.
void TfrmNovoProgPersonal::aplicarTipo() {
    m_gbCartesiano->setEnabled(!polar());
    m_gbPolar->setEnabled(polar());
    m_rgTipo->setEnabled(true);
    m_btnLimpar->setEnabled(true);
    m_btnGerarGrid->setEnabled(true);
    limpar();
}

// Empties the point lists and redraws the background. For example, an angle field holding "" reads
// as 0, so the background keeps m_imagem.Angulo().
void TfrmNovoProgPersonal::limpar() {
    m_imagem.LimparListas();
    // A largest angle not yet typed (or out of range) leaves the picture at its last scale.
    const int angulo = anguloSelecionado();
    m_imagem.DrawBackground(angulo > 0 && angulo <= PP::kAnguloMaximo ? angulo : m_imagem.Angulo());
    m_imgPontos->update();
    mostrarTotal();
}

// Text that is not a whole number is refused with an error and the field is emptied. Empty or
// negative text is kept but not copied to the partner field; gerarGrid refuses the negatives
// later. Example: typing 8 in DistX while its lock is shut writes 8 into DistY.
void TfrmNovoProgPersonal::campoEditado(QLineEdit* campo) {
    const QString texto = campo->text();
    int v = 0;
    if (!texto.isEmpty() && !TryStrToInt(texto, v)) {
        erro(QStringLiteral("ERRO - digite somente numeros inteiros."));
        campo->clear();
        return;
    }
    if (texto.isEmpty() || v < 0)
        return;
    if (m_btnLockDist2->isChecked() && (campo == m_edtDistX || campo == m_edtDistY))
        (campo == m_edtDistX ? m_edtDistY : m_edtDistX)->setText(texto);
    if (m_btnLockEsp2->isChecked() && (campo == m_edtEspH2 || campo == m_edtEspV2))
        (campo == m_edtEspH2 ? m_edtEspV2 : m_edtEspH2)->setText(texto);
}

// Shutting the lock copies the first field into the second (DistX into DistY, EspH2 into EspV2).
// Opening it leaves both values as they are, and the icon always follows the state.
void TfrmNovoProgPersonal::travar(QToolButton* botao, QLineEdit* de, QLineEdit* para) {
    if (botao->isChecked())
        para->setText(de->text());
    botao->setIcon(cadeado(botao->isChecked()));
}

// A grid field left empty makes the click do nothing, without any message.
void TfrmNovoProgPersonal::gerarGrid() {
    const QList<QLineEdit*> campos =
        polar() ? QList<QLineEdit*>{m_edtDist3, m_edtAng3, m_edtAngMax3}
                : QList<QLineEdit*>{m_edtDistX, m_edtDistY, m_edtEspH2, m_edtEspV2, m_edtAngMax2};
    for (QLineEdit* c : campos) {
        if (c->text().isEmpty())
            return;
    }
    // Values that would never end the grid's loops, or leave it without a scale, are refused.
    const int angulo = anguloSelecionado();
    if (angulo <= 0 || angulo > PP::kAnguloMaximo) {
        erro(QStringLiteral("O ângulo máximo deve estar entre 1 e %1 graus.")
                 .arg(PP::kAnguloMaximo));
        return;
    }
    if (polar() ? (valor(m_edtDist3) <= 0 || valor(m_edtAng3) <= 0)
                : (valor(m_edtDistX) <= 0 || valor(m_edtDistY) <= 0)) {
        erro(polar()
                 ? QStringLiteral("A distância e o ângulo de rotação devem ser maiores que zero.")
                 : QStringLiteral("As distâncias devem ser maiores que zero."));
        return;
    }
    if (!polar() && (valor(m_edtEspH2) < 0 || valor(m_edtEspV2) < 0)) {
        erro(QStringLiteral("Os espaçamentos não podem ser negativos."));
        return;
    }
    // Clearing first means a new grid replaces all current points. It also redraws the background
    // at the angle validated above.
    limpar();
    const bool marcar = m_chkPrAuto->isChecked();
    if (polar())
        m_imagem.GeneratePolarGrid(valor(m_edtDist3), valor(m_edtAng3), angulo, marcar);
    else
        m_imagem.GenerateCartesianGrid(valor(m_edtDistX), valor(m_edtDistY), valor(m_edtEspH2),
                                       valor(m_edtEspV2), angulo, marcar);
    m_imgPontos->update();
    mostrarTotal();
}

// In step 0 a click adds or removes a point (Selecao); in step 1 it chooses a quadrant's initial
// point (Inicial). PickAt reports a Repetido result when the click rounds onto a point already in
// the program.
void TfrmNovoProgPersonal::clicar(QPoint pixel) {
    const TPointImage::Passo passo = m_passo == 0 ? TPointImage::Selecao : TPointImage::Inicial;
    const TPointImage::Acao acao =
        m_imagem.PickAt(pixel.x(), pixel.y(), passo, valor(m_edtDistX), valor(m_edtDistY));
    if (acao == TPointImage::Acao::Repetido)
        m_statusBar->showMessage(
            QStringLiteral("Esta posição arredonda para um ponto que já faz parte do programa."));
    m_imgPontos->update();
    mostrarTotal();
}

void TfrmNovoProgPersonal::mostrarTotal() {
    m_lblTotal->setText(QStringLiteral("Pontos: %1").arg(m_imagem.Coordenadas().size()));
}

// The same button advances the steps and then saves.
void TfrmNovoProgPersonal::proximoOuSalvar() {
    if (m_passo == 0)
        proximoPasso();
    else
        salvar();
}

// The count must be between 4 and PP::kMaxPontos inclusive before step 1 may begin.
void TfrmNovoProgPersonal::proximoPasso() {
    const qsizetype n = m_imagem.Coordenadas().size();
    if (n < 4) {
        erro(QStringLiteral("Selecione ao menos quatro pontos, um em cada quadrante."));
        return;
    }
    if (n > PP::kMaxPontos) {
        erro(QStringLiteral("O programa tem %1 pontos; o máximo é %2. Retire pontos antes de "
                            "continuar.")
                 .arg(n)
                 .arg(PP::kMaxPontos));
        return;
    }
    MessageService::current().show(
        QStringLiteral("Agora deve-se definir quatro pontos iniciais de cada quadrante, um nome e "
                       "uma descrição.\rDefina somente um ponto por quadrante!"),
        QStringLiteral("Informação"), MessageService::Buttons::Ok,
        MessageService::Icon::Information);
    // Freezing the grid controls keeps the point list fixed while initial points are chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{m_gbCartesiano, m_gbPolar, m_rgTipo,
                                                      m_chkPrAuto, m_btnLimpar, m_btnGerarGrid})
        w->setEnabled(false);
    // From here on clicar picks initials and showEvent no longer resets the dialog. The quadrants
    // are reset so step 1 starts with none chosen.
    m_passo = 1;
    m_imagem.ResetQuadrants();
    m_btnProximo->setText(kSalvar);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_lblNome, m_lblDescricao, m_edtNome, m_edtDescricao})
        w->show();
    m_statusBar->showMessage(QStringLiteral("Selecione um ponto inicial em cada quadrante"));
}

// Both checks come before any file is touched. A missing initial point or name only shows an error
// and leaves the dialog open.
void TfrmNovoProgPersonal::salvar() {
    if (!m_imagem.AllQuadrantsSet()) {
        erro(QStringLiteral("Deve ser definido primeiro os quatro pontos iniciais."),
             QStringLiteral("ERRO-S1"));
        return;
    }
    if (m_edtNome->text().isEmpty()) {
        erro(QStringLiteral("Deve ser definido o nome do programa personalizado."),
             QStringLiteral("ERRO-N1"));
        return;
    }
    PP::Novo novo;
    novo.coordenadas = m_imagem.Coordenadas();
    for (const QString& i : m_imagem.Iniciais())
        novo.iniciais << i.toInt();
    novo.nome = m_edtNome->text();
    novo.descricao = m_edtDescricao->text();
    novo.polar = polar();
    // The scale the points were converted with.
    novo.anguloMax = m_imagem.Angulo();
    {
        // The wait window is closed before the error box so it does not stay over the message. On
        // success it is destroyed at the end of the block, before accept.
        AguardeSalvar aguarde(this);
        try {
            // The returned path is kept in m_arquivoSalvo, which TfrmProgPersonal::incluir reads
            // after the dialog closes to select the new program.
            m_arquivoSalvo = PP::Gravar(PP::Pasta(), novo, Clock::current().now());
        } catch (const VzError& e) {
            aguarde.close();
            erro(e.message());
            return;
        }
    }
    accept();
}
