/*
 * Generates the benchmark register once, through Qt's QIBASE driver. It builds the schema in a
 * side file, fills it with doctors, patients, exams and their links using prepared inserts
 * committed in batches, resets the ID sequences, and only then renames the file to its final name.
 * NomeDe and PontosDe are deterministic, so other benchmarks can rebuild the same names and point
 * lists from the same numbers. Database caches the path in a static, so any process generates at
 * most once.
 */
#include "BenchRegister.h"

#include "records/DatabaseCreator.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <QVariant>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace BenchRegister {

namespace {

const char* const kNomes[] = {"Maria",     "José",   "Ana",       "João",     "Antônio",
                              "Francisca", "Carlos", "Paulo",     "Adriana",  "Lucas",
                              "Juliana",   "Márcia", "Pedro",     "Fernanda", "Luiz",
                              "Patrícia",  "Rafael", "Conceição", "Raimundo", "Sandra"};
const char* const kSobrenomes[] = {"Silva",      "Santos",  "Oliveira", "Souza",    "Rodrigues",
                                   "Ferreira",   "Alves",   "Pereira",  "Lima",     "Gomes",
                                   "Costa",      "Ribeiro", "Martins",  "Carvalho", "Araújo",
                                   "Melo",       "Barbosa", "Cardoso",  "Rocha",    "Dias",
                                   "Nascimento", "Andrade", "Moreira",  "Nunes",    "Marques"};

} // namespace

// The first name follows i, the first surname changes every n values, and the second surname mixes
// both. For example, i = 45 gives kNomes[5], kSobrenomes[2] and kSobrenomes[(0 + 45) % 25 = 20].
QString NomeDe(int i) {
    const int n = int(std::size(kNomes));
    const int s = int(std::size(kSobrenomes));
    return QStringLiteral("%1 %2 %3")
        .arg(QString::fromUtf8(kNomes[i % n]), QString::fromUtf8(kSobrenomes[(i / n) % s]),
             QString::fromUtf8(kSobrenomes[(i / (n * s) + i) % s]));
}

QString PontosDe(int exame) {
    QString text;
    int k = 0;
    // The scan runs top row to bottom, left to right, on a 6° grid. Eighty grid points lie within
    // 30°, and the cap of 76 drops the four points of the bottom row (y = -27).
    for (int y = 27; y >= -27; y -= 6) {
        for (int x = -27; x <= 27; x += 6) {
            if (x * x + y * y > 30 * 30 || k >= 76)
                continue;
            // For example, x = 3, y = 27, exame = 1, k = 0 gives 33 - 30 / 8 - 1 = 29.
            const int t = 33 - (std::abs(x) + std::abs(y)) / 8 - (exame + k) % 4;
            // Each line reads "x%y%t" and ends in CRLF, for example "3%27%29\r\n".
            text += QStringLiteral("%1%%2%%3\r\n").arg(x).arg(y).arg(t);
            ++k;
        }
    }
    return text;
}

