/*
 * Builds a demonstration clinic of two doctors and four patients, and turns each patient's fixed
 * list of visits into real exams. Each visit replays the new-exam choices, runs the engine against
 * an in-process simulated patient and saves the result like any exam. Fill adds the records in
 * list order, setting the clock to the visit's moment and deriving a seed from the patient's ficha
 * and visit order, so the same history comes out on every run. For a progressive patient each
 * visit first writes a temporary field file that blends normal and defect thresholds. Check runs
 * each distinct choice set once in memory, without a database.
 */
#include "cli/DemoHistory.h"

#include "cli/ExamSession.h"
#include "cli/InProcessExam.h"
#include "cli/NewExam.h"
#include "core/AppHome.h"
#include "core/Clock.h"
#include "core/VzError.h"
#include "engine/CommandLog.h"
#include "exam/ProgramFile.h"
#include "exam/Vocabulario.h"
#include "records/TBDate.h"
#include "records/TBMedico.h"
#include "records/TBPaciente.h"
#include "records/TDNormalRef.h"
#include "settings/TBIniSettings.h"
#include "setup/RunIndexCalculator.h"
#include "setup/TEscolhasNovoExame.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// One exam of a history: monthsAgo places it before today, and the texts are what is chosen in
// each list of the new-exam choices (program, strategy, eye, foveal threshold, fluctuation,
// monitoring); a text TEscolhasNovoExame refuses makes the visit raise VzError.
struct Visit {
    int monthsAgo;
    const char* programa;
    const char* estrategia;
    const char* olho;
    const char* foveal;
    const char* flutuacao;
    const char* monitoramento;
    // How far a progressive defect has gone at this visit: 0 none, 1 the full defect.
    double progression = 1.0;
};

// ficha is both the file number given to ValidatePaciente and the base of each visit's seed; kind
// selects the simulated defect; nascimento must be text ParseDate accepts, since Fill dereferences
// its result unchecked.
struct Patient {
    const char* nome;
    const char* nascimento;
    const char* cpf;
    int ficha;
    PatientKind kind;
    bool progressive; // the defect deepens from visit to visit
    const char* condicao;
    const char* medico;
    std::vector<Visit> visits;
};

struct Doctor {
    const char* nome;
    const char* crm;
};

// Added before any patient; each patient's medico text is one of these names and is handed to
// NewExam::For for every visit.
const Doctor kDoctors[] = {{"Dra. Helena Moraes", "5241870-3"},
                           {"Dr. Ricardo Tavares", "5239215-1"}};

// Built once on first call and shared by Check and Fill. Order within a patient matters: a fast
// strategy starts from the full-threshold exam run before it, so the glaucoma patient's
// "LimiarRapido2" visit comes after the full-threshold Central 30º visit of the same month. That
// patient's progression goes 0.2, 0.0 (the left eye), 0.6, 1.0, 1.0.
const std::vector<Patient>& patients() {
    static const std::vector<Patient> list = {
        {"Maria Aparecida Souza",
         "14/03/1956",
         "31548792006",
         101,
         PatientKind::Normal,
         false,
         "olhos normais",
         "Dra. Helena Moraes",
         {{24, "Central 24º", "Limiar Completo", "Olho Direito", "Ligado", "Desligado",
           "Mancha Cega"},
          {24, "Central 24º", "Limiar Completo", "Olho Esquerdo", "Desligado", "Desligado",
           "Mancha Cega"},
          {12, "Central 30º", "Limiar Completo", "Olho Direito", "Desligado", "Ligado",
           "Desligado"},
          {0, "Central 30º", "Limiar Rápido", "Olho Direito", "Desligado", "Desligado",
           "Desligado"},
          // A stable field followed over three visits.
          {12, "Central 24º", "Limiar Completo", "Olho Direito", "Desligado", "Desligado",
           "Mancha Cega"},
          {0, "Central 24º", "Limiar Completo", "Olho Direito", "Desligado", "Desligado",
           "Mancha Cega"}}},
        {"José Carlos Pereira",
         "02/09/1951",
         "27419306588",
         102,
         PatientKind::Glaucoma,
         true,
         "glaucoma progressivo no olho direito",
         "Dr. Ricardo Tavares",
         {{30, "Central 30º", "Limiar Completo", "Olho Direito", "Ligado", "Ligado", "Mancha Cega",
           0.2},
          {30, "Central 24º", "Limiar Completo", "Olho Esquerdo", "Desligado", "Desligado",
           "Desligado", 0.0},
          {18, "Central 30º", "Limiar Completo", "Olho Direito", "Desligado", "Ligado",
           "Mancha Cega", 0.6},
          {6, "Central 30º", "Limiar Completo", "Olho Direito", "Ligado", "Ligado", "Mancha Cega",
           1.0},
          {6, "Central 30º", "LimiarRapido2", "Olho Direito", "Desligado", "Desligado", "Desligado",
           1.0}}},
        {"Ana Beatriz Lima",
         "21/07/1988",
         "60825173419",
         103,
         PatientKind::Hemianopia,
         false,
         "hemianopsia homônima esquerda",
         "Dra. Helena Moraes",
         {{3, "Central 30º", "Limiar Completo", "Olho Direito", "Ligado", "Desligado",
           "Mancha Cega"},
          {3, "Central 30º", "Limiar Completo", "Olho Esquerdo", "Desligado", "Desligado",
           "Mancha Cega"}}},
        {"Pedro Henrique Alves",
         "10/01/1975",
         "84302617590",
         104,
         PatientKind::Normal,
         false,
         "olhos normais",
         "Dr. Ricardo Tavares",
         {{1, "Central 10º", "Limiar Completo", "Olho Direito", "Desligado", "Desligado",
           "Desligado"},
          {1, "Mácula", "Limiar Completo", "Olho Direito", "Desligado", "Ligado", "Desligado"},
          {1, "Periferico 30-60º", "BuscaB", "Olho Direito", "Desligado", "Desligado", "Desligado"},
          {0, "Central 30º", "Screening", "Olho Esquerdo", "Desligado", "Desligado", "Desligado"}}},
    };
    return list;
}

