#pragma once

#include <QDialog>
#include <optional>

class CurrentObjects;
class QLineEdit;
class QRadioButton;
class TBPaciente;
class TDBGrid;

// The patient search: by name (as the operator types), record number, birth date or CPF, on
// the patient list that the patient screen shows. A double click chooses a patient and closes.
class TLocalizarPaciente : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 6;

    explicit TLocalizarPaciente(CurrentObjects& objects, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TBPaciente& paciente();
    void digitando();
    void localizar();
    // Whether the search found someone; nothing when the text was refused (and reported).
    std::optional<bool> buscar(const QString& texto);
    void escolher(int linha);
    void ajuda();

    CurrentObjects& m_objects;
    QString m_helpFile;
    QLineEdit* m_txtLocalizar;
    QRadioButton* m_rbNome;
    QRadioButton* m_rbNumFicha;
    QRadioButton* m_rbDataNascimento;
    QRadioButton* m_rbCPF;
    TDBGrid* m_grid;
};
