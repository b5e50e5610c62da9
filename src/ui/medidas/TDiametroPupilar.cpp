/*
 * Builds a fixed-size dialog with one diameter field per eye. OK passes both texts to
 * VerificarDiametros and keeps them, as typed, only when it returns no message.
 */
#include "ui/medidas/TDiametroPupilar.h"

#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/THelpViewer.h"
#include "ui/medidas/DiametroPupilar.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDiametroPupilar::TDiametroPupilar(const TBIniSettings& settings, QWidget* parent)
    : QDialog(parent), m_settings(settings) {
    setObjectName(QStringLiteral("TDiametroPupilar"));
    setWindowTitle(QStringLiteral("Diâmetro Pupilar"));

    auto* layout = new QVBoxLayout(this);
    // Index 0 is the right eye: it picks the title, the object names and which member receives the
    // field.
    for (int olho = 0; olho < 2; ++olho) {
        auto* grupo = new QGroupBox(
            olho == 0 ? QStringLiteral("Olho Direito") : QStringLiteral("Olho Esquerdo"), this);
        grupo->setObjectName(olho == 0 ? QStringLiteral("gbOlhoDireito")
                                       : QStringLiteral("gbOlhoEsquerdo"));
        QLineEdit* campo = NewEdit(this, olho == 0 ? "txtDiametroOD" : "txtDiametroOS", 8);
        campo->setFixedWidth(70);
        (olho == 0 ? m_txtDiametroOD : m_txtDiametroOS) = campo;
        auto* linha = new QHBoxLayout(grupo);
        linha->addWidget(new QLabel(QStringLiteral("Diâmetro:"), grupo));
        linha->addWidget(campo);
        linha->addWidget(new QLabel(QStringLiteral("(mm)"), grupo));
        linha->addStretch();
        layout->addWidget(grupo);
    }

    const DialogButtons botoes = NewDialogButtons(this, QStringLiteral("&Ok"));
    layout->addLayout(botoes.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    OnClick(botoes.ok, this, &TDiametroPupilar::ok);
    OnClick(botoes.ajuda, this, &TDiametroPupilar::ajuda);
}

// The help file name is read again from the settings each time the dialog is shown.
void TDiametroPupilar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] { m_helpFile = m_settings.GetHelp(); });
}

void TDiametroPupilar::ok() {
    const QString od = m_txtDiametroOD->text();
    const QString os = m_txtDiametroOS->text();
    const QString erro = VerificarDiametros(od, os);
    // A refused value shows the message and leaves the dialog open, with the previously accepted
    // texts untouched.
    if (!erro.isEmpty()) {
        ShowPlainMessage(erro);
        return;
    }
    // The typed texts are kept, not the numbers they converted to.
    m_od = od;
    m_os = os;
    accept();
}

void TDiametroPupilar::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
