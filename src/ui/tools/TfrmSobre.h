#pragma once

#include <QDialog>
#include <QLabel>

class CurrentObjects;

// The about window's link: the maker's web address, opened in the browser on a click.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLinkLabel(const QString& endereco, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The about window: the program's version, the model, the eye monitor's video device and the
// maker's support. A click anywhere but on the link closes it. It lives for the whole run.
class TfrmSobre : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLargura = 304;
    static constexpr int kAltura = 161;
    // Installation data of the maker, set for a build with the CMake cache variables
    // VZ800_SUPPORT_PHONE and VZ800_SUPPORT_URL (empty unless a build sets them: no number or
    // address is made up). The telephone configured for the installation (VIDEO/SupportPhone,
    // which the frame-grabber's message gives too) comes first; with none, "não informado".
    static QString TelefoneSuporte(const QString& configurado = {});
    // The web address; empty hides the link.
    static QString EnderecoWeb();
    // Replaces the build's web address for this run (an installation that learns it later).
    static void DefinirEnderecoWeb(const QString& endereco);

    // The eye monitor the settings choose: any VIDEO BoardType but "0" is the frame-grabber
    // board, "0" the capture device.
    static QString VideoDeviceName(const QString& boardType);

    explicit TfrmSobre(CurrentObjects& objects, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CurrentObjects& m_objects;
    QLabel* m_lblNumVersion;
    QLabel* m_lblVideoDeviceName;
    QLabel* m_lblSuport;
    QLabel* m_lbLink;
};
