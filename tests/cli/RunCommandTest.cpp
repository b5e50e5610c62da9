// vz800-cli's exam commands: the refusals of exam run, and the demonstration history that
// init-db --demo runs through the engine.

#include "CliProcess.h"
#include "QtPrinters.h"
#include "TempDatabase.h"
#include "TempHome.h"
#include "cli/NoticeTally.h"
#include "core/Convert.h"
#include "records/TBExame.h"
#include "records/TextLines.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

// Builds "exam run --db <db> --patient <id> --doctor <name>" followed by the extra arguments. For
// example, passing {"--seed", "x"} makes those the last two words.
QStringList examRun(const QString& db, int patient, const QString& doctor, QStringList more) {
    return QStringList{"exam",     "run", "--db", db, "--patient", QString::number(patient),
                       "--doctor", doctor} +
           more;
}

} // namespace

// Each case runs as its own process and must fail with the given status, exactly one error line
// that contains the message, and nothing on standard output. At the end, the patient must still
// have no saved exam.
TEST(ExamRunCommand, RefusesWhatTheNewExamWindowRefuses) {
    TempDatabase db;
    // The cases use id + 1 as a patient the command does not find.
    const int id = db.SavePeople({"Dra. Ana", "", "1", "Rui Costa", "", "01/02/1960"});
    // The spawned command opens the file itself, so this connection is closed first.
    db.DataModule().DisconnectDatabase();

    const QStringList c30 = {"--program", "Central 30º", "--eye", "Olho Direito"};
    // Two personal programs of one name, and one of its own.
    for (const char* base : {"100624_090000", "100624_090001", "100624_090002"}) {
        // Each program has the same four points around the centre.
        db.Home().writeFile(QString("Programas/Personalizado/%1.pontos").arg(base),
                            "4%4\r\n-4%4\r\n-4%-4\r\n4%-4\r\n");
        // The first line of the description file is the program's name. The base ending in '2' is
        // named "Nasal" and the other two are both named "Dois", which gives the case where one
        // name matches two files.
        db.Home().writeFile(QString("Programas/Personalizado/%1.personal").arg(base),
                            QString("%1\r\n\r\nnenhum\r\n30\r\n0\r\n1\r\n2\r\n3\r\n")
                                .arg(QString(base).endsWith('2') ? "Nasal" : "Dois"));
    }
    const QStringList nasal = {"--program", "Nasal", "--eye", "Olho Direito"};
    const struct {
        const char* why;
        QStringList args;
        // Status 2 is expected for an argument that cannot be parsed (the seed); status 1 is
        // expected for every refusal of the exam itself.
        int status;
        const char* message;
    } cases[] = {
        {"unknown program",
         examRun(
             db.Path(), id, "Dra. Ana",
             {"--program", "Central 99", "--strategy", "Limiar Completo", "--eye", "Olho Direito"}),
         1, "Programa \"Central 99\" não existe"},
        {"unknown patient",
         examRun(db.Path(), id + 1, "Dra. Ana", c30 + QStringList{"--strategy", "step3"}), 1,
         "não encontrado"},
        {"unknown doctor",
         examRun(db.Path(), id, "Dr. Ninguém", c30 + QStringList{"--strategy", "step3"}), 1,
         "não cadastrado"},
        {"no earlier full threshold",
         examRun(db.Path(), id, "Dra. Ana", c30 + QStringList{"--strategy", "Limiar Rápido"}), 1,
         "Número de exames insuficiente para a utilização da estratégia selecionada!"},
        {"Mácula without its target",
         examRun(db.Path(), id, "Dra. Ana",
                 {"--program", "Mácula", "--strategy", "Limiar Completo", "--eye", "Olho Direito",
                  "--target", "Central"}),
         1, "O programa selecionado não é compatível com o alvo de fixação selecionado!"},
        {"no such port",
         examRun(db.Path(), id, "Dra. Ana",
                 c30 + QStringList{"--strategy", "step3", "--port", "/nao/existe/tty"}),
         1, "Não foi possível abrir a porta"},
        {"a personal program with the fluctuation",
         examRun(db.Path(), id, "Dra. Ana",
                 nasal + QStringList{"--strategy", "step3", "--fluctuation", "Ligado"}),
         1, "Programas personalizados não medem a flutuação"},
        {"a personal program's name twice",
         examRun(db.Path(), id, "Dra. Ana",
                 {"--program", "Dois", "--strategy", "step3", "--eye", "Olho Direito"}),
         1, "100624_090000, 100624_090001); indique o nome do arquivo."},
        {"a personal program without an earlier full threshold",
         examRun(db.Path(), id, "Dra. Ana", nasal + QStringList{"--strategy", "LimiarRapido2"}), 1,
         "Número de exames insuficiente para a utilização da estratégia selecionada!"},
        {"a seed that is no number",
         examRun(db.Path(), id, "Dra. Ana",
                 c30 + QStringList{"--strategy", "step3", "--seed", "x"}),
         2, "--seed"},
    };
    for (const auto& c : cases) {
        const CliResult r = Cli(db.Home().path(), c.args);
        EXPECT_EQ(r.status, c.status) << c.why;
        ASSERT_EQ(r.errLines.size(), 1) << c.why << ": " << qPrintable(r.errLines.join('\n'));
        // A fragment is enough: for the repeated name, the message only has to end by listing the
        // two file names and asking for the file name.
        EXPECT_TRUE(r.errLines[0].contains(QString::fromUtf8(c.message)))
            << c.why << ": " << qPrintable(r.errLines[0]);
        EXPECT_TRUE(r.out.isEmpty()) << c.why;
    }
    // A new connection, opened after every process has ended, shows that no refused run saved an
    // exam.
    db.Reconnect();
    TBExame exames(db.DataModule());
    exames.SelectExamesPaciente(id);
    EXPECT_FALSE(exames.HasCurrentExame());
}

