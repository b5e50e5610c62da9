/*
 * Carries out on this window what the run controller shows and asks: the status texts, a notice
 * panel, the reliability counters, progress, the result memo, the wait window and the exam
 * duration clock. Most methods write one widget. A few also keep state the rest of the window
 * reads: m_linhaLivre, m_perguntas while a question is open, and the enabling of the start and
 * relocate buttons. The live image is drawn into m_projecao's own image and shown by m_imgProj,
 * either whole or only the part one point changed. The duration clock pairs m_duracao, which keeps
 * the time, with the tick timer m_kztDuracao.
 */
#include "ui/exame/TfrmExameAndamento.h"

#include "engine/UConstantes.h"
#include "ui/exame/PainelProjecao.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/shell/TfrmAguarde.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

// What the run controller shows and asks on this window.

namespace {

// The counter's enum value is the index into the three per-counter arrays (values, percents,
// warning shapes), so all three follow the enum's order.
int indice(ReliabilityCounter c) {
    return int(c);
}

} // namespace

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
    // The notice sits centred on the projection square. It is 120 pixels wider than the square but
    // never wider than the window: a 400-wide square in a 480-wide window gives 480, not 520.
    const QRect quadro = m_imgProj->Quadrado();
    const int largura = std::min(quadro.width() + 120, width());
    // The square is in m_imgProj's coordinates, so its centre is mapped into this window's before
    // the panel is placed.
    const QPoint centro = m_imgProj->mapTo(this, quadro.center());
    m_pnlAviso->setGeometry(centro.x() - largura / 2, centro.y() - height / 2, largura, height);
    m_pnlAviso->show();
    // raise() puts the panel above the projection image it overlaps.
    m_pnlAviso->raise();
}

void TfrmExameAndamento::ShowPresentationCount(int projecoes) {
    m_lblValTotalEst->setText(QString::number(projecoes));
}

void TfrmExameAndamento::EnableStartAndExit() {
    m_linhaLivre = true;
    if (m_fecharPendente) {
        // With a close pending, the window closes instead of re-enabling its buttons. The
        // zero-delay timer runs fechar() from the event loop, after this call and its caller have
        // returned.
        QTimer::singleShot(0, this, [this] { fechar(); });
        return;
    }
    // Once the phase has started, Start stays as it is; only Exit is re-enabled.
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
    // m_perguntas counts the questions open while the modal message runs, so code reached during
    // show() can see that one is pending.
    ++m_perguntas;
    const MessageService::Answer answer =
        MessageService::current().show(text, caption, buttons, icon);
    --m_perguntas;
    return answer;
}

void TfrmExameAndamento::SetStartButton(const QString& caption, bool enabled) {
    m_spbIniciarPausar->setText(caption);
    m_spbIniciarPausar->setEnabled(enabled);
    // Disabling Start while no exam is running also takes away the blind-spot relocation.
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
    // The range's top is at least 1 and the value never passes it. SetProgress(5, 0) gives range
    // 0..1 and value 1, and SetProgress(30, 50) gives 30 of 50.
    m_gauge->setRange(0, std::max(maximum, 1));
    m_gauge->setValue(std::min(position, std::max(maximum, 1)));
}

void TfrmExameAndamento::PrepareLiveImage(const TEstadoExame& state, bool fovealPhase) {
    // The projection is rebuilt at the square's current size, so a resized square gets an image to
    // match.
    m_projecao.Preparar(m_imgProj->Quadrado().size(), state, fovealPhase);
    m_imgProj->Mostrar(m_projecao.Imagem());
}

void TfrmExameAndamento::DrawPointValue(const TEstadoExame& state, int ponto, bool fovealPhase) {
    // Only the rectangle that this point's value changed is handed back and repainted, not the
    // whole image.
    const QRect parte = m_projecao.MostrarValor(state, ponto, fovealPhase);
    m_imgProj->Atualizar(m_projecao.Imagem(), parte);
}

void TfrmExameAndamento::AppendResult(const QString& line) {
    m_memResultadoExame->appendPlainText(line);
}

void TfrmExameAndamento::SetResultText(const QStringList& lines) {
    // Replaces the whole memo, unlike AppendResult, which adds one line.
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
    // The tick timer runs only between start or resume and pause; m_duracao keeps the time itself.
    m_kztDuracao->start();
    mostrarDuracao();
}

void TfrmExameAndamento::PauseDuration() {
    m_duracao.Pause();
    // After the timer stops, the shown duration is refreshed once, so the pause shows the exact
    // paused time.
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
