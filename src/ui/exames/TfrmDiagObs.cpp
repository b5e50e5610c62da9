/*
 * Edits one exam's diagnosis and observation in two memos. The caller's string lists are edited in
 * place through references: Confirmar writes them and then accepts, and every other close leaves
 * them untouched. With a report attached, the checkbox puts the memo's diagnosis on that report or
 * clears it as it is clicked, and done() then settles the report on the texts as they end up.
 */
#include "ui/exames/TfrmDiagObs.h"

#include "records/TextLines.h"
#include "reports/TqrRelatorio2.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/THelpViewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// With Tab moving focus, the memos can be left by keyboard instead of getting tab characters typed
// into them.
QPlainTextEdit* newMemo(QWidget* parent, const char* name) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setTabChangesFocus(true);
    return m;
}

QString semRelatorio() {
    // The tooltip that explains why the box is unavailable when no report is attached.
    return QStringLiteral("O diagnóstico vai para o relatório a partir da janela de mapas do "
                          "exame (botão Mapas).");
}

} // namespace

TfrmDiagObs::TfrmDiagObs(QStringList& diagnostico, QStringList& observacao,
                         TqrRelatorio2* relatorio, const QString& helpFile, QWidget* parent)
    : QDialog(parent), m_diagnostico(diagnostico), m_observacao(observacao), m_relatorio(relatorio),
      m_helpFile(helpFile) {
    setObjectName(QStringLiteral("TfrmDiagObs"));
    // Takes the "?" button off the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_memDiagnostico = newMemo(this, "memDiagnostico");
    m_memObservacao = newMemo(this, "memObservacao");
    // The lists are shown one entry per line.
    m_memDiagnostico->setPlainText(diagnostico.join(QLatin1Char('\n')));
    m_memObservacao->setPlainText(observacao.join(QLatin1Char('\n')));

    m_cbDiagnostico = new QCheckBox(QStringLiteral("Mostrar Diagnostico no relatório"), this);
    m_cbDiagnostico->setObjectName(QStringLiteral("cbDiagnostico"));
    // Ticked while the report of the exam being printed shows its diagnosis.
    m_cbDiagnostico->setChecked(m_relatorio && m_relatorio->DiagnosticoShown());
    m_cbDiagnostico->setEnabled(m_relatorio != nullptr);
    if (!m_relatorio)
        m_cbDiagnostico->setToolTip(semRelatorio());

    auto* btnOk = NewButton(this, "btnOk", QStringLiteral("&OK"));
    auto* btnAjuda = NewButton(this, "btnAjuda", QStringLiteral("Aj&uda"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        NewLabel(this, "lblDiagnostico", QStringLiteral("Diagnóstico"), m_memDiagnostico));
    layout->addWidget(m_memDiagnostico, 1);
    layout->addWidget(
        NewLabel(this, "lblObservacoes", QStringLiteral("Observações"), m_memObservacao));
    layout->addWidget(m_memObservacao, 1);
    layout->addWidget(m_cbDiagnostico);
    layout->addLayout(ButtonRow({}, {btnAjuda, btnOk}));
    setFixedSize(520, 440);

    OnClick(btnOk, this, &TfrmDiagObs::Confirmar);
    OnClick(btnAjuda, this, &TfrmDiagObs::ajuda);
    // Guarded wraps the handler so that a failure while updating the report is caught instead of
    // escaping the click.
    connect(m_cbDiagnostico, &QCheckBox::clicked, this,
            Guarded(this, &TfrmDiagObs::mostrarDiagnosticoClick));
}

void TfrmDiagObs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The title is set again each time the dialog is shown.
    setWindowTitle(QStringLiteral("Diagnóstico / Observação"));
}

void TfrmDiagObs::Confirmar() {
    // Split turns the memo back into one entry per line and writes it through the references into
    // the caller's lists before the dialog accepts.
    m_diagnostico = TextLines::Split(m_memDiagnostico->toPlainText());
    m_observacao = TextLines::Split(m_memObservacao->toPlainText());
    accept();
}

void TfrmDiagObs::mostrarDiagnosticoClick() {
    if (!m_relatorio)
        return;
    if (m_cbDiagnostico->isChecked())
        m_relatorio->ShowDiagnostico(m_memDiagnostico->toPlainText());
    else
        m_relatorio->ClearDiagnostico();
}

// However the editor closes, a report that shows the diagnosis shows the exam's text as it now
// stands: the edited one after "OK", the stored one when the edit was given up.
void TfrmDiagObs::done(int result) {
    // Confirmar has already written m_diagnostico before accept() reaches here, so it holds the
    // edited text after "OK" and the caller's original otherwise.
    if (m_relatorio && m_cbDiagnostico->isChecked())
        m_relatorio->ShowDiagnostico(m_diagnostico.join(QLatin1Char('\n')));
    QDialog::done(result);
}

void TfrmDiagObs::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
