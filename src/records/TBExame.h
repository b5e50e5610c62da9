#pragma once

#include "exam/TDadosPac.h"
#include "records/TDExame.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

class TDMVovaveruze;

// The stored exams as the exam browser, the new-exam dialog and the exam window use them. The
// current exam is the current row of the exam browse dataset.
class TBExame {
public:
    explicit TBExame(TDMVovaveruze& dm);

    // The patient the browser was opened for (texts as the patient screen hands them).
    void OpenForPaciente(const QString& idPaciente, const QString& numFicha, const QString& idade,
                         const QString& nome);
    int GetIDPacienteAtual() const { return m_idPaciente; }

    // The new exam as the exam window hands it over; the patient block travels with it but is
    // not stored.
    void SetExame(const TValoresExame& valores, const TDadosPac& dadosPac);
    // Inserts the row and its doctor link, both or neither. Returns the new exam's ID.
    int SaveExame() { return m_dados->SaveExame(); }
    // Deletes the current exam and its doctor link, both or neither, on the disk when it
    // returns. Irreversible: the screens ask PerguntaExclusao first.
    void DeleteExame() { m_dados->DeleteExame(); }
    // The question that names the current exam (date, time, program, eye, patient) before it is
    // deleted.
    QString PerguntaExclusao();
    // Stores both texts, on the disk when it returns.
    void UpdateDiagnosticoObs(int idExame, const QStringList& diagnostico,
                              const QStringList& observacao) {
        m_dados->UpdateDiagnosticoObs(idExame, diagnostico, observacao);
    }
    // Stores both texts of the exam with that ID when either differs from what is stored, and
    // says whether it wrote. Raises VzError when there is no such exam.
    bool GravarDiagnosticoObs(int idExame, const QStringList& diagnostico,
                              const QStringList& observacao);
    // Commit and reopen every dataset; raises DatabaseError when that fails.
    void CommitAll();

    void RefreshExames() { m_dados->RefreshExames(); }
    // The exams of the current patient of the patient list, standing on the newest.
    void SelectExamesPacienteAtual();
    void SelectExamesPaciente(int idPaciente) { m_dados->SelectExamesPaciente(idPaciente); }
    // Stands on the exam with that ID, or on the last when the patient has no such exam.
    void SelectExamesPacienteAt(int idPaciente, int idExame);
    // Only the exam with that ID; false when there is none.
    bool SelectExame(int idExame) { return m_dados->SelectExame(idExame); }
    bool FindByDiagnostico(const QString& padrao) { return m_dados->FindByDiagnostico(padrao); }
    bool FindByObservacao(const QString& padrao) { return m_dados->FindByObservacao(padrao); }
    bool FindByData(const QDate& data) { return m_dados->FindByData(data); }
    bool HasCurrentExame() const { return m_dados->Browse().RecNo() >= 0; }
    // Moves to the last exam of the list (the newest in the lists ordered by ID).
    void GoLast() { m_dados->Browse().Last(); }
    void SaveBookmark() { m_dados->SaveBookmark(); }
    TDataSet::TBookmark GetBookmark() const { return m_dados->GetBookmark(); }
    void GotoBookmark(TDataSet::TBookmark bookmark) { m_dados->GotoBookmark(bookmark); }

    // Whether the current patient of the patient list has no exam.
    bool PacienteSemExames();
    QString GetNumFichaPaciente();
    QString GetNomePaciente() { return m_dados->GetNomePaciente(); }
    // The current exam's own patient.
    TPacienteDoExame GetPaciente() { return m_dados->GetPaciente(); }
    QString GetNomeMedico() { return m_dados->GetNomeMedico(); }
    // Appends the name of every doctor of the doctor list, first to last.
    QStringList& LoadNomesMedicos(QStringList& nomes);

    // The newest exam of the patient with that program, eye and strategy, and its point list.
    bool ExistsExameAnterior(int idPaciente, const QString& programa, const QString& olho,
                             const QString& estrategia) {
        return m_dados->ExistsExameAnterior(idPaciente, programa, olho, estrategia);
    }
    QStringList GetFileXYZAnterior(int idPaciente, const QString& programa, const QString& olho,
                                   const QString& estrategia) {
        return m_dados->GetFileXYZAnterior(idPaciente, programa, olho, estrategia);
    }
    QStringList GetFileXYZ() const;
    TDadosPac GetDadosPac() const { return m_dadosPac; }

    // The current exam's columns.
    int GetID() const;
    int GetIDPaciente() const;
    int GetIdade() const;
    int GetTotalPontos() const;
    int GetRxEixo() const;
    double GetRxEsf() const;
    double GetRxCil() const;
    double GetDiamPup() const;
    QDate GetData() const;
    QTime GetHora() const;
    QTime GetDuracao() const;
    QDateTime GetDataAtualizacao() const;
    QString GetPrograma() const;
    QString GetEstrategia() const;
    QString GetOlho() const;
    QString GetTamEstimulo() const;
    QString GetCorEstimulo() const;
    QString GetLimiarFoveal() const;
    QString GetAcuidade() const;
    QString GetPF() const;
    QString GetFN() const;
    QString GetFP() const;
    QString GetFlutuacao() const;
    QString GetDiagnostico() const;
    QString GetObservacao() const;

private:
    TDMVovaveruze& m_dm;
    std::unique_ptr<TDExame> m_dados;
    TValoresExame m_valores;
    TDadosPac m_dadosPac;
    int m_idPaciente = 0;
    int m_numFicha = 0;
    int m_idade = 0;
    QString m_nomePaciente;
};
