#pragma once

#include <QDialog>
#include <memory>

class BarraCadastro;
class CurrentObjects;
class QLineEdit;
class TBMedico;
class TDBGrid;

// The doctor register: the doctors in a grid, the current one in the two edit fields.
class TfrmCadastroMedico : public QDialog {
    Q_OBJECT
public:
    enum TModo {
        Navegando = 0,
        NovoMedico = 1,
        Editando = 2,
        Apagando = 3,
        NavegandoAposGravar = 4
    };
    static constexpr int kTopicoAjuda = 14;

    explicit TfrmCadastroMedico(CurrentObjects& objects, QWidget* parent = nullptr);
    ~TfrmCadastroMedico() override;

    TModo Modo() const { return m_modo; }
    void SetModo(TModo modo);

protected:
    void showEvent(QShowEvent* event) override;
    // Esc, the close box and "Fechar": a doctor being typed is discarded only on the
    // operator's word.
    void reject() override;

private:
    void montarTela();
    TBMedico& medico();
    bool temMedico();
    void copiarLinha();
    void limparCampos();
    void mostrarAtual();
    bool descartarDigitacao();

    void novo();
    void editar();
    void apagar();
    void atualizar();
    void cancelar();
    void fechar();
    void ajuda();

    CurrentObjects& m_objects;
    TModo m_modo = Navegando;
    int m_idEditado = 0;
    QString m_helpFile;
    QLineEdit* m_txtNome;
    QLineEdit* m_txtCRM;
    TDBGrid* m_grid;
    std::unique_ptr<BarraCadastro> m_barra;
};
