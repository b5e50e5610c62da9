#pragma once

#include "ui/common/FileChooser.h"

#include <QStringList>
#include <deque>

// Records every file dialog and answers from a queue (an empty answer: the operator
// cancelled); with the queue empty it cancels. Installed for the lifetime of the object.
class ScriptedFileChooser : public FileChooser {
public:
    struct Asked {
        QString caption;
        QString folder;
        QString filter;
        bool save;
    };

    ScriptedFileChooser() : m_scope(*this) {}

    QString GetOpenFileName(QWidget*, const QString& caption, const QString& folder,
                            const QString& filter) override {
        return answer({caption, folder, filter, false});
    }
    QString GetSaveFileName(QWidget*, const QString& caption, const QString& folder,
                            const QString& filter) override {
        return answer({caption, folder, filter, true});
    }

    QList<Asked> asked;
    std::deque<QString> answers;

private:
    QString answer(const Asked& a) {
        asked.append(a);
        if (answers.empty())
            return {};
        const QString next = answers.front();
        answers.pop_front();
        return next;
    }

    FileChooserScope m_scope;
};
