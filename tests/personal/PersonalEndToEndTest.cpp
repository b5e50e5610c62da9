// A personal program from its drawing to its map: the operator draws a polar grid of 100
// points in the editor and saves it; vz800-cli runs a whole exam on it by name against the
// strict simulator over a pseudo-terminal and saves it in an embedded database; the saved exam
// is painted as its numeric map. Every saved threshold is worked out here from the written
// staircase rules and the simulated patient's field, with no help from the engine.

#include "CliProcess.h"
#include "EndToEnd.h"
#include "GuiDriver.h"
#include "QtPrinters.h"
#include "Screenshots.h"
#include "ScriptedMessageService.h"
#include "TempDatabase.h"
#include "core/Clock.h"
#include "records/TBExame.h"
#include "ui/personal/TfrmNovoProgPersonal.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <cmath>
#include <gtest/gtest.h>

using namespace GuiDriver;

namespace {

const QString kDoctor = QStringLiteral("Dra. Clara Nunes");
const QString kNome = QStringLiteral("Anéis de 5 graus");

// The polar grid of rings every 5 degrees and directions every 15 degrees up to 30 degrees,
// in the editor's pixels (402 wide, 201 at the centre) and then in whole degrees.
struct Grade {
    std::vector<QPoint> pixels;
    std::vector<QPoint> graus;
};

Grade polar() {
    Grade g;
    const double k = 402.0 / 60.0;
    for (int d = 5; d < 30; d += 5) {
        for (int t = 15; t <= 360; t += 15) {
            if (t % 90 == 0)
                continue;
            const double a = t * M_PI / 180.0;
            const QPoint px(EndToEnd::HalfToEven(k * d * std::cos(a) + 201),
                            EndToEnd::HalfToEven(k * d * std::sin(a) + 201));
            g.pixels.push_back(px);
            g.graus.emplace_back(int(std::trunc((px.x() - 201) * 30.0 / 201)),
                                 int(std::trunc((201 - px.y()) * 30.0 / 201)));
        }
    }
    return g;
}

// A patient's field: a slope from the centre, some scatter and an inferior arcuate loss.
int threshold(QPoint p) {
    const double ecc = std::hypot(p.x(), p.y());
    int t = int(std::lround(32 - ecc / 3.0)) + (std::abs(p.x()) + 2 * std::abs(p.y())) % 5 - 2;
    if (p.y() < 0 && ecc > 8 && ecc < 20)
        t -= 15;
    return std::max(t, -5);
}

// The four seeds first from the settings' start level, then every point from its quadrant's
// seed threshold less 3 dB (a quadrant without a seed from the start level).
QStringList expected(const std::vector<QPoint>& pontos, const std::vector<int>& sementes,
                     int inicio) {
    return EndToEnd::PointLines(pontos,
                                EndToEnd::SeededThresholds(pontos, sementes, inicio, threshold));
}

} // namespace

