#pragma once

#include "exam/ProgressionRows.h"

class TDMVovaveruze;

// The patient's birth date and every stored exam of that program and eye, whatever its
// strategy, ordered by date, time and id. Raises VzError for an unknown patient, DatabaseError
// when the database fails.
ProgressionRows ReadProgressionRows(TDMVovaveruze& dm, int idPaciente, const QString& programa,
                                    const QString& olho);
