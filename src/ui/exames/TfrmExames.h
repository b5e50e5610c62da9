#pragma once

#include <QDate>
#include <QDialog>
#include <memory>

class CurrentObjects;
class QLabel;
class QPushButton;
class TBExame;
class TDBGrid;

// The exam browser ("Exames") of one patient: the patient's exams in a grid, and from there a new
// exam, the maps and reports of a stored one, its diagnosis and observation, its deletion, and
// the search over every patient's exams. It keeps no exam data of its own: the grid shows the
// data module's exam list and every read and write goes through the exam object.
//
// The labels always name the patient a new exam is recorded for: the one the browser was opened
// for, or the patient of another patient's exam the operator clicked after a search.
class TfrmExames : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 7;
    // The size the window was drawn for, its least.
    static constexpr int kLargura = 1000, kAltura = 520;
    // The last button's action code (1 new exam, 2 delete, 3 search).
    enum TAcao { Nenhuma = 0, AcaoNovo = 1, AcaoApagar = 2, AcaoLocalizar = 3 };

    explicit TfrmExames(CurrentObjects& objects, QWidget* parent = nullptr);
    ~TfrmExames() override;

    // The patient, as texts from the patient screen's current row: lists the patient's exams,
    // the newest current.
    void Abrir(const QString& idPaciente, const QString& numFicha, const QString& dataNascimento,
               const QString& idade, const QString& nome);

    TBExame& Exame() const { return *m_exame; }
    int IdPaciente() const { return m_idPaciente; }
    int Acao() const { return m_acao; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montarTela();
    void ajustarATela();
    void adotarPaciente(int id, int numFicha, const QString& nome, const QDate& nascimento,
                        int idade);
    // The patient's exams, standing on the newest.
    void listarExames();
    void habilitarBotoes();
    bool haExame() const;
    void linhaEscolhida();
    // Stores the texts when the operator changed them, and returns to the row.
    void gravarDiagObs(int idExame, const QStringList& diagnosticoAntes,
                       const QStringList& observacaoAntes, const QStringList& diagnostico,
                       const QStringList& observacao);

    void novo();
    void apagar();
    void localizar();
    void mapas();
    void diagnosticoObs();

    bool m_ajustada = false;
    void ajuda();

    CurrentObjects& m_objects;
    std::unique_ptr<TBExame> m_exame;
    int m_idPaciente = 0;
    int m_numFicha = 0;
    QString m_nome;
    QDate m_dataNascimento;
    int m_idade = 0;
    // Whose exams the grid lists; 0 after a search across patients.
    int m_idPacienteListado = 0;
    int m_acao = Nenhuma;
    QString m_helpFile;

    QLabel* m_lblNumFicha;
    QLabel* m_lblPaciente;
    TDBGrid* m_grid;
    QPushButton* m_btnNovo;
    QPushButton* m_btnApagar;
    QPushButton* m_btnLocalizar;
    QPushButton* m_btnMapas;
    QPushButton* m_btnDiagObs;
};
