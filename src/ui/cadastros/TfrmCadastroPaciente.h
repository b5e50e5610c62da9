#pragma once

#include <QDialog>
#include <QHash>
#include <memory>

class BarraCadastro;
class CurrentObjects;
class QLabel;
class QLineEdit;
class TBPaciente;
class TDBGrid;

// The patient register: the patient list in a grid, the current patient in the edit fields,
// and the buttons that add, edit, delete, search and open the patient's exams.
class TfrmCadastroPaciente : public QDialog {
    Q_OBJECT
public:
    enum TModo {
        Navegando = 0,
        NovoPaciente = 1,
        Editando = 2,
        Apagando = 3,
        NavegandoAposGravar = 4,
        Localizando = 5
    };
    // Which field check refused the last save.
    enum TCampo { CampoNumFicha = 0, CampoNome = 1, CampoDataNascimento = 2, CampoCPF = 3 };
    static constexpr int kTopicoAjuda = 6;

    // Brings every patient's age up to date once a day (SYSTEM DataUltimoAcesso remembers the
    // day).
    explicit TfrmCadastroPaciente(CurrentObjects& objects, QWidget* parent = nullptr);
    ~TfrmCadastroPaciente() override;

    TModo Modo() const { return m_modo; }
    // Sets the mode and, for the modes that have one, its layout.
    void SetModo(TModo modo);

protected:
    void showEvent(QShowEvent* event) override;
    // Esc, the close box and "Fechar": a patient being typed is discarded only on the
    // operator's word.
    void reject() override;

private:
    void montarTela();
    void copiarLinha();
    void limparCampos();
    // The current patient into the fields, or empty fields when the list is empty.
    void mostrarAtual();
    void focoNoCampo(int campo);
    bool recusarCampo(TCampo campo, const QString& mensagem);
    bool fichaLivre(TBPaciente& paciente, int numFicha, const QString& digitada);
    void gravarNovo(TBPaciente& paciente);
    void gravarEdicao(TBPaciente& paciente, bool fichaMudou);
    void mostrarGravado(TBPaciente& paciente, int id);
    bool descartarDigitacao();
    void atualizarIdadesDoDia();
    TBPaciente& paciente();

    void novo();
    void editar();
    void apagar();
    void atualizar();
    void localizar();
    void cancelar();
    void fechar();
    void ajuda();
    void exames();
    void ordenarPor(const QString& campo);

    CurrentObjects& m_objects;
    TModo m_modo = Navegando;
    QString m_numFichaAntes;
    int m_idEditado = 0;
    int m_campoInvalido = -1;
    QHash<QString, QString> m_direcao;
    QString m_helpFile;

    QLineEdit* m_txtNumFicha;
    QLineEdit* m_txtNome;
    QLineEdit* m_txtDataNascimento;
    QLineEdit* m_txtCPF;
    QLabel* m_lblIdade;
    TDBGrid* m_grid;
    std::unique_ptr<BarraCadastro> m_barra;
};
