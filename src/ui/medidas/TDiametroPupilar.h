#pragma once

#include <QDialog>

class QLineEdit;
class TBIniSettings;

// "Diâmetro Pupilar": the pupil diameter of both eyes, in millimetres, both above zero.
class TDiametroPupilar : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 10;

    explicit TDiametroPupilar(const TBIniSettings& settings, QWidget* parent = nullptr);

    // The accepted texts, as typed (empty until the dialog ends with OK).
    QString GetDiametroOD() const { return m_od; }
    QString GetDiametroOS() const { return m_os; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ok();
    void ajuda();

    const TBIniSettings& m_settings;
    QString m_helpFile;
    QLineEdit* m_txtDiametroOD;
    QLineEdit* m_txtDiametroOS;
    QString m_od;
    QString m_os;
};
