#pragma once

#include "ui/medidas/TBLentes.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TBIniSettings;

// "Lente Ensaio": the trial lens of both eyes, typed or computed for near from the patient's
// age. The values live in the new-exam dialog's lens calculator, which this dialog creates on
// its first use, so that they reappear when it is opened again for the same exam.
class TLenteEnsaio : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 9;

    // lentes: the new-exam dialog's calculator (empty until the first use).
    TLenteEnsaio(std::unique_ptr<TBLentes>& lentes, const TBIniSettings& settings,
                 QWidget* parent = nullptr);

    // The patient's age, in whole years, for the computation from age.
    void SetIdade(const QString& idade) { m_idade = idade; }

    QString GetEsfOD() const { return valor(TBLentes::EsfOD); }
    QString GetCilOD() const { return valor(TBLentes::CilOD); }
    QString GetEixoOD() const { return valor(TBLentes::EixoOD); }
    QString GetEsfOS() const { return valor(TBLentes::EsfOS); }
    QString GetCilOS() const { return valor(TBLentes::CilOS); }
    QString GetEixoOS() const { return valor(TBLentes::EixoOS); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void montarTela();
    QString valor(TBLentes::Campo campo) const;
    void ok();
    void ajuda();

    std::unique_ptr<TBLentes>& m_lentes;
    const TBIniSettings& m_settings;
    QString m_idade;
    QString m_helpFile;
    bool m_preparado = false;
    QLineEdit* m_campos[TBLentes::NumCampos];
    QRadioButton* m_rbValoresInseridos;
    QRadioButton* m_rbCalcularIdade;
    QCheckBox* m_chkTransporCilindro;
};
