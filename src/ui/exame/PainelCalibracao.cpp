/*
 * Builds the technician's calibration panel from a grid of three target rows and a two-column grid
 * of fourteen value labels. Each row has a button and two read-only fields filled from kAlvos. A
 * button emits AlvoEscolhido with its row index. Phi and Teta read the fields back as numbers.
 * MostrarCalibracao rewrites every label as its caption followed by a value. HabilitarAlvos
 * switches the three buttons on or off together.
 */
#include "ui/exame/PainelCalibracao.h"

#include "core/Convert.h"
#include "engine/FieldToMotors.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Each entry gives a button's object name, its caption and its default Phi and Teta texts; its
// index is the row and the signal's argument.
const std::array<PainelCalibracao::Alvo, 3> PainelCalibracao::kAlvos = {{
    {"SpeedButton1", "+ Perto", "70", "60"},
    {"SpeedButton2", "Centro", "0", "0"},
    {"SpeedButton3", "+ Dist.", "250", "60"},
}};

namespace {
// The captions in the labels' order: ten calibration reals, the focus equation number, then the
// three motor values. kNomes gives their object names in the same order, and both must stay
// aligned with m_valores.
const char* const kRotulos[14] = {
    "OffX: ", "OffY: ", "OffF: ", "Fator: ", "Delta: ", "X0: ", "Y0: ",
    "Z0: ",   "CL: ",   "CA: ",   "EN: ",    "X: ",     "Y: ",  "F: "};
const char* const kNomes[14] = {"lblOffX", "lblOffY", "lblOffF", "lblFator", "lblDelta",
                                "lblX0",   "lblY0",   "lblZ0",   "lblCL",    "lblCA",
                                "lblEN",   "lblX",    "lblY",    "lblF"};
} // namespace

PainelCalibracao::PainelCalibracao(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlDebug"));
    auto* alvos = new QGridLayout;
    alvos->addWidget(new QLabel(QStringLiteral("Phi"), this), 0, 1);
    alvos->addWidget(new QLabel(QStringLiteral("Teta"), this), 0, 2);
    for (int i = 0; i < 3; ++i) {
        const Alvo& a = kAlvos[std::size_t(i)];
        // Field names are numbered from one (edtPhi1 to edtPhi3) while the arrays are indexed from
        // zero.
        const QByteArray phi = "edtPhi" + QByteArray::number(i + 1);
        const QByteArray teta = "edtTeta" + QByteArray::number(i + 1);
        m_phi[std::size_t(i)] = NewEdit(this, phi.constData(), 6);
        m_teta[std::size_t(i)] = NewEdit(this, teta.constData(), 6);
        m_phi[std::size_t(i)]->setText(QString::fromLatin1(a.phi));
        m_teta[std::size_t(i)]->setText(QString::fromLatin1(a.teta));
        // The fields are disabled, so a target's angles are always those set from kAlvos.
        for (QLineEdit* e : {m_phi[std::size_t(i)], m_teta[std::size_t(i)]}) {
            e->setEnabled(false);
            e->setFixedWidth(48);
        }
        m_botoes[std::size_t(i)] = NewButton(this, a.botao, QString::fromUtf8(a.legenda));
        // Without autoDefault, pressing Enter in the window does not send the projector to a
        // target.
        m_botoes[std::size_t(i)]->setAutoDefault(false);
        alvos->addWidget(m_botoes[std::size_t(i)], i + 1, 0);
        alvos->addWidget(m_phi[std::size_t(i)], i + 1, 1);
        alvos->addWidget(m_teta[std::size_t(i)], i + 1, 2);
        // The index is captured by value, so each button reports its own row.
        connect(m_botoes[std::size_t(i)], &QPushButton::clicked, this,
                [this, i] { emit AlvoEscolhido(i); });
    }
    auto* valores = new QGridLayout;
    for (int i = 0; i < 14; ++i) {
        m_valores[std::size_t(i)] = NewLabel(this, kNomes[i], QString::fromLatin1(kRotulos[i]));
        // i % 7 gives the row and i / 7 the column: labels 0 to 6 fill the first column and 7 to
        // 13 the second.
        valores->addWidget(m_valores[std::size_t(i)], i % 7, i / 7);
    }
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(alvos);
    layout->addSpacing(12);
    layout->addLayout(valores);
    layout->addStretch();
}

double PainelCalibracao::Phi(int alvo) const {
    // at() throws std::out_of_range for a target outside 0 to 2.
    return StrToFloat(m_phi.at(std::size_t(alvo))->text());
}

double PainelCalibracao::Teta(int alvo) const {
    return StrToFloat(m_teta.at(std::size_t(alvo))->text());
}

void PainelCalibracao::MostrarCalibracao(const TBIniSettings& s, const MotorValues& m) {
    const double reais[] = {s.GetOffsetX(),    s.GetOffsetY(),    s.GetOffsetF(), s.GetFator(),
                            s.Getdelta(),      s.GetX0(),         s.GetY0(),      s.GetZ0(),
                            s.GetLINEARCOEF(), s.GetANGULARCOEF()};
    // The first ten labels get reals through FloatToStr; label 10 gets an integer and labels 11 to
    // 13 get the horizontal, vertical and focus motor values.
    for (int i = 0; i < 10; ++i)
        m_valores[std::size_t(i)]->setText(QString::fromLatin1(kRotulos[i]) + FloatToStr(reais[i]));
    m_valores[10]->setText(QString::fromLatin1(kRotulos[10]) +
                           QString::number(s.GetFOCUSEQUATIONNUMBER()));
    const int motores[] = {m.motorH, m.motorV, m.foco};
    for (int i = 0; i < 3; ++i)
        m_valores[std::size_t(11 + i)]->setText(QString::fromLatin1(kRotulos[11 + i]) +
                                                QString::number(motores[i]));
}

void PainelCalibracao::HabilitarAlvos(bool habilitados) {
    for (QPushButton* b : m_botoes)
        b->setEnabled(habilitados);
}
