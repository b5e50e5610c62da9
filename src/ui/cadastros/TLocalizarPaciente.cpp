#include "ui/cadastros/TLocalizarPaciente.h"

#include "core/Convert.h"
#include "records/TBDate.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"
#include "records/TDataSet.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/TDBGrid.h"
#include "ui/common/THelpViewer.h"
#include "ui/shell/CurrentObjects.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString kNenhum = QStringLiteral("Nenhum registro encontrado!");

QRadioButton* newRadio(QWidget* parent, const char* name, const QString& text,
                       const QString& hint) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    r->setToolTip(hint);
    return r;
}

} // namespace

TLocalizarPaciente::TLocalizarPaciente(CurrentObjects& objects, QWidget* parent)
    : QDialog(parent), m_objects(objects) {
    setObjectName(QStringLiteral("TLocalizarPaciente"));
    setWindowTitle(QStringLiteral("Localiza Paciente"));

    m_txtLocalizar = NewEdit(this, "txtLocalizar", 40);
    m_txtLocalizar->setToolTip(QStringLiteral("Dados usados para pesquisar pacientes"));
    auto* por = new QGroupBox(QStringLiteral("Localizar por:"), this);
    por->setObjectName(QStringLiteral("gbLocalizarPor"));
    m_rbNome = newRadio(por, "rbNome", QStringLiteral("Nome ou Parte do Nome"),
                        QStringLiteral("Pesquisar por nome do paciente"));
    m_rbNumFicha = newRadio(por, "rbNumFicha", QStringLiteral("Número da Ficha"),
                            QStringLiteral("Pesquisar por número da ficha do paciente"));
    m_rbDataNascimento = newRadio(por, "rbDataNascimento", QStringLiteral("Data de Nascimento"),
                                  QStringLiteral("Pesquisar por data de nascimento do paciente"));
    m_rbCPF = newRadio(por, "rbCPF", QStringLiteral("CPF"),
                       QStringLiteral("Pesquisar por CPF do paciente"));
    m_rbNome->setChecked(true);
    auto* opcoes = new QHBoxLayout(por);
    for (QRadioButton* r : {m_rbNome, m_rbNumFicha, m_rbDataNascimento, m_rbCPF})
        opcoes->addWidget(r);

    m_grid = new TDBGrid(m_objects.DataModule().DataSourceQueryPaciente,
                         {{QStringLiteral("NUMFICHA"), QStringLiteral("Nº Ficha"), 90},
                          {QStringLiteral("NOME"), QStringLiteral("Nome do Paciente"), 300, true},
                          {QStringLiteral("DATANASCIMENTO"), QStringLiteral("Dt. Nascimento"), 120},
                          {QStringLiteral("CPF"), QStringLiteral("CPF"), 120},
                          {QStringLiteral("IDADE"), QStringLiteral("Idade"), 60}},
                         this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setToolTip(QStringLiteral("Lista dos Pacientes"));

    auto* btnLocalizar = NewButton(this, "btnLocalizar", QStringLiteral("Localizar"));
    btnLocalizar->setDefault(true);
    auto* btnAjuda = NewButton(this, "btnAjuda", QStringLiteral("Aj&uda"));
    auto* btnFechar = NewButton(this, "btnFechar", QStringLiteral("&Fechar"));

    auto* busca = new QHBoxLayout;
    busca->addWidget(NewLabel(this, "lblLocalizar", QStringLiteral("Localizar:"), m_txtLocalizar));
    busca->addWidget(m_txtLocalizar, 1);
    busca->addWidget(btnLocalizar);
    auto* botoes = ButtonRow({}, {btnAjuda, btnFechar});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addWidget(por);
    layout->addWidget(m_grid, 1);
    layout->addLayout(botoes);
    setFixedSize(760, 480);

    connect(m_txtLocalizar, &QLineEdit::textChanged, this,
            Guarded(this, &TLocalizarPaciente::digitando));
    OnClick(btnLocalizar, this, &TLocalizarPaciente::localizar);
    OnClick(btnAjuda, this, &TLocalizarPaciente::ajuda);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& at) { RunGuarded([this, at] { escolher(at.row()); }); });
}

void TLocalizarPaciente::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] { m_helpFile = m_objects.Settings().GetHelp(); });
}

TBPaciente& TLocalizarPaciente::paciente() {
    TBPaciente* p = m_objects.PacienteAtual();
    return p ? *p : m_objects.NovoPaciente();
}

std::optional<bool> TLocalizarPaciente::buscar(const QString& texto) {
    if (m_rbNumFicha->isChecked()) {
        int numFicha = 0;
        if (!TryStrToInt(texto, numFicha)) {
            ShowPlainMessage(QStringLiteral("O número de ficha deve ser número inteiro ..."));
            return std::nullopt;
        }
        return paciente().FindByNumFicha(numFicha);
    }
    if (m_rbDataNascimento->isChecked()) {
        if (!paciente().ValidateDataNascimento(texto)) {
            ShowPlainMessage(QStringLiteral(
                "Nenhum paciente foi encontrado .... Verifica os dados de entrada .."));
            return std::nullopt;
        }
        return paciente().FindByDataNascimento(*TBDate::ParseDate(texto));
    }
    if (m_rbCPF->isChecked())
        return paciente().FindByCPF(texto);
    return paciente().FindByNome(texto);
}

void TLocalizarPaciente::digitando() {
    if (m_rbNome->isChecked()) {
        if (!paciente().FindByNome(m_txtLocalizar->text()))
            ShowPlainMessage(kNenhum);
        return;
    }
    // The other searches wait for "Localizar"; meanwhile the whole list shows.
    paciente().SortBy(QStringLiteral("NOME"), QStringLiteral("ASC"));
}

void TLocalizarPaciente::localizar() {
    const QString texto = m_txtLocalizar->text();
    if (texto.isEmpty())
        return;
    const std::optional<bool> achou = buscar(texto);
    if (achou && !*achou)
        ShowPlainMessage(kNenhum);
}

// The patient on the double-clicked row becomes the current one; looking it up again by its
// name could choose another patient whose name begins the same way.
void TLocalizarPaciente::escolher(int linha) {
    if (linha < 0)
        return;
    m_grid->DataSet().MoveTo(linha);
    accept();
}

void TLocalizarPaciente::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
