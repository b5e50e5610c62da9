#pragma once

#include <QString>

// Every message box of the program goes through the one installed service: the windows install
// one that shows real boxes, the command line one that writes to standard error and answers as
// a batch run must, and the tests one that records what was shown and answers from a script.
class MessageService {
public:
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
    enum class Icon { None, Information, Warning, Error, Question };
    enum class Answer { Ok, Cancel, Yes, No, Retry };

    virtual ~MessageService() = default;
    virtual Answer show(const QString& text, const QString& caption, Buttons buttons,
                        Icon icon) = 0;

    // The service in use; without an installed one, messages go to standard error and every
    // question gets its cautious answer (Cancel, No).
    static MessageService& current();
    static void install(MessageService* service);

    // Shorthands.
    static void inform(const QString& text, const QString& caption = QStringLiteral("Informação"));
    static void error(const QString& text, const QString& caption = QStringLiteral("ERRO"));
    static bool askYesNo(const QString& text,
                         const QString& caption = QStringLiteral("Informação"));

    // The answer of a box nobody is there to read: Ok to a plain message, No to a yes/no
    // question, Cancel to the rest.
    static Answer CautiousAnswer(Buttons buttons);
};

// Writes each message to standard error as "caption: text".
class StderrMessageService : public MessageService {
public:
    Answer show(const QString& text, const QString& caption, Buttons buttons, Icon icon) override;
};

// Installs a service for the lifetime of the scope.
class MessageServiceScope {
public:
    explicit MessageServiceScope(MessageService& service);
    ~MessageServiceScope();
    MessageServiceScope(const MessageServiceScope&) = delete;
    MessageServiceScope& operator=(const MessageServiceScope&) = delete;

private:
    MessageService* m_previous;
};
