#pragma once

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class TBAcuidadeVisual;
class TBIniSettings;

// "Acuidade Visual": the visual acuity of both eyes, chosen from the usual Snellen fractions
// or typed into the free last item of each group.
class TAcuidadeVisual : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTopicoAjuda = 11;
    // The group's items; the last one is free, its caption is the field's text.
    static const QStringList& Itens();

    // acuidade: a fresh object of the new-exam dialog, filled on OK.
    TAcuidadeVisual(TBAcuidadeVisual& acuidade, const TBIniSettings& settings,
                    QWidget* parent = nullptr);

    QString GetAcuidadeOD() const;
    QString GetAcuidadeOS() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Olho {
        QGroupBox* grupo;
        QButtonGroup* itens;
        QRadioButton* livre;
        QLineEdit* campo;
    };
    Olho montarOlho(const QString& titulo, const char* grupo, const char* campo);
    static QString escolhido(const Olho& olho);
    void ok();
    void ajuda();

    TBAcuidadeVisual& m_acuidade;
    const TBIniSettings& m_settings;
    QString m_helpFile;
    Olho m_od;
    Olho m_os;
};
