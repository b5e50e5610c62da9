#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>
#include <optional>

class MultiCamChannel;
class QPainter;
class VideoPanel;

// How the board's picture is shown: the acquired image's size and the display's scale factors.
struct ExibicaoPlaca {
    QSize imagem{640, 480};
    double escalaX = 0.25;
    double escalaY = 0.25;
};

// The eye monitor on a frame-grabber board: one channel of the board acquires a grey picture,
// shown in the panel at a fixed scale. A board that is missing, unsupported or cannot be
// configured leaves the panel with a notice and the exam without a picture.
class TPicoloJr4 {
public:
    static constexpr int kBrilhoMin = -500;
    static constexpr int kBrilhoMax = 497;
    static constexpr int kSaturacaoMax = 2000;
    // The step of the window's "+" and "--" buttons.
    static constexpr int kPassoBrilho = 10;
    // The connector tried when the configured one cannot be selected.
    static constexpr const char* kConectorReserva = "VID4";

    TPicoloJr4(VideoPanel& panel, std::unique_ptr<MultiCamChannel> channel);
    virtual ~TPicoloJr4();
    TPicoloJr4(const TPicoloJr4&) = delete;
    TPicoloJr4& operator=(const TPicoloJr4&) = delete;

    // Configures the channel of that driver index and connector and activates it. False, with
    // the reason in the panel, when the board is missing or cannot be configured.
    bool Iniciar(int driverIndex, const QString& connector, const ExibicaoPlaca& exibicao = {});
    bool Ativo() const { return m_ativo; }
    // The technical support's telephone, given to the operator when the board cannot be
    // configured: installation data (VIDEO/SupportPhone); empty when none is set.
    void SetTelefoneSuporte(const QString& telefone) { m_telefoneSuporte = telefone; }

    // -500 to +497, written to the channel's "Offset"; outside it the range message and no
    // change.
    void SetBrilho(qint64 value);
    // 0 to 2000, written to "ColorGain".
    void SetSaturacao(qint64 value);
    // The channel's "Offset"; nullopt when it cannot be read.
    std::optional<int> GetBrilho() const;
    // "Offset" read back plus step, through SetBrilho. False, changing nothing, when it cannot
    // be read.
    bool MudarBrilho(int step);

    void Mostrar(bool visible);

protected:
    // Drawn over the picture whenever it is redrawn; the painter works in image pixels.
    virtual void DesenharSobreposicao(QPainter& painter, QSize imagem);

private:
    bool configurar(int driverIndex, const QString& connector);
    bool conectar(const QString& connector);
    bool desistir(const QString& reason);
    void sinal(int signal);
    void redesenhar();

    VideoPanel& m_panel;
    std::unique_ptr<MultiCamChannel> m_channel;
    ExibicaoPlaca m_exibicao;
    QString m_telefoneSuporte;
    bool m_ativo = false;
};
