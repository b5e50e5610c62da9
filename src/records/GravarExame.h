#pragma once

class TDMVovaveruze;
class TDataObject;

// Saves a finished exam as the exam window's save does: every value of its TDataObject, the
// point list text included, becomes a new exam row of the patient, linked to the responsible
// doctor found by name; both are on the disk when it returns, or neither. Returns the new
// exam's ID. Raises VzError (a date or time text that does not read, a database failure).
int GravarExame(TDMVovaveruze& dm, const TDataObject& dados, int idPaciente, int numFicha);
