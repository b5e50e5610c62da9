#pragma once

#include "gl/ExamMapSet.h"
#include "reports/ReportData.h"

#include <QString>
#include <QStringList>

// One stored exam as the map viewer receives it from its opener, in the order of the viewer's
// SetExamData, with the program and strategy that the opener sets right after it.
struct TExamMapData {
    QString nomePaciente;
    QString idade; // whole years
    QString dataHora;
    QString responsavel;
    QString dataNascimento;
    QString lenteEnsaio; // "Esf: ... Cil: ... Eixo: ..."
    QString olho;
    QString acuidade;
    QString limiarFoveal;
    QString perdaFixacao;
    QString falsoPositivo;
    QString falsoNegativo;
    QString flutuacao; // "Ligado" when retests were on
    double md = -1, psd = -1, sf = -1, cpsd = -1;
    QString duracao; // hh:nn:ss
    double esferico = 0, cilindrico = 0, eixo = 0, diametroPupilar = 0;
    int totalPontos = 0;
    QString tamanhoEstimulo;
    QString corEstimulo;
    QStringList diagnostico;
    QStringList observacao;
    QStringList pontos; // the point list text
    QString programa;
    QString estrategia;

    // The age as a number for the deviation maps (0 when the text is not one).
    int IdadeAnos() const;
};

// What the map painters need of the exam, for a map of the viewer's panel size.
ExamMapInput MapInputOf(const TExamMapData& exam);

// The 27 report values, in the report's order, from the exam the viewer shows.
TReportData ReportDataOf(const TExamMapData& exam);

// The exam's rules for maps, indices and reports.
namespace ExamRules {
// Central 30 or 24 with a threshold strategy: indices, index labels, deviation maps.
bool Eligible(const TExamMapData& exam);
// An eligible exam tested with stimulus size III prints on the statistical report.
bool StatisticalReport(const TExamMapData& exam);
bool IsScreening(const TExamMapData& exam);
// The points map exists for Central 30 and 24.
bool HasPointsMap(const TExamMapData& exam);
// The grey, colour and 3-D maps exist for the programs with an OpenGL drawer (not for a
// personal program).
bool HasOpenGLMap(const TExamMapData& exam);
} // namespace ExamRules
