#include "ui/shell/TfrmAguarde.h"

#include "core/AppHome.h"
#include "ui/common/ScreenCentre.h"
#include "ui/shell/AberturaLayout.h"

#include <QHBoxLayout>
#include <QLabel>

TfrmAguarde::TfrmAguarde(QWidget* parent)
    : QFrame(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("TfrmAguarde"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kLargura, kAltura);
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);

    auto* imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("Image1"));
    imagem->setFixedSize(40, 40);
    imagem->setPixmap(QPixmap(AppHome::file(QStringLiteral("%1/%2").arg(
        QLatin1String(AberturaLayout::kPasta), QLatin1String(AberturaLayout::kAguarde)))));
    imagem->setScaledContents(true);
    auto* texto = new QLabel(QStringLiteral("Aguarde..."), this);
    texto->setObjectName(QStringLiteral("lblAguarde"));
    QFont f = texto->font();
    f.setPointSize(12);
    f.setBold(true);
    texto->setFont(f);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 14, 8);
    layout->setSpacing(14);
    layout->addWidget(imagem);
    layout->addWidget(texto, 1);
    CentreOnScreen(*this);
}

void TfrmAguarde::Mostrar() {
    CentreOnScreen(*this);
    show();
    raise();
    repaint();
}

TAguardeScope::TAguardeScope(TfrmAguarde& janela) : m_janela(&janela) {
    janela.Mostrar();
}

TAguardeScope::~TAguardeScope() {
    // Closing frees the window.
    if (m_janela)
        m_janela->close();
}
