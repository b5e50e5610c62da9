#include "cli/ProgressionCommands.h"

#include "analysis/Progression.h"
#include "cli/CliDatabase.h"
#include "cli/CommandTable.h"
#include "records/ProgressionReader.h"
#include "records/TDNormalRef.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kDash = QStringLiteral("—");

QString EyeText(const QString& eye) {
    if (eye == QLatin1String("OD"))
        return QStringLiteral("Olho Direito");
    if (eye == QLatin1String("OS"))
        return QStringLiteral("Olho Esquerdo");
    throw UsageError(QStringLiteral("--eye deve ser OD ou OS"));
}

// The program's text, or its number alone ("30", "24").
QString ProgramText(const QString& program) {
    if (program == QLatin1String("30") || program == QStringLiteral("Central 30º"))
        return QStringLiteral("Central 30º");
    if (program == QLatin1String("24") || program == QStringLiteral("Central 24º"))
        return QStringLiteral("Central 24º");
    throw UsageError(QStringLiteral("--program deve ser \"Central 30º\" ou \"Central 24º\""));
}

QString Number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString PValue(double p) {
    return p < 0.001 ? QStringLiteral("<0.001") : Number(p, 3);
}

QJsonValue JsonFit(const std::optional<LinearTrend>& fit) {
    if (!fit)
        return QJsonValue(QJsonValue::Null);
    QJsonObject o;
    o.insert("n", fit->n);
    o.insert("slope", fit->slope);
    o.insert("intercept", fit->intercept);
    o.insert("slope_se", fit->slopeSE);
    o.insert("ci_low", fit->ciLow);
    o.insert("ci_high", fit->ciHigh);
    o.insert("p", fit->p);
    return o;
}

QString FlagKey(PointFlag flag) {
    switch (flag) {
    case PointFlag::Progressing:
        return QStringLiteral("progressing");
    case PointFlag::Unconfirmed:
        return QStringLiteral("unconfirmed");
    case PointFlag::None:
        break;
    }
    return QStringLiteral("none");
}

void WriteJson(const ProgressionResult& r, int patient, const QString& eye, const QString& program,
               QTextStream& out) {
    QJsonObject o;
    o.insert("patient", patient);
    o.insert("eye", eye);
    o.insert("program", program);
    QJsonArray exams;
    for (const ProgressionExam& e : r.exams) {
        QJsonObject x;
        x.insert("exam_id", e.id);
        x.insert("date", e.data.toString(Qt::ISODate));
        x.insert("time", e.hora.toString(Qt::ISODate));
        x.insert("age", e.age);
        x.insert("strategy", e.estrategia);
        x.insert("md", e.md);
        exams.append(x);
    }
    o.insert("exams", exams);
    o.insert("md_trend", JsonFit(r.mdTrend));
    QJsonArray points;
    for (const PointProgression& p : r.points) {
        QJsonObject x;
        x.insert("x", p.position.x());
        x.insert("y", p.position.y());
        x.insert("blind_spot", p.blindSpot);
        x.insert("fit", JsonFit(p.fit));
        x.insert("flag", FlagKey(p.flag));
        points.append(x);
    }
    o.insert("points", points);
    o.insert("skipped", QJsonArray::fromStringList(r.skipped));
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
}

void WriteText(const ProgressionResult& r, QTextStream& out) {
    out << "EXAME\tDATA\tIDADE\tESTRATEGIA\tMD\n";
    for (const ProgressionExam& e : r.exams)
        out << e.id << '\t' << e.data.toString(QStringLiteral("dd/MM/yyyy")) << '\t'
            << Number(e.age, 2) << '\t' << e.estrategia << '\t' << Number(e.md, 2) << '\n';
    if (r.mdTrend)
        out << "Tendência MD\t" << Number(r.mdTrend->slope, 2) << " dB/ano\tIC 95% "
            << Number(r.mdTrend->ciLow, 2) << " a " << Number(r.mdTrend->ciHigh, 2) << "\tp "
            << PValue(r.mdTrend->p) << '\n';
    else
        out << "Tendência MD\t" << kDash << '\n';
    out << "X\tY\tINCLINACAO\tP\tSITUACAO\n";
    for (const PointProgression& p : r.points) {
        out << p.position.x() << '\t' << p.position.y() << '\t';
        if (p.fit)
            out << Number(p.fit->slope, 2) << '\t' << PValue(p.fit->p);
        else
            out << kDash << '\t' << kDash;
        out << '\t' << (p.blindSpot ? QStringLiteral("mancha cega") : PointFlagText(p.flag))
            << '\n';
    }
    for (const QString& s : r.skipped)
        out << "Fora da série\t" << s << '\n';
}

int ProgressionCommand(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    const int patient = args.Integer("--patient");
    const QString eye = EyeText(args.Value("--eye"));
    const QString program = ProgramText(args.Value("--program"));
    CliDatabase db(args.Value("--db"));
    TDMVovaveruze& dm = db.dm();
    const ProgressionResult result =
        AnalyseStoredProgression(ReadProgressionRows(dm, patient, program, eye), program, eye,
                                 [&dm] { return std::make_unique<TDNormalRef>(dm); });
    if (args.Flag("--json"))
        WriteJson(result, patient, eye, program, out);
    else
        WriteText(result, out);
    out.flush();
    return 0;
}

} // namespace

void AddProgressionCommands(CommandTable& table) {
    table.Add({"progression",
               "--db CAMINHO --patient ID --eye OD|OS --program \"Central 30º\"|\"Central 24º\" "
               "[--json]",
               "tendência do MD e regressão ponto a ponto dos exames de limiar de um olho e "
               "programa",
               {"--db", "--patient", "--eye", "--program"},
               {"--json"},
               ProgressionCommand});
}
