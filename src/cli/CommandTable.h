#pragma once

#include "core/VzError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// A wrong command line: the message says what is wrong; the exit status is 2.
class UsageError : public VzError {
public:
    using VzError::VzError;
};

// The options and plain arguments of one command: "--name value" options and "--flag" flags,
// each declared by the command; anything else that starts with "--" is refused.
class CommandArgs {
public:
    CommandArgs(const QStringList& arguments, const QStringList& valueOptions,
                const QStringList& flags);

    bool Has(const QString& option) const { return m_values.contains(option); }
    bool Flag(const QString& flag) const { return m_flags.contains(flag); }
    // Raises UsageError when the option is missing.
    QString Value(const QString& option) const;
    QString Value(const QString& option, const QString& fallback) const;
    // A whole number; raises UsageError otherwise.
    int Integer(const QString& option) const;
    // Exactly count plain arguments, or UsageError.
    const QStringList& Positional(int count) const;

private:
    QHash<QString, QString> m_values;
    QSet<QString> m_flags;
    QStringList m_positional;
};

// The commands of vz800-cli. Each is one or more words ("init-db", "exam list"); each command
// file (*Commands.cpp) adds its own through its Add...Commands function.
class CommandTable {
public:
    struct Command {
        QString name;  // the words, separated by single blanks
        QString usage; // what follows the words, for the help text
        QString description;
        QStringList valueOptions;
        QStringList flags;
        // Returns the exit status; raises VzError (status 1) or UsageError (status 2).
        std::function<int(const CommandArgs& args, QTextStream& out)> run;
    };

    void Add(Command command);
    // Runs the command the arguments name (the program name and --home already removed);
    // every failure is one line on err and a non-zero status.
    int Run(const QStringList& arguments, QTextStream& out, QTextStream& err) const;
    QString Help() const;

private:
    const Command* find(const QStringList& arguments, int& words) const;

    QList<Command> m_commands;
};
