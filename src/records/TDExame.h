#pragma once

#include "records/TBPertence.h"
#include "records/TDataSet.h"

#include <QDate>
#include <QStringList>
#include <QTime>
#include <functional>

class TDMVovaveruze;

// The values of one exam row as the exam window hands them to the save, with the patient and
// the responsible doctor they belong to.
struct TValoresExame {
    int idExame = 0;
    int idPaciente = 0;
    int idMedico = 0;
    int numFicha = 0;
    QString nomePaciente;
    QString nomeMedico;
    QDate data;
    QTime hora;
    QString programa, estrategia, olho, monitoraMC, tamEstimulo, corEstimulo, tipoFixacao;
    QString limiarFoveal, acuidade;
    double rxEsf = 0, rxCil = 0, rxEixo = 0, diamPup = 0;
    QTime duracao;
    QString pf, fn, fp;
    int totalPontos = 0;
    QString flutuacao;
    double md = 0, psd = 0, sf = 0, cpsd = 0;
    double background = 0;
    int idade = 0;
    QString ght;
    QStringList diagnostico, observacao, fileXYZ;
};

// The patient an exam belongs to, as the patient register holds it.
struct TPacienteDoExame {
    int id = 0;
    int numFicha = 0;
    QString nome;
    QDate dataNascimento;
    int idade = 0;
};

// The exams' SQL, on the exam browse dataset (its current row is the current exam) and the exam
// operation dataset.
class TDExame {
public:
    explicit TDExame(TDMVovaveruze& dm);

    TValoresExame& Valores() { return m_valores; }
    const TValoresExame& Valores() const { return m_valores; }

    // Inserts the held row and links it to its doctor (found by name; 0 when no doctor has the
    // name), both or neither, on the disk when it returns. Returns the new exam's ID. Checks the
    // texts first (ConferirTextos).
    int SaveExame();
    // Raises VzError, naming the column, the text and the widths, when a text of the held row
    // is longer than its column in this database; nothing has been written then.
    void ConferirTextos();
    // Deletes the current exam and its link, both or neither, on the disk when it returns; then
    // lists every exam.
    void DeleteExame();
    // Runs between the deletion's two statements, inside its transaction (the robustness test
    // stops the process there).
    void SetEntreComandosExclusao(std::function<void()> hook) { m_entreComandos = std::move(hook); }
    void UpdateDiagnosticoObs(int idExame, const QStringList& diagnostico,
                              const QStringList& observacao);

    void RefreshExames();
    void SelectExamesPaciente(int idPaciente);
    bool SelectExame(int idExame);
    // LIKE patterns, matched without regard to letter case.
    bool FindByDiagnostico(const QString& padrao);
    bool FindByObservacao(const QString& padrao);
    bool FindByData(const QDate& data);
    bool PacienteSemExames(int idPaciente);
    bool ExistsExameAnterior(int idPaciente, const QString& programa, const QString& olho,
                             const QString& estrategia);
    QStringList GetFileXYZAnterior(int idPaciente, const QString& programa, const QString& olho,
                                   const QString& estrategia);
    QString GetNomePaciente();
    int GetNumFichaPaciente();
    TPacienteDoExame GetPaciente();
    QString GetNomeMedico();
    // The stored diagnosis and observation of the exam with that ID; false when there is none.
    bool LerDiagnosticoObs(int idExame, QStringList& diagnostico, QStringList& observacao);

    TDataSet& Browse() const { return m_browse; }
    void SaveBookmark() { m_bookmark = m_browse.GetBookmark(); }
    TDataSet::TBookmark GetBookmark() const { return m_bookmark; }
    void GotoBookmark(TDataSet::TBookmark bookmark) { m_browse.GotoBookmark(bookmark); }

private:
    bool selectBrowse(const QString& sql, const QString& param, const QVariant& value);
    void bindEarlier(int idPaciente, const QString& programa, const QString& olho,
                     const QString& estrategia);
    void readPaciente();

    TDMVovaveruze& m_dm;
    TDataSet& m_browse;
    TDataSet& m_operation;
    TBPertence m_pertence;
    TValoresExame m_valores;
    TDataSet::TBookmark m_bookmark = -1;
    std::function<void()> m_entreComandos;
};
