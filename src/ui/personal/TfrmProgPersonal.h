#pragma once

#include "engine/ProgramaPersonalizado.h"

#include <QDialog>
#include <QImage>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
struct TEstadoExame;

// "Gerenciador de programas personalizados": lists the saved personal programs with a preview,
// searches them by name or description, deletes one, opens the editor for a new one, and on OK
// makes the chosen one the exam's program and opens the exam window.
class TfrmProgPersonal : public QDialog {
    Q_OBJECT
public:
    static constexpr int kLadoPreview = 400;

    // abrirExame shows the exam window for the prepared exam; state is that exam's.
    TfrmProgPersonal(TEstadoExame& state, std::function<void()> abrirExame,
                     QWidget* parent = nullptr);

    const std::vector<TProgr>& Programas() const { return m_programas; }
    const QImage& Preview() const { return m_preview; }

    // Lists the description files again and shows the first program.
    void CarregarLista();
    // Shows program n (below 0: none) and makes it the exam's personal program.
    void MostrarPrograma(int n);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montarTela();
    void desenharFundo(int angulo);
    void localizar();
    void excluir();
    void incluir();
    void ok();
    void selecionar(int n);

    TEstadoExame& m_state;
    std::function<void()> m_abrirExame;
    QString m_pasta;
    std::vector<TProgr> m_programas;
    int m_mostrado = -1;
    QImage m_preview;

    QListWidget* m_lstBoxProgramas;
    QLabel* m_imgPontos;
    QLabel* m_lblNome;
    QLabel* m_lblDescricao;
    QLabel* m_lblTipo;
    QLabel* m_lblIgnorados;
    QLineEdit* m_edtTxtLocalizar;
    QPushButton* m_btnExcluir;
    QPushButton* m_btnOk;
};
