#pragma once

#include "records/TDDadosClinica.h"

#include <QByteArray>
#include <QImage>
#include <QString>

class TDMVovaveruze;

// The clinic's letterhead for the reports and the tools window: name, address, telephone,
// city/state and logo. Saving is on the disk when it returns.
class TBDadosClinica {
public:
    static constexpr int kMaxTexto = 40;

    explicit TBDadosClinica(TDMVovaveruze& dm);

    void SelectDadosClinica() { m_dados.SelectDadosClinica(); }
    // Empty texts, and a null logo, without a clinic row.
    QString GetNome() const;
    QString GetEndereco() const;
    QString GetTelefone() const;
    QString GetCidadeEstado() const;
    // Raises VzError when the stored logo is not a picture.
    QImage GetLogo() const;
    QByteArray GetLogoStream() const;

    bool ExistsDadosClinica() { return m_dados.ExistsDadosClinica(); }
    // The logo is stored as a 32-bit BMP whatever it was read from. A text longer than 40
    // characters raises VzError and nothing is written.
    void InsertDadosClinica(const QString& nome, const QString& endereco, const QImage& logo,
                            const QString& cidadeEstado, const QString& telefone);
    void UpdateDadosClinica(const QString& nome, const QString& endereco, const QImage& logo,
                            const QString& cidadeEstado, const QString& telefone);

    // A picture file (BMP, JPEG or PNG) as a logo. Raises VzError when it cannot be read.
    static QImage LoadPicture(const QString& path);

private:
    void gravar(bool inserir, const QString& nome, const QString& endereco, const QImage& logo,
                const QString& cidadeEstado, const QString& telefone);

    TDDadosClinica m_dados;
};