// Every setting the run reads is checked before the port is opened; the one line names the
// settings file, the section, the key and what is accepted there, and nothing is saved.
TEST(ExamRunCommand, SettingsThatCannotRunAnExamSayWhereAndWhat) {
    TempDatabase db;
    const int id = db.SavePeople({"Dra. Ana", "", "1", "Rui Costa", "", "01/02/1960"});
    db.DataModule().DisconnectDatabase();
    // The full settings path appears in every expected message.
    const QString ini = db.Home().settingsPath();
    // The shipped text is read once so that every case can start again from it.
    const QString shipped = QString::fromLatin1(db.Home().readBytes("VZ800.ini"));
    // Each closure asserts that the shipped file really contains the text it replaces. A case
    // whose key were written differently would then fail instead of running against the unspoiled
    // file.
    const auto replaced = [&](const char* from, const char* to) {
        return [&db, &shipped, from, to] {
            ASSERT_TRUE(shipped.contains(from)) << from;
            db.Home().writeFile("VZ800.ini", QString(shipped).replace(from, to));
        };
    };

    const struct {
        const char* why;
        std::function<void()> spoil;
        QString message;
    } cases[] = {
        {"no settings file", [&] { QFile::remove(ini); },
         "O arquivo de configuração " + ini + " não existe."},
        {"an empty settings file", [&] { db.Home().writeFile("VZ800.ini", ""); },
         ini + ", seção [HARDWARE], chave StimulusPresentationTime: a chave não existe; deve ser "
               "um número inteiro de 1 a 9999."},
        {"a settings file of garbage",
         [&] { db.Home().writeFile("VZ800.ini", QString::fromLatin1("\x01\xff=error\n[[x")); },
         ini + ", seção [HARDWARE], chave StimulusPresentationTime: a chave não existe; deve ser "
               "um número inteiro de 1 a 9999."},
        {"a negative motor speed", replaced("EnginesSpeed=5", "EnginesSpeed=-5"),
         ini + ", seção [HARDWARE], chave EnginesSpeed: -5 está fora do intervalo aceito, de 1 a "
               "9999."},
        {"a start level of minus a million", replaced("LimiarInicial=25", "LimiarInicial=-1000000"),
         ini + ", seção [DEFAULTS], chave LimiarInicial: -1000000 está fora do intervalo aceito, "
               "de 0 a 50."},
        {"a blind-spot level that is no number", replaced("IntensidadeMC=10", "IntensidadeMC=dez"),
         ini + ", seção [DEFAULTS], chave IntensidadeMC: \"dez\" não é um número inteiro de 0 a "
               "50."},
        {"a calibration value that is no number", replaced("Z0=0", "Z0=zero"),
         ini +
             ", seção [HARDWARE], chave Z0: \"zero\" não é um número (escrito com o separador "
             "decimal \"" +
             QString(DecimalSeparator::current()) + "\")."},
        {"a default monitoring beyond the list", replaced("Monitoring=1", "Monitoring=5"),
         ini + ", seção [DEFAULTS], chave Monitoring: 5 está fora do intervalo aceito, de 0 a 1."},
    };
    for (const auto& c : cases) {
        // Restoring the shipped file first keeps each case's damage from carrying into the next
        // one.
        db.Home().writeFile("VZ800.ini", shipped);
        c.spoil();
        // No --monitoring: the default comes from the settings.
        const CliResult r = Cli(db.Home().path(),
                                examRun(db.Path(), id, "Dra. Ana",
                                        {"--program", "Central 30º", "--strategy", "step3", "--eye",
                                         "Olho Direito", "--port", db.Home().file("work/nada")}));
        // The port is a path that does not exist, so a settings message here, rather than a port
        // message, shows that the settings are checked before the port is opened.
        EXPECT_EQ(r.status, 1) << c.why;
        ASSERT_EQ(r.errLines.size(), 1) << c.why << ": " << qPrintable(r.errLines.join('\n'));
        EXPECT_EQ(r.errLines[0], "vz800-cli: " + c.message) << c.why;
    }
    // No case saved an exam for the patient.
    db.Reconnect();
    TBExame exames(db.DataModule());
    exames.SelectExamesPaciente(id);
    EXPECT_FALSE(exames.HasCurrentExame());
}

