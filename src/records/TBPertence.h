/*
 * Holds one doctor, patient and exam link: LinkExame and UnlinkExame act through a TDPertence
 * member built on the data module, and the getters return the three held IDs, each 0 until set.
 */
#pragma once

#include "records/TDPertence.h"

class TDMVovaveruze;

// Which doctor was responsible for which exam of which patient.
class TBPertence {
public:
    explicit TBPertence(TDMVovaveruze& dm);

    void LinkExame(int idMedico, int idPaciente, int idExame);
    void UnlinkExame(int idMedico, int idPaciente, int idExame);

    int GetIDMedico() const { return m_idMedico; }
    int GetIDPaciente() const { return m_idPaciente; }
    int GetIDExame() const { return m_idExame; }

private:
    void hold(int idMedico, int idPaciente, int idExame);

    TDPertence m_dados;
    int m_idMedico = 0;
    int m_idPaciente = 0;
    int m_idExame = 0;
};
