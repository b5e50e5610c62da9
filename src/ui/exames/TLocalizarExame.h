#pragma once

#include <QDialog>

class CurrentObjects;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TBExame;
class TDBGrid;

// "Localiza Exame": the exams of every patient by date, or by a piece of the diagnosis or of the
// observation, shown on the exam list that the exam browser shares. Closed after a successful
// search, it names the exam then chosen and its patient.
class TLocalizarExame : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 7;
    enum TPor { PorData, PorDiagnostico, PorObservacao };

    TLocalizarExame(CurrentObjects& objects, TBExame& exame, QWidget* parent = nullptr);

    // Whether "Localizar Agora" is offered for a text: a date is typed with digits and "/" only;
    // the texts may be anything, also nothing.
    static bool PodeLocalizar(TPor por, const QString& texto);

    // After the dialog closed: whether the last search found exams, and the exam that was
    // current in its list then, with its patient.
    bool Achou() const { return m_achou; }
    int IdPacienteAchado() const { return m_idPaciente; }
    int IdExameAchado() const { return m_idExame; }

    // "&Localizar Agora".
    void LocalizarAgora();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    TPor por() const;
    void atualizarBotao();
    bool buscar(const QString& texto);
    void ajuda();

    CurrentObjects& m_objects;
    TBExame& m_exame;
    QString m_helpFile;
    bool m_achou = false;
    int m_idPaciente = 0;
    int m_idExame = 0;

    QRadioButton* m_rbData;
    QRadioButton* m_rbDiagnostico;
    QRadioButton* m_rbObservacao;
    QLineEdit* m_txtLocalizar;
    QPushButton* m_btnLocalizarAgora;
    TDBGrid* m_grid;
};
