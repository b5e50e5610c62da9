/*
 * Supplies the about window's texts and builds the window. Static helpers give the support
 * telephone, the web address and the video device name, so other callers can use them without the
 * dialog. The web address is one shared string: it is taken from the build on first use and can be
 * replaced for the rest of the run. The dialog creates its labels empty once and fills them from
 * the settings on every showing, so a window kept for the whole run still shows current values. A
 * click on the window closes it; the link label handles its own clicks.
 */
#include "ui/tools/TfrmSobre.h"

#include "core/MessageService.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/ScreenCentre.h"
#include "ui/shell/CurrentObjects.h"
#include "ui/tools/DesktopLauncher.h"
#include "version/TBVersionInfo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QUrl>

namespace {
// A function-local static, set from the build on the first call, so EnderecoWeb and
// DefinirEnderecoWeb read and write one value for the whole run.
QString& enderecoWeb() {
    static QString endereco = TBVersionInfo::SupportUrl();
    return endereco;
}
} // namespace

// Returns the first non-blank of three: the configured telephone (trimmed), then the build's
// telephone, then "não informado". A configured "   " trims to empty, so the build's value is
// used.
QString TfrmSobre::TelefoneSuporte(const QString& configurado) {
    if (!configurado.trimmed().isEmpty())
        return configurado.trimmed();
    const QString daCompilacao = TBVersionInfo::SupportPhone();
    return daCompilacao.isEmpty() ? QStringLiteral("não informado") : daCompilacao;
}

QString TfrmSobre::EnderecoWeb() {
    return enderecoWeb();
}

void TfrmSobre::DefinirEnderecoWeb(const QString& endereco) {
    enderecoWeb() = endereco.trimmed();
}

// The value is trimmed first, so " 0 " also names the capture device; an empty or any other value
// names the board.
QString TfrmSobre::VideoDeviceName(const QString& boardType) {
    return boardType.trimmed() == QLatin1String("0") ? QStringLiteral("DVC - Dazzle")
                                                     : QStringLiteral("PicoloJr4");
}

TLinkLabel::TLinkLabel(const QString& endereco, QWidget* parent) : QLabel(endereco, parent) {
    setCursor(Qt::PointingHandCursor);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("QLabel { background-color: #1f5fa8; color: white; "
                                 "border-radius: 9px; padding: 3px 12px; }"));
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
    // The link's own click: it must not reach the window, which would close.
    event->accept();
    // Other buttons are ignored here, but the event was still accepted above, so no press on the
    // link closes the window.
    if (event->button() != Qt::LeftButton)
        return;
    // fromUserInput adds a scheme to a bare host name, so the configured address need not carry
    // one. A failed open only shows an error.
    const QUrl url = QUrl::fromUserInput(text());
    if (!DesktopLauncher::current().OpenUrl(url))
        MessageService::error(QStringLiteral("Não foi possível abrir o endereço %1.").arg(text()),
                              QStringLiteral("Erro"));
}

// CustomizeWindowHint with only WindowTitleHint gives a title bar without a close box, so clicking
// the window is how it closes. The version, device and support labels start empty and are filled
// in showEvent.
TfrmSobre::TfrmSobre(CurrentObjects& objects, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_objects(objects) {
    setObjectName(QStringLiteral("TfrmSobre"));
    setWindowTitle(QStringLiteral("Sobre"));

    m_lblNumVersion = NewLabel(this, "lblNumVersion", QString());
    m_lblVideoDeviceName = NewLabel(this, "lblVideoDeviceName", QString());
    auto* modelo = NewLabel(this, "lblModelo", QStringLiteral("VZ800"));
    QFont negrito = modelo->font();
    negrito.setBold(true);
    modelo->setFont(negrito);
    m_lblSuport = NewLabel(this, "lblSuport", QString());
    auto* link = new TLinkLabel(EnderecoWeb(), this);
    link->setObjectName(QStringLiteral("lbLink"));
    m_lbLink = link;

    auto* campimetro = new QHBoxLayout;
    campimetro->setSpacing(6);
    campimetro->addWidget(
        NewLabel(this, "lblCampimetro", QStringLiteral("Campímetro de Projeção")));
    campimetro->addWidget(modelo);
    campimetro->addStretch();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->setVerticalSpacing(4);
    layout->addWidget(NewLabel(this, "lblVersao", QStringLiteral("Versão software:")), 0, 0);
    layout->addWidget(m_lblNumVersion, 0, 1);
    layout->addLayout(campimetro, 1, 0, 1, 2);
    layout->addWidget(NewLabel(this, "lblDispositivo", QStringLiteral("Dispositivo de Vídeo:")), 2,
                      0);
    layout->addWidget(m_lblVideoDeviceName, 2, 1);
    layout->addWidget(m_lblSuport, 3, 0, 1, 2);
    layout->addWidget(link, 4, 0, 1, 2, Qt::AlignHCenter);
    layout->setColumnStretch(1, 1);
    setFixedSize(kLargura, kAltura);
    CentreOnScreen(*this);
}

void TfrmSobre::showEvent(QShowEvent* event) {
    m_lblNumVersion->setText(TBVersionInfo::GetVersionText());
    // The snapshot exists once the main window has been shown; before that, the file itself.
    QString boardType;
    QString telefone;
    if (m_objects.HasSettings()) {
        boardType = m_objects.Settings().GetBoardType();
        telefone = m_objects.Settings().GetSupportPhone();
    } else {
        const QString ini = CurrentObjects::SettingsPath();
        const QString str = QStringLiteral("Str");
        const QString video = QStringLiteral("VIDEO");
        boardType = TBIniSettings::ReadKey(ini, str, QStringLiteral("BoardType"), video);
        telefone =
            TBIniSettings::ReadKey(ini, str, QStringLiteral("SupportPhone"), video).trimmed();
        // A key missing from the file comes back as the missing marker. Clearing it lets
        // TelefoneSuporte fall back to the build's telephone.
        if (telefone == QLatin1String(TBIniSettings::kMissing))
            telefone.clear();
    }
    m_lblVideoDeviceName->setText(VideoDeviceName(boardType));
    m_lblSuport->setText(QStringLiteral("Suporte Técnico: ") + TelefoneSuporte(telefone));
    // Read again on each showing, because DefinirEnderecoWeb may have changed the address after
    // construction. An empty address hides the link.
    m_lbLink->setText(EnderecoWeb());
    m_lbLink->setVisible(!EnderecoWeb().isEmpty());
    CentreOnScreen(*this);
    QDialog::showEvent(event);
}

// Any press on the dialog itself closes it with accept(). Presses on the link never reach here,
// because TLinkLabel accepts its own.
void TfrmSobre::mousePressEvent(QMouseEvent* event) {
    event->accept();
    accept();
}