TEST(PersonalEndToEnd, ADrawnProgramOf100PointsIsExaminedSavedAndMapped) {
    ScriptedMessageService messages;
    FixedClock clock(QDateTime(QDate(2024, 6, 10), QTime(9, 41, 7)));
    ClockScope clockScope(clock);
    TempDatabase db;
    int paciente = 0;
    ASSERT_NO_THROW(paciente = db.SavePeople({kDoctor, "5271104-2", "7", "Paciente de Teste",
                                              "12345678901", "05/05/1960"}));
    db.DataModule().DisconnectDatabase();
    const QString home = db.Home().path();

    // 1. The program, drawn in the editor: rings every 5 degrees, the initial points on the
    // 10-degree ring at 315, 225, 135 and 45 degrees of the screen.
    const Grade grade = polar();
    ASSERT_EQ(grade.pixels.size(), 100u);
    {
        TfrmNovoProgPersonal editor;
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        Click(editor, "rbPolar");
        Type(editor, "edtDist3", "5");
        Click(editor, "btnGerarGrid");
        ASSERT_EQ(editor.Imagem().Coordenadas().size(), 100);
        Click(editor, "btnProximo");
        for (int i : {37, 32, 27, 22})
            QTest::mouseClick(&Find(editor, "imgPontos"), Qt::LeftButton, Qt::NoModifier,
                              grade.pixels[std::size_t(i)]);
        Type(editor, "edtNome", kNome);
        Type(editor, "edtDescricao", "Grade polar");
        Click(editor, "btnProximo");
        ASSERT_EQ(editor.ArquivoSalvo(), "100624_094107.personal")
            << qPrintable(messages.texts().join('\n'));
    }
    const QString pasta = db.Home().file("Programas/Personalizado/");
    QFile pontosFile(pasta + "100624_094107.pontos");
    ASSERT_TRUE(pontosFile.open(QIODevice::ReadOnly));
    QStringList esperadas;
    for (const QPoint& p : grade.graus)
        esperadas << QString("%1%%2").arg(p.x()).arg(p.y());
    EXPECT_EQ(QString::fromLatin1(pontosFile.readAll()), esperadas.join("\r\n") + "\r\n");

    // 2. The exam, on the pseudo-terminal, with a patient who answers exactly at the field.
    QStringList campo;
    for (const QPoint& p : grade.graus)
        campo << QStringList{QString::number(p.x()), QString::number(p.y()),
                             QString::number(threshold(p))}
                     .join('%');
    db.Home().writeFile("paciente.txt", campo.join('\n') + '\n');
    const QString link = db.Home().file("work/tty");
    EndToEnd::Simulator sim;
    ASSERT_TRUE(sim.Start(home, link,
                          {"--seed", "5", "--exit-after-exam", "--deterministic", "--eye", "OD",
                           "--patient", "file:" + db.Home().file("paciente.txt")}))
        << qPrintable(sim.Err());
    const CliResult run = Cli(home, {"exam",         "run",
                                     "--db",         db.Path(),
                                     "--port",       link,
                                     "--patient",    QString::number(paciente),
                                     "--doctor",     kDoctor,
                                     "--program",    kNome,
                                     "--strategy",   "Limiar Completo",
                                     "--eye",        "Olho Direito",
                                     "--foveal",     "Desligado",
                                     "--monitoring", "Desligado",
                                     "--seed",       "5",
                                     "--json"});
    sim.Finish(10000);
    const QString simErr = sim.Err();
    EXPECT_EQ(sim.Process().exitCode(), 0) << qPrintable(simErr);
    EXPECT_FALSE(simErr.contains("protocol violation")) << qPrintable(simErr);
    ASSERT_EQ(run.status, 0) << qPrintable(run.errLines.join('\n'));
    const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    QStringList salvos;
    for (const QJsonValue& v : o["points"].toArray())
        salvos << v.toString();
    const QStringList previstos =
        expected(grade.graus, {22, 27, 32, 37}, EndToEnd::LimiarInicial(db.Home().settingsPath()));
    ASSERT_EQ(salvos.size(), 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(salvos[i], previstos[i]) << "line " << i;
    EXPECT_GT(o["presentations"].toInt(), 100);

    db.Reconnect();
    TBExame exame(db.DataModule());
    ASSERT_TRUE(exame.SelectExame(o["exam_id"].toInt()));
    EXPECT_EQ(exame.GetPrograma(), "Personalizado");
    EXPECT_EQ(exame.GetFileXYZ(), salvos);
    EXPECT_EQ(exame.GetFlutuacao(), "Desligado");
    db.DataModule().DisconnectDatabase();

    // 3. The numeric map of the saved exam (grid kind 6): a chart 25 degrees wide with a
    // number at every point.
    const CliResult maps = Cli(home, {"maps", "--db", db.Path(), "--exam",
                                      QString::number(o["exam_id"].toInt()), "--out", "mapas"});
    ASSERT_EQ(maps.status, 0) << qPrintable(maps.errLines.join('\n'));
    const QImage numerico(db.Home().file("mapas/numerico.png"));
    ASSERT_FALSE(numerico.isNull()) << qPrintable(maps.out);
    int escuros = 0;
    for (int y = 0; y < numerico.height(); ++y)
        for (int x = 0; x < numerico.width(); ++x)
            escuros += qGray(numerico.pixel(x, y)) < 128;
    EXPECT_GT(escuros, 100 * 10); // the axes and a hundred numbers of a few pixels each
    if (const ScreenshotFolder shots; shots.IsSet())
        numerico.save(shots.File("personalizado-numerico"));
}
