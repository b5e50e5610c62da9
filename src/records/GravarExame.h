#pragma once

class TDMVovaveruze;
class TDataObject;

// Saves a finished exam as the exam window's save does: every value of its TDataObject, the
// point list text included, becomes a new exam row of the patient, linked to the responsible
// doctor found by name; both are on the disk when it returns, or neither. Returns the new
// exam's ID. Raises VzError only when the exam was not stored (a date or time text that does not
// read, a text too long for its column, a database failure).
int GravarExame(TDMVovaveruze& dm, const TDataObject& dados, int idPaciente, int numFicha);

// The exam list after a save: the saved exam's patient's exams, by number, standing on the saved
// one (the exam browser behind the exam window shows this list). Its failure raises
// DatabaseError saying that the exam idSalvo is stored all the same, so that nobody saves it
// twice.
void AtualizarListaExames(TDMVovaveruze& dm, int idSalvo);
