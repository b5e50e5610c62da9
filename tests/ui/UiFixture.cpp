#include "UiFixture.h"

#include "AppHome.h"
#include "TBExame.h"
#include "TBIniSettings.h"
#include "TBMedico.h"
#include "TBPaciente.h"
#include "UFuncoes.h"

#include <cmath>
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

namespace {

// A right eye's central 24 degrees for a 73-year-old: the hill of vision falling about 0.3 dB
// per degree from 31 dB, the blind spot at 15 degrees temporal unseen. A plausible field, not a
// measured one.
QStringList campoDemonstracao() {
    const QStringList linhas =
        ReadProgramFile(AppHome::file(QStringLiteral("Programas/C24OD.txt")));
    QStringList pontos;
    for (const QPoint& p : ReadGridCoordinates(linhas)) {
        const double excentricidade = std::hypot(p.x(), p.y());
        const bool manchaCega = std::hypot(p.x() - 15, p.y() + 3) < 3.5;
        const int limiar = manchaCega ? 0 : int(std::lround(31 - 0.3 * excentricidade));
        pontos << QStringLiteral("%1%%2%%3").arg(p.x()).arg(p.y()).arg(limiar);
    }
    return pontos;
}

TValoresExame exameDemonstracao(int idPaciente, const QString& medico) {
    TValoresExame v;
    v.idPaciente = idPaciente;
    v.nomeMedico = medico;
    v.idade = 73;
    v.data = QDate(2024, 5, 20);
    v.hora = QTime(9, 15, 0);
    v.programa = QStringLiteral("Central 24º");
    v.estrategia = QStringLiteral("Limiar Completo");
    v.olho = QStringLiteral("Olho Direito");
    v.monitoraMC = QStringLiteral("Mancha Cega");
    v.tamEstimulo = QStringLiteral("III");
    v.corEstimulo = QStringLiteral("Branca");
    v.tipoFixacao = QStringLiteral("Central");
    v.limiarFoveal = QStringLiteral("33");
    v.acuidade = QStringLiteral("20/30");
    v.rxEsf = 2.5;
    v.duracao = QTime(0, 6, 48);
    v.pf = QStringLiteral("1/12");
    v.fn = QStringLiteral("0/8");
    v.fp = QStringLiteral("1/10");
    v.totalPontos = 298;
    v.flutuacao = QStringLiteral("Desligado");
    v.fileXYZ = campoDemonstracao();
    return v;
}

} // namespace

QList<int> DemoRows::Insert(TDMVovaveruze& dm) {
    QList<int> ids;
    TBPaciente paciente(dm);
    for (const Paciente& p : kPacientes) {
        if (!paciente.ValidatePaciente(QString::number(p.numFicha), QStringLiteral("1"),
                                       QString::fromUtf8(p.nome), QString::fromUtf8(p.cpf),
                                       QString::fromUtf8(p.nascimento)))
            throw std::runtime_error("demo patient refused: " +
                                     paciente.MotivoRecusa().toStdString());
        ids << paciente.SaveNewPaciente();
    }
    TBMedico medico(dm);
    for (const Medico& m : kMedicos) {
        if (!medico.ValidateMedico(QString::fromUtf8(m.nome), QString::fromUtf8(m.crm)))
            throw std::runtime_error("demo doctor refused");
        medico.SaveNewMedico();
    }
    TBExame exame(dm);
    exame.SetExame(exameDemonstracao(ids.first(), QString::fromUtf8(kMedicos.first().nome)),
                   TDadosPac{});
    exame.SaveExame();
    // The lists as a freshly connected program shows them.
    if (!dm.CommitAndReopenAll())
        throw std::runtime_error("cannot reopen the demo database");
    return ids;
}

UiTest::UiTest() : pacientes(DemoRows::Insert(db.DataModule())) {
    objects.LoadSettings();
}

UiTest::~UiTest() = default;

QString UiTest::LastAccess() const {
    return TBIniSettings::ReadKey(CurrentObjects::SettingsPath(), QStringLiteral("Str"),
                                  QStringLiteral("DataUltimoAcesso"), QStringLiteral("SYSTEM"));
}

void UiTest::Show(QWidget& window) {
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        throw std::runtime_error("the window was not shown");
}
