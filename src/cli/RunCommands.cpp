#include "cli/RunCommands.h"

#include "cli/CliDatabase.h"
#include "cli/CliMessageService.h"
#include "cli/CommandTable.h"
#include "cli/ExamSession.h"
#include "cli/NewExam.h"
#include "cli/NoticeTally.h"
#include "engine/ExamRun.h"
#include "engine/RunRandom.h"
#include "engine/RunSettings.h"
#include "engine/SystemSerialPort.h"
#include "records/TDNormalRef.h"
#include "settings/SettingsRange.h"
#include "settings/TBIniSettings.h"
#include "setup/RunIndexCalculator.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A device path typed in the shell is the shell's; a bare device name stays as it is, and no
// --port at all means the settings' line.
QString portFrom(const CommandArgs& args, const TBIniSettings& settings) {
    if (!args.Has("--port"))
        return SettingsRange::Text(settings, TBIniSettings::SerialPort,
                                   QStringLiteral("o dispositivo serial do perímetro"));
    const QString port = args.Value("--port");
    return port.contains('/') ? QDir::current().absoluteFilePath(port) : port;
}

std::uint64_t seedFrom(const CommandArgs& args) {
    if (!args.Has("--seed"))
        return RunRandom::FreshSeed();
    bool ok = false;
    const qulonglong seed = args.Value("--seed").toULongLong(&ok);
    if (!ok)
        throw UsageError(QStringLiteral("--seed: \"%1\" não é um número inteiro não negativo")
                             .arg(args.Value("--seed")));
    return seed;
}

QString index(double value) {
    return QString::number(value, 'f', 2);
}

void printText(const ExamSession& s, QTextStream& out) {
    const TExame& e = s.state.exame;
    out << "Exame " << s.examId << " salvo.\n";
    out << "Pontos:\n";
    for (const QString& line : s.dados.GetResultado())
        out << "  " << line << '\n';
    out << "MD: " << index(e.md) << "  PSD: " << index(e.psd) << "  SF: " << index(e.sf)
        << "  CPSD: " << index(e.cpsd) << '\n';
    out << "Perda de Fixação: " << s.dados.GetPf() << "  Falso Positivo: " << s.dados.GetFp()
        << "  Falso Negativo: " << s.dados.GetFn() << '\n';
    out << "Limiar Foveal: " << s.dados.GetLimiarFovealTexto() << '\n';
    out << "Nº de Projeções: " << s.dados.GetTotalPontos() << '\n';
    out << "Duração: " << s.dados.GetDuracao().toString(QStringLiteral("h:mm:ss")) << '\n';
}

void printJson(const ExamSession& s, QTextStream& out) {
    const TExame& e = s.state.exame;
    QJsonObject o;
    o.insert("exam_id", s.examId);
    o.insert("points", QJsonArray::fromStringList(s.dados.GetResultado()));
    o.insert("md", e.md);
    o.insert("psd", e.psd);
    o.insert("sf", e.sf);
    o.insert("cpsd", e.cpsd);
    o.insert("pf", s.dados.GetPf());
    o.insert("fp", s.dados.GetFp());
    o.insert("fn", s.dados.GetFn());
    o.insert("foveal", s.dados.GetLimiarFovealTexto());
    o.insert("presentations", s.dados.GetTotalPontos());
    o.insert("duration", s.dados.GetDuracao().toString(QStringLiteral("h:mm:ss")));
    out << QJsonDocument(o).toJson(QJsonDocument::Indented);
}

int examRun(const CommandArgs& args, QTextStream& out) {
    args.Positional(0);
    CliDatabase db(args.Value("--db"));
    TBIniSettings settings;
    settings.LoadSettings();
    RunSettings::Check(settings);

    NewExam exam = NewExam::For(db.dm(), args.Integer("--patient"), args.Value("--doctor"));
    exam.programa = args.Value("--program");
    exam.estrategia = args.Value("--strategy");
    exam.olho = args.Value("--eye");
    exam.limiarFoveal = args.Value("--foveal", {});
    exam.flutuacao = args.Value("--fluctuation", {});
    exam.monitoramento = args.Value("--monitoring", {});
    exam.alvoFixacao = args.Value("--target", {});
    exam.tamEstimulo = args.Value("--size", {});
    exam.corEstimulo = args.Value("--colour", {});
    exam.FetchEarlierExam(db.dm(), settings);

    ExamSession::Options options;
    options.seed = seedFrom(args);
    options.cancelAfter = args.Has("--cancel-after") ? args.Integer("--cancel-after") : 0;
    if (options.cancelAfter < 0)
        throw UsageError(QStringLiteral("--cancel-after: o número de estímulos não pode ser "
                                        "negativo"));
    // The run's notices are reported once it is over, each once with its count: a failure is
    // the command's one line.
    NoticeTally notices;
    options.messages = [&notices](const QString& text, const QString& caption,
                                  MessageService::Answer) { notices.Add(caption, text); };
    options.cancelOnTermination = true;

    SystemSerialPort port;
    RunIndexCalculator indices([&db] { return std::make_unique<TDNormalRef>(db.dm()); });
    const std::unique_ptr<ExamSession> session =
        ExamSession::Run(settings, exam, port, portFrom(args, settings), &indices, options);
    switch (session->outcome) {
    case HeadlessExam::Outcome::Completed:
        session->Save(db.dm(), exam);
        for (const NoticeTally::Notice& n : notices.Notices())
            CliMessageService::Print(NoticeTally::Line(n), n.caption);
        break;
    case HeadlessExam::Outcome::Cancelled:
        throw VzError(QStringLiteral("Exame cancelado pelo operador; nada foi salvo."));
    case HeadlessExam::Outcome::CancelledByPatient:
        throw VzError(QStringLiteral("Exame cancelado pelo paciente; nada foi salvo."));
    case HeadlessExam::Outcome::Terminated:
        throw VzError(QStringLiteral("Exame cancelado por um sinal de término; nada foi salvo."));
    case HeadlessExam::Outcome::Failed:
        throw VzError(session->error + QStringLiteral(" Nada foi salvo."));
    }
    if (args.Flag("--json"))
        printJson(*session, out);
    else
        printText(*session, out);
    out.flush();
    return 0;
}

} // namespace

void AddRunCommands(CommandTable& table) {
    table.Add({"exam run",
               "--db CAMINHO --port DISPOSITIVO --patient ID --doctor NOME --program TEXTO "
               "--strategy TEXTO --eye TEXTO [--foveal Ligado|Desligado] "
               "[--fluctuation Ligado|Desligado] [--monitoring TEXTO] [--target TEXTO] "
               "[--size TEXTO] [--colour TEXTO] [--seed N] [--cancel-after K] [--json]",
               "faz um exame completo no perímetro da porta e o salva",
               {"--db", "--port", "--patient", "--doctor", "--program", "--strategy", "--eye",
                "--foveal", "--fluctuation", "--monitoring", "--target", "--size", "--colour",
                "--seed", "--cancel-after"},
               {"--json"},
               examRun});
}
