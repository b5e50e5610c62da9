/*
 * Shows six fields, sphere, cylinder and axis per eye, and keeps their values in a TBLentes owned
 * through a unique_ptr that the caller passes by reference. The first show either creates that
 * calculator or fills the fields from it. OK hands the six texts to SetDados, optionally
 * transposed, and, when the age option is chosen, then replaces them with the near lens for the
 * age given by SetIdade. The getters read from the calculator, so they give the stored values, not
 * the fields.
 */
#include "ui/medidas/TLenteEnsaio.h"

#include "core/Convert.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/THelpViewer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Room for a sphere such as "-12,25" or an axis, with a little to spare.
constexpr int kMaxCampo = 8;
} // namespace

// Only a reference to the caller's pointer is held, so that pointer must outlive the dialog.
TLenteEnsaio::TLenteEnsaio(std::unique_ptr<TBLentes>& lentes, const TBIniSettings& settings,
                           QWidget* parent)
    : QDialog(parent), m_lentes(lentes), m_settings(settings) {
    montarTela();
}

void TLenteEnsaio::montarTela() {
    setObjectName(QStringLiteral("TLenteEnsaio"));
    setWindowTitle(QStringLiteral("Lente Ensaio"));

    static const char* const kNomes[TBLentes::NumCampos] = {"edtEsfOD", "edtCilOD", "edtEixoOD",
                                                            "edtEsfOS", "edtCilOS", "edtEixoOS"};
    static const char* const kRotulos[3] = {"Esf.:", "Cil.:", "Eixo:"};
    auto* olhos = new QHBoxLayout;
    for (int olho = 0; olho < 2; ++olho) {
        auto* grupo = new QGroupBox(
            olho == 0 ? QStringLiteral("Olho Direito") : QStringLiteral("Olho Esquerdo"), this);
        grupo->setObjectName(olho == 0 ? QStringLiteral("gbOlhoDireito")
                                       : QStringLiteral("gbOlhoEsquerdo"));
        auto* grade = new QGridLayout(grupo);
        for (int i = 0; i < 3; ++i) {
            // The field index follows TBLentes::Campo as eye * 3 + row, so the left eye's axis is
            // 1 * 3 + 2 = 5, EixoOS.
            const int campo = olho * 3 + i;
            m_campos[campo] = NewEdit(this, kNomes[campo], kMaxCampo);
            m_campos[campo]->setFixedWidth(80);
            grade->addWidget(new QLabel(QString::fromUtf8(kRotulos[i]), grupo), i, 0);
            grade->addWidget(m_campos[campo], i, 1);
        }
        olhos->addWidget(grupo);
    }

    m_rbValoresInseridos = new QRadioButton(QStringLiteral("Usar valores inseridos"), this);
    m_rbValoresInseridos->setObjectName(QStringLiteral("rbValoresInseridos"));
    // Both radio buttons share this dialog as parent, so Qt keeps exactly one of them checked.
    m_rbValoresInseridos->setChecked(true);
    m_rbCalcularIdade =
        new QRadioButton(QStringLiteral("Calcular valores baseados na idade"), this);
    m_rbCalcularIdade->setObjectName(QStringLiteral("rbCalcularIdade"));
    m_chkTransporCilindro =
        new QCheckBox(QStringLiteral("Transpor valores para cilindro positivo"), this);
    m_chkTransporCilindro->setObjectName(QStringLiteral("chkTransporCilindro"));

    const DialogButtons botoes = NewDialogButtons(this, QStringLiteral("&OK"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(olhos);
    layout->addWidget(m_rbValoresInseridos);
    layout->addWidget(m_rbCalcularIdade);
    layout->addWidget(m_chkTransporCilindro);
    layout->addLayout(botoes.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    OnClick(botoes.ok, this, &TLenteEnsaio::ok);
    OnClick(botoes.ajuda, this, &TLenteEnsaio::ajuda);
}

void TLenteEnsaio::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show loads values; a later show keeps whatever the fields hold.
    if (m_preparado)
        return;
    m_preparado = true;
    // An earlier use within the same exam's parameters shows its values again.
    if (!m_lentes)
        m_lentes = std::make_unique<TBLentes>();
    else
        for (int i = 0; i < TBLentes::NumCampos; ++i)
            m_campos[i]->setText(m_lentes->Get(TBLentes::Campo(i)));
    RunGuarded([this] { m_helpFile = m_settings.GetHelp(); });
}

// Gives empty texts until a calculator exists.
QString TLenteEnsaio::valor(TBLentes::Campo campo) const {
    return m_lentes ? m_lentes->Get(campo) : QString();
}

void TLenteEnsaio::ok() {
    if (!m_lentes)
        m_lentes = std::make_unique<TBLentes>();
    TBLentes::Textos textos;
    for (int i = 0; i < TBLentes::NumCampos; ++i)
        textos[i] = m_campos[i]->text();
    const bool pelaIdade = m_rbCalcularIdade->isChecked();
    // Converted before anything is taken: a bad age leaves the calculator as it was.
    const int idade = pelaIdade ? StrToInt(m_idade) : 0;
    // SetDados is all or nothing: when a text is refused it keeps the earlier values, and the
    // dialog stays open.
    const QString erro = m_lentes->SetDados(textos, m_chkTransporCilindro->isChecked());
    if (!erro.isEmpty()) {
        ShowPlainMessage(erro);
        return;
    }
    // The age computation runs on the values just stored, after any transposition.
    if (pelaIdade)
        m_lentes->CalcularPelaIdade(idade);
    accept();
}

void TLenteEnsaio::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