// The field of a defect that has gone a fraction of its way: at every position of the tested
// eye's Central 30 and Central 24 grids, the normal threshold less that fraction of the loss.
QString writeProgressiveField(const SimOptions& normalOptions, PatientKind kind, double fraction,
                              std::uint64_t seed) {
    const QString home = AppHome::path();
    SimOptions defectOptions = normalOptions;
    defectOptions.patient = kind;
    // Both sessions share the seed and differ only in patient kind, so n - d below is the defect's
    // loss alone.
    const SimSession normal(normalOptions, home, seed);
    const SimSession defect(defectOptions, home, seed);
    // 1 picks the left eye's program file, 0 the right eye's.
    const int eyeFlag = normalOptions.eye == SimEye::OS ? 1 : 0;
    QStringList lines;
    QList<QPoint> done;
    for (int program : {int(kCentral30), int(kCentral24)}) {
        const QString file =
            AppHome::file(QStringLiteral("Programas/") + ProgramFileName(program, eyeFlag));
        for (const QPoint& p : ReadGridCoordinates(ReadProgramFile(file))) {
            // A position in both grids is written once, with its Central 30 value, which is read
            // first.
            if (done.contains(p))
                continue;
            done << p;
            const double n = normal.patient().trueThreshold(p.x(), p.y());
            const double d = defect.patient().trueThreshold(p.x(), p.y());
            // With n 30, d 10 and fraction 0.6 the value is 30 - 0.6 × 20 = 18.0; fraction 0 keeps
            // the normal field, 1 gives the full defect, and the result is clamped to
            // [kNoSensitivity, 60].
            const double t = std::clamp(n - fraction * (n - d), SimPatient::kNoSensitivity, 60.0);
            // One line per position, "x%y%threshold" with one decimal: x 3, y -9, threshold 18
            // give "3%-9%18.0".
            lines << QString::number(p.x()) + '%' + QString::number(p.y()) + '%' +
                         QString::number(t, 'f', 1);
        }
    }
    // A fixed name: each progressive visit overwrites it and runVisit removes it after the run, so
    // visits must run one at a time.
    const QString path = QDir(AppHome::workFolder()).filePath(QStringLiteral("demo-campo.txt"));
    SaveLines(path, lines);
    return path;
}

// Today less monthsAgo months, at 09:00 plus 25 minutes per order; order counts all of a patient's
// visits, so the fifth (order 4) falls at 10:40 and visits on the same day keep their list order.
QDateTime visitMoment(int monthsAgo, int order) {
    const QDateTime now = Clock::current().now();
    return QDateTime(now.date().addMonths(-monthsAgo), QTime(9, 0).addSecs(order * 25 * 60));
}

// A refused record stops everything with the validator's reason; the returned ID is the one every
// visit of the patient uses.
int addPatient(TDMVovaveruze& dm, const Patient& p) {
    TBPaciente paciente(dm);
    if (!paciente.ValidatePaciente(QString::number(p.ficha), QStringLiteral("1"),
                                   QString::fromUtf8(p.nome), QString::fromUtf8(p.cpf),
                                   QString::fromUtf8(p.nascimento)))
        throw VzError(paciente.MotivoRecusa());
    return paciente.SaveNewPaciente();
}

