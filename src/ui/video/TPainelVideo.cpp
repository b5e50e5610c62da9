/*
 * Runs the eye-monitor panel of the exam window. Iniciar reads the settings, starts either the
 * camera monitor or the board monitor, and keeps it in m_camera or m_placa; the shown code fills
 * only one of the two per call. Each monitor is built with this panel. Display state comes back
 * through ShowPicture, ShowNotice and SetPictureVisible, which store the picture, the notice and
 * the visibility, and redesenhar draws the black label from them. The buttons show or hide the
 * active monitor and step its brightness. The brightness buttons are enabled only while that
 * monitor can read its brightness back.
 */
#include "ui/video/TPainelVideo.h"

#include "core/Convert.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"
#include "ui/common/Controls.h"
#include "ui/common/Guarded.h"
#include "video/FrameSource.h"
#include "video/MonitorMessages.h"
#include "video/MultiCamChannel.h"
#include "video/TPicoloJr4_Camp.h"
#include "video/TVGrabber_CP.h"
#include "video/VideoDevices.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The two captions differ only in their quotes: the first is shown before any picture arrives, the
// second while the display is switched off.
const QString kLegendaInicial = QStringLiteral("Pressione 'ON' para ligar a câmera.");
const QString kLegendaDesligada = QStringLiteral("Pressione ON para ligar a câmera.");
// The camera's preview is at most half the frame.
constexpr int kZoomPreview = 50;
} // namespace

// The label starts as "&OFF" because m_visivel starts true. The buttons take no focus and never
// become the default button, so Enter in the window does not press them.
TPainelVideo::TPainelVideo(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pnlBtnsVideo"));

    m_pnlPreto = new QLabel(kLegendaInicial, this);
    m_pnlPreto->setObjectName(QStringLiteral("pnlPreto"));
    m_pnlPreto->setFixedSize(kLargura, kAltura);
    m_pnlPreto->setAlignment(Qt::AlignCenter);
    m_pnlPreto->setWordWrap(true);
    m_pnlPreto->setStyleSheet(
        QStringLiteral("QLabel { background: black; color: #d8d8d8; padding: 4px; }"));

    m_spbMaisBrilho = NewButton(this, "spbMaisBrilho", QStringLiteral("+"));
    m_spbOnOff = NewButton(this, "spbOnOff", QStringLiteral("&OFF"));
    m_spbMenosBrilho = NewButton(this, "spbMenosBrilho", QStringLiteral("--"));
    for (QPushButton* b : {m_spbMaisBrilho, m_spbOnOff, m_spbMenosBrilho}) {
        b->setFixedWidth(44);
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }

    auto* botoes = new QVBoxLayout;
    botoes->addWidget(m_spbMaisBrilho);
    botoes->addWidget(m_spbOnOff);
    botoes->addWidget(m_spbMenosBrilho);
    botoes->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pnlPreto);
    layout->addLayout(botoes);

    OnClick(m_spbOnOff, this, &TPainelVideo::onOff);
    OnClick(m_spbMaisBrilho, this, &TPainelVideo::maisBrilho);
    OnClick(m_spbMenosBrilho, this, &TPainelVideo::menosBrilho);
    // With no monitor yet, both brightness buttons start disabled.
    atualizarBotoes();
}

// Frees the monitors, which were built with this panel, before its members and child widgets are
// destroyed.
TPainelVideo::~TPainelVideo() {
    Parar();
}

void TPainelVideo::Iniciar(const TBIniSettings& settings) {
    Iniciar(settings, VideoDevices::System());
}

