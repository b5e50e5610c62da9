/*
 * Browses one patient's exams and acts on the selected row: new exam, delete, search, maps and
 * diagnosis/observation. m_exame, owned here over the data module, feeds the grid. m_idPaciente is
 * the patient the labels name, and m_idPacienteListado is the patient whose exams the grid lists;
 * the two can differ for a while after a search across patients. Each action that can move the
 * query either re-selects the list or returns to a saved bookmark, and then re-runs
 * habilitarBotoes, so the buttons always match whether a row is current.
 */
#include "ui/exames/TfrmExames.h"

#include "core/Convert.h"
#include "core/MessageService.h"
#include "records/TBDate.h"
#include "records/TBExame.h"
#include "records/TDMVovaveruze.h"
#include "records/TextLines.h"
#include "reports/ExamReport.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/TDBGrid.h"
#include "ui/common/THelpViewer.h"
#include "ui/exames/GradeExames.h"
#include "ui/exames/TLocalizarExame.h"
#include "ui/exames/TfrmDiagObs.h"
#include "ui/novoexame/TNovoExame.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/viewer/TGLMap3D.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

TfrmExames::TfrmExames(CurrentObjects& objects, QWidget* parent)
    : QDialog(parent), m_objects(objects),
      m_exame(std::make_unique<TBExame>(objects.DataModule())) {
    montarTela();
    habilitarBotoes();
}

TfrmExames::~TfrmExames() = default;

void TfrmExames::montarTela() {
    // The exam header of the exam engine is also called TExame; the window keeps that name as
    // its object name.
    setObjectName(QStringLiteral("TExame"));
    setWindowTitle(QStringLiteral("Exames"));

    m_lblNumFicha = NewLabel(this, "lblNumFicha", QStringLiteral("-"));
    m_lblPaciente = NewLabel(this, "lblPaciente", QStringLiteral("-"));
    for (QLabel* l : {m_lblNumFicha, m_lblPaciente}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(NewLabel(this, "lblNumFichaTitulo", QStringLiteral("Número Ficha:")));
    cabecalho->addWidget(m_lblNumFicha);
    cabecalho->addSpacing(30);
    cabecalho->addWidget(NewLabel(this, "lblPacienteTitulo", QStringLiteral("Paciente:")));
    cabecalho->addWidget(m_lblPaciente, 1);

    m_grid = NovaGradeExames(m_objects.DataModule(), GradeExames::Navegador, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));

    m_btnNovo = NewButton(this, "btnNovo", QStringLiteral("&Novo"));
    m_btnApagar = NewButton(this, "btnApagar", QStringLiteral("&Apagar"));
    m_btnLocalizar = NewButton(this, "btnLocalizar", QStringLiteral("&Localizar"));
    m_btnMapas = NewButton(this, "btnMapas", QStringLiteral("&Mapas"));
    m_btnDiagObs = NewButton(this, "btnDiagObs", QStringLiteral("&Diagnóstico/Obs"));
    auto* btnAjuda = NewButton(this, "btnAjuda", QStringLiteral("Aj&uda"));
    auto* btnFechar = NewButton(this, "btnFechar", QStringLiteral("&Fechar"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(cabecalho);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ButtonRow({m_btnNovo, m_btnApagar, m_btnLocalizar, m_btnMapas, m_btnDiagObs},
                                {btnAjuda, btnFechar}));
    // kLargura by kAltura is the smallest size, and ajustarATela never goes below it.
    setMinimumSize(kLargura, kAltura);
    resize(kLargura, kAltura);

    OnClick(m_btnNovo, this, &TfrmExames::novo);
    OnClick(m_btnApagar, this, &TfrmExames::apagar);
    OnClick(m_btnLocalizar, this, &TfrmExames::localizar);
    OnClick(m_btnMapas, this, &TfrmExames::mapas);
    OnClick(m_btnDiagObs, this, &TfrmExames::diagnosticoObs);
    OnClick(btnAjuda, this, &TfrmExames::ajuda);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Choosing a row may switch the browser's patient; a double click opens the maps.
    connect(m_grid, &TDBGrid::RowChosen, this, Guarded(this, &TfrmExames::linhaEscolhida));
    connect(m_grid, &QAbstractItemView::doubleClicked, this, Guarded(this, &TfrmExames::mapas));
}

void TfrmExames::Abrir(const QString& idPaciente, const QString& numFicha,
                       const QString& dataNascimento, const QString& idade, const QString& nome) {
    // The birth date text becomes a null QDate when it does not parse.
    adotarPaciente(StrToInt(idPaciente), StrToInt(numFicha), nome,
                   TBDate::ParseDate(dataNascimento).value_or(QDate()), StrToInt(idade));
    listarExames();
}

void TfrmExames::adotarPaciente(int id, int numFicha, const QString& nome, const QDate& nascimento,
                                int idade) {
    m_idPaciente = id;
    m_numFicha = numFicha;
    m_nome = nome;
    m_dataNascimento = nascimento;
    m_idade = idade;
    // The accessor is reopened on this patient, but the grid is re-listed separately; callers run
    // listarExames or SelectExamesPacienteAt after this.
    m_exame->OpenForPaciente(QString::number(id), QString::number(numFicha), QString::number(idade),
                             nome);
    m_lblNumFicha->setText(QString::number(numFicha));
    m_lblPaciente->setText(nome);
}

void TfrmExames::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is fitted to the screen only on its first show, so a size the user picks later is
    // kept.
    if (!m_ajustada) {
        m_ajustada = true;
        ajustarATela();
    }
    // The help file is reread on every show, guarded like the other settings reads.
    RunGuarded([this] { m_helpFile = m_objects.Settings().GetHelp(); });
    // The buttons are re-judged on show, because the list may have changed while the window was
    // hidden.
    habilitarBotoes();
}

