#pragma once

#include "ui/personal/TPointImage.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolButton;
class TImagemPontos;

// "Novo programa personalizado": the operator lays a cartesian or polar grid over the picture
// of the field, adds and removes points with the mouse, then ("Próximo passo") picks one
// initial point per quadrant, names the program and saves it as its two files. Every opening
// starts from an empty program.
class TfrmNovoProgPersonal : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNovoProgPersonal(QWidget* parent = nullptr);

    TPointImage& Imagem() { return m_imagem; }
    int Passo() const { return m_passo; }
    // The description file written by the last save; empty until then.
    const QString& ArquivoSalvo() const { return m_arquivoSalvo; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montarTela();
    void aplicarTipo();
    void campoEditado(QLineEdit* campo);
    void travar(QToolButton* trava, QLineEdit* de, QLineEdit* para);
    void limpar();
    void gerarGrid();
    void clicar(QPoint pixel);
    void proximoOuSalvar();
    void proximoPasso();
    void salvar();
    void mostrarTotal();
    bool polar() const;
    int anguloSelecionado() const;

    TPointImage m_imagem;
    int m_passo = 0;
    QString m_arquivoSalvo;

    QGroupBox* m_rgTipo;
    QRadioButton* m_rbCartesiano;
    QRadioButton* m_rbPolar;
    QLineEdit* m_edtDistX;
    QLineEdit* m_edtDistY;
    QLineEdit* m_edtEspH2;
    QLineEdit* m_edtEspV2;
    QLineEdit* m_edtAngMax2;
    QLineEdit* m_edtDist3;
    QLineEdit* m_edtAng3;
    QLineEdit* m_edtAngMax3;
    QToolButton* m_btnLockDist2;
    QToolButton* m_btnLockEsp2;
    QGroupBox* m_gbCartesiano;
    QGroupBox* m_gbPolar;
    QCheckBox* m_chkPrAuto;
    QPushButton* m_btnLimpar;
    QPushButton* m_btnGerarGrid;
    QPushButton* m_btnProximo;
    QLabel* m_lblNome;
    QLabel* m_lblDescricao;
    QLineEdit* m_edtNome;
    QLineEdit* m_edtDescricao;
    QStatusBar* m_statusBar;
    QLabel* m_lblTotal;
    TImagemPontos* m_imgPontos;
};
