/*
 * Runs the exam-parameters dialog. It has a column of lists beside three measurement panels that
 * are filled from modal dialogs. The lists' entries and locks come from the choices object
 * m_escolhas, which applies the rules and calls back through AoMudar to have a list shown again.
 * Abrir sets the patient and must come before CarregarResponsaveis for the proposed doctor to be
 * selected. Each show refills the lists, blanks the measurements and applies the defaults from
 * settings. OK gathers everything into m_dados, prepares a copy through NovoExame::Preparar and
 * opens the exam window, either directly or after the personal-program chooser.
 */
#include "ui/novoexame/TNovoExame.h"

#include "core/Convert.h"
#include "core/MessageService.h"
#include "engine/UConstantes.h"
#include "exam/TDataObject.h"
#include "exam/Vocabulario.h"
#include "records/TBDate.h"
#include "records/TBExame.h"
#include "settings/TBIniSettings.h"
#include "setup/NovoExame.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/ScreenCentre.h"
#include "ui/common/THelpViewer.h"
#include "ui/exame/TfrmExameAndamento.h"
#include "ui/medidas/TAcuidadeVisual.h"
#include "ui/medidas/TBAcuidadeVisual.h"
#include "ui/medidas/TBLentes.h"
#include "ui/medidas/TDiametroPupilar.h"
#include "ui/medidas/TLenteEnsaio.h"
#include "ui/personal/TfrmProgPersonal.h"
#include "ui/shell/CurrentObjects.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct DefinicaoLista {
    const char* nome;
    const char* rotulo;
};

// The controls of the choices' lists, in the choices' order.
const DefinicaoLista kListas[TEscolhasNovoExame::NumListas] = {
    {"cbOlho", "Olho:"},
    {"cbPrograma", "Programa:"},
    {"cbEstrategia", "Estratégia:"},
    {"cbMonitoramentoFixacao", "Monitoramento\nde fixação:"},
    {"cbAlvoFixacao", "Alvo de Fixação:"},
    {"cbLimiarFoveal", "Limiar Foveal:"},
    {"cbFlutuacao", "Flutuação:"},
    {"cbCorEstimulo", "Cor Estimulo:"},
    {"cbTamanhoEstimulo", "Tamanho Estimulo:"},
};

// A fixed-choice combo box named for lookup; the 180-pixel minimum is raised to 260 for the
// responsible list.
QComboBox* lista(QWidget* parent, const char* nome) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(false);
    c->setMinimumWidth(180);
    return c;
}

QLabel* valor(QWidget* parent, const char* nome, const QString& texto) {
    QLabel* l = NewLabel(parent, nome, texto);
    l->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    l->setMinimumWidth(52);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// The text a lens value shows while none is entered: zero with two decimals, the same text at
// start and after each clear.
QString zeroLente() {
    return FormatFixed(0.0, 2);
}

} // namespace

TNovoExame::TNovoExame(CurrentObjects& objects, QWidget* parent)
    : QDialog(parent), m_objects(objects) {
    montarTela();
    // The choices report each list they change by its Lista, so only that combo is redrawn.
    m_escolhas.AoMudar([this](Lista lista) { mostrar(lista); });
    m_escolhas.AoRecusar([](const QString& motivo) {
        MessageService::current().show(motivo, QStringLiteral("Erro"), MessageService::Buttons::Ok,
                                       MessageService::Icon::None);
    });
}

// Defined here rather than in the header because m_lentes owns a TBLentes, which is only
// forward-declared there and must be a complete type where the unique_ptr is destroyed.
TNovoExame::~TNovoExame() = default;