// Repeated notices with the same caption and text fold into one, with their count appended, as
// "(1942 vezes)". A notice given once has no count. Notices keep the order of their first
// appearance: the error at i == 0, the blind-spot notice at i == 3, and the warning last, which
// makes three notices.
TEST(NoticeTally, EachNoticeOnceWithItsCount) {
    NoticeTally tally;
    for (int i = 0; i < 1942; ++i) {
        tally.Add("Erro", "Erro de referenciamento!");
        if (i == 3)
            tally.Add("Informação", "Não foi possível detectar a mancha cega!");
    }
    tally.Add("Aviso", "Erro de referenciamento!"); // another caption is another notice
    ASSERT_EQ(tally.Notices().size(), 3);
    QStringList lines;
    for (const NoticeTally::Notice& n : tally.Notices())
        lines << n.caption + ": " + NoticeTally::Line(n);
    EXPECT_EQ(lines, (QStringList{"Erro: Erro de referenciamento! (1942 vezes)",
                                  "Informação: Não foi possível detectar a mancha cega!",
                                  "Aviso: Erro de referenciamento!"}));
}

TEST(InitDbDemo, AHistoryOfRealExams) {
    TempHome home(TempHome::Contents::Empty);
    // The demonstration writes one tab-separated line per patient ("paciente") and per exam
    // ("exame") to standard output.
    const CliResult r = Cli(home.path(), {"init-db", "demo.fdb", "--demo"});
    ASSERT_EQ(r.status, 0) << qPrintable(r.errLines.join('\n'));
    const QStringList out = r.out.split('\n', Qt::SkipEmptyParts);
    const QStringList patients = out.filter(QRegularExpression("^paciente\t"));
    EXPECT_EQ(patients.size(), 4);
    // paciente, ID, name, age, condition
    const auto patientWith = [&patients](const char* condition) {
        // The condition is matched anywhere in the patient line, and field 1 is the ID; -1 means
        // no patient has that condition.
        const QStringList found = patients.filter(QString::fromUtf8(condition));
        return found.isEmpty() ? -1 : found[0].split('\t')[1].toInt();
    };
    EXPECT_TRUE(QFile::exists(home.file("VZ800.ini"))); // the home was made a working one

    TDMVovaveruze dm;
    // ConnectDatabase returns 0 when it connects.
    ASSERT_EQ(dm.ConnectDatabase(home.file("demo.fdb")), 0);
    TBExame exames(dm);
    exames.RefreshExames();
    // The number of point lines in each stored field must equal its program's point count; at()
    // throws for a program missing from this map.
    const std::map<QString, int> pointsOf = {{"Central 30º", 76},
                                             {"Central 24º", 54},
                                             {"Central 10º", 68},
                                             {"Mácula", 16},
                                             {"Periferico 30-60º", 68}};
    int count = 0;
    struct Visit {
        QDate data;
        int md, psd;
    };
    std::map<int, std::vector<Visit>> fullThreshold; // patient -> visits
    // The count grows together with Next, so after the loop it holds the number of exam rows read.
    for (TDataSet& q = dm.IBQueryExame; !q.Eof(); q.Next(), ++count) {
        const QString programa = q.AsString("PROGRAMA");
        const QStringList lines = TextLines::Split(q.AsString("FILEXYZ"));
        EXPECT_EQ(lines.size(), pointsOf.at(programa)) << q.AsInteger("ID");
        // TOTALPONTOS is expected to be larger than the number of stored point lines.
        EXPECT_GT(q.AsInteger("TOTALPONTOS"), lines.size());
        // Only right-eye full-threshold visits of Central 30º are gathered, grouped by patient,
        // for the trend checks below.
        if (programa == QStringLiteral("Central 30º") &&
            q.AsString("ESTRATEGIA") == QLatin1String("Limiar Completo") &&
            q.AsString("OLHO") == QLatin1String("Olho Direito"))
            fullThreshold[q.AsInteger("IDPACIENTE")].push_back(
                {q.AsDate("DATA"), q.AsInteger("MD"), q.AsInteger("PSD")});
    }
    // Each stored exam matches one "exame" line in the output.
    EXPECT_EQ(count, out.filter(QRegularExpression("^exame\t")).size());
    EXPECT_GE(count, 12);

    // The glaucoma deepens from visit to visit: the field's pattern deviation grows while its
    // mean deviation does not recover.
    const std::vector<Visit>& glaucoma = fullThreshold[patientWith("glaucoma")];
    // The visits come in stored order: dates strictly rising, PSD strictly rising, MD never
    // rising.
    ASSERT_EQ(glaucoma.size(), 3u);
    for (std::size_t i = 1; i < glaucoma.size(); ++i) {
        EXPECT_LT(glaucoma[i - 1].data, glaucoma[i].data);
        EXPECT_GT(glaucoma[i].psd, glaucoma[i - 1].psd);
        EXPECT_LE(glaucoma[i].md, glaucoma[i - 1].md);
    }
    EXPECT_LT(glaucoma.back().md, glaucoma.front().md);
    // The hemianopia leaves the left half of the field dark.
    exames.SelectExamesPaciente(patientWith("hemianopsia"));
    // Each point line is split on '%'. The sign of field 0 picks the half, and field 2 is added to
    // that half's sum.
    const QStringList hemianopia = exames.GetFileXYZ();
    double left = 0, right = 0;
    for (const QString& line : hemianopia) {
        const QStringList f = line.split('%');
        (f[0].toInt() < 0 ? left : right) += f[2].toInt();
    }
    // The left sum must be under a quarter of the right one.
    EXPECT_LT(left * 4, right);
}

TEST(InitDbDemo, ASettingTheDemonstrationCannotUseLeavesNoDatabase) {
    TempHome home;
    QByteArray ini = home.readBytes("VZ800.ini");
    // A motor speed that is not a number is a setting the demonstration cannot run with.
    ini.replace("EnginesSpeed=5", "EnginesSpeed=rapido");
    home.writeFile("VZ800.ini", QString::fromLatin1(ini));
    // Twice: a failed try leaves nothing that makes the next one refuse "já existe".
    for (int attempt = 0; attempt < 2; ++attempt) {
        const CliResult r = Cli(home.path(), {"init-db", "demo.fdb", "--demo"});
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(r.errLines.size(), 1) << qPrintable(r.errLines.join('\n'));
        EXPECT_TRUE(r.errLines[0].contains("A demonstração não pode ser feita"))
            << qPrintable(r.errLines[0]);
        // After each failed try the database file does not exist, so the second try is refused for
        // the setting alone.
        EXPECT_FALSE(QFile::exists(home.file("demo.fdb")));
    }
}
