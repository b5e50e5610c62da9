#pragma once

class TDMVovaveruze;
class TDataSet;

// The doctor-patient-exam links' SQL, on the link operation dataset.
class TDPertence {
public:
    explicit TDPertence(TDMVovaveruze& dm);

    // Each is on the disk when it returns, unless it is part of a larger change (an exam save
    // or delete), which then decides.
    void InsertPertence(int idMedico, int idPaciente, int idExame);
    void DeletePertence(int idMedico, int idPaciente, int idExame);

private:
    void run(const char* sql, int idMedico, int idPaciente, int idExame);

    TDataSet& m_operation;
};
