#include "ui/exame/TfrmExameAndamento.h"

#include "engine/DeviceFrames.h"
#include "engine/DeviceLink.h"
#include "engine/FieldToMotors.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Guarded.h"
#include "ui/common/THelpViewer.h"
#include "ui/exame/PainelCalibracao.h"
#include "ui/exame/SetaMovimento.h"
#include "ui/shell/CurrentObjects.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

// The technician's side of the window: the calibration targets, the arrows that move the
// projector, the debug memos (Ctrl+Alt+T) and the help key.

namespace {

// The help page of this window.
constexpr int kTopicoAjuda = 16;

} // namespace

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
