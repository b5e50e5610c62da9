#pragma once

#include <QString>

// The benchmarks' register: 100,000 patients with 5 exams each (500,000 exams, Central 30 point
// lists of 76 plausible thresholds) and 20 doctors, made on the first run in the build folder's
// bench-data and kept there.
namespace BenchRegister {

constexpr int kPacientes = 100000;
constexpr int kExamesPorPaciente = 5;
constexpr int kMedicos = 20;

// The database file, generated when it does not exist yet.
QString Database();
// The name of the generated patient i, and a Central 30 point list for exam number n.
QString NomeDe(int i);
QString PontosDe(int exame);

} // namespace BenchRegister
