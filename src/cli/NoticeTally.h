#pragma once

// The notices of one exam run, for the command line: each different notice once, in the order
// it first came, with how many times it came. A line that drops out and comes back can raise
// the same notice hundreds of times in one exam; the exam's own log keeps every one of them.

#include <QList>
#include <QString>

class NoticeTally {
public:
    struct Notice {
        QString caption;
        QString text;
        int count = 0;
    };

    void Add(const QString& caption, const QString& text);
    const QList<Notice>& Notices() const { return m_notices; }
    // The text to print: the notice, and its count when it came more than once.
    static QString Line(const Notice& notice);

private:
    QList<Notice> m_notices;
};
