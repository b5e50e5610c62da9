#pragma once

// One stored exam gathered for the DICOM visual-field object: the patient, the exam's columns,
// every point with its values, and, where the analysis layer defines them (Central 30 and 24
// with a threshold strategy), the age-normal value, the total and pattern deviation with their
// probability classes and the global indices.

#include <QDate>
#include <QPoint>
#include <QString>
#include <QTime>
#include <optional>
#include <vector>

class TDMVovaveruze;

struct OpvPoint {
    QPoint position;              // degrees, x to the patient's right, y up
    std::vector<int> values;      // T1[, T2[, T3]] as stored (Screening: 1 seen, 0 not seen)
    bool blindSpot = false;       // one of the blind-spot points of the deviation maps
    std::optional<int> normal;    // age-normal threshold (dB)
    std::optional<int> total;     // total deviation (dB)
    std::optional<double> totalP; // probability class in percent (5, 2, 1, 0.5); none if normal
    std::optional<int> pattern;   // pattern deviation (dB)
    std::optional<double> patternP;
};

// "a/b" counters of the catch trials.
struct OpvCounter {
    int hits = 0;
    int trials = 0;
    bool known = false;
};

struct OpvExam {
    // Patient
    int idPaciente = 0;
    int numFicha = 0;
    QString nome;
    QDate nascimento;
    // Exam
    int id = 0;
    QDate data;
    QTime hora;
    int idade = 0;
    QString programa, estrategia, olho, monitoramento, tamEstimulo, corEstimulo, tipoFixacao;
    QString responsavel;
    QString limiarFoveal;
    int duracaoSegundos = 0;
    int totalApresentacoes = 0;
    OpvCounter perdaFixacao, falsoPositivo, falsoNegativo;
    bool flutuacao = false;
    double rxEsferico = 0, rxCilindrico = 0, rxEixo = 0, diametroPupilar = 0;
    std::vector<OpvPoint> pontos;
    // Analysis (Central 30 and 24, threshold strategies)
    bool normals = false;
    QString normSet; // "0" or "1", the normative set the indices were computed with
    double md = -1, psd = -1, sf = -1, cpsd = -1;
    bool hasSF = false, hasCPSD = false;

    bool IsScreening() const { return estrategia == QLatin1String("Screening"); }
};

// Reads exam idExame. Raises VzError when there is no such exam or its point list cannot be
// read, DatabaseError when the database fails.
OpvExam ReadOpvExam(TDMVovaveruze& dm, int idExame);

// "a/b" as the exam stores its counters; not known for any other text.
OpvCounter ParseCounter(const QString& text);
