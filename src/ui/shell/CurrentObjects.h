#pragma once

#include <QPointer>
#include <functional>
#include <memory>

class ReportLayouts;
class SerialPort;
class TBIniSettings;
class TBMedico;
class TBPaciente;
class TDMVovaveruze;
class TfrmAguarde;
class VideoDevices;

// The program's current objects, which every window reaches through the shell: the data module
// (whole run), the settings snapshot (main window shown to main window closed), the current
// patient and doctor objects (each screen makes a fresh one that stays current after it closes)
// and the wait window.
class CurrentObjects {
public:
    explicit CurrentObjects(TDMVovaveruze& dataModule);
    ~CurrentObjects();
    CurrentObjects(const CurrentObjects&) = delete;
    CurrentObjects& operator=(const CurrentObjects&) = delete;

    TDMVovaveruze& DataModule() const { return m_dm; }
    // The two report layouts, made at start-up and filled anew by every print.
    ReportLayouts& Reports() const { return *m_reports; }

    // Creates the snapshot and loads VZ800.ini of the application folder.
    TBIniSettings& LoadSettings();
    void FreeSettings();
    bool HasSettings() const { return m_settings != nullptr; }
    // Raises VzError while there is no snapshot.
    TBIniSettings& Settings() const;
    // The settings file: the application folder's VZ800.ini.
    static QString SettingsPath();

    // A fresh patient (doctor) object that becomes the current one.
    TBPaciente& NovoPaciente();
    TBPaciente* PacienteAtual() const { return m_paciente.get(); }
    TBMedico& NovoMedico();
    TBMedico* MedicoAtual() const { return m_medico.get(); }

    // The data module's ConnectDatabase, with the reason the operator must see when the database
    // could not be brought up to this program's tables (before the caller's own message).
    int ConnectDatabase(const QString& path);

    // After a screen's save: commit, then reopen the lists; a failure is reported.
    void CommitAndReopenBrowse();

    // The wait window; a new one when the last was closed (it frees itself).
    TfrmAguarde& Aguarde();

    // Where each exam window gets its line to the perimeter and its eye monitor's devices: the
    // computer's serial port and cameras, unless others are put in their place (tests, a
    // demonstration without an instrument).
    using PortFactory = std::function<std::unique_ptr<SerialPort>()>;
    void SetExamDevices(PortFactory ports, VideoDevices* video);
    std::unique_ptr<SerialPort> NewSerialPort() const;
    VideoDevices& Video() const;

private:
    TDMVovaveruze& m_dm;
    std::unique_ptr<ReportLayouts> m_reports;
    std::unique_ptr<TBIniSettings> m_settings;
    std::unique_ptr<TBPaciente> m_paciente;
    std::unique_ptr<TBMedico> m_medico;
    QPointer<TfrmAguarde> m_aguarde;
    PortFactory m_ports;
    VideoDevices* m_video = nullptr;
};
