#include "records/TBPertence.h"

TBPertence::TBPertence(TDMVovaveruze& dm) : m_dados(dm) {}

void TBPertence::hold(int idMedico, int idPaciente, int idExame) {
    m_idMedico = idMedico;
    m_idPaciente = idPaciente;
    m_idExame = idExame;
}

void TBPertence::LinkExame(int idMedico, int idPaciente, int idExame) {
    hold(idMedico, idPaciente, idExame);
    m_dados.InsertPertence(idMedico, idPaciente, idExame);
}

void TBPertence::UnlinkExame(int idMedico, int idPaciente, int idExame) {
    hold(idMedico, idPaciente, idExame);
    m_dados.DeletePertence(idMedico, idPaciente, idExame);
}
