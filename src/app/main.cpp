#include "app/StartUp.h"
#include "core/AppHome.h"
#include "core/TerminationSignals.h"
#include "core/VzError.h"
#include "ui/common/MessageBoxService.h"
#include "ui/common/TApplication.h"
#include "version/TBVersionInfo.h"

#include <QDir>
#include <cstdio>
#include <cstring>

namespace {

// The message boxes of the program, until a termination signal: from then on every question
// gets its cautious answer without being shown, so that an open edit neither asks nor saves
// anything while the program ends.
class EndingMessageService : public MessageService {
public:
    explicit EndingMessageService(MessageService& boxes) : m_boxes(boxes) {}
    void End() { m_ending = true; }
    bool Ending() const { return m_ending; }
    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override {
        return m_ending ? CautiousAnswer(buttons) : m_boxes.show(text, caption, buttons, icon);
    }

private:
    MessageService& m_boxes;
    bool m_ending = false;
};

} // namespace

int main(int argc, char** argv) {
    // Answered before the windows start: it needs no display, home or database.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::puts(TBVersionInfo::GetVersionText().toLocal8Bit().constData());
            return 0;
        }
    }
    // Before anything starts a thread (the database engine's among them).
    TerminationSignals::Block();
    TApplication app(argc, argv);
    TerminationSignals::Watch();
    AppHome::configure(QCoreApplication::arguments().mid(1));
    MessageBoxService boxes;
    EndingMessageService messageService(boxes);
    MessageServiceScope messages(messageService);
    // A logout or a service stop closes the program as its own exit would: every window and
    // every nested loop (an open dialog) ends, nothing is asked or saved on the way.
    TerminationSignals::SetHandler([&messageService](int) {
        messageService.End();
        QCoreApplication::exit(0);
    });
    // A home of its own (--home, VZ800_HOME) gets what it lacks of the shipped data: help
    // pages, artwork, test programs, norms; whatever it already holds stays as it is.
    if (QDir(AppHome::path()) != QDir(AppHome::shippedDataFolder())) {
        try {
            AppHome::populate(AppHome::path(), AppHome::shippedDataFolder());
        } catch (const VzError& e) {
            MessageService::error(e.message(), QStringLiteral("ERRO"));
        }
    }
    try {
        StartUp startUp;
        // A signal taken by a loop of the start-up itself (a dialog) must not be lost.
        if (messageService.Ending())
            return 0;
        return startUp.Run();
    } catch (const VzError& e) {
        MessageService::error(e.message(), QStringLiteral("ERRO"));
    } catch (const std::exception& e) {
        MessageService::error(QString::fromLocal8Bit(e.what()), QStringLiteral("ERRO"));
    }
    return 1;
}