// Each doctor is validated and saved on its own; a refusal raises VzError with the validator's
// reason, leaving earlier doctors saved.
void addDoctors(TDMVovaveruze& dm) {
    for (const Doctor& d : kDoctors) {
        TBMedico medico(dm);
        if (!medico.ValidateMedico(QString::fromUtf8(d.nome), QString::fromUtf8(d.crm)))
            throw VzError(medico.MotivoRecusa());
        medico.SaveNewMedico();
    }
}

// The visit's choices made one after another as the operator makes them in the new-exam window,
// so that its rules hold for every exam of the history (Mácula takes its own target), and the
// exam prepared from what they hold.
TEscolhasNovoExame choose(NewExam& exam, const Visit& v) {
    using Lista = TEscolhasNovoExame::Lista;
    // Target, size and colour are the same for every visit: "Central", "III" and "Branca".
    TEscolhasNovoExame escolhas;
    const std::pair<Lista, const char*> passos[] = {
        {Lista::Olho, v.olho},
        {Lista::Alvo, "Central"},
        {Lista::Tamanho, "III"},
        {Lista::Cor, "Branca"},
        {Lista::Monitoramento, v.monitoramento},
        {Lista::Programa, v.programa},
        {Lista::Estrategia, v.estrategia},
        {Lista::Foveal, v.foveal},
        {Lista::Flutuacao, v.flutuacao},
    };
    // A non-empty return is the refusal; the message is prefixed with the visit's program and
    // strategy so Check's error names the visit.
    for (const auto& [lista, texto] : passos) {
        const QString recusa = escolhas.Escolher(lista, QString::fromUtf8(texto));
        if (!recusa.isEmpty())
            throw VzError(
                QStringLiteral("%1, %2: %3")
                    .arg(QString::fromUtf8(v.programa), QString::fromUtf8(v.estrategia), recusa));
    }
    // The exam takes the texts TEscolhasNovoExame holds after all choices, not the visit's literal
    // strings.
    exam.olho = escolhas.Texto(Lista::Olho);
    exam.programa = escolhas.Texto(Lista::Programa);
    exam.estrategia = escolhas.Texto(Lista::Estrategia);
    exam.monitoramento = escolhas.Texto(Lista::Monitoramento);
    exam.alvoFixacao = escolhas.Texto(Lista::Alvo);
    exam.limiarFoveal = escolhas.Texto(Lista::Foveal);
    exam.flutuacao = escolhas.Texto(Lista::Flutuacao);
    exam.tamEstimulo = escolhas.Texto(Lista::Tamanho);
    exam.corEstimulo = escolhas.Texto(Lista::Cor);
    // Returned so tryVisit can ask whether the choices need an earlier exam.
    return escolhas;
}

int runVisit(TDMVovaveruze& dm, const TBIniSettings& settings, const Patient& p, int idPaciente,
             const Visit& v, std::uint64_t seed) {
    NewExam exam = NewExam::For(dm, idPaciente, QString::fromUtf8(p.medico));
    choose(exam, v);
    // The earlier exam comes from what dm already holds, which is why Fill saves each visit before
    // running the next.
    exam.FetchEarlierExam(dm, settings);

    const bool leftEye = exam.olho == QLatin1String("Olho Esquerdo");
    // Under Fill's FixedClock, today is the visit's day, so the simulated patient is younger at
    // older visits.
    const int age = TBDate::IdadeEm(exam.nascimento, Clock::current().today());
    SimOptions options = InProcessExam::Patient(p.kind, age, leftEye);
    QString fieldFile;
    // The simulated patient then reads its thresholds from the field file instead of its built-in
    // defect, with the same seed as that file.
    if (p.progressive) {
        SimOptions normal = InProcessExam::Patient(PatientKind::Normal, age, leftEye);
        fieldFile = writeProgressiveField(normal, p.kind, v.progression, seed);
        options.patient = PatientKind::File;
        options.patientFile = fieldFile;
    }

    InProcessExam instrument(options, seed);
    QStringList messages;
    // Indices are computed against normal references built from dm on demand.
    RunIndexCalculator indices([&dm] { return std::make_unique<TDNormalRef>(dm); });
    const std::unique_ptr<ExamSession> session =
        instrument.Run(settings, exam, &indices,
                       [&messages](const QString& text, const QString&, MessageService::Answer) {
                           messages << text;
                       });
    // Removed before the outcome is checked, so a failed run leaves no file behind.
    if (!fieldFile.isEmpty())
        QFile::remove(fieldFile);
    // Any outcome other than Completed stops the whole fill; earlier patients and exams stay
    // saved.
    if (session->outcome != HeadlessExam::Outcome::Completed)
        throw VzError(QStringLiteral("O exame de demonstração de %1 (%2) não terminou: %3")
                          .arg(exam.nomePaciente, exam.programa,
                               session->error.isEmpty() ? messages.join(' ') : session->error));
    session->Save(dm, exam);
    return session->examId;
}

