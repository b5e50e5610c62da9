#pragma once

#include "video/VideoPanel.h"

#include <QImage>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class TBIniSettings;
class TPicoloJr4_Camp;
class TVGrabber_CP;
class VideoDevices;

// The exam window's eye-monitor area (pnlBtnsVideo): the black picture panel pnlPreto and the
// buttons "+" (spbMaisBrilho), "&OFF"/"&ON" (spbOnOff) and "--" (spbMenosBrilho). Iniciar
// creates the monitor the VIDEO settings ask for; whatever goes wrong with the device is shown
// and the exam goes on without a picture.
class TPainelVideo : public QWidget, public VideoPanel {
    Q_OBJECT
public:
    static constexpr int kLargura = 160;
    static constexpr int kAltura = 120;

    explicit TPainelVideo(QWidget* parent = nullptr);
    ~TPainelVideo() override;

    // VIDEO/BoardType "0" starts the camera monitor (device BoardID, cross DEFAULTS/
    // LineThickness thick, then Saturation and Brightness as real numbers); any other value
    // the board monitor (driver index BoardID, connector BoardChannel, then Brightness and
    // Saturation as whole numbers). Never throws: a value that is no number is shown as the
    // conversion message.
    void Iniciar(const TBIniSettings& settings);
    void Iniciar(const TBIniSettings& settings, VideoDevices& devices);
    // Frees the monitors (the exam window's close).
    void Parar();

    TVGrabber_CP* Camera() const { return m_camera.get(); }
    TPicoloJr4_Camp* Placa() const { return m_placa.get(); }
    // Whether a monitor delivers a picture (shown or hidden).
    bool TemImagem() const;
    // The text the black panel shows when it shows no picture.
    QString Legenda() const;

    // VideoPanel
    QSize PictureArea() const override;
    void ShowPicture(const QImage& picture) override;
    void SetPictureVisible(bool visible) override;
    void ShowNotice(const QString& text) override;

private:
    void onOff();
    void maisBrilho();
    void menosBrilho();
    void mudarBrilho(int sentido);
    void atualizarBotoes();
    void redesenhar();

    QLabel* m_pnlPreto;
    QPushButton* m_spbMaisBrilho;
    QPushButton* m_spbOnOff;
    QPushButton* m_spbMenosBrilho;
    std::unique_ptr<TVGrabber_CP> m_camera;
    std::unique_ptr<TPicoloJr4_Camp> m_placa;
    QImage m_imagem;
    QString m_aviso;
    bool m_visivel = true;
};
