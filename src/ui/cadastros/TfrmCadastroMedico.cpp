#include "ui/cadastros/TfrmCadastroMedico.h"

#include "core/MessageService.h"
#include "records/TBMedico.h"
#include "records/TDMVovaveruze.h"
#include "settings/TBIniSettings.h"
#include "ui/cadastros/BarraCadastro.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/TDBGrid.h"
#include "ui/common/THelpViewer.h"
#include "ui/shell/CurrentObjects.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCadastroMedico::TfrmCadastroMedico(CurrentObjects& objects, QWidget* parent)
    : QDialog(parent), m_objects(objects) {
    montarTela();
    m_objects.NovoMedico();
    if (temMedico())
        copiarLinha();
    SetModo(Navegando);
}

void TfrmCadastroMedico::montarTela() {
    setObjectName(QStringLiteral("TfrmCadastroMedico"));
    setWindowTitle(QStringLiteral("Cadastro Médico"));

    m_txtNome = NewEdit(this, "txtNome", 40);
    m_txtCRM = NewEdit(this, "txtCRM", 10);
    m_txtCRM->setFixedWidth(130);
    auto* dados = new QGroupBox(QStringLiteral("Dados do Médico"), this);
    dados->setObjectName(QStringLiteral("gbDados"));
    auto* campos = new QGridLayout(dados);
    campos->addWidget(NewLabel(this, "lblNome", QStringLiteral("Nome:"), m_txtNome), 0, 0);
    campos->addWidget(m_txtNome, 0, 1);
    campos->addWidget(NewLabel(this, "lblCRM", QStringLiteral("CRM:"), m_txtCRM), 1, 0);
    campos->addWidget(m_txtCRM, 1, 1, Qt::AlignLeft);

    m_grid = new TDBGrid(m_objects.DataModule().DataSourceQueryMedico,
                         {{QStringLiteral("NOME"), QStringLiteral("Nome"), 330, true},
                          {QStringLiteral("CRM"), QStringLiteral("CRM"), 120}},
                         this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));

    m_barra = std::make_unique<BarraCadastro>(this, QStringLiteral("&Apagar"),
                                              QStringLiteral("A&tualizar"));
    QHBoxLayout* botoes = m_barra->Montar(m_grid, {m_txtNome, m_txtCRM});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dados);
    layout->addWidget(m_grid, 1);
    layout->addLayout(botoes);
    setFixedSize(620, 440);

    m_barra->Ligar<TfrmCadastroMedico>(this, {.novo = &TfrmCadastroMedico::novo,
                                              .editar = &TfrmCadastroMedico::editar,
                                              .apagar = &TfrmCadastroMedico::apagar,
                                              .atualizar = &TfrmCadastroMedico::atualizar,
                                              .cancelar = &TfrmCadastroMedico::cancelar,
                                              .ajuda = &TfrmCadastroMedico::ajuda,
                                              .fechar = &TfrmCadastroMedico::fechar});
    m_barra->SeguirGrade([this] { return temMedico(); }, [this] { copiarLinha(); });
}

TfrmCadastroMedico::~TfrmCadastroMedico() = default;

void TfrmCadastroMedico::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] { m_helpFile = m_objects.Settings().GetHelp(); });
}

void TfrmCadastroMedico::SetModo(TModo modo) {
    m_modo = modo;
    if (modo == NovoMedico || modo == Editando) {
        m_barra->Edicao();
    } else if (modo == Apagando) {
        // The buttons stay as they were.
        m_txtNome->setEnabled(false);
        m_txtCRM->setEnabled(false);
    } else {
        m_barra->Navegacao();
    }
}

TBMedico& TfrmCadastroMedico::medico() {
    TBMedico* m = m_objects.MedicoAtual();
    return m ? *m : m_objects.NovoMedico();
}

bool TfrmCadastroMedico::temMedico() {
    return medico().GetID() != 0;
}

void TfrmCadastroMedico::copiarLinha() {
    m_txtNome->setText(medico().GetNome());
    m_txtCRM->setText(medico().GetCRM());
}

void TfrmCadastroMedico::limparCampos() {
    m_txtNome->clear();
    m_txtCRM->clear();
}

void TfrmCadastroMedico::novo() {
    limparCampos();
    SetModo(NovoMedico);
}

void TfrmCadastroMedico::editar() {
    // Without a current doctor the save would update nobody and look like it worked.
    if (!temMedico())
        return;
    // The edit starts from the stored values of the current doctor, who takes the save by ID.
    copiarLinha();
    m_idEditado = medico().GetID();
    SetModo(Editando);
}

void TfrmCadastroMedico::cancelar() {
    SetModo(Navegando);
    mostrarAtual();
}

void TfrmCadastroMedico::mostrarAtual() {
    if (temMedico())
        copiarLinha();
    else
        limparCampos();
}

bool TfrmCadastroMedico::descartarDigitacao() {
    if (m_modo != NovoMedico && m_modo != Editando)
        return true;
    if (!MessageService::askYesNo(
            QStringLiteral("Descartar os dados do médico que estão sendo digitados?")))
        return false;
    cancelar();
    return true;
}

// Esc, and the close box through QDialog::closeEvent, end here.
void TfrmCadastroMedico::reject() {
    if (descartarDigitacao())
        QDialog::reject();
}

void TfrmCadastroMedico::fechar() {
    if (descartarDigitacao())
        accept();
}

void TfrmCadastroMedico::apagar() {
    if (!temMedico())
        return;
    SetModo(Apagando);
    TBMedico& m = medico();
    if (!m.MedicoSemPacientes()) {
        ShowPlainMessage(
            QStringLiteral("Este médico não pode ser excluido! Medico com paciente cadastrado"));
        return;
    }
    m.DeleteMedico();
    m.RefreshMedicos();
    mostrarAtual();
}

void TfrmCadastroMedico::atualizar() {
    TBMedico& m = medico();
    const QString nome = m_txtNome->text();
    const QString crm = m_txtCRM->text();
    if (!m.ValidateMedico(nome, crm)) {
        // An empty name keeps its old message; any other refusal says what is wrong.
        ShowPlainMessage(nome.isEmpty()
                             ? QStringLiteral("ERROR!!! Campo \"nome\" vazio. Digite um nome")
                             : m.MotivoRecusa());
        return;
    }
    int id = 0;
    if (m_modo == NovoMedico) {
        id = m.SaveNewMedico();
    } else if (m_modo == Editando) {
        id = m_idEditado;
        m.UpdateMedico(id, nome, crm);
    }
    m_objects.CommitAndReopenBrowse();
    // The list has no order of its own: the saved doctor is found again by ID, never by the
    // row it stood on, and shown, so that "Editar" and "Apagar" act on the doctor on screen.
    m.RefreshMedicos();
    m.GotoID(id);
    mostrarAtual();
    SetModo(NavegandoAposGravar);
}

void TfrmCadastroMedico::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
