#pragma once

#include <QString>

// The 27 values a report layout receives in one call, in their order; the map viewer prepares
// them from the exam it shows.
struct TReportData {
    QString nome;               // 1
    QString idade;              // 2
    QString dataHora;           // 3
    QString responsavel;        // 4
    QString programa;           // 5, also decides the indices block
    QString estrategia;         // 6, also decides the indices block
    QString dataNascimento;     // 7
    QString lenteEnsaio;        // 8, not printed
    QString olho;               // 9
    QString acuidade;           // 10
    QString limiarFoveal;       // 11
    QString perdaFixacao;       // 12
    QString falsoPositivo;      // 13
    QString falsoNegativo;      // 14
    QString flutuacao;          // 15, "Ligado" prints SF and CPSD
    double md = 0;              // 16
    double psd = 0;             // 17
    double sf = 0;              // 18
    double cpsd = 0;            // 19
    QString duracao;            // 20
    double esferico = 0;        // 21
    double cilindrico = 0;      // 22
    double eixo = 0;            // 23
    double diametroPupilar = 0; // 24
    int totalPontos = 0;        // 25
    QString tamanhoEstimulo;    // 26
    QString corEstimulo;        // 27
};

// How the reports write numbers: the pattern "0.00" with the locale's decimal separator,
// rounding to the nearest, ties to even.
namespace ReportFormat {
// "0.00".
QString Fixed2(double value);
// A lens power with its sign: "+ 1,25", "- 0,50", "0,00".
QString Signed(double value);
// A whole number: 89.5 and 90.5 both give "90".
QString Whole(double value);
} // namespace ReportFormat
