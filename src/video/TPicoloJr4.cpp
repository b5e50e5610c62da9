/*
 * Drives one frame-grabber channel as the eye monitor. Iniciar configures the channel step by step
 * and marks it active only when every step succeeded. Any failure gives up through desistir, which
 * puts the reason and the no-picture notice in the panel. Once the channel is active, its signals
 * reach sinal: a filled surface is scaled into the panel with its overlay, and the end of a
 * sequence reactivates the channel. Brightness and saturation pass a range check before reaching
 * Offset and ColorGain.
 */
#include "video/TPicoloJr4.h"

#include "core/MessageService.h"
#include "core/Nearest.h"
#include "video/MonitorMessages.h"
#include "video/MultiCamChannel.h"
#include "video/VideoPanel.h"

#include <QPainter>

TPicoloJr4::TPicoloJr4(VideoPanel& panel, std::unique_ptr<MultiCamChannel> channel)
    : m_panel(panel), m_channel(std::move(channel)) {
    // The handler captures this, so the destructor clears it before anything else.
    m_channel->SetSignalHandler([this](int s) { sinal(s); });
}

TPicoloJr4::~TPicoloJr4() {
    m_channel->SetSignalHandler({});
    if (m_ativo)
        m_channel->SetParam(QStringLiteral("ChannelState"), QStringLiteral("IDLE"));
}

bool TPicoloJr4::Iniciar(int driverIndex, const QString& connector, const ExibicaoPlaca& exibicao) {
    // The display settings are stored before configuring because AttachSurface takes the image
    // size from them.
    m_exibicao = exibicao;
    m_ativo = configurar(driverIndex, connector);
    return m_ativo;
}

bool TPicoloJr4::desistir(const QString& reason) {
    m_panel.ShowNotice(reason + QLatin1Char('\n') + MonitorMessages::SemImagem());
    return false;
}

bool TPicoloJr4::conectar(const QString& connector) {
    const QString conector = QStringLiteral("Connector");
    // The configured connector is tried first, then the spare one with a warning. This returns
    // false only when both are refused, after telling the operator to call support.
    if (m_channel->SetParam(conector, connector))
        return true;
    if (m_channel->SetParam(conector, QString::fromLatin1(kConectorReserva))) {
        MessageService::current().show(
            QStringLiteral("Não foi possível conectar ao canal %1.").arg(connector),
            QStringLiteral("Informação"), MessageService::Buttons::Ok,
            MessageService::Icon::Warning);
        return true;
    }
    // A blank or empty telephone is replaced by a fixed notice, so the message never ends in an
    // empty number.
    const QString telefone = m_telefoneSuporte.trimmed().isEmpty()
                                 ? QStringLiteral("telefone não configurado nesta instalação")
                                 : m_telefoneSuporte.trimmed();
    MessageService::current().show(
        QStringLiteral("Não foi possivel carregar os dados de configuração do arquivo. \rEntre em "
                       "contato com o nosso suporte técnico.\rSuporte técnico: %1.")
            .arg(telefone),
        QStringLiteral("Informação"), MessageService::Buttons::Ok, MessageService::Icon::Warning);
    return false;
}

