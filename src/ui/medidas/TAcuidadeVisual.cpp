/*
 * Builds a dialog with one radio group per eye, whose button ids index Itens(), and a text field
 * per eye that is enabled only while the group's last, free item is checked. Typing in the field
 * copies the text into that item's caption. On OK, escolhido reads each eye's choice and
 * TBAcuidadeVisual::Valida checks both. Only when both pass are they written into the caller's
 * object and the dialog accepted.
 */
#include "ui/medidas/TAcuidadeVisual.h"

#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/THelpViewer.h"
#include "ui/medidas/TBAcuidadeVisual.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Two columns, filled top to bottom as the old radio groups did: six items, then five.
constexpr int kLinhas = 6;
constexpr int kItemInicial = 1; // "20/20"
} // namespace

// Built once, on the first call. The order fixes the button ids: index 1 is "20/20", and index 10,
// the empty text, is the free item.
const QStringList& TAcuidadeVisual::Itens() {
    static const QStringList itens = {QStringLiteral("20/10"),
                                      QStringLiteral("20/20"),
                                      QStringLiteral("20/30"),
                                      QStringLiteral("20/40"),
                                      QStringLiteral("20/50"),
                                      QStringLiteral("20/60"),
                                      QStringLiteral("20/80"),
                                      QStringLiteral("20/100"),
                                      QStringLiteral("20/200"),
                                      QStringLiteral("20/400"),
                                      QString()};
    return itens;
}

TAcuidadeVisual::TAcuidadeVisual(TBAcuidadeVisual& acuidade, const TBIniSettings& settings,
                                 QWidget* parent)
    : QDialog(parent), m_acuidade(acuidade), m_settings(settings) {
    setObjectName(QStringLiteral("TAcuidadeVisual"));
    setWindowTitle(QStringLiteral("Acuidade Visual"));

    auto* layout = new QVBoxLayout(this);
    auto* olhos = new QHBoxLayout;
    layout->addLayout(olhos);
    m_od = montarOlho(QStringLiteral(" Olho Direito "), "rgAcuidadeOD", "txtAcuidadeOD");
    m_os = montarOlho(QStringLiteral(" Olho Esquerdo "), "rgAcuidadeOS", "txtAcuidadeOS");
    // Each eye gets its own column, with the group above and the free text field below it.
    for (const Olho& o : {m_od, m_os}) {
        auto* coluna = new QVBoxLayout;
        coluna->addWidget(o.grupo);
        coluna->addWidget(o.campo);
        olhos->addLayout(coluna);
    }

    const DialogButtons botoes = NewDialogButtons(this, QStringLiteral("&Ok"));
    layout->addLayout(botoes.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    OnClick(botoes.ok, this, &TAcuidadeVisual::ok);
    OnClick(botoes.ajuda, this, &TAcuidadeVisual::ajuda);
}

TAcuidadeVisual::Olho TAcuidadeVisual::montarOlho(const QString& titulo, const char* grupo,
                                                  const char* campo) {
    auto* box = new QGroupBox(titulo, this);
    box->setObjectName(QString::fromLatin1(grupo));
    auto* grade = new QGridLayout(box);
    // livre stays null until every button exists; it is taken from the group after the loop.
    Olho olho{box, new QButtonGroup(box), nullptr,
              NewEdit(this, campo, TBAcuidadeVisual::kMaxTexto)};
    const QStringList& itens = Itens();
    for (int i = 0; i < itens.size(); ++i) {
        auto* item = new QRadioButton(itens[i], box);
        item->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(grupo)).arg(i));
        olho.itens->addButton(item, i);
        // Left-aligned, so that the free item's empty caption leaves no dead space to click.
        grade->addWidget(item, i % kLinhas, i / kLinhas, Qt::AlignLeft);
    }
    olho.livre = qobject_cast<QRadioButton*>(olho.itens->button(int(itens.size()) - 1));
    // The toggle connection below does not exist yet, so the field's disabled state is set by hand
    // to match "20/20".
    olho.itens->button(kItemInicial)->setChecked(true);
    olho.campo->setEnabled(false);
    olho.campo->setFixedWidth(150);

    QLineEdit* texto = olho.campo;
    QRadioButton* livre = olho.livre;
    // idToggled fires for the button turned off as well as for the one turned on. Both re-read the
    // free item's state, so the field follows it either way.
    connect(olho.itens, &QButtonGroup::idToggled, this,
            [texto, livre](int, bool) { texto->setEnabled(livre->isChecked()); });
    // A "&" typed by the operator is a letter of the acuity, not a shortcut.
    connect(texto, &QLineEdit::textChanged, this, [livre](const QString& t) {
        livre->setText(QString(t).replace(QLatin1Char('&'), QLatin1String("&&")));
    });
    return olho;
}

QString TAcuidadeVisual::escolhido(const Olho& olho) {
    const int id = olho.itens->checkedId();
    if (id < 0)
        return {};
    // The free item returns the field's text rather than its caption, whose "&" are doubled.
    if (olho.itens->button(id) == olho.livre)
        return olho.campo->text();
    return Itens().at(id);
}

// Read from the business object, so these give only what OK last stored, not the current
// selection.
QString TAcuidadeVisual::GetAcuidadeOD() const {
    return m_acuidade.GetAcuidadeOD();
}

QString TAcuidadeVisual::GetAcuidadeOS() const {
    return m_acuidade.GetAcuidadeOS();
}

void TAcuidadeVisual::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunGuarded([this] { m_helpFile = m_settings.GetHelp(); });
}

void TAcuidadeVisual::ok() {
    const QString od = escolhido(m_od);
    const QString os = escolhido(m_os);
    // Both eyes are checked before either is stored. A free item typed as "20", with no slash,
    // keeps the dialog open and leaves the object unchanged.
    if (!TBAcuidadeVisual::Valida(od) || !TBAcuidadeVisual::Valida(os)) {
        ShowPlainMessage(QStringLiteral("Dados inválidos! Insira os valores no formato xx/xx."));
        return;
    }
    m_acuidade.SetAcuidadeOD(od);
    m_acuidade.SetAcuidadeOS(os);
    accept();
}

void TAcuidadeVisual::ajuda() {
    THelpViewer::ShowTopic(this, m_helpFile, kTopicoAjuda);
}
