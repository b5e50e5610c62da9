#include "records/TBDadosClinica.h"

#include "core/VzError.h"
#include "records/BmpImage.h"
#include "records/TDataSet.h"

#include <QImageReader>

TBDadosClinica::TBDadosClinica(TDMVovaveruze& dm) : m_dados(dm) {}

QString TBDadosClinica::GetNome() const {
    return m_dados.Dados().AsString("NOME");
}

QString TBDadosClinica::GetEndereco() const {
    return m_dados.Dados().AsString("ENDERECO");
}

QString TBDadosClinica::GetTelefone() const {
    return m_dados.Dados().AsString("TELEFONE");
}

QString TBDadosClinica::GetCidadeEstado() const {
    return m_dados.Dados().AsString("CIDADEESTADO");
}

QByteArray TBDadosClinica::GetLogoStream() const {
    return m_dados.Dados().AsBytes("LOGOCLINICA");
}

QImage TBDadosClinica::GetLogo() const {
    return BmpImage::Decode(GetLogoStream());
}

void TBDadosClinica::gravar(bool inserir, const QString& nome, const QString& endereco,
                            const QImage& logo, const QString& cidadeEstado,
                            const QString& telefone) {
    const QList<std::pair<QString, QString>> textos = {
        {QStringLiteral("nome"), nome},
        {QStringLiteral("endereço"), endereco},
        {QStringLiteral("telefone"), telefone},
        {QStringLiteral("cidade/estado"), cidadeEstado}};
    for (const auto& [campo, texto] : textos) {
        if (texto.size() > kMaxTexto)
            throw VzError(QStringLiteral("O campo %1 da clínica deve ter no máximo %2 caracteres")
                              .arg(campo)
                              .arg(kMaxTexto));
    }
    m_dados.Gravar(inserir, nome, endereco, telefone, cidadeEstado, BmpImage::Encode32(logo));
}

void TBDadosClinica::InsertDadosClinica(const QString& nome, const QString& endereco,
                                        const QImage& logo, const QString& cidadeEstado,
                                        const QString& telefone) {
    gravar(true, nome, endereco, logo, cidadeEstado, telefone);
}

void TBDadosClinica::UpdateDadosClinica(const QString& nome, const QString& endereco,
                                        const QImage& logo, const QString& cidadeEstado,
                                        const QString& telefone) {
    gravar(false, nome, endereco, logo, cidadeEstado, telefone);
}

QImage TBDadosClinica::LoadPicture(const QString& path) {
    QImageReader reader(path);
    QImage image = reader.read();
    if (image.isNull())
        throw VzError(
            QStringLiteral("Não foi possível ler a imagem %1: %2").arg(path, reader.errorString()));
    return image;
}