// The grid shows every column where the screen has room for them, and the rows that two thirds
// of the screen's height hold; never less than the window was drawn for, never more than the
// screen's available area.
void TfrmExames::ajustarATela() {
    const QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QWindow* janela = windowHandle();
    const QMargins moldura = janela ? janela->frameMargins() : QMargins();
    const QRect area = tela->availableGeometry().marginsRemoved(moldura);
    // The width the grid needs without scrolling: all column widths, the row header, both frame
    // sides and room for a vertical scroll bar.
    const int colunas = m_grid->horizontalHeader()->length() + m_grid->verticalHeader()->width() +
                        2 * m_grid->frameWidth() + m_grid->verticalScrollBar()->sizeHint().width();
    // The window's extra width beyond the grid is kept. A 900-wide window with an 800-wide grid
    // and 1000 for the columns asks for 1100, which is then clamped between kLargura and the
    // area's width.
    const int largura = std::clamp(width() - m_grid->width() + colunas, kLargura, area.width());
    // On a 900-high area the height is 600, unless kAltura is larger.
    const int altura = std::clamp(area.height() * 2 / 3, kAltura, area.height());
    QRect quadro(0, 0, largura, altura);
    quadro.moveCenter(area.center());
    setGeometry(quadro);
}

bool TfrmExames::haExame() const {
    return m_exame->HasCurrentExame();
}

void TfrmExames::habilitarBotoes() {
    const bool ha = haExame();
    // Every button but New needs a current exam.
    for (QPushButton* b : {m_btnApagar, m_btnLocalizar, m_btnMapas, m_btnDiagObs})
        b->setEnabled(ha);
}

void TfrmExames::listarExames() {
    m_exame->SelectExamesPaciente(m_idPaciente);
    // Goes to the last row, the newest exam.
    m_exame->GoLast();
    // Records that the grid now lists this patient's exams.
    m_idPacienteListado = m_idPaciente;
    habilitarBotoes();
}

// A click on a row (or a move to one): the labels name the exam's own patient. After a search
// across patients that is another patient, who becomes the browser's patient; the grid then
// lists that patient's exams, still standing on the chosen one.
void TfrmExames::linhaEscolhida() {
    if (!haExame())
        return;
    const int idExame = m_exame->GetID();
    const int idPaciente = m_exame->GetIDPaciente();
    if (idPaciente != m_idPaciente) {
        const TPacienteDoExame p = m_exame->GetPaciente();
        adotarPaciente(p.id, p.numFicha, p.nome, p.dataNascimento, p.idade);
    }
    // The list is re-selected only when it is still another patient's, and it keeps the chosen
    // exam as the current row.
    if (idPaciente != m_idPacienteListado) {
        m_exame->SelectExamesPacienteAt(idPaciente, idExame);
        m_idPacienteListado = idPaciente;
    }
    habilitarBotoes();
}

