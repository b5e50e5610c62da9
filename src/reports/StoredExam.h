#pragma once

#include "reports/ExamMapData.h"

class TBExame;
class TDMVovaveruze;

// A stored exam prepared for the map viewer and the reports as the exam browser's "Mapas"
// prepares it: the exam's columns, its own patient's name and birth date, its doctor, the lens
// text, and the global indices computed afresh from its point list with the exam's normative
// set.
struct StoredExamView {
    TExamMapData data;
    // The normative set of the exam ("0" or "1"), which the deviation maps must use too: the
    // caller puts it into NormSetSelector before it paints or prints.
    QString normSet;
};

// The columns of the current exam of exame that its maps need (point list, program, strategy,
// eye, stimulus size, age), read alone: no patient, no indices.
TExamMapData ReadExamMapColumns(TBExame& exame);

// Reads the current exam of exame. Raises VzError when there is no current exam and
// DatabaseError when the database fails; a failure of the indices is reported as the index
// computation reports it ("ERRO") and leaves them at -1.
StoredExamView ReadStoredExam(TDMVovaveruze& dm, TBExame& exame);
