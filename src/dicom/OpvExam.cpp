#include "dicom/OpvExam.h"

#include "analysis/Indices.h"
#include "analysis/NormSetSelector.h"
#include "analysis/TBMapStat.h"
#include "analysis/TBNormalRef.h"
#include "core/Convert.h"
#include "core/VzError.h"
#include "exam/PointListText.h"
#include "records/TDNormalRef.h"
#include "records/TDataSet.h"
#include "records/TextLines.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kCentral24 = QStringLiteral("Central 24º");
const QString kLeftEye = QStringLiteral("Olho Esquerdo");
constexpr int kBlindSpotValue = -100;

int DeviationValue(const QString& line) {
    return StrToInt(line.section(QLatin1Char('%'), 2, 2));
}

std::optional<double> ClassPercent(double probabilityClass) {
    if (probabilityClass >= TBMapStat::kNormal)
        return std::nullopt;
    return probabilityClass;
}

// Normals, deviations, classes and indices, as the viewer and the statistical report show
// them for this exam.
void Analyse(TDMVovaveruze& dm, OpvExam& exam, const QStringList& lines) {
    const auto age = static_cast<std::uint8_t>(std::clamp(exam.idade, 0, 255));
    const NormSetSelectorScope scope(exam.normSet);
    const bool leftEye = exam.olho == kLeftEye;
    const bool central24 = exam.programa == kCentral24;

    TBNormalRef norms(std::make_unique<TDNormalRef>(dm));
    if (!norms.LoadNorms(age, exam.programa, exam.normSet))
        return;
    const ExamNorms examNorms =
        NormsForExam(norms.GetNormals(), norms.GetVariances(), exam.programa, exam.olho);
    if (examNorms.normals.size() < exam.pontos.size())
        return;

    TBNormalRef total(std::make_unique<TDNormalRef>(dm));
    const QStringList totalLines = central24
                                       ? total.TotalDeviation24(lines, age, exam.programa, leftEye)
                                       : total.TotalDeviation30(lines, age, exam.programa, leftEye);
    TBNormalRef pattern(std::make_unique<TDNormalRef>(dm));
    const QStringList patternLines =
        central24 ? pattern.PatternDeviation24(lines, age, exam.programa, leftEye)
                  : pattern.PatternDeviation30(lines, age, exam.programa, leftEye);
    if (totalLines.size() != lines.size() || patternLines.size() != lines.size())
        return;

    TBMapStat stat;
    for (std::size_t i = 0; i < exam.pontos.size(); ++i) {
        OpvPoint& p = exam.pontos[i];
        p.normal = examNorms.normals[i];
        const int td = DeviationValue(totalLines[int(i)]);
        const int pd = DeviationValue(patternLines[int(i)]);
        if (td == kBlindSpotValue) {
            p.blindSpot = true;
            continue;
        }
        p.total = td;
        p.pattern = pd;
        p.totalP = ClassPercent(stat.PointProbability(td, int(i), exam.programa, exam.olho, age));
        p.patternP = ClassPercent(stat.PointProbability(pd, int(i), exam.programa, exam.olho, age));
    }

    const TArrayOfTMatExame points = PointArrayFromText(lines);
    TBNormalRef indexNorms(std::make_unique<TDNormalRef>(dm));
    const GlobalIndices indices = CalcIndices(indexNorms, age, exam.flutuacao ? 1 : 0, exam.normSet,
                                              points, exam.estrategia, exam.programa, exam.olho);
    if (indices.md == kIndexNotComputed || indices.psd == kIndexNotComputed)
        return;
    exam.md = indices.md;
    exam.psd = indices.psd;
    exam.hasSF = indices.sf != kIndexNotComputed;
    exam.hasCPSD = indices.cpsd != kIndexNotComputed;
    exam.sf = indices.sf;
    exam.cpsd = indices.cpsd;
    exam.normals = true;
}

} // namespace

OpvCounter ParseCounter(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*/\\s*(\\d+)\\s*$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toInt(), m.captured(2).toInt(), true};
}

