#include "cli/CliDatabase.h"

#include "core/VzError.h"
#include "records/DatabaseLocation.h"

#include "core/MessageService.h"

#include <QDir>

namespace {

// Keeps the message box of a refused connection, to report it as the command's one error line.
class Collector : public MessageService {
public:
    Answer show(const QString& text, const QString&, Buttons, Icon) override {
        texts << text;
        return Answer::Ok;
    }
    QStringList texts;
};

} // namespace

QString CliDatabase::Location(const QString& path) {
    return DatabaseLocation::Parse(path, QDir::currentPath()).ConnectionString();
}

CliDatabase::CliDatabase(const QString& path) {
    const QString location = Location(path);
    Collector collector;
    int result = 0;
    {
        MessageServiceScope scope(collector);
        result = m_dm.ConnectDatabase(location);
    }
    switch (result) {
    case TDMVovaveruze::Conectado:
        return;
    case TDMVovaveruze::ArquivoInexistente:
        throw VzError(QStringLiteral("Banco de dados não encontrado: %1").arg(location));
    case TDMVovaveruze::SenhaRecusada:
        throw VzError(QStringLiteral("%1 (%2)").arg(collector.texts.join(' '), location));
    default:
        throw VzError(QStringLiteral("O banco de dados %1 não tem as tabelas esperadas %2")
                          .arg(location, m_dm.UpgradeFailure())
                          .trimmed());
    }
}
