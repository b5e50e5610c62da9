#pragma once

// The start of a small program that stands for the workstation in the tests that kill it: its
// arguments checked, its home and message service set as the program sets them, and the data
// module connected to the database it names. Its first two arguments are HOME and DATABASE.

#include "core/AppHome.h"
#include "core/MessageService.h"
#include "records/TDMVovaveruze.h"

#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <optional>

class WorkstationProcess {
public:
    // usage: the line printed on standard error when the program is not given `arguments`
    // arguments.
    WorkstationProcess(int& argc, char** argv, const char* usage, int arguments)
        : m_app(argc, argv), m_args(QCoreApplication::arguments()) {
        if (m_args.size() != arguments + 1) {
            std::fprintf(stderr, "%s\n", usage);
            m_status = 2;
            return;
        }
        AppHome::set(m_args[1]);
        m_scope.emplace(m_messages);
        m_dm = std::make_unique<TDMVovaveruze>();
        if (m_dm->ConnectDatabase(m_args[2]) != 0)
            m_status = 1;
    }

    // 0 once connected; otherwise the program's exit status: 2 for a wrong call, 1 for a
    // database that did not open.
    int Status() const { return m_status; }
    const QStringList& Args() const { return m_args; }
    TDMVovaveruze& DataModule() { return *m_dm; }

private:
    QCoreApplication m_app;
    QStringList m_args;
    StderrMessageService m_messages;
    std::optional<MessageServiceScope> m_scope;
    std::unique_ptr<TDMVovaveruze> m_dm;
    int m_status = 0;
};