void TNovoExame::montarTela() {
    setObjectName(QStringLiteral("TNovoExame"));
    setWindowTitle(QStringLiteral("Parâmetros do Exame"));

    auto* grade = new QGridLayout;
    m_cbNomeResponsavel = lista(this, "cbNomeResponsavel");
    m_cbNomeResponsavel->setMinimumWidth(260);
    grade->addWidget(new QLabel(QStringLiteral("Responsável:"), this), 0, 0);
    grade->addWidget(m_cbNomeResponsavel, 0, 1, 1, 2);
    // Row 0 holds the responsible list, so list i sits on row i + 1, and the kListas order makes
    // m_listas[i] the combo of Lista(i).
    for (int i = 0; i < NumListas; ++i) {
        m_listas[std::size_t(i)] = lista(this, kListas[i].nome);
        auto* rotulo = new QLabel(QString::fromUtf8(kListas[i].rotulo), this);
        rotulo->setBuddy(m_listas[std::size_t(i)]);
        grade->addWidget(rotulo, i + 1, 0);
        grade->addWidget(m_listas[std::size_t(i)], i + 1, 1);
    }

    // Only the operator's own choices reach the rules: a selection made in code is shown as it
    // stands, whatever the rules would make of it.
    for (int i = 0; i < NumListas; ++i) {
        // QComboBox::activated is not emitted by setCurrentIndex, which keeps mostrar's redraw
        // from looping back into escolhido.
        const auto lista = Lista(i);
        connect(m_listas[std::size_t(i)], &QComboBox::activated, this,
                [this, lista](int indice) { RunGuarded([&] { escolhido(lista, indice); }); });
    }

    auto* corpo = new QHBoxLayout;
    corpo->addLayout(grade);
    corpo->addSpacing(16);
    corpo->addWidget(montarMedidas());

    auto* btnAjuda = NewButton(this, "SpeedButton1", QStringLiteral("Aj&uda"));
    m_btnOk = NewButton(this, "btnOk", QStringLiteral("&Ok"));
    auto* btnCancelar = NewButton(this, "btnCancelar", QStringLiteral("&Cancelar"));
    // Enter confirms the dialog; the measurement buttons turn off auto-default so that focus on
    // them doesn't take Enter away from OK.
    m_btnOk->setDefault(true);
    OnClick(btnAjuda, this, &TNovoExame::ajuda);
    OnClick(m_btnOk, this, &TNovoExame::ok);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo);
    layout->addLayout(ButtonRow({btnAjuda}, {m_btnOk, btnCancelar}));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QWidget* TNovoExame::montarMedidas() {
    auto* coluna = new QWidget(this);
    auto* layout = new QVBoxLayout(coluna);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* lente = new QGroupBox(QStringLiteral("Lente de Ensaio"), coluna);
    lente->setObjectName(QStringLiteral("gbLenteEnsaio"));
    auto* gl = new QGridLayout(lente);
    const char* const cabecas[] = {"Esf.", "Cil.", "Eixo"};
    for (int c = 0; c < 3; ++c)
        gl->addWidget(new QLabel(QString::fromLatin1(cabecas[c]), lente), 0, c + 1,
                      Qt::AlignCenter);
    const char* const nomes[6] = {"lblEsfOD", "lblCilOD", "lblEixoOD",
                                  "lblEsfOS", "lblCilOS", "lblEixoOS"};
    for (int i = 0; i < 6; ++i) {
        m_lblLente[std::size_t(i)] = valor(lente, nomes[i], zeroLente());
        // Row i / 3 + 1 and column i % 3 + 1: i = 4, lblCilOS, lands on row 2 (OS) under column 2
        // (Cil.).
        gl->addWidget(m_lblLente[std::size_t(i)], i / 3 + 1, i % 3 + 1);
    }
    gl->addWidget(new QLabel(QStringLiteral("OD:"), lente), 1, 0);
    gl->addWidget(new QLabel(QStringLiteral("OS:"), lente), 2, 0);
    auto* btnLente = NewButton(lente, "btnLenteEnsaio", QStringLiteral("&Lente de Ensaio"));
    btnLente->setAutoDefault(false);
    gl->addWidget(btnLente, 3, 0, 1, 4);
    OnClick(btnLente, this, &TNovoExame::lenteEnsaio);

    auto* pupila = new QGroupBox(QStringLiteral("Diâmetro Pupilar"), coluna);
    pupila->setObjectName(QStringLiteral("gbDiametroPupilar"));
    auto* gp = new QGridLayout(pupila);
    m_lblDiametroPupilarOD = valor(pupila, "lblDiametroPupilarOD", QStringLiteral("0"));
    m_lblDiametroPupilarOS = valor(pupila, "lblDiametroPupilarOS", QStringLiteral("0"));
    gp->addWidget(new QLabel(QStringLiteral("OD:"), pupila), 0, 0);
    gp->addWidget(m_lblDiametroPupilarOD, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("mm"), pupila), 0, 2);
    gp->addWidget(new QLabel(QStringLiteral("OS:"), pupila), 1, 0);
    gp->addWidget(m_lblDiametroPupilarOS, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("mm"), pupila), 1, 2);
    auto* btnPupila = NewButton(pupila, "btnDiametroPupilar", QStringLiteral("&Diametro Pupilar"));
    btnPupila->setAutoDefault(false);
    gp->addWidget(btnPupila, 2, 0, 1, 3);
    OnClick(btnPupila, this, &TNovoExame::diametroPupilar);

    auto* acuidade = new QGroupBox(QStringLiteral("Acuidade Visual"), coluna);
    acuidade->setObjectName(QStringLiteral("gbAcuidadeVisual"));
    auto* ga = new QGridLayout(acuidade);
    m_lblAcuidadeVisualOD = valor(acuidade, "lblAcuidadeVisualOD", QStringLiteral("--/--"));
    m_lblAcuidadeVisualOS = valor(acuidade, "lblAcuidadeVisualOS", QStringLiteral("--/--"));
    ga->addWidget(new QLabel(QStringLiteral("OD:"), acuidade), 0, 0);
    ga->addWidget(m_lblAcuidadeVisualOD, 0, 1);
    ga->addWidget(new QLabel(QStringLiteral("OS:"), acuidade), 1, 0);
    ga->addWidget(m_lblAcuidadeVisualOS, 1, 1);
    auto* btnAcuidade =
        NewButton(acuidade, "btnAcuidadeVisual", QStringLiteral("&Acuidade Visual"));
    btnAcuidade->setAutoDefault(false);
    ga->addWidget(btnAcuidade, 2, 0, 1, 2);
    OnClick(btnAcuidade, this, &TNovoExame::acuidadeVisual);

    layout->addWidget(lente);
    layout->addWidget(pupila);
    layout->addWidget(acuidade);
    layout->addStretch();
    return coluna;
}

