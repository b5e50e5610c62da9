#include "reports/ExamMapData.h"

#include "analysis/Indices.h"
#include "core/Convert.h"
#include "gl/GLMapScene.h"
#include "gl/TBGLCanvas.h"

int TExamMapData::IdadeAnos() const {
    int years = 0;
    return TryStrToInt(idade, years) ? years : 0;
}

ExamMapInput MapInputOf(const TExamMapData& exam) {
    ExamMapInput input;
    input.pointLines = exam.pontos;
    input.program = exam.programa;
    input.strategy = exam.estrategia;
    input.eye = exam.olho;
    input.stimulusSize = exam.tamanhoEstimulo;
    input.age = exam.IdadeAnos();
    return input;
}

TReportData ReportDataOf(const TExamMapData& exam) {
    TReportData data;
    data.nome = exam.nomePaciente;
    data.idade = exam.idade;
    data.dataHora = exam.dataHora;
    data.responsavel = exam.responsavel;
    data.programa = exam.programa;
    data.estrategia = exam.estrategia;
    data.dataNascimento = exam.dataNascimento;
    data.lenteEnsaio = exam.lenteEnsaio;
    data.olho = exam.olho;
    data.acuidade = exam.acuidade;
    data.limiarFoveal = exam.limiarFoveal;
    data.perdaFixacao = exam.perdaFixacao;
    data.falsoPositivo = exam.falsoPositivo;
    data.falsoNegativo = exam.falsoNegativo;
    data.flutuacao = exam.flutuacao;
    data.md = exam.md;
    data.psd = exam.psd;
    data.sf = exam.sf;
    data.cpsd = exam.cpsd;
    data.duracao = exam.duracao;
    data.esferico = exam.esferico;
    data.cilindrico = exam.cilindrico;
    data.eixo = exam.eixo;
    data.diametroPupilar = exam.diametroPupilar;
    data.totalPontos = exam.totalPontos;
    data.tamanhoEstimulo = exam.tamanhoEstimulo;
    data.corEstimulo = exam.corEstimulo;
    return data;
}

namespace ExamRules {

bool Eligible(const TExamMapData& exam) {
    return IndicesEligible(exam.programa, exam.estrategia);
}

bool StatisticalReport(const TExamMapData& exam) {
    return Eligible(exam) && exam.tamanhoEstimulo == QStringLiteral("III");
}

bool IsScreening(const TExamMapData& exam) {
    return exam.estrategia == QStringLiteral("Screening");
}

bool HasPointsMap(const TExamMapData& exam) {
    return exam.programa == QStringLiteral("Central 30º") ||
           exam.programa == QStringLiteral("Central 24º");
}

bool HasOpenGLMap(const TExamMapData& exam) {
    TBGLCanvas canvas;
    return GLMapScene(canvas).DrawerFor(exam.programa, exam.olho) != nullptr;
}

} // namespace ExamRules
