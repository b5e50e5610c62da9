/*
 * Runs the "Localiza Exame" dialog. The radio group picks the field and the edit holds the text.
 * PodeLocalizar gates the "Localizar Agora" button whenever either changes, and the search itself
 * runs on the TBExame it was handed, whose query the shared exam grid shows. done() captures the
 * exam then current, with its patient, for the caller to read through Achou and the two Id
 * getters.
 */
#include "ui/exames/TLocalizarExame.h"

#include "records/TBDate.h"
#include "records/TBExame.h"
#include "records/TDMVovaveruze.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/TDBGrid.h"
#include "ui/common/THelpViewer.h"
#include "ui/exames/GradeExames.h"
#include "ui/shell/CurrentObjects.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The message shown when a search finds nothing.
const QString kNenhum = QStringLiteral("Nenhum Exame encontrado ...");

QRadioButton* newRadio(QWidget* parent, const char* name, const QString& text) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}

} // namespace

TLocalizarExame::TLocalizarExame(CurrentObjects& objects, TBExame& exame, QWidget* parent)
    : QDialog(parent), m_objects(objects), m_exame(exame) {
    setObjectName(QStringLiteral("TLocalizarExame"));
    setWindowTitle(QStringLiteral("Localiza Exame"));

    auto* por = new QGroupBox(QStringLiteral("Localizar Por:"), this);
    por->setObjectName(QStringLiteral("gbLocalizarPor"));
    m_rbData = newRadio(por, "rbData", QStringLiteral("Data  (dd/mm/aaaa)"));
    m_rbDiagnostico = newRadio(por, "rbDiagnostico", QStringLiteral("Diagnostico"));
    m_rbObservacao = newRadio(por, "rbObservacao", QStringLiteral("Observação"));
    // Date search is the starting mode.
    m_rbData->setChecked(true);
    auto* opcoes = new QHBoxLayout(por);
    for (QRadioButton* r : {m_rbData, m_rbDiagnostico, m_rbObservacao})
        opcoes->addWidget(r);
    opcoes->addStretch();

    m_txtLocalizar = NewEdit(this, "txtLocalizar", 0);
    m_txtLocalizar->setToolTip(QStringLiteral("Digita os dados para a pesquisa"));
    m_btnLocalizarAgora = NewButton(this, "btnLocalizarAgora", QStringLiteral("&Localizar Agora"));
    // Disabled at first: the mode is date and the text is empty, which PodeLocalizar refuses.
    m_btnLocalizarAgora->setEnabled(false);
    // As the default button, Enter in the edit runs the search.
    m_btnLocalizarAgora->setDefault(true);

    // The search form of the shared exam grid, over the same data module query the browser uses.
    m_grid = NovaGradeExames(objects.DataModule(), GradeExames::Busca, this);
    m_grid->setObjectName(QStringLiteral("dbgLocalizarExame"));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);

    auto* btnAjuda = NewButton(this, "btnAjuda", QStringLiteral("Aj&uda"));
    auto* btnFechar = NewButton(this, "btnFechar", QStringLiteral("&Fechar"));

    auto* busca = new QHBoxLayout;
    busca->addWidget(NewLabel(this, "lblLocalizar", QStringLiteral("Localizar:"), m_txtLocalizar));
    busca->addWidget(m_txtLocalizar, 1);
    busca->addWidget(m_btnLocalizarAgora);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(por);
    layout->addLayout(busca);
    layout->addWidget(m_grid, 1);
    layout->addLayout(ButtonRow({}, {btnAjuda, btnFechar}));
    setFixedSize(980, 460);

    m_txtLocalizar->setFocus();

    // The button is re-judged whenever the text or the chosen mode changes.
    connect(m_txtLocalizar, &QLineEdit::textChanged, this, &TLocalizarExame::atualizarBotao);
    for (QRadioButton* r : {m_rbData, m_rbDiagnostico, m_rbObservacao})
        connect(r, &QRadioButton::clicked, this, &TLocalizarExame::atualizarBotao);
    OnClick(m_btnLocalizarAgora, this, &TLocalizarExame::LocalizarAgora);
    OnClick(btnAjuda, this, &TLocalizarExame::ajuda);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TLocalizarExame::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_txtLocalizar->setFocus();
    // The help file is read on each show; RunGuarded keeps a settings failure from stopping the
    // dialog from opening.
    RunGuarded([this] { m_helpFile = m_objects.Settings().GetHelp(); });
}

bool TLocalizarExame::PodeLocalizar(TPor por, const QString& texto) {
    // Only a date search constrains the text. "12/05/2023" passes and "12-05" fails, as does an
    // empty text; for a diagnosis or observation, an empty text passes.
    if (por != PorData)
        return true;
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('/'))
            return false;
    return true;
}

TLocalizarExame::TPor TLocalizarExame::por() const {
    if (m_rbDiagnostico->isChecked())
        return PorDiagnostico;
    if (m_rbObservacao->isChecked())
        return PorObservacao;
    return PorData;
}

void TLocalizarExame::atualizarBotao() {
    m_btnLocalizarAgora->setEnabled(PodeLocalizar(por(), m_txtLocalizar->text()));
}

bool TLocalizarExame::buscar(const QString& texto) {
    // The text is wrapped in '%' on both sides: "glauc" becomes "%glauc%". The date branch below
    // uses the bare text.
    const QString trecho = QLatin1Char('%') + texto + QLatin1Char('%');
    switch (por()) {
    case PorDiagnostico:
        return m_exame.FindByDiagnostico(trecho);
    case PorObservacao:
        return m_exame.FindByObservacao(trecho);
    case PorData:
        break;
    }
    // A text with the shape of a date that is no day of the calendar (31/02/2024) finds
    // nothing, like any other date without exams.
    if (!TBDate().ValidateDateText(texto))
        return false;
    // The text already passed validation, but ParseDate still returns an optional, and an empty
    // one finds nothing.
    const std::optional<QDate> dia = TBDate::ParseDate(texto);
    return dia && m_exame.FindByData(*dia);
}

void TLocalizarExame::LocalizarAgora() {
    // Enter can reach this while the button is disabled, so the text is checked again.
    if (!PodeLocalizar(por(), m_txtLocalizar->text()))
        return;
    // Cleared first, so a search that throws leaves no earlier success standing.
    m_achou = false;
    m_achou = buscar(m_txtLocalizar->text());
    if (!m_achou)
        ShowPlainMessage(kNenhum);
}

// "Fechar", Esc and the close box alike: the exam chosen in the list goes back to the browser.
void TLocalizarExame::done(int result) {
    // Only a successful search that still has a current row records ids. Otherwise m_achou is
    // cleared, so Achou() never reports a find without ids to go with it.
    if (m_achou && m_exame.HasCurrentExame()) {
        m_idPaciente = m_exame.GetIDPaciente();
        m_idExame = m_exame.GetID();
    } else {
        m_achou = false;
    }
    QDialog::done(result);
}

void TLocalizarExame::ajuda() {
    // Opens help topic 7 in the help file read at show time.
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
