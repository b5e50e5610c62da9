#pragma once

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class TBIniSettings;
struct MotorValues;

// pnlDebug: the technician's calibration panel. Three fixed targets, each with its meridian
// ("Phi") and eccentricity ("Teta"), and a button that sends the projector there; the
// calibration the settings hold and the motor values of the last target are shown beside them.
class PainelCalibracao : public QWidget {
    Q_OBJECT
public:
    struct Alvo {
        const char* botao;   // SpeedButton1 .. SpeedButton3
        const char* legenda; // "+ Perto", "Centro", "+ Dist."
        const char* phi;
        const char* teta;
    };
    static const std::array<Alvo, 3> kAlvos;

    explicit PainelCalibracao(QWidget* parent = nullptr);

    // Phi and Teta of a target, as its fields show them.
    double Phi(int alvo) const;
    double Teta(int alvo) const;
    // The fourteen labels: the settings' calibration and the motor values sent.
    void MostrarCalibracao(const TBIniSettings& settings, const MotorValues& motores);
    void HabilitarAlvos(bool habilitados);

signals:
    void AlvoEscolhido(int alvo);

private:
    std::array<QLineEdit*, 3> m_phi{};
    std::array<QLineEdit*, 3> m_teta{};
    std::array<QPushButton*, 3> m_botoes{};
    std::array<QLabel*, 14> m_valores{};
};
