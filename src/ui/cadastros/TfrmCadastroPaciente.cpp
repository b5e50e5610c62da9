#include "ui/cadastros/TfrmCadastroPaciente.h"

#include "core/Convert.h"
#include "core/MessageService.h"
#include "records/CamposCadastro.h"
#include "records/TBDate.h"
#include "records/TBExame.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"
#include "settings/TBIniSettings.h"
#include "ui/cadastros/BarraCadastro.h"
#include "ui/cadastros/TLocalizarPaciente.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/TDBGrid.h"
#include "ui/common/THelpViewer.h"
#include "ui/exames/TfrmExames.h"
#include "ui/shell/CurrentObjects.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QList<TGridColumn> kColunas = {
    {QStringLiteral("NUMFICHA"), QStringLiteral("Nº Ficha"), 90},
    {QStringLiteral("NOME"), QStringLiteral("Nome do Paciente"), 330, true},
    {QStringLiteral("DATANASCIMENTO"), QStringLiteral("Dt. Nascimento"), 120},
    {QStringLiteral("CPF"), QStringLiteral("CPF"), 130},
    {QStringLiteral("IDADE"), QStringLiteral("Idade"), 60},
};

} // namespace

TfrmCadastroPaciente::TfrmCadastroPaciente(CurrentObjects& objects, QWidget* parent)
    : QDialog(parent), m_objects(objects) {
    montarTela();
    SetModo(Navegando);
    atualizarIdadesDoDia();
}

void TfrmCadastroPaciente::atualizarIdadesDoDia() {
    // Ages move on with the calendar: the first opening on a new day brings them up to date,
    // and the day is remembered so that later openings that day skip the walk over every
    // patient.
    TBIniSettings& settings = m_objects.Settings();
    const QString hoje = TBDate().DataHoje();
    if (hoje == settings.GetDataUltimoAcesso())
        return;
    TBPaciente(m_objects.DataModule()).UpdateIdades();
    settings.Set(TBIniSettings::DataUltimoAcesso, hoje);
    TBIniSettings::WriteKey(CurrentObjects::SettingsPath(), QStringLiteral("Str"), false, hoje,
                            QStringLiteral("DataUltimoAcesso"), QStringLiteral("SYSTEM"));
}

void TfrmCadastroPaciente::montarTela() {
    setObjectName(QStringLiteral("TfrmCadastroPaciente"));
    setWindowTitle(QStringLiteral("Pacientes"));

    m_txtNumFicha = NewEdit(this, "txtNumFicha", 10);
    m_txtNome = NewEdit(this, "txtNome", 40);
    m_txtDataNascimento = NewEdit(this, "txtDataNascimento", 0);
    m_txtDataNascimento->setInputMask(QStringLiteral("99/99/9999; "));
    m_txtDataNascimento->setFixedWidth(100);
    m_txtCPF = NewEdit(this, "txtCPF", 11);
    m_lblIdade = NewLabel(this, "lblIdade", QString());
    m_lblIdade->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_lblIdade->setMinimumWidth(50);
    m_txtNumFicha->setFixedWidth(110);
    m_txtCPF->setFixedWidth(130);

    auto* dados = new QGroupBox(QStringLiteral("Dados do Paciente"), this);
    dados->setObjectName(QStringLiteral("gbDados"));
    auto* campos = new QGridLayout(dados);
    campos->setHorizontalSpacing(8);
    campos->addWidget(
        NewLabel(this, "lblNumFicha", QStringLiteral("Número da Ficha:"), m_txtNumFicha), 0, 0);
    campos->addWidget(m_txtNumFicha, 0, 1, Qt::AlignLeft);
    campos->addWidget(NewLabel(this, "lblNome", QStringLiteral("Nome:"), m_txtNome), 0, 2,
                      Qt::AlignRight);
    campos->addWidget(m_txtNome, 0, 3, 1, 4);
    campos->addWidget(NewLabel(this, "lblDataNascimento", QStringLiteral("Data de Nascimento:"),
                               m_txtDataNascimento),
                      1, 0);
    auto* linhaData = new QHBoxLayout;
    linhaData->addWidget(m_txtDataNascimento);
    linhaData->addWidget(NewLabel(this, "lblFormatoData", QStringLiteral("(dd/mm/aaaa)")));
    campos->addLayout(linhaData, 1, 1);
    campos->addWidget(NewLabel(this, "lblCPF", QStringLiteral("CPF:"), m_txtCPF), 1, 2,
                      Qt::AlignRight);
    campos->addWidget(m_txtCPF, 1, 3);
    campos->addWidget(NewLabel(this, "lblIdadeTitulo", QStringLiteral("Idade:")), 1, 4,
                      Qt::AlignRight);
    campos->addWidget(m_lblIdade, 1, 5);
    campos->setColumnStretch(6, 1);

    m_grid = new TDBGrid(m_objects.DataModule().DataSourceQueryPaciente, kColunas, this);
    m_grid->setObjectName(QStringLiteral("dbgPaciente"));

    m_barra = std::make_unique<BarraCadastro>(this, QStringLiteral("A&pagar"),
                                              QStringLiteral("&Atualizar"));
    QPushButton* btnLocalizar = NewButton(this, "btnLocalizar", QStringLiteral("&Localizar"));
    QPushButton* btnExames = NewButton(this, "btnExames", QStringLiteral("E&xames"));
    QHBoxLayout* botoes =
        m_barra->Montar(m_grid, {m_txtNumFicha, m_txtNome, m_txtDataNascimento, m_txtCPF},
                        {btnLocalizar, btnExames});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dados);
    layout->addWidget(m_grid, 1);
    layout->addLayout(botoes);
    setFixedSize(860, 560);

    m_barra->Ligar<TfrmCadastroPaciente>(this, {.novo = &TfrmCadastroPaciente::novo,
                                                .editar = &TfrmCadastroPaciente::editar,
                                                .apagar = &TfrmCadastroPaciente::apagar,
                                                .atualizar = &TfrmCadastroPaciente::atualizar,
                                                .cancelar = &TfrmCadastroPaciente::cancelar,
                                                .ajuda = &TfrmCadastroPaciente::ajuda,
                                                .fechar = &TfrmCadastroPaciente::fechar});
    OnClick(btnLocalizar, this, &TfrmCadastroPaciente::localizar);
    OnClick(btnExames, this, &TfrmCadastroPaciente::exames);
    m_barra->SeguirGrade([this] { return paciente().HasPaciente(); }, [this] { copiarLinha(); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            Guarded(this, &TfrmCadastroPaciente::exames));
    connect(m_grid, &TDBGrid::TitleClick, this,
            [this](const QString& campo) { RunGuarded([this, campo] { ordenarPor(campo); }); });
}