void TfrmExames::novo() {
    m_acao = AcaoNovo;
    {
        // The dialog is scoped so that it is destroyed before the list is reloaded.
        TNovoExame dialogo(m_objects, this);
        dialogo.Abrir(m_idPaciente, m_numFicha, TBDate::FormatDate(m_dataNascimento),
                      QString::number(m_idade), m_nome);
        dialogo.CarregarResponsaveis();
        dialogo.exec();
    }
    // The exam just recorded, if any, is the newest.
    listarExames();
}

void TfrmExames::apagar() {
    if (!haExame())
        return;
    m_acao = AcaoApagar;
    // The confirmation text comes from the exam accessor itself; a "no" changes nothing.
    if (!MessageService::askYesNo(m_exame->PerguntaExclusao()))
        return;
    m_exame->DeleteExame();
    // The window is repainted before the reload, so the closed question leaves no trace on screen.
    repaint();
    listarExames();
}

void TfrmExames::localizar() {
    m_acao = AcaoLocalizar;
    TLocalizarExame busca(m_objects, *m_exame, this);
    busca.exec();
    if (busca.Achou()) {
        // Found: the grid lists the found exam's patient and stands on the found exam.
        m_exame->SelectExamesPacienteAt(busca.IdPacienteAchado(), busca.IdExameAchado());
        m_idPacienteListado = busca.IdPacienteAchado();
    } else {
        // Not found: the search may have left the shared query on other rows, so the browser's own
        // patient is listed again.
        m_exame->SelectExamesPaciente(m_idPaciente);
        m_idPacienteListado = m_idPaciente;
    }
    habilitarBotoes();
}

void TfrmExames::gravarDiagObs(int idExame, const QStringList& diagnosticoAntes,
                               const QStringList& observacaoAntes, const QStringList& diagnostico,
                               const QStringList& observacao) {
    // Only the operator's own change is written: texts left as they were never overwrite what
    // another workstation may have stored meanwhile.
    if (diagnostico == diagnosticoAntes && observacao == observacaoAntes)
        return;
    m_exame->UpdateDiagnosticoObs(idExame, diagnostico, observacao);
}

void TfrmExames::diagnosticoObs() {
    if (!haExame())
        return;
    // The row is bookmarked so the grid can come back to this exam after the write.
    m_exame->SaveBookmark();
    const auto linha = m_exame->GetBookmark();
    const int idExame = m_exame->GetID();
    // The stored texts are kept to compare with the edit afterwards.
    const QStringList diagnosticoAntes = TextLines::Split(m_exame->GetDiagnostico());
    const QStringList observacaoAntes = TextLines::Split(m_exame->GetObservacao());
    QStringList diagnostico = diagnosticoAntes, observacao = observacaoAntes;
    {
        // No report is attached here, so the editor's report box is unavailable.
        TfrmDiagObs editor(diagnostico, observacao, nullptr, m_helpFile, this);
        editor.exec();
    }
    gravarDiagObs(idExame, diagnosticoAntes, observacaoAntes, diagnostico, observacao);
    m_exame->GotoBookmark(linha);
    habilitarBotoes();
}

void TfrmExames::mapas() {
    if (!haExame())
        return;
    m_exame->SaveBookmark();
    const auto linha = m_exame->GetBookmark();
    const int idExame = m_exame->GetID();
    ReportLayouts& relatorios = m_objects.Reports();
    // The map viewer works with the report layouts, so its diagnosis editor can put text on the
    // report being printed.
    TGLMap3D viewer(relatorios, this, m_helpFile);
    LoadStoredExam(viewer, m_objects.DataModule(), *m_exame);
    // The "before" texts are read after loading, so they are the exam's stored ones.
    const QStringList diagnosticoAntes = viewer.Diagnostico();
    const QStringList observacaoAntes = viewer.Observacao();
    // The help path is captured by copy; relatorios is captured by reference and outlives the
    // viewer, which only runs within this call.
    const QString ajuda = m_helpFile;
    viewer.SetDiagObsEditor(
        [&relatorios, ajuda](QWidget* parent, QStringList& diagnostico, QStringList& observacao) {
            // Here the editor gets report 2, so its box can show the diagnosis on it.
            TfrmDiagObs editor(diagnostico, observacao, &relatorios.relatorio2, ajuda, parent);
            editor.exec();
        });
    viewer.exec();
    // Only texts the viewer's editor changed are written once the viewer closes, and the grid then
    // returns to the bookmarked row.
    gravarDiagObs(idExame, diagnosticoAntes, observacaoAntes, viewer.Diagnostico(),
                  viewer.Observacao());
    m_exame->GotoBookmark(linha);
    habilitarBotoes();
}

void TfrmExames::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