// Opening

void TNovoExame::Abrir(int idPaciente, int numFicha, const QString& dataNascimento,
                       const QString& idade, const QString& nomePaciente,
                       const QString& responsavel) {
    // A fresh data object drops every measurement and choice of the previous patient; the combos
    // are refilled on the next show.
    m_dados = TNDataObject{};
    m_dados.SetIdPaciente(idPaciente);
    m_dados.SetNomePaciente(nomePaciente);
    m_dados.SetIdade(idade);
    m_dados.SetDataNascimento(dataNascimento);
    m_dados.SetResponsavel(responsavel);
    m_numFicha = numFicha;
    // Kept apart from m_dados for CarregarResponsaveis, which selects it in the list.
    m_responsavelProposto = responsavel;
}

void TNovoExame::CarregarResponsaveis() {
    QStringList nomes;
    // Loaded through TBExame on each call; indexOf below yields -1 for a proposal not among the
    // names, which leaves the list unselected just as an empty proposal does.
    TBExame(m_objects.DataModule()).LoadNomesMedicos(nomes);
    m_cbNomeResponsavel->clear();
    m_cbNomeResponsavel->addItems(nomes);
    // The operator names the responsible doctor; nothing is chosen for them.
    m_cbNomeResponsavel->setCurrentIndex(
        m_responsavelProposto.isEmpty() ? -1 : int(nomes.indexOf(m_responsavelProposto)));
}

void TNovoExame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(*this);
    // Order matters: preencherListas leaves each list at -1 and enabled, and then the defaults
    // select entries. The measurements are blanked on every show, in the labels and in m_dados
    // alike.
    preencherListas();
    limparMedidas();
    RunGuarded([this] {
        selecionarPadroes();
        m_helpFile = m_objects.Settings().GetHelp();
    });
}