TfrmCadastroPaciente::~TfrmCadastroPaciente() = default;

void TfrmCadastroPaciente::SetModo(TModo modo) {
    m_modo = modo;
    // Deleting and searching leave the layout as it was.
    if (modo == Navegando || modo == NavegandoAposGravar)
        m_barra->Navegacao();
    else if (modo == NovoPaciente || modo == Editando)
        m_barra->Edicao();
}

void TfrmCadastroPaciente::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] {
        m_objects.NovoPaciente();
        m_direcao.clear();
        for (const TGridColumn& c : kColunas)
            m_direcao.insert(c.field, QStringLiteral("ASC"));
        mostrarAtual();
        m_helpFile = m_objects.Settings().GetHelp();
    });
}

TBPaciente& TfrmCadastroPaciente::paciente() {
    TBPaciente* p = m_objects.PacienteAtual();
    return p ? *p : m_objects.NovoPaciente();
}

void TfrmCadastroPaciente::copiarLinha() {
    const TBPaciente& p = paciente();
    m_txtNumFicha->setText(QString::number(p.GetNumFicha()));
    m_txtNome->setText(p.GetNome());
    m_txtDataNascimento->setText(TBDate::FormatDate(p.GetDataNascimento()));
    m_txtCPF->setText(p.GetCPF());
    m_lblIdade->setText(QString::number(p.GetIdade()));
}

void TfrmCadastroPaciente::mostrarAtual() {
    if (paciente().HasPaciente())
        copiarLinha();
    else
        limparCampos();
}

void TfrmCadastroPaciente::limparCampos() {
    for (QLineEdit* e : {m_txtNumFicha, m_txtNome, m_txtDataNascimento, m_txtCPF})
        e->clear();
    m_lblIdade->clear();
}

void TfrmCadastroPaciente::novo() {
    limparCampos();
    SetModo(NovoPaciente);
}

void TfrmCadastroPaciente::editar() {
    TBPaciente& p = paciente();
    if (!p.HasPaciente())
        return;
    // The edit starts from what is stored for the current patient, never from whatever the
    // fields happen to hold, and it is that patient, by ID, who takes the save.
    copiarLinha();
    m_idEditado = p.GetID();
    SetModo(Editando);
    m_numFichaAntes = m_txtNumFicha->text();
}

void TfrmCadastroPaciente::cancelar() {
    SetModo(Navegando);
    mostrarAtual();
}

bool TfrmCadastroPaciente::descartarDigitacao() {
    if (m_modo != NovoPaciente && m_modo != Editando)
        return true;
    if (!MessageService::askYesNo(
            QStringLiteral("Descartar os dados do paciente que estão sendo digitados?")))
        return false;
    cancelar();
    return true;
}

// Esc, and the close box through QDialog::closeEvent, end here.
void TfrmCadastroPaciente::reject() {
    if (descartarDigitacao())
        QDialog::reject();
}

void TfrmCadastroPaciente::fechar() {
    if (descartarDigitacao())
        accept();
}

