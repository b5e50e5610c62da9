#pragma once

#include "records/TDataSet.h"

#include <QString>

class TDMVovaveruze;

// The doctor register's SQL, on the doctor browse dataset (its current row is the current
// doctor) and the doctor operation dataset.
class TDMedico {
public:
    explicit TDMedico(TDMVovaveruze& dm);

    // Each change is on the disk when it returns. InsertMedico gives the new doctor's ID.
    int InsertMedico(const QString& nome, const QString& crm);
    void UpdateMedico(int id, const QString& nome, const QString& crm);
    void DeleteMedico(int id);
    void RefreshMedicos();
    bool GotoID(int id) { return m_browse.GotoID(id); }
    int GetIDByNome(const QString& nome);
    bool MedicoSemPacientes(int idMedico);

    TDataSet& Browse() const { return m_browse; }
    void SaveBookmark() { m_bookmark = m_browse.GetBookmark(); }
    void GotoBookmark() { m_browse.GotoBookmark(m_bookmark); }

private:
    TDMVovaveruze& m_dm;
    TDataSet& m_browse;
    TDataSet& m_operation;
    TDataSet::TBookmark m_bookmark = -1;
};
