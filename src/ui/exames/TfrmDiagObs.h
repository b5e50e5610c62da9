#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QPlainTextEdit;
class TqrRelatorio2;

// The diagnosis and observation of one exam. It edits the two texts it is handed and writes
// them back only on "OK"; closing it any other way leaves them as they were. Its box "Mostrar
// Diagnostico no relatório" puts the diagnosis on the statistical report of the exam being
// printed, and takes it off again when unticked.
class TfrmDiagObs : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 13;

    // relatorio: the report layout of the exam open in the map viewer; nullptr when no exam is
    // being printed (the exam browser), and the box is then unavailable, so that a diagnosis
    // never lands on the report of the next exam opened.
    TfrmDiagObs(QStringList& diagnostico, QStringList& observacao, TqrRelatorio2* relatorio,
                const QString& helpFile, QWidget* parent = nullptr);

    // "&OK": the fields into the two texts.
    void Confirmar();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void mostrarDiagnosticoClick();
    void ajuda();

    QStringList& m_diagnostico;
    QStringList& m_observacao;
    TqrRelatorio2* m_relatorio;
    QString m_helpFile;
    QPlainTextEdit* m_memDiagnostico;
    QPlainTextEdit* m_memObservacao;
    QCheckBox* m_cbDiagnostico;
};
