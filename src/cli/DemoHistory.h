#pragma once

#include <QTextStream>

class TBIniSettings;
class TDMVovaveruze;

// The demonstration clinic of a new database: doctors, patients of different ages and their
// exam histories (normal eyes, a glaucoma that progresses over the visits, a hemianopia), each
// exam run by the engine against the simulated patient in-process and saved as any exam.
namespace DemoHistory {

// Writes one line per patient ("paciente", ID, name, age, condition) and per exam ("exame", ID,
// patient, program, strategy, eye), tab-separated. Raises VzError when an exam cannot be made.
void Fill(TDMVovaveruze& dm, const TBIniSettings& settings, QTextStream& out);

// Everything the demonstration needs, tried before any database is made: the settings and the
// test programs, by one whole exam of every program and strategy the history uses, run in
// memory and saved nowhere. Raises VzError saying what is wrong.
void Check(const TBIniSettings& settings);

} // namespace DemoHistory
