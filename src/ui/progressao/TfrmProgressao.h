#pragma once

#include "analysis/Progression.h"
#include "ui/progressao/ProgressaoPagina.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TDMVovaveruze;

// The progression of one patient's eye and program over the visits: the exams, MD over age
// with its trend line, the points with their slopes and flags, as the printed page shows them.
// The page can be previewed and printed, or saved as a PDF file.
class TfrmProgressao : public QDialog {
    Q_OBJECT
public:
    TfrmProgressao(TDMVovaveruze& dm, int idPaciente, const QString& nome, const QString& olho,
                   const QString& programa, QWidget* parent = nullptr);

    const ProgressionResult& Result() const { return m_result; }

private:
    void Atualizar();
    void btnVisualizarImpressaoClick();
    void btnSalvarPdfClick();

    TDMVovaveruze& m_dm;
    int m_idPaciente;
    ProgressaoCabecalho m_cabecalho;
    ProgressionResult m_result;

    QComboBox *cbOlho, *cbPrograma;
    QLabel *lblTendencia, *imgProgressao;
    QPushButton *btnVisualizarImpressao, *btnSalvarPdf, *btnFechar;
};

// Opens the window modally; the program chosen at first is the exam's when it is Central 30 or
// 24, Central 30 otherwise.
void AbrirProgressao(QWidget* parent, TDMVovaveruze& dm, int idPaciente, const QString& nome,
                     const QString& olho, const QString& programa);