OpvExam ReadOpvExam(TDMVovaveruze& dm, int idExame) {
    TDataSet row(dm, QStringLiteral("qryExameDicom"),
                 QStringLiteral("SELECT E.*, P.NOME, P.DATANASCIMENTO, P.NUMFICHA FROM EXAME E "
                                "JOIN PACIENTE P ON P.ID = E.IDPACIENTE WHERE E.ID = :ID"));
    row.SetParam(QStringLiteral("ID"), idExame);
    row.Open();
    if (row.IsEmpty())
        throw VzError(QStringLiteral("Exame %1 não encontrado").arg(idExame));
    OpvExam exam;
    exam.id = idExame;
    exam.idPaciente = row.AsInteger(QStringLiteral("IDPACIENTE"));
    exam.numFicha = row.AsInteger(QStringLiteral("NUMFICHA"));
    exam.nome = row.AsString(QStringLiteral("NOME"));
    exam.nascimento = row.AsDate(QStringLiteral("DATANASCIMENTO"));
    exam.data = row.AsDate(QStringLiteral("DATA"));
    exam.hora = row.AsTime(QStringLiteral("HORA"));
    exam.idade = row.AsInteger(QStringLiteral("IDADE"));
    exam.programa = row.AsString(QStringLiteral("PROGRAMA"));
    exam.estrategia = row.AsString(QStringLiteral("ESTRATEGIA"));
    exam.olho = row.AsString(QStringLiteral("OLHO"));
    exam.monitoramento = row.AsString(QStringLiteral("MONITORAMC"));
    exam.tamEstimulo = row.AsString(QStringLiteral("TAMESTIMULO"));
    exam.corEstimulo = row.AsString(QStringLiteral("CORESTIMULO"));
    exam.tipoFixacao = row.AsString(QStringLiteral("TIPOFIXACAO"));
    exam.limiarFoveal = row.AsString(QStringLiteral("LIMIARFOVEAL"));
    const QTime duracao = row.AsTime(QStringLiteral("DURACAO"));
    exam.duracaoSegundos = duracao.isValid() ? QTime(0, 0).secsTo(duracao) : 0;
    exam.totalApresentacoes = row.AsInteger(QStringLiteral("TOTALPONTOS"));
    exam.perdaFixacao = ParseCounter(row.AsString(QStringLiteral("PF")));
    exam.falsoPositivo = ParseCounter(row.AsString(QStringLiteral("FP")));
    exam.falsoNegativo = ParseCounter(row.AsString(QStringLiteral("FN")));
    exam.flutuacao = row.AsString(QStringLiteral("FLUTUACAO")) == QLatin1String("Ligado");
    exam.rxEsferico = row.AsFloat(QStringLiteral("RXESF"));
    exam.rxCilindrico = row.AsFloat(QStringLiteral("RXCIL"));
    exam.rxEixo = row.AsFloat(QStringLiteral("RXEIXO"));
    exam.diametroPupilar = row.AsFloat(QStringLiteral("DIAMPUP"));
    const QStringList lines = TextLines::Split(row.AsString(QStringLiteral("FILEXYZ")));
    const QDateTime atualizacao = row.AsDateTime(QStringLiteral("DATA_ATUALIZACAO"));
    row.Close();

    TDataSet medico(dm, QStringLiteral("qryMedicoDicom"),
                    QStringLiteral("SELECT M.NOME FROM PERTENCE L JOIN MEDICO M ON M.ID = "
                                   "L.IDMEDICO WHERE L.IDEXAME = :ID"));
    medico.SetParam(QStringLiteral("ID"), idExame);
    medico.Open();
    if (!medico.IsEmpty())
        exam.responsavel = medico.AsString(QStringLiteral("NOME"));
    medico.Close();

    if (lines.isEmpty())
        throw VzError(QStringLiteral("O exame %1 não tem pontos").arg(idExame));
    try {
        for (const TMatExame& p : PointArrayFromText(lines)) {
            OpvPoint point;
            point.position = QPoint(p.motorH, p.motorV);
            point.values.push_back(p.det1);
            if (p.reteste != 0)
                point.values.push_back(p.det2);
            exam.pontos.push_back(point);
        }
        // A third determination is the line's fifth field.
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList f = lines[i].split(QLatin1Char('%'));
            if (f.size() >= 5)
                exam.pontos[std::size_t(i)].values.push_back(StrToInt(f[4]));
        }
    } catch (const ConvertError& e) {
        throw VzError(QStringLiteral("A lista de pontos do exame %1 não pode ser lida: %2")
                          .arg(idExame)
                          .arg(e.message()));
    }

    exam.normSet = NormSetSelector::forStoredExam(
        exam.data.isValid() ? std::optional(QDateTime(exam.data, QTime())) : std::nullopt,
        atualizacao.isValid() ? std::optional(atualizacao) : std::nullopt);
    if (IndicesEligible(exam.programa, exam.estrategia))
        Analyse(dm, exam, lines);
    return exam;
}
