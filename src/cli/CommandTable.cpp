#include "cli/CommandTable.h"

#include "core/Convert.h"

namespace {

QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

CommandArgs::CommandArgs(const QStringList& arguments, const QStringList& valueOptions,
                         const QStringList& flags) {
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (!a.startsWith(QLatin1String("--"))) {
            m_positional << a;
            continue;
        }
        QString name = a;
        QString value;
        bool inlineValue = false;
        const int eq = a.indexOf(QLatin1Char('='));
        if (eq > 0) {
            name = a.left(eq);
            value = a.mid(eq + 1);
            inlineValue = true;
        }
        if (flags.contains(name) && !inlineValue) {
            m_flags.insert(name);
        } else if (valueOptions.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= arguments.size())
                    throw UsageError(QStringLiteral("falta o valor de %1").arg(name));
                value = arguments[++i];
            }
            m_values.insert(name, value);
        } else {
            throw UsageError(QStringLiteral("opção desconhecida: %1").arg(a));
        }
    }
}

QString CommandArgs::Value(const QString& option) const {
    const auto it = m_values.constFind(option);
    if (it == m_values.constEnd())
        throw UsageError(QStringLiteral("falta a opção %1").arg(option));
    return it.value();
}

QString CommandArgs::Value(const QString& option, const QString& fallback) const {
    return m_values.value(option, fallback);
}

int CommandArgs::Integer(const QString& option) const {
    const QString text = Value(option);
    int value = 0;
    if (!TryStrToInt(text, value))
        throw UsageError(QStringLiteral("%1 deve ser um número inteiro: '%2'").arg(option, text));
    return value;
}

const QStringList& CommandArgs::Positional(int count) const {
    if (m_positional.size() != count)
        throw UsageError(count == 0
                             ? QStringLiteral("argumento a mais: %1").arg(m_positional.first())
                             : QStringLiteral("esperado(s) %1 argumento(s)").arg(count));
    return m_positional;
}

void CommandTable::Add(Command command) {
    m_commands.append(std::move(command));
}

const CommandTable::Command* CommandTable::find(const QStringList& arguments, int& words) const {
    const Command* best = nullptr;
    words = 0;
    for (const Command& c : m_commands) {
        const QStringList w = c.name.split(QLatin1Char(' '));
        if (w.size() > arguments.size() || w.size() <= words)
            continue;
        if (arguments.mid(0, w.size()) == w) {
            best = &c;
            words = int(w.size());
        }
    }
    return best;
}

QString CommandTable::Help() const {
    QString text = QStringLiteral("Uso: vz800-cli [--home PASTA] COMANDO ...\n"
                                  "     vz800-cli --version\n\nComandos:\n");
    for (const Command& c : m_commands)
        text += QStringLiteral("  %1 %2\n      %3\n").arg(c.name, c.usage, c.description);
    return text;
}

int CommandTable::Run(const QStringList& arguments, QTextStream& out, QTextStream& err) const {
    if (arguments.isEmpty() || arguments.first() == QLatin1String("help") ||
        arguments.first() == QLatin1String("--help")) {
        (arguments.isEmpty() ? err : out) << Help();
        return arguments.isEmpty() ? 2 : 0;
    }
    int words = 0;
    const Command* command = find(arguments, words);
    try {
        if (!command)
            throw UsageError(
                QStringLiteral("comando desconhecido: %1 (vz800-cli help lista os comandos)")
                    .arg(arguments.mid(0, 2).join(QLatin1Char(' '))));
        const CommandArgs args(arguments.mid(words), command->valueOptions, command->flags);
        return command->run(args, out);
    } catch (const UsageError& e) {
        out.flush();
        err << "vz800-cli: " << oneLine(e.message()) << Qt::endl;
        return 2;
    } catch (const VzError& e) {
        out.flush();
        err << "vz800-cli: " << oneLine(e.message()) << Qt::endl;
        return 1;
    }
}
