#pragma once

#include "setup/TEscolhasNovoExame.h"
#include "setup/TNDataObject.h"

#include <QDialog>
#include <array>
#include <memory>

class CurrentObjects;
class QComboBox;
class QLabel;
class QPushButton;
class TBLentes;
class TDataObject;
struct TEstadoExame;

// "Parâmetros do Exame": who is responsible for the exam, which eye, program and strategy, how
// fixation is watched, the fixation target, the foveal threshold and the fluctuation, the
// stimulus, and optionally the trial lens, the pupils and the acuities. Its OK opens the exam
// window for these choices; when that window closes the dialog is still there with all of them,
// for another exam (the other eye).
class TNovoExame : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 8;

    explicit TNovoExame(CurrentObjects& objects, QWidget* parent = nullptr);
    ~TNovoExame() override;

    // The patient the exam is for, as the caller's patient row has it, and the responsible
    // doctor to propose (empty: the operator chooses).
    void Abrir(int idPaciente, int numFicha, const QString& dataNascimento, const QString& idade,
               const QString& nomePaciente, const QString& responsavel = QString());
    // The doctors' names into the responsible list, in the order of the doctor list.
    void CarregarResponsaveis();

    // What the dialog holds: the patient, the choices and the measurements as entered.
    const TNDataObject& Dados() const { return m_dados; }
    // What the last exam opened from here was prepared from (the tested eye's measurements
    // never entered read "0" there).
    const TNDataObject& UltimoPreparado() const { return m_preparado; }
    // The ID of the last exam saved from this dialog's exam windows; 0 while there is none.
    int UltimoExameSalvo() const { return m_ultimoSalvo; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    using Lista = TEscolhasNovoExame::Lista;
    static constexpr int NumListas = TEscolhasNovoExame::NumListas;

    void montarTela();
    QWidget* montarMedidas();
    void preencherListas();
    void selecionarPadroes();
    void limparMedidas();
    // The list as the choices hold it: its entry and whether it is locked.
    void mostrar(Lista lista);
    // The operator's choice, handed to the choices.
    void escolhido(Lista lista, int indice);
    void lenteEnsaio();
    void diametroPupilar();
    void acuidadeVisual();
    void ok();
    void abrirExame(std::unique_ptr<TEstadoExame> state, std::unique_ptr<TDataObject> dados);
    void ajuda();
    void coletar();

    CurrentObjects& m_objects;
    // The lists' choices and the rules between them; the lists only show them.
    TEscolhasNovoExame m_escolhas;
    TNDataObject m_dados;
    TNDataObject m_preparado;
    int m_numFicha = 0;
    QString m_responsavelProposto;
    std::unique_ptr<TBLentes> m_lentes;
    QString m_helpFile;
    int m_ultimoSalvo = 0;

    QComboBox* m_cbNomeResponsavel;
    std::array<QComboBox*, NumListas> m_listas{};
    std::array<QLabel*, 6> m_lblLente{};
    QLabel* m_lblDiametroPupilarOD;
    QLabel* m_lblDiametroPupilarOS;
    QLabel* m_lblAcuidadeVisualOD;
    QLabel* m_lblAcuidadeVisualOS;
    QPushButton* m_btnOk;
};