void TNovoExame::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // The next lens dialog starts from nothing.
    m_lentes.reset();
}

void TNovoExame::preencherListas() {
    for (int i = 0; i < NumListas; ++i) {
        QComboBox* c = m_listas[std::size_t(i)];
        c->clear();
        // Personal programs are offered last; OK then opens their chooser.
        c->addItems(TEscolhasNovoExame::Itens(Lista(i)));
        c->setCurrentIndex(-1);
        // Re-enables every list, undoing any lock left from an earlier showing.
        c->setEnabled(true);
    }
}

// Each list shows the entry its DEFAULTS key names by position. A value that is no whole
// number, or names no entry, leaves its own list without a selection and is reported with its
// file, section, key and accepted range; the other lists still get theirs.
void TNovoExame::selecionarPadroes() {
    // Padroes applies the defaults and returns one description per bad value; all of them are
    // shown together in one error box, and none is shown when the list is empty.
    const QStringList ruins = m_escolhas.Padroes(m_objects.Settings());
    if (!ruins.isEmpty())
        MessageService::error(
            QStringLiteral("Valores padrão inválidos:\n%1").arg(ruins.join(QLatin1Char('\n'))),
            QStringLiteral("Erro"));
}

void TNovoExame::limparMedidas() {
    for (QLabel* l : m_lblLente)
        l->setText(zeroLente());
    m_lblDiametroPupilarOD->setText(QStringLiteral("0"));
    m_lblDiametroPupilarOS->setText(QStringLiteral("0"));
    m_lblAcuidadeVisualOD->setText(QStringLiteral("--/--"));
    m_lblAcuidadeVisualOS->setText(QStringLiteral("--/--"));
    // Each of the ten measurement fields is set to an empty string through its setter while the
    // labels show placeholders; coletar and ok work from m_dados, not from the labels.
    for (auto set : {&TNDataObject::SetEsfOD, &TNDataObject::SetCilOD, &TNDataObject::SetEixoOD,
                     &TNDataObject::SetEsfOS, &TNDataObject::SetCilOS, &TNDataObject::SetEixoOS,
                     &TNDataObject::SetDiamPupOD, &TNDataObject::SetDiamPupOS,
                     &TNDataObject::SetAcuidadeOD, &TNDataObject::SetAcuidadeOS})
        (m_dados.*set)(QString());
}

void TNovoExame::mostrar(Lista lista) {
    QComboBox* c = m_listas[std::size_t(lista)];
    // Whatever index the choices hold is shown, and a locked list is disabled rather than hidden.
    c->setCurrentIndex(m_escolhas.Indice(lista));
    c->setEnabled(!m_escolhas.Travada(lista));
}

// The rules are the choices' own; a refused choice is told through the message service and the
// list shows again what the choices hold.
void TNovoExame::escolhido(Lista lista, int indice) {
    m_escolhas.Escolher(lista, indice);
    mostrar(lista);
}

// The measurements

void TNovoExame::lenteEnsaio() {
    // m_lentes is passed to every lens dialog opened while this dialog stays shown, together with
    // the patient's age. A cancelled dialog leaves the data and labels as they were.
    TLenteEnsaio dlg(m_lentes, m_objects.Settings(), this);
    dlg.SetIdade(m_dados.GetIdade());
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Read once in OD-then-OS order, the same order as m_lblLente, so textos[i] feeds both field i
    // and label i.
    const QString textos[6] = {dlg.GetEsfOD(), dlg.GetCilOD(), dlg.GetEixoOD(),
                               dlg.GetEsfOS(), dlg.GetCilOS(), dlg.GetEixoOS()};
    m_dados.SetEsfOD(textos[0]);
    m_dados.SetCilOD(textos[1]);
    m_dados.SetEixoOD(textos[2]);
    m_dados.SetEsfOS(textos[3]);
    m_dados.SetCilOS(textos[4]);
    m_dados.SetEixoOS(textos[5]);
    for (int i = 0; i < 6; ++i)
        m_lblLente[std::size_t(i)]->setText(textos[i]);
}

