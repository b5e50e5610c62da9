#include "ui/shell/CurrentObjects.h"

#include "core/AppHome.h"
#include "core/MessageService.h"
#include "core/VzError.h"
#include "engine/SystemSerialPort.h"
#include "records/TBMedico.h"
#include "records/TBPaciente.h"
#include "records/TDMVovaveruze.h"
#include "reports/ExamReport.h"
#include "settings/TBIniSettings.h"
#include "ui/shell/TfrmAguarde.h"
#include "video/VideoDevices.h"

CurrentObjects::CurrentObjects(TDMVovaveruze& dataModule)
    : m_dm(dataModule), m_reports(std::make_unique<ReportLayouts>(dataModule)) {}

CurrentObjects::~CurrentObjects() {
    delete m_aguarde.data();
}

TBIniSettings& CurrentObjects::LoadSettings() {
    auto settings = std::make_unique<TBIniSettings>();
    settings->LoadSettings();
    m_settings = std::move(settings);
    return *m_settings;
}

void CurrentObjects::FreeSettings() {
    m_settings.reset();
}

TBIniSettings& CurrentObjects::Settings() const {
    if (!m_settings)
        throw VzError(QStringLiteral("As configurações do programa não foram carregadas."));
    return *m_settings;
}

QString CurrentObjects::SettingsPath() {
    return AppHome::file(QStringLiteral("VZ800.ini"));
}

TBPaciente& CurrentObjects::NovoPaciente() {
    m_paciente = std::make_unique<TBPaciente>(m_dm);
    return *m_paciente;
}

TBMedico& CurrentObjects::NovoMedico() {
    m_medico = std::make_unique<TBMedico>(m_dm);
    return *m_medico;
}

TfrmAguarde& CurrentObjects::Aguarde() {
    if (!m_aguarde)
        m_aguarde = new TfrmAguarde;
    return *m_aguarde;
}

int CurrentObjects::ConnectDatabase(const QString& path) {
    const int result = m_dm.ConnectDatabase(path);
    if (!m_dm.UpgradeFailure().isEmpty())
        MessageService::error(m_dm.UpgradeFailure());
    return result;
}

void CurrentObjects::CommitAndReopenBrowse() {
    if (!m_dm.CommitAndReopenBrowse())
        MessageService::error(QStringLiteral("Não foi possível reabrir as listas do banco de "
                                             "dados. Feche a tela e abra-a novamente."),
                              QStringLiteral("ERRO"));
}

void CurrentObjects::SetExamDevices(PortFactory ports, VideoDevices* video) {
    m_ports = std::move(ports);
    m_video = video;
}

std::unique_ptr<SerialPort> CurrentObjects::NewSerialPort() const {
    if (m_ports)
        return m_ports();
    return std::make_unique<SystemSerialPort>();
}

VideoDevices& CurrentObjects::Video() const {
    return m_video ? *m_video : VideoDevices::System();
}