void TfrmCadastroPaciente::apagar() {
    TBPaciente& p = paciente();
    if (!p.HasPaciente())
        return;
    SetModo(Apagando);
    if (!TBExame(m_objects.DataModule()).PacienteSemExames()) {
        ShowPlainMessage(QStringLiteral(
            "Existem exames relacionados a este paciente! Exclua-os antes de apagá-lo!"));
        return;
    }
    p.DeletePaciente();
    p.SortByNome();
    m_grid->ShowSortOrder(QStringLiteral("NOME"), Qt::AscendingOrder);
    mostrarAtual();
}

void TfrmCadastroPaciente::focoNoCampo(int campo) {
    QLineEdit* const campos[] = {m_txtNumFicha, m_txtNome, m_txtDataNascimento, m_txtCPF};
    if (campo >= 0 && campo < 4)
        campos[campo]->setFocus();
}

bool TfrmCadastroPaciente::recusarCampo(TCampo campo, const QString& mensagem) {
    m_campoInvalido = campo;
    ShowPlainMessage(mensagem);
    focoNoCampo(campo);
    return false;
}

void TfrmCadastroPaciente::atualizar() {
    const QString numFicha = m_txtNumFicha->text();
    const QString nome = m_txtNome->text();
    const QString nascimento = m_txtDataNascimento->text();
    const QString cpf = m_txtCPF->text();

    if (const auto recusa = CamposCadastro::ConferirPaciente(numFicha, nome, nascimento, cpf)) {
        recusarCampo(TCampo(recusa->campo), recusa->mensagem);
        return;
    }
    const int ficha = StrToInt(numFicha);

    TBPaciente& p = m_objects.NovoPaciente();
    if (!p.ValidatePaciente(numFicha, QStringLiteral("1"), nome, cpf, nascimento)) {
        ShowPlainMessage(QStringLiteral("Dados incorretos do paciente."));
        // The edit is abandoned: the fields show the stored patient again, not the refused text.
        mostrarAtual();
        SetModo(NavegandoAposGravar);
        return;
    }
    if (m_modo == NovoPaciente) {
        if (!fichaLivre(p, ficha, numFicha))
            return;
        gravarNovo(p);
    } else if (m_modo == Editando) {
        int antes = 0;
        const bool mudou = !TryStrToInt(m_numFichaAntes, antes) || antes != ficha;
        if (mudou && !fichaLivre(p, ficha, numFicha))
            return;
        gravarEdicao(p, mudou);
    }
    SetModo(NavegandoAposGravar);
}

bool TfrmCadastroPaciente::fichaLivre(TBPaciente& paciente, int numFicha, const QString& digitada) {
    if (paciente.NumFichaLivre(numFicha))
        return true;
    ShowPlainMessage(QStringLiteral("Já existe paciente com ficha: ") + digitada);
    m_txtNumFicha->setFocus();
    return false;
}

void TfrmCadastroPaciente::gravarNovo(TBPaciente& p) {
    const int id = p.SaveNewPaciente();
    m_objects.CommitAndReopenBrowse();
    mostrarGravado(p, id);
}

void TfrmCadastroPaciente::gravarEdicao(TBPaciente& p, bool fichaMudou) {
    p.UpdatePaciente(m_idEditado);
    if (fichaMudou)
        m_objects.CommitAndReopenBrowse();
    mostrarGravado(p, m_idEditado);
}

void TfrmCadastroPaciente::mostrarGravado(TBPaciente& p, int id) {
    // The list is sorted anew by name; the saved patient is found again by its ID and becomes
    // the current row with its stored values in the fields, so that what the operator sees is
    // what "Editar" and "Apagar" act on next.
    p.SortByNome();
    m_grid->ShowSortOrder(QStringLiteral("NOME"), Qt::AscendingOrder);
    p.GotoID(id);
    mostrarAtual();
}

void TfrmCadastroPaciente::localizar() {
    if (!paciente().HasPaciente())
        return;
    SetModo(Localizando);
    {
        TLocalizarPaciente busca(m_objects, this);
        busca.exec();
    }
    paciente().RefreshPacientes();
    m_grid->ShowSortOrder(QString(), Qt::AscendingOrder);
    mostrarAtual();
}

void TfrmCadastroPaciente::ordenarPor(const QString& campo) {
    const QString direcao = m_direcao.value(campo) == QLatin1String("ASC") ? QStringLiteral("DESC")
                                                                           : QStringLiteral("ASC");
    m_direcao.insert(campo, direcao);
    paciente().SortBy(campo, direcao);
    m_grid->ShowSortOrder(campo, direcao == QLatin1String("ASC") ? Qt::AscendingOrder
                                                                 : Qt::DescendingOrder);
    mostrarAtual();
}

void TfrmCadastroPaciente::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}

void TfrmCadastroPaciente::exames() {
    TBPaciente& p = paciente();
    if (!p.HasPaciente())
        return;
    {
        TfrmExames browser(m_objects, this);
        browser.Abrir(QString::number(p.GetID()), QString::number(p.GetNumFicha()),
                      TBDate::FormatDate(p.GetDataNascimento()), QString::number(p.GetIdade()),
                      p.GetNome());
        browser.exec();
    }
    // The fields show the patient the list stands on, whatever the exam windows saved.
    mostrarAtual();
}
