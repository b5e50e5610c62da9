#include "ui/common/THelpViewer.h"

#include "core/MessageService.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

QString THelpViewer::TopicPage(const QString& helpFile, int topic) {
    return QFileInfo(helpFile).dir().filePath(
        QStringLiteral("topico%1.html").arg(topic, 2, 10, QLatin1Char('0')));
}

THelpViewer* THelpViewer::ShowTopic(QWidget* owner, const QString& helpFile, int topic) {
    const QString page = TopicPage(helpFile, topic);
    if (!QFileInfo(page).isFile()) {
        MessageService::error(QStringLiteral("A página de ajuda não foi encontrada:\n%1")
                                  .arg(QDir::toNativeSeparators(page)),
                              QStringLiteral("Erro"));
        return nullptr;
    }
    auto* viewer =
        owner ? owner->findChild<THelpViewer*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!viewer)
        viewer = new THelpViewer(owner, helpFile);
    viewer->showPage(page);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
    return viewer;
}

THelpViewer::THelpViewer(QWidget* owner, const QString& helpFile)
    : QWidget(owner, Qt::Window), m_helpFile(helpFile), m_browser(new QTextBrowser(this)),
      m_voltar(new QPushButton(QStringLiteral("&Voltar"), this)) {
    setObjectName(QStringLiteral("THelpViewer"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ajuda - VZ800"));
    resize(680, 560);

    m_browser->setObjectName(QStringLiteral("txtAjuda"));
    m_browser->setOpenExternalLinks(false);
    m_voltar->setObjectName(QStringLiteral("btnVoltar"));
    m_voltar->setEnabled(false);
    auto* indice = new QPushButton(QStringLiteral("Í&ndice"), this);
    indice->setObjectName(QStringLiteral("btnIndice"));
    auto* fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("btnFechar"));

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(m_voltar);
    botoes->addWidget(indice);
    botoes->addStretch();
    botoes->addWidget(fechar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(botoes);
    layout->addWidget(m_browser);

    connect(m_voltar, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_voltar, &QPushButton::setEnabled);
    connect(indice, &QPushButton::clicked, this, [this] { showPage(m_helpFile); });
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
}

void THelpViewer::showPage(const QString& page) {
    m_browser->setSource(QUrl::fromLocalFile(page));
}

QUrl THelpViewer::Source() const {
    return m_browser->source();
}