// Calls Parar first, so a second call replaces the running monitor, and clears the old picture and
// notice. A monitor is kept only if its Iniciar returns true; otherwise the unique_ptr is dropped
// when the lambda ends. Brightness and saturation each run in their own RunGuarded, so a bad value
// for one still lets the other be set and does not undo the monitor that already started.
void TPainelVideo::Iniciar(const TBIniSettings& settings, VideoDevices& devices) {
    Parar();
    m_aviso.clear();
    m_imagem = QImage();
    if (settings.GetBoardType() != QLatin1String("0")) {
        RunGuarded([&] {
            const int driver = SettingsRange::Whole(settings, TBIniSettings::BoardID);
            auto placa = std::make_unique<TPicoloJr4_Camp>(*this, devices.NewChannel());
            placa->SetTelefoneSuporte(settings.GetSupportPhone());
            if (!placa->Iniciar(driver, settings.GetBoardChannel()))
                return;
            m_placa = std::move(placa);
            RunGuarded([&] {
                m_placa->SetBrilho(SettingsRange::Whole(settings, TBIniSettings::Brightness));
            });
            RunGuarded([&] {
                m_placa->SetSaturacao(SettingsRange::Whole(settings, TBIniSettings::Saturation));
            });
        });
    } else {
        RunGuarded([&] {
            const int espessura = SettingsRange::Whole(settings, TBIniSettings::LineThickness);
            const int dispositivo = SettingsRange::Whole(settings, TBIniSettings::BoardID);
            auto camera = std::make_unique<TVGrabber_CP>(*this, devices.NewFrameSource(), espessura,
                                                         kZoomPreview);
            if (!camera->Iniciar(dispositivo))
                return;
            m_camera = std::move(camera);
            RunGuarded([&] {
                m_camera->SetSaturacao(SettingsRange::Real(settings, TBIniSettings::Saturation));
            });
            RunGuarded([&] {
                m_camera->SetBrilho(SettingsRange::Real(settings, TBIniSettings::Brightness));
            });
        });
    }
    // A settings value that is no number stopped the monitor before its device was asked.
    if (!m_camera && !m_placa && m_aviso.isEmpty())
        ShowNotice(QStringLiteral("Vídeo não configurado.\n") + MonitorMessages::SemImagem());
    atualizarBotoes();
    redesenhar();
}

void TPainelVideo::Parar() {
    m_camera.reset();
    m_placa.reset();
    atualizarBotoes();
}

bool TPainelVideo::TemImagem() const {
    return (m_camera && m_camera->Ativo()) || (m_placa && m_placa->Ativo());
}

QString TPainelVideo::Legenda() const {
    return m_pnlPreto->text();
}

QSize TPainelVideo::PictureArea() const {
    return m_pnlPreto->size();
}

// Storing a picture clears any notice. While the display is hidden, the panel already shows the
// off caption, so there is nothing to redraw.
void TPainelVideo::ShowPicture(const QImage& picture) {
    m_imagem = picture;
    m_aviso.clear();
    if (m_visivel)
        redesenhar();
}

void TPainelVideo::SetPictureVisible(bool visible) {
    m_visivel = visible;
    redesenhar();
}

// A notice drops the last picture, so turning the display back on shows the notice, not an old
// frame.
void TPainelVideo::ShowNotice(const QString& text) {
    m_aviso = text;
    m_imagem = QImage();
    atualizarBotoes();
    redesenhar();
}

// Precedence is off caption, then notice, then picture, then starting caption. setText and
// setPixmap each clear the other, so Legenda returns an empty text while a picture is shown.
void TPainelVideo::redesenhar() {
    if (!m_visivel) {
        m_pnlPreto->setText(kLegendaDesligada);
    } else if (!m_aviso.isEmpty()) {
        m_pnlPreto->setText(m_aviso);
    } else if (!m_imagem.isNull()) {
        m_pnlPreto->setPixmap(QPixmap::fromImage(m_imagem));
    } else {
        m_pnlPreto->setText(kLegendaInicial);
    }
}

// The label names the next action. From "&OFF", a click gives ligar false, changes the label to
// "&ON" and hides the picture; the next click shows it again.
void TPainelVideo::onOff() {
    const bool ligar = m_spbOnOff->text() == QLatin1String("&ON");
    m_spbOnOff->setText(ligar ? QStringLiteral("&OFF") : QStringLiteral("&ON"));
    // The camera monitor takes precedence; hiding only hides, acquisition goes on.
    if (m_camera)
        m_camera->Mostrar(ligar);
    else if (m_placa)
        m_placa->Mostrar(ligar);
    else
        SetPictureVisible(ligar);
}

void TPainelVideo::maisBrilho() {
    mudarBrilho(+1);
}

void TPainelVideo::menosBrilho() {
    mudarBrilho(-1);
}

// sentido is +1 or -1, multiplied by the device's own step. Nothing changes without an active
// monitor. The buttons are checked again afterwards, since the brightness may no longer read back.
void TPainelVideo::mudarBrilho(int sentido) {
    if (m_camera && m_camera->Ativo())
        m_camera->MudarBrilho(sentido * TVGrabber::kPassoBrilho);
    else if (m_placa && m_placa->Ativo())
        m_placa->MudarBrilho(sentido * TPicoloJr4::kPassoBrilho);
    atualizarBotoes();
}

void TPainelVideo::atualizarBotoes() {
    // Without a brightness to read back there is nothing to step from.
    bool ajustavel = false;
    if (m_camera && m_camera->Ativo())
        ajustavel = m_camera->GetBrilho().has_value();
    else if (m_placa && m_placa->Ativo())
        ajustavel = m_placa->GetBrilho().has_value();
    m_spbMaisBrilho->setEnabled(ajustavel);
    m_spbMenosBrilho->setEnabled(ajustavel);
}