void TNovoExame::diametroPupilar() {
    TDiametroPupilar dlg(m_objects.Settings(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_dados.SetDiamPupOD(dlg.GetDiametroOD());
    m_dados.SetDiamPupOS(dlg.GetDiametroOS());
    m_lblDiametroPupilarOD->setText(dlg.GetDiametroOD());
    m_lblDiametroPupilarOS->setText(dlg.GetDiametroOS());
}

void TNovoExame::acuidadeVisual() {
    // A new TBAcuidadeVisual each time, unlike the lens dialog, whose m_lentes lasts until hide.
    TBAcuidadeVisual acuidade;
    TAcuidadeVisual dlg(acuidade, m_objects.Settings(), this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_dados.SetAcuidadeOD(dlg.GetAcuidadeOD());
    m_dados.SetAcuidadeOS(dlg.GetAcuidadeOS());
    m_lblAcuidadeVisualOD->setText(dlg.GetAcuidadeOD());
    m_lblAcuidadeVisualOS->setText(dlg.GetAcuidadeOS());
}

// Confirming

void TNovoExame::coletar() {
    TNDataObject& n = m_dados;
    // currentText is empty while no doctor is selected; ok then skips the look-up of a previous
    // exam.
    n.SetResponsavel(m_cbNomeResponsavel->currentText());
    // A list left without a selection stays empty, for the check to name it.
    m_escolhas.Preencher(n);
    n.MontarLente();
    n.MontarAcuidade();
    // The exam is stamped with the time and date of confirmation, not of opening.
    TBDate hoje;
    n.SetHora(hoje.HoraAgora());
    n.SetData(hoje.DataHoje());
}

void TNovoExame::ok() {
    coletar();
    // The entries stay as the operator left them: a second exam from the same choices is
    // prepared from the same texts.
    TNDataObject n = m_dados;
    // Created before the try so that Preparar can fill them and the chooser's callback can move
    // them on; if nothing takes them, they are destroyed on return.
    auto state = std::make_unique<TEstadoExame>();
    auto dados = std::make_unique<TDataObject>();
    try {
        // No responsible doctor means no previous-exam look-up, and Preparar gets nullopt.
        const std::optional<QStringList> anteriores =
            n.GetResponsavel().isEmpty() ? std::nullopt
                                         : NovoExame::ExameAnterior(m_objects.DataModule(), n);
        NovoExame::Preparar(n, anteriores, m_objects.Settings(), *state, *dados);
    } catch (const RecusaExame& e) {
        ShowPlainMessage(e.message());
        return;
    }
    // Set before the chooser runs, so it changes even if the chooser is closed without opening an
    // exam.
    m_preparado = n;
    if (n.GetPrograma() == kPersonalizado) {
        // The chooser makes its program the exam's and opens the exam window from its OK.
        TfrmProgPersonal escolha(
            *state, [&] { abrirExame(std::move(state), std::move(dados)); }, this);
        escolha.exec();
        return;
    }
    abrirExame(std::move(state), std::move(dados));
}

void TNovoExame::abrirExame(std::unique_ptr<TEstadoExame> state,
                            std::unique_ptr<TDataObject> dados) {
    // A QPointer reads null if the window was destroyed while exec ran, and the reads after exec
    // are then skipped.
    QPointer<TfrmExameAndamento> janela = new TfrmExameAndamento(
        m_objects, std::move(state), std::move(dados), m_dados.GetIdPaciente(), m_numFicha, this);
    janela->exec();
    if (janela) {
        // Only a non-zero saved ID replaces m_ultimoSalvo, so an exam window closed without saving
        // keeps the earlier ID.
        if (janela->ExameSalvo() != 0)
            m_ultimoSalvo = janela->ExameSalvo();
        // Whatever the run still has queued for it is dropped with it.
        janela->deleteLater();
    }
}

void TNovoExame::ajuda() {
    // The topic number is fixed; the file name comes from settings at the last show and is empty
    // before the first.
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