namespace {

// Generation has no recovery. The side file stays behind and is removed on the next run before it
// starts over.
void Check(bool ok, const QSqlQuery& q) {
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// The insert statements of the generator, prepared in the open transaction.
struct Insercoes {
    // The columns every exam shares are written into the SQL, so an exam binds only eight values,
    // in the order the loop in Fill adds them.
    explicit Insercoes(QSqlDatabase& db) : paciente(db), exame(db), vinculo(db) {
        Check(paciente.prepare("INSERT INTO PACIENTE (ID, NOME, DATANASCIMENTO, CPF, NUMFICHA, "
                               "IDADE) VALUES (?, ?, ?, ?, ?, ?)"),
              paciente);
        Check(exame.prepare("INSERT INTO EXAME (ID, IDPACIENTE, IDADE, DATA, HORA, PROGRAMA, "
                            "ESTRATEGIA, OLHO, MONITORAMC, TAMESTIMULO, CORESTIMULO, TIPOFIXACAO, "
                            "LIMIARFOVEAL, DURACAO, PF, FN, FP, TOTALPONTOS, FLUTUACAO, MD, PSD, "
                            "FILEXYZ) VALUES (?, ?, ?, ?, ?, 'Central 30º', 'Limiar Completo', ?, "
                            "'Desligado', 'III', 'Branca', 'Central', '31', '0:07:10', '0/12', "
                            "'1/9', '0/11', 390, 'Desligado', ?, 2, ?)"),
              exame);
        Check(vinculo.prepare(
                  "INSERT INTO PERTENCE (IDMEDICO, IDPACIENTE, IDEXAME) VALUES (?, ?, ?)"),
              vinculo);
    }
    QSqlQuery paciente, exame, vinculo;
};

// The query lives in its own scope so that it is gone before the commit.
void Execute(QSqlDatabase& db, const QString& sql) {
    db.transaction();
    {
        QSqlQuery q(db);
        Check(q.exec(sql), q);
    }
    db.commit();
}

// Bulk rows straight through the driver: the record classes' one commit per change would take
// hours for half a million exams, and only the reading side is measured.
void Fill(const QString& path) {
    {
        // A named connection keeps the default connection untouched. It is removed only after the
        // block closes, once no QSqlDatabase handle to it is left.
        QSqlDatabase db = QSqlDatabase::addDatabase("QIBASE", "gerador");
        db.setDatabaseName(path);
        db.setUserName("SYSDBA");
        db.setPassword("plumbgate");
        if (!db.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
            std::exit(1);
        }
        for (int m = 1; m <= kMedicos; ++m)
            Execute(db, QStringLiteral("INSERT INTO MEDICO (ID, NOME, CRM) VALUES (%1, 'Dr. %2', "
                                       "'CRM%1')")
                            .arg(m)
                            .arg(NomeDe(m * 37).left(36)));
        int exame = 0;
        db.transaction();
        // Held by pointer so the prepared statements can be destroyed before each commit and
        // prepared again in the next transaction.
        auto ins = std::make_unique<Insercoes>(db);
        for (int i = 1; i <= kPacientes; ++i) {
            // Birth dates run from 1 January 1935 over up to 26,000 days. For example, patient 1
            // is born 7,919 days after that date.
            const QDate nascimento = QDate(1935, 1, 1).addDays((i * 7919) % 26000);
            for (const QVariant& v :
                 {QVariant(i), QVariant(NomeDe(i)), QVariant(nascimento),
                  QVariant(QString::number(10000000000LL + i * 7LL)), QVariant(i), QVariant(50)})
                ins->paciente.addBindValue(v);
            Check(ins->paciente.exec(), ins->paciente);
            for (int k = 0; k < kExamesPorPaciente; ++k) {
                ++exame;
                // Exam dates fall within 3,400 days of 1 January 2015, and times fall between
                // 08:00 and 18:00. Age is the difference of the years alone.
                const QDate data = QDate(2015, 1, 1).addDays((exame * 13) % 3400);
                for (const QVariant& v :
                     {QVariant(exame), QVariant(i), QVariant(data.year() - nascimento.year()),
                      QVariant(data), QVariant(QTime(8, 0).addSecs((exame * 97) % 36000)),
                      QVariant(k % 2 ? "Olho Esquerdo" : "Olho Direito"), QVariant(-(exame % 9)),
                      QVariant(PontosDe(exame))})
                    ins->exame.addBindValue(v);
                Check(ins->exame.exec(), ins->exame);
                // Doctors are assigned round robin, with IDs 1 to kMedicos.
                for (const QVariant& v :
                     {QVariant(1 + exame % kMedicos), QVariant(i), QVariant(exame)})
                    ins->vinculo.addBindValue(v);
                Check(ins->vinculo.exec(), ins->vinculo);
            }
            // Commits every 20,000 patients (100,000 exams), which makes five batches for the full
            // register.
            if (i % 20000 == 0) {
                ins.reset();
                db.commit();
                std::fprintf(stderr, "gerando: %d pacientes\n", i);
                db.transaction();
                ins = std::make_unique<Insercoes>(db);
            }
        }
        ins.reset();
        db.commit();
        // Restarts each sequence at the highest ID used, for example 500,000 for exams.
        Execute(db, QStringLiteral("ALTER SEQUENCE GEN_MEDICO_ID RESTART WITH %1").arg(kMedicos));
        Execute(db,
                QStringLiteral("ALTER SEQUENCE GEN_PACIENTE_ID RESTART WITH %1").arg(kPacientes));
        Execute(db, QStringLiteral("ALTER SEQUENCE GEN_EXAME_ID RESTART WITH %1").arg(exame));
        db.close();
    }
    QSqlDatabase::removeDatabase("gerador");
}

} // namespace

QString Database() {
    // Fill runs on the side file, and the rename happens only after it returns. A run that is
    // interrupted therefore never leaves a file under the final name.
    static const QString path = [] {
        const QString folder = QStringLiteral(VZ800_BENCH_DATA_DIR);
        QDir().mkpath(folder);
        const QString file = folder + "/registro-100k.fdb";
        if (!QFile::exists(file)) {
            const QString partial = folder + "/registro-100k.gerando.fdb";
            QFile::remove(partial);
            std::fprintf(stderr, "gerando %s (uma vez)\n", qPrintable(file));
            DatabaseCreator::CreateDatabase(partial);
            Fill(partial);
            QFile::rename(partial, file);
        }
        return file;
    }();
    return path;
}

} // namespace BenchRegister
