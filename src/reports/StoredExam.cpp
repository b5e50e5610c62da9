#include "reports/StoredExam.h"

#include "analysis/Indices.h"
#include "analysis/NormSetSelector.h"
#include "analysis/TBNormalRef.h"
#include "core/Convert.h"
#include "core/Nearest.h"
#include "core/VzError.h"
#include "exam/PointListText.h"
#include "records/TBExame.h"
#include "records/TDNormalRef.h"
#include "records/TDataSet.h"
#include "records/TextLines.h"

#include <algorithm>
#include <optional>

namespace {

struct Paciente {
    QString nome;
    QString dataNascimento;
};

// The exam's own patient, read on a query of its own: the patient list of the screens keeps
// its current row.
Paciente ReadPaciente(TDMVovaveruze& dm, int idPaciente) {
    TDataSet query(dm, QStringLiteral("qryPacienteDoExame"),
                   QStringLiteral("SELECT NOME, DATANASCIMENTO FROM Paciente WHERE ID = :ID"));
    query.SetParam(QStringLiteral("ID"), idPaciente);
    query.Open();
    Paciente p{query.AsString(QStringLiteral("NOME")),
               TDataSet::DisplayText(query.FieldValue(QStringLiteral("DATANASCIMENTO")))};
    query.Close();
    return p;
}

std::uint8_t Byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

} // namespace

TExamMapData ReadExamMapColumns(TBExame& exame) {
    TExamMapData d;
    d.idade = QString::number(exame.GetIdade());
    d.olho = exame.GetOlho();
    d.tamanhoEstimulo = exame.GetTamEstimulo();
    d.pontos = exame.GetFileXYZ();
    d.programa = exame.GetPrograma();
    d.estrategia = exame.GetEstrategia();
    return d;
}

StoredExamView ReadStoredExam(TDMVovaveruze& dm, TBExame& exame) {
    if (!exame.HasCurrentExame())
        throw VzError(QStringLiteral("Não há exame selecionado"));
    StoredExamView view;
    view.data = ReadExamMapColumns(exame);
    TExamMapData& d = view.data;
    const Paciente paciente = ReadPaciente(dm, exame.GetIDPaciente());
    d.nomePaciente = paciente.nome;
    d.dataHora = exame.GetData().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') +
                 exame.GetHora().toString(QStringLiteral("hh:mm:ss"));
    d.responsavel = exame.GetNomeMedico();
    d.dataNascimento = paciente.dataNascimento;
    d.esferico = exame.GetRxEsf();
    d.cilindrico = exame.GetRxCil();
    d.eixo = exame.GetRxEixo();
    d.lenteEnsaio = QStringLiteral("Esf: ") + FloatToStr(d.esferico) + QStringLiteral(" Cil: ") +
                    FloatToStr(d.cilindrico) + QStringLiteral(" Eixo: ") +
                    QString::number(Nearest(d.eixo));
    d.acuidade = exame.GetAcuidade();
    d.limiarFoveal = exame.GetLimiarFoveal();
    d.perdaFixacao = exame.GetPF();
    d.falsoPositivo = exame.GetFP();
    d.falsoNegativo = exame.GetFN();
    d.flutuacao = exame.GetFlutuacao();
    d.duracao = exame.GetDuracao().toString(QStringLiteral("hh:mm:ss"));
    d.diametroPupilar = exame.GetDiamPup();
    d.totalPontos = exame.GetTotalPontos();
    d.corEstimulo = exame.GetCorEstimulo();
    d.diagnostico = TextLines::Split(exame.GetDiagnostico());
    d.observacao = TextLines::Split(exame.GetObservacao());

    const QDateTime updated = exame.GetDataAtualizacao();
    view.normSet = NormSetSelector::forStoredExam(
        exame.GetData().isValid() ? std::optional(QDateTime(exame.GetData(), QTime()))
                                  : std::nullopt,
        updated.isValid() ? std::optional(updated) : std::nullopt);
    // The indices are worked out again from the stored thresholds, as on the screen.
    const bool fluctuation = d.flutuacao == QStringLiteral("Ligado");
    GlobalIndices indices;
    TArrayOfTMatExame points;
    try {
        points = PointArrayFromText(d.pontos);
    } catch (const ConvertError&) {
        // A point list that cannot be read has no indices; the viewer tells the operator
        // when it loads the points.
        points.clear();
    }
    if (!points.empty()) {
        TBNormalRef norms(std::make_unique<TDNormalRef>(dm));
        indices = CalcIndices(norms, Byte(exame.GetIdade()), fluctuation ? 1 : 0, view.normSet,
                              points, d.estrategia, d.programa, d.olho);
    }
    d.md = indices.md;
    d.psd = indices.psd;
    d.sf = indices.sf;
    d.cpsd = indices.cpsd;
    return view;
}
