#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QPushButton;

// The program's help: the HTML pages that FILES/Help names (its index page), one page per topic
// number beside it, shown in a window of the program. Each window keeps at most one viewer,
// which stays usable while that window is modal.
class THelpViewer : public QWidget {
    Q_OBJECT
public:
    // The page of a topic: "topico02.html" in the folder of the help file.
    static QString TopicPage(const QString& helpFile, int topic);

    // Shows the topic in owner's viewer, creating it when needed. A missing page is reported
    // (caption "Erro") and gives nullptr.
    static THelpViewer* ShowTopic(QWidget* owner, const QString& helpFile, int topic);

    QUrl Source() const;

private:
    THelpViewer(QWidget* owner, const QString& helpFile);
    void showPage(const QString& page);

    QString m_helpFile;
    QTextBrowser* m_browser;
    QPushButton* m_voltar;
};