// A visit of the history run in memory: no database, no earlier exam, nothing saved.
void tryVisit(const TBIniSettings& settings, const Visit& v) {
    // A placeholder patient with no database record: fixed name, birth date and the first doctor.
    NewExam exam;
    exam.nomePaciente = QStringLiteral("Ensaio");
    exam.nascimento = QDate(1960, 1, 1);
    exam.responsavel = QString::fromUtf8(kDoctors[0].nome);
    // The fast strategies start from the full-threshold exam the history runs before them.
    if (choose(exam, v).PrecisaExameAnterior())
        return;
    // Always a normal patient aged 64 with seed 1, and no indices (nullptr below).
    InProcessExam instrument(InProcessExam::Patient(PatientKind::Normal, 64,
                                                    exam.olho == QLatin1String("Olho Esquerdo")),
                             1);
    QStringList messages;
    const std::unique_ptr<ExamSession> session =
        instrument.Run(settings, exam, nullptr,
                       [&messages](const QString& text, const QString&, MessageService::Answer) {
                           messages << text;
                       });
    if (session->outcome != HeadlessExam::Outcome::Completed)
        throw VzError(QStringLiteral("%1, %2: %3")
                          .arg(exam.programa, exam.estrategia,
                               session->error.isEmpty() ? messages.join(' ') : session->error));
}

} // namespace

// Eye and monitoring are not part of the key, so the first visit with a key decides them. The
// 12-month Central 30º Limiar Completo visit with foveal off and fluctuation on has the key
// "Central 30º|Limiar Completo|Desligado|Ligado", and the glaucoma patient's 18-month visit with
// the same key is skipped.
void DemoHistory::Check(const TBIniSettings& settings) {
    // Each program and strategy once: a setting any of them reads is read here.
    QStringList tried;
    try {
        for (const Patient& p : patients())
            for (const Visit& v : p.visits) {
                const QString what =
                    QString::fromUtf8(v.programa) + '|' + QString::fromUtf8(v.estrategia) + '|' +
                    QString::fromUtf8(v.foveal) + '|' + QString::fromUtf8(v.flutuacao);
                if (tried.contains(what))
                    continue;
                tried << what;
                tryVisit(settings, v);
            }
    } catch (const VzError& e) {
        // Only the first failing combination is reported, with this prefix.
        throw VzError(QStringLiteral("A demonstração não pode ser feita: %1").arg(e.message()));
    }
}

void DemoHistory::Fill(TDMVovaveruze& dm, const TBIniSettings& settings, QTextStream& out) {
    // Doctors come first, since every exam names one of them.
    addDoctors(dm);
    for (const Patient& p : patients()) {
        const int id = addPatient(dm, p);
        // The age printed here is at the real today, before any visit's clock is set.
        const QDate nascimento = *TBDate::ParseDate(QString::fromUtf8(p.nascimento));
        out << "paciente\t" << id << '\t' << QString::fromUtf8(p.nome) << '\t'
            << TBDate::IdadeEm(nascimento, Clock::current().today()) << '\t'
            << QString::fromUtf8(p.condicao) << '\n';
        int order = 0;
        for (const Visit& v : p.visits) {
            // While the scope lives, Clock::current() returns the visit's moment for everything
            // the visit reads; the previous clock is back when the iteration ends.
            FixedClock clock(visitMoment(v.monthsAgo, order));
            const ClockScope scope(clock);
            // For ficha 102 and its fourth visit (order 3) the seed is 10203; order is raised
            // after use, so it also matches the visitMoment order.
            const std::uint64_t seed = std::uint64_t(p.ficha) * 100 + std::uint64_t(order++);
            const int exame = runVisit(dm, settings, p, id, v, seed);
            out << "exame\t" << exame << '\t' << QString::fromUtf8(p.nome) << '\t'
                << QString::fromUtf8(v.programa) << '\t' << QString::fromUtf8(v.estrategia) << '\t'
                << QString::fromUtf8(v.olho) << '\n';
        }
    }
    out.flush();
}
