/*
 * Fills a throwaway database with demo patients, doctors and one exam, and builds the window-test
 * fixture around it. Each demo row must pass its validator before it is saved, so a refused row
 * stops the fixture with an exception instead of leaving a partial register. The UiTest
 * constructor runs Insert from its member initializer, then loads the settings snapshot into the
 * current objects. Because objects is declared after pacientes, it is constructed only after
 * Insert has committed and reopened the lists.
 */
#include "UiFixture.h"

#include "ClinicalFields.h"
#include "ExameExemplo.h"
#include "records/TBExame.h"
#include "records/TBMedico.h"
#include "records/TBPaciente.h"
#include "settings/TBIniSettings.h"

#include <stdexcept>

// CPFs with valid check digits, record numbers as a clinic hands them out (123 is taken, for
// the duplicate tests), names with and without accents.
const QList<DemoRows::Paciente> DemoRows::kPacientes = {
    {101, "Maria Aparecida Silva", "25/06/1950", "52998224725"},
    {102, "José Carlos Pereira", "10/07/1960", "11144477735"},
    {123, "Antônio Ferreira Lima", "15/11/1942", "39053344705"},
    {104, "Ana Beatriz Souza", "03/02/1985", "74682489070"},
    {105, "SILVANA Costa Ribeiro", "12/12/1999", "28625587887"},
    {106, "Francisca Oliveira Santos", "30/08/1971", "86288366757"},
};

const QList<DemoRows::Medico> DemoRows::kMedicos = {
    {"Dra. Helena Martins", "52123456"},
    {"Dr. Ricardo Alves", "35987654"},
    {"Dra. Luísa Campos", ""},
};

// Collects the patient IDs in kPacientes order, so the first ID belongs to the first patient row.
QList<int> DemoRows::Insert(TDMVovaveruze& dm) {
    QList<int> ids;
    TBPaciente paciente(dm);
    for (const Paciente& p : kPacientes) {
        // The same TBPaciente object is validated before each save, and a refusal carries its
        // MotivoRecusa into the exception text.
        if (!paciente.ValidatePaciente(QString::number(p.numFicha), QStringLiteral("1"),
                                       QString::fromUtf8(p.nome), QString::fromUtf8(p.cpf),
                                       QString::fromUtf8(p.nascimento)))
            throw std::runtime_error("demo patient refused: " +
                                     paciente.MotivoRecusa().toStdString());
        // SaveNewPaciente returns the new ID, which is appended in table order.
        ids << paciente.SaveNewPaciente();
    }
    TBMedico medico(dm);
    for (const Medico& m : kMedicos) {
        // The third doctor has an empty crm, so ValidateMedico must accept a blank CRM or the
        // fixture throws.
        if (!medico.ValidateMedico(QString::fromUtf8(m.nome), QString::fromUtf8(m.crm)))
            throw std::runtime_error("demo doctor refused");
        medico.SaveNewMedico();
    }
    TBExame exame(dm);
    // The exam is tied to the first saved patient ID and the first doctor's name, with empty extra
    // patient data.
    exame.SetExame(ExameExemplo(ids.first(), QString::fromUtf8(kMedicos.first().nome),
                                ClinicalPointList(ClinicalField::Normal, "C30.txt", false)),
                   TDadosPac{});
    exame.SaveExame();
    // The lists as a freshly connected program shows them.
    if (!dm.CommitAndReopenAll())
        throw std::runtime_error("cannot reopen the demo database");
    return ids;
}

// The members db, pacientes and objects are constructed in declaration order, so the database
// exists before Insert runs and objects sees the reopened rows.
UiTest::UiTest() : pacientes(DemoRows::Insert(db.DataModule())) {
    objects.LoadSettings();
}

UiTest::~UiTest() = default;

// Reads the file at each call, so it shows what was written after the snapshot loaded in the
// constructor.
QString UiTest::LastAccess() const {
    return TBIniSettings::ReadKey(CurrentObjects::SettingsPath(), QStringLiteral("Str"),
                                  QStringLiteral("DataUltimoAcesso"), QStringLiteral("SYSTEM"));
}

void UiTest::Show(QWidget& window) {
    window.show();
    // qWaitForWindowExposed returns false on timeout, and throwing turns that into a test failure.
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window was not shown");
}
