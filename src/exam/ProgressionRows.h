#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

// One stored exam of a patient's series, as the database holds it.
struct ProgressionRow {
    int id = 0;
    QDate data;
    QTime hora;
    int idade = 0;
    QString estrategia;
    QStringList pontos;    // the point list text, one line per point
    QDateTime atualizacao; // the norms' update the exam was stored under; invalid when none
};

// A patient's birth date and stored exams of one program and eye, oldest first: what the
// progression analyses.
struct ProgressionRows {
    QDate nascimento;
    std::vector<ProgressionRow> exams;
};
