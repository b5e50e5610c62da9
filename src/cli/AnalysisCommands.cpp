#include "cli/AnalysisCommands.h"

#include "analysis/Indices.h"
#include "analysis/NormSetSelector.h"
#include "analysis/PointListCheck.h"
#include "analysis/TBMapStat.h"
#include "analysis/TBNormalRef.h"
#include "cli/CliDatabase.h"
#include "cli/CommandTable.h"
#include "core/Convert.h"
#include "core/Cp1252.h"
#include "exam/PointListText.h"
#include "exam/Vocabulario.h"
#include "records/TDNormalRef.h"
#include "records/TextLines.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

namespace {

const QString kCentral24 = QStringLiteral("Central 24º");
constexpr int kNoValue = -100;
constexpr int kOldestAge = 150;

struct Request {
    QStringList lines;
    std::uint8_t age = 0;
    QString program, eye, strategy;
    std::uint8_t fluctuation = 0;
};

// The analysis of one exam; the probability class is absent where the point has no value.
struct Analysis {
    GlobalIndices indices;
    QStringList total, pattern;
    std::vector<std::optional<double>> totalClass, patternClass;
};

QStringList readPointList(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Arquivo de pontos não encontrado: %1").arg(path));
    const QStringList lines = TextLines::Split(Cp1252::decode(file.readAll()));
    if (lines.isEmpty())
        throw VzError(QStringLiteral("Arquivo de pontos vazio: %1").arg(path));
    return lines;
}

Request parseRequest(const CommandArgs& args) {
    args.Positional(0);
    Request r;
    r.lines = readPointList(args.Value("--points"));
    const int age = args.Integer("--age");
    if (age < 0 || age > kOldestAge)
        throw UsageError(QStringLiteral("--age deve estar entre 0 e %1").arg(kOldestAge));
    r.age = static_cast<std::uint8_t>(age);
    r.program = args.Value("--program");
    if (ProgramNameFromIndex(ProgramIndexFromName(r.program)) != r.program)
        throw UsageError(
            QStringLiteral("--program desconhecido: %1").arg(PointListCheck::Quote(r.program)));
    r.eye = args.Value("--eye");
    if (!ListaVocabulario(Vocabulario::Olho).contains(r.eye))
        throw UsageError(QStringLiteral("--eye deve ser \"Olho Direito\" ou \"Olho Esquerdo\""));
    r.strategy = args.Value("--strategy");
    // The strategies a run offers, and those of exams stored by earlier releases.
    const QStringList strategies =
        ListaVocabulario(Vocabulario::Estrategia) + QStringList{"Alisc", "LimiarFast"};
    if (!strategies.contains(r.strategy))
        throw UsageError(QStringLiteral("--strategy desconhecida: %1 (uma de: %2)")
                             .arg(PointListCheck::Quote(r.strategy), strategies.join(", ")));
    const int fluctuation =
        ListaVocabulario(Vocabulario::Flutuacao).indexOf(args.Value("--fluctuation"));
    if (fluctuation < 0)
        throw UsageError(QStringLiteral("--fluctuation deve ser Ligado ou Desligado"));
    // A list of another grid would meet the norms of the wrong positions.
    PointListCheck::CheckPointList(r.lines, r.program, r.eye);
    r.fluctuation = static_cast<std::uint8_t>(fluctuation);
    return r;
}

std::vector<std::optional<double>> classes(const QStringList& deviations, const Request& r) {
    TBMapStat stat;
    std::vector<std::optional<double>> out;
    for (int i = 0; i < deviations.size(); ++i) {
        const int d = StrToInt(deviations[i].section(QLatin1Char('%'), 2, 2));
        out.push_back(d == kNoValue
                          ? std::nullopt
                          : std::optional(stat.PointProbability(d, i, r.program, r.eye, r.age)));
    }
    return out;
}

Analysis analyse(TDMVovaveruze& dm, const Request& r) {
    Analysis a;
    // Point lines that are not numbers stop the analysis before anything is reported.
    const TArrayOfTMatExame points = PointArrayFromText(r.lines);
    TBNormalRef norms(std::make_unique<TDNormalRef>(dm));
    a.indices = CalcIndices(norms, r.age, r.fluctuation, NormSetSelector::value(), points,
                            r.strategy, r.program, r.eye);
    if (!IndicesEligible(r.program, r.strategy))
        return a;
    const bool leftEye = EyeFlagFromName(r.eye) != 0;
    const bool central24 = r.program == kCentral24;
    TBNormalRef total(std::make_unique<TDNormalRef>(dm));
    a.total = central24 ? total.TotalDeviation24(r.lines, r.age, r.program, leftEye)
                        : total.TotalDeviation30(r.lines, r.age, r.program, leftEye);
    TBNormalRef pattern(std::make_unique<TDNormalRef>(dm));
    a.pattern = central24 ? pattern.PatternDeviation24(r.lines, r.age, r.program, leftEye)
                          : pattern.PatternDeviation30(r.lines, r.age, r.program, leftEye);
    if (a.total.isEmpty() || a.pattern.isEmpty())
        throw VzError(QStringLiteral("Normas por idade indisponíveis no banco de dados"));
    a.totalClass = classes(a.total, r);
    a.patternClass = classes(a.pattern, r);
    return a;
}

QJsonArray jsonClasses(const std::vector<std::optional<double>>& classes) {
    QJsonArray array;
    for (const auto& c : classes)
        array.append(c ? QJsonValue(*c) : QJsonValue(QJsonValue::Null));
    return array;
}

void writeJson(const Analysis& a, QTextStream& out) {
    QJsonObject o;
    o.insert("md", a.indices.md);
    o.insert("psd", a.indices.psd);
    o.insert("sf", a.indices.sf);
    o.insert("cpsd", a.indices.cpsd);
    o.insert("total_deviation", QJsonArray::fromStringList(a.total));
    o.insert("pattern_deviation", QJsonArray::fromStringList(a.pattern));
    o.insert("total_probability", jsonClasses(a.totalClass));
    o.insert("pattern_probability", jsonClasses(a.patternClass));
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
}

QString classText(const std::optional<double>& c) {
    return c ? QString::number(*c) : QStringLiteral("-");
}

void writeText(const Analysis& a, QTextStream& out) {
    out << "MD\t" << QString::number(a.indices.md, 'f', 2) << '\n'
        << "PSD\t" << QString::number(a.indices.psd, 'f', 2) << '\n'
        << "SF\t" << QString::number(a.indices.sf, 'f', 2) << '\n'
        << "CPSD\t" << QString::number(a.indices.cpsd, 'f', 2) << '\n';
    if (a.total.isEmpty())
        return;
    out << "DESVIO_TOTAL\tCLASSE_TOTAL\tDESVIO_PADRAO\tCLASSE_PADRAO\n";
    for (int i = 0; i < a.total.size(); ++i)
        out << a.total[i] << '\t' << classText(a.totalClass[i]) << '\t' << a.pattern[i] << '\t'
            << classText(a.patternClass[i]) << '\n';
}

int analyseCommand(const CommandArgs& args, QTextStream& out) {
    const Request request = parseRequest(args);
    const QString selector = args.Value("--selector", NormSetSelector::value());
    if (args.Has("--selector") && selector != "0" && selector != "1")
        throw UsageError(QStringLiteral("--selector deve ser 0 ou 1"));
    NormSetSelectorScope scope(selector);
    CliDatabase db(args.Value("--db"));
    const Analysis analysis = analyse(db.dm(), request);
    if (args.Flag("--json"))
        writeJson(analysis, out);
    else
        writeText(analysis, out);
    out.flush();
    return 0;
}

} // namespace

void AddAnalysisCommands(CommandTable& table) {
    table.Add({"analyse",
               "--db CAMINHO --points ARQUIVO --age N --program TEXTO --eye TEXTO "
               "--strategy TEXTO --fluctuation Ligado|Desligado [--selector 0|1] [--json]",
               "desvios total e padrão, índices MD, PSD, SF e CPSD e classes de probabilidade de "
               "uma lista de pontos",
               {"--db", "--points", "--age", "--program", "--eye", "--strategy", "--fluctuation",
                "--selector"},
               {"--json"},
               analyseCommand});
}
