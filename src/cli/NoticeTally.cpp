#include "cli/NoticeTally.h"

void NoticeTally::Add(const QString& caption, const QString& text) {
    for (Notice& n : m_notices) {
        if (n.caption == caption && n.text == text) {
            ++n.count;
            return;
        }
    }
    m_notices.append({caption, text, 1});
}

QString NoticeTally::Line(const Notice& notice) {
    if (notice.count <= 1)
        return notice.text;
    return QStringLiteral("%1 (%2 vezes)").arg(notice.text).arg(notice.count);
}
