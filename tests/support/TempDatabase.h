#pragma once

#include "TempHome.h"
#include "records/TDMVovaveruze.h"

#include <QString>
#include <memory>
#include <utility>

// Whether a Firebird server listens on this machine's standard port (the server tests skip
// without one).
bool FirebirdServerListening();

// A throwaway database for one test: a fresh TempHome holding the shipped data and a new
// database file at its default place (VZ800.FDB), created from the home's schema scripts with
// the given norms (empty: the home's schema/normalref.csv), and a data module connected to it.
// The first database of a process is made with the real creation code; later ones with the same
// norms are copies of it, which keeps a test suite quick.
class TempDatabase {
public:
    explicit TempDatabase(const QString& normsFile = {});
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    TempHome& Home() { return m_home; }
    // The database file.
    QString Path() const { return m_path; }
    TDMVovaveruze& DataModule() { return *m_dm; }

    // Closes and reopens the data module, as a restart of the program would.
    void Reconnect();

    // A doctor and the patient of an exam (birth "dd/mm/yyyy").
    struct People {
        QString doctor;
        QString crm;
        QString ficha;
        QString patient;
        QString cpf;
        QString birth;
    };
    // Save through the data module as the registration screens do; what those would refuse
    // throws. Each gives the new ID (SavePeople, the patient's).
    int SaveDoctor(const QString& name, const QString& crm = {});
    int SavePatient(const QString& ficha, const QString& name, const QString& birth,
                    const QString& cpf = {});
    int SavePeople(const People& people);

    // (exam rows, link rows) of an exam, read on a fresh connection that closes again.
    std::pair<int, int> ExamAndLinkRows(int idExame);

private:
    TempHome m_home;
    QString m_path;
    std::unique_ptr<TDMVovaveruze> m_dm;
};
