#pragma once

#include <QDate>
#include <QString>

class TDMVovaveruze;

// A patient as an exam of theirs needs them: the record number the exam is filed under, the
// name it shows and the birth date its age comes from.
struct PacienteExame {
    int id = 0;
    int numFicha = 0;
    QString nome;
    QDate nascimento;
};

// The patient with that ID, read on a query of its own (the patient list stays where it was).
// Raises VzError for an unknown patient, DatabaseError when the database fails.
PacienteExame ReadPaciente(TDMVovaveruze& dm, int idPaciente);