bool TPicoloJr4::configurar(int driverIndex, const QString& connector) {
    // Without the board (or its driver) nothing else can be set: give up at the first step.
    if (!m_channel->SetParam(QStringLiteral("DriverIndex"), driverIndex))
        return desistir(m_channel->LastError());
    // With neither connector there is no picture to wait for.
    if (!conectar(connector))
        return desistir(QStringLiteral("A placa de captura não pôde ser configurada."));

    struct Parametro {
        const char* nome;
        const char* valor;
    };
    static const Parametro kAquisicao[] = {{"CamFile", "NTSC"},
                                           {"ColorFormat", "Y8"},
                                           {"AcquisitionMode", "VIDEO"},
                                           {"TrigMode", "IMMEDIATE"},
                                           {"NextTrigMode", "REPEAT"}};
    // The parameters are set in this order, and the first one refused stops the configuration with
    // the driver's reason.
    for (const Parametro& p : kAquisicao)
        if (!m_channel->SetParam(QString::fromLatin1(p.nome), QString::fromLatin1(p.valor)))
            return desistir(m_channel->LastError());
    // -1: the sequence never ends by length; the channel re-activates itself (signal 7).
    if (!m_channel->SetParam(QStringLiteral("SeqLength_Fr"), -1) ||
        !m_channel->AttachSurface(m_exibicao.imagem.width(), m_exibicao.imagem.height()) ||
        !m_channel->SetParam(QStringLiteral("SignalEnable:2"), QStringLiteral("ON")) ||
        !m_channel->SetParam(QStringLiteral("SignalEnable:7"), QStringLiteral("ON")) ||
        !m_channel->SetParam(QStringLiteral("ChannelState"), QStringLiteral("ACTIVE")))
        return desistir(m_channel->LastError());
    return true;
}

void TPicoloJr4::sinal(int signal) {
    // Signals that come before a successful Iniciar, or after a failed one, are ignored.
    if (!m_ativo)
        return;
    if (signal == MultiCamChannel::kSignalSurfaceFilled)
        redesenhar();
    else if (signal == MultiCamChannel::kSignalEndOfAcquisition)
        m_channel->SetParam(QStringLiteral("ChannelState"), QStringLiteral("ACTIVE"));
}

void TPicoloJr4::redesenhar() {
    const QImage surface = m_channel->Surface();
    if (surface.isNull())
        return;
    // With the default 640×480 image and 0.25 scales, the panel gets 160×120. A scale that rounds
    // a side to zero skips the frame.
    const QSize exibida(int(Nearest(surface.width() * m_exibicao.escalaX)),
                        int(Nearest(surface.height() * m_exibicao.escalaY)));
    if (exibida.isEmpty())
        return;
    // The grey surface is converted to RGB32 before scaling and painting, so the overlay is not
    // limited to grey.
    QImage picture = surface.convertToFormat(QImage::Format_RGB32)
                         .scaled(exibida, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&picture);
    // The overlay is laid out in image pixels and drawn at the display's scale.
    painter.scale(m_exibicao.escalaX, m_exibicao.escalaY);
    DesenharSobreposicao(painter, surface.size());
    painter.end();
    m_panel.ShowPicture(picture);
}

// The base class draws nothing over the picture.
void TPicoloJr4::DesenharSobreposicao(QPainter&, QSize) {}

void TPicoloJr4::SetBrilho(qint64 value) {
    // Outside the range the message box appears and the channel keeps its value; the button the
    // operator presses is not used.
    if (!MonitorMessages::DentroDaFaixa(
            double(value), kBrilhoMin, kBrilhoMax,
            QStringLiteral("O valor do brilho deve estar entre -500 e +497!")))
        return;
    m_channel->SetParam(QStringLiteral("Offset"), int(value));
}

void TPicoloJr4::SetSaturacao(qint64 value) {
    if (!MonitorMessages::DentroDaFaixa(
            double(value), 0, kSaturacaoMax,
            QStringLiteral("O valor de saturação deve estar entre 0 e 2000!")))
        return;
    m_channel->SetParam(QStringLiteral("ColorGain"), int(value));
}

std::optional<int> TPicoloJr4::GetBrilho() const {
    return m_channel->GetParamInt(QStringLiteral("Offset"));
}

// For example, if Offset reads 490 and the step is +10, the sum is 500, above 497. The range
// message shows and Offset stays 490, yet this returns true because the read worked.
bool TPicoloJr4::MudarBrilho(int step) {
    const std::optional<int> atual = GetBrilho();
    if (!atual)
        return false;
    SetBrilho(qint64(*atual) + step);
    return true;
}

void TPicoloJr4::Mostrar(bool visible) {
    m_panel.SetPictureVisible(visible);
}
