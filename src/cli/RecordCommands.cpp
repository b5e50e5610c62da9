#include "cli/RecordCommands.h"

#include "cli/CliDatabase.h"
#include "cli/CommandTable.h"
#include "cli/DemoHistory.h"
#include "core/AppHome.h"
#include "records/CamposCadastro.h"
#include "records/DatabaseCreator.h"
#include "records/TBExame.h"
#include "records/TBMedico.h"
#include "records/TBPaciente.h"
#include "records/TextLines.h"
#include "settings/TBIniSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

int initDb(const CommandArgs& args, QTextStream& out) {
    const QString path = CliDatabase::Location(args.Positional(1).first());
    // A new database starts a working home: the settings, programs and norms it lacks.
    if (QDir(AppHome::path()) != QDir(AppHome::shippedDataFolder()))
        AppHome::populate(AppHome::path(), AppHome::shippedDataFolder());
    const bool demo = args.Flag("--demo");
    TBIniSettings settings;
    if (demo) {
        // Whatever the demonstration needs is tried before the database is made, so that a bad
        // setting leaves no half-made database behind to refuse the next try.
        if (!QFileInfo::exists(AppHome::file(QStringLiteral("VZ800.ini"))))
            throw VzError(QStringLiteral("A demonstração não pode ser feita: falta o arquivo de "
                                         "configurações %1")
                              .arg(AppHome::file(QStringLiteral("VZ800.ini"))));
        settings.LoadSettings();
        DemoHistory::Check(settings);
    }
    DatabaseCreator::CreateDatabase(path, args.Value("--norms", {}));
    out << path << Qt::endl;
    if (demo) {
        try {
            CliDatabase db(path);
            DemoHistory::Fill(db.dm(), settings, out);
        } catch (const VzError&) {
            // A demonstration that fails half-way takes its database with it.
            DatabaseCreator::DropDatabase(path);
            throw;
        }
    }
    return 0;
}

int patientAdd(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    CliDatabase db(args.Value("--db"));
    TBPaciente paciente(db.dm());
    const QString ficha = args.Value("--ficha");
    // The patient screen's own checks and messages, in its order.
    if (const auto recusa = CamposCadastro::ConferirPaciente(
            ficha, args.Value("--nome"), args.Value("--nascimento"), args.Value("--cpf")))
        throw VzError(recusa->mensagem);
    if (!paciente.ValidatePaciente(ficha, QStringLiteral("1"), args.Value("--nome"),
                                   args.Value("--cpf"), args.Value("--nascimento")))
        throw VzError(
            QStringLiteral("Dados incorretos do paciente: %1").arg(paciente.MotivoRecusa()));
    if (!paciente.NumFichaLivre(paciente.GetNumFichaValidada()))
        throw VzError(QStringLiteral("Já existe paciente com ficha: %1").arg(ficha));
    out << paciente.SaveNewPaciente() << Qt::endl;
    return 0;
}

int doctorAdd(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    CliDatabase db(args.Value("--db"));
    TBMedico medico(db.dm());
    if (!medico.ValidateMedico(args.Value("--nome"), args.Value("--crm", {})))
        throw VzError(medico.MotivoRecusa());
    out << medico.SaveNewMedico() << Qt::endl;
    return 0;
}

int examList(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    CliDatabase db(args.Value("--db"));
    TBExame exame(db.dm());
    if (args.Has("--patient"))
        exame.SelectExamesPaciente(args.Integer("--patient"));
    else
        exame.RefreshExames();
    out << "ID\tIDPACIENTE\tDATA\tHORA\tPROGRAMA\tESTRATEGIA\tOLHO\n";
    for (TDataSet& q = db.dm().IBQueryExame; !q.Eof(); q.Next()) {
        out << q.AsInteger("ID") << '\t' << q.AsInteger("IDPACIENTE") << '\t' << q.AsString("DATA")
            << '\t' << q.AsString("HORA") << '\t' << q.AsString("PROGRAMA") << '\t'
            << q.AsString("ESTRATEGIA") << '\t' << q.AsString("OLHO") << '\n';
    }
    out.flush();
    return 0;
}

bool isLinesColumn(const QString& column) {
    return column == QLatin1String("FILEXYZ");
}

QJsonValue jsonValue(const TDataSet& row, const QString& column) {
    const QVariant v = row.FieldValue(column);
    if (v.isNull())
        return QJsonValue::Null;
    if (isLinesColumn(column))
        return QJsonArray::fromStringList(TextLines::Split(row.AsString(column)));
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    default:
        return row.AsString(column);
    }
}

int examShow(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    CliDatabase db(args.Value("--db"));
    TBExame exame(db.dm());
    const int id = args.Integer("--exam");
    if (!exame.SelectExame(id))
        throw VzError(QStringLiteral("Exame %1 não encontrado").arg(id));
    const TDataSet& row = db.dm().IBQueryExame;
    if (args.Flag("--json")) {
        QJsonObject object;
        for (const QString& column : row.FieldNames())
            object.insert(column, jsonValue(row, column));
        out << QJsonDocument(object).toJson(QJsonDocument::Indented);
        out.flush();
        return 0;
    }
    for (const QString& column : row.FieldNames()) {
        if (isLinesColumn(column)) {
            out << column << ":\n";
            for (const QString& line : TextLines::Split(row.AsString(column)))
                out << "    " << line << '\n';
        } else {
            out << column << ": " << row.AsString(column).replace("\r\n", "\n    ") << '\n';
        }
    }
    out.flush();
    return 0;
}

} // namespace

void AddRecordCommands(CommandTable& table) {
    table.Add({"init-db",
               "CAMINHO [--norms ARQUIVO] [--demo]",
               "cria um banco de dados novo (tabelas, procedimentos e normas por idade); --demo "
               "acrescenta médicos, pacientes e exames de demonstração",
               {"--norms"},
               {"--demo"},
               initDb});
    table.Add({"patient add",
               "--db CAMINHO --nome TEXTO --nascimento dd/mm/aaaa --cpf TEXTO --ficha N",
               "cadastra um paciente e mostra seu ID",
               {"--db", "--nome", "--nascimento", "--cpf", "--ficha"},
               {},
               patientAdd});
    table.Add({"doctor add",
               "--db CAMINHO --nome TEXTO [--crm TEXTO]",
               "cadastra um médico e mostra seu ID",
               {"--db", "--nome", "--crm"},
               {},
               doctorAdd});
    table.Add({"exam list",
               "--db CAMINHO [--patient ID]",
               "lista os exames (de um paciente)",
               {"--db", "--patient"},
               {},
               examList});
    table.Add({"exam show",
               "--db CAMINHO --exam ID [--json]",
               "mostra todas as colunas de um exame",
               {"--db", "--exam"},
               {"--json"},
               examShow});
}
