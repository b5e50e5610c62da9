// The help the program ships is true of the program as it is: the index links the page of every
// window that has a help button, and of no other; every link of every page leads somewhere.
// Windows that land with a help button of their own bring their page and their link.
#include "QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

QString read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

QList<int> sorted(const QSet<int>& set) {
    QList<int> list(set.begin(), set.end());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

TEST(HelpPagesTest, TheIndexLinksExactlyThePagesOfTheWindowsThatExist) {
    // The topic of every window with a help button, as the window's source declares it.
    QSet<int> windows;
    static const QRegularExpression topic(QStringLiteral("kTopicoAjuda\\s*=\\s*(\\d+)"));
    QDirIterator sources(QStringLiteral(VZ800_SOURCE_DIR "/src/ui"), {"*.h", "*.cpp"}, QDir::Files,
                         QDirIterator::Subdirectories);
    while (sources.hasNext())
        for (const QRegularExpressionMatch& m : topic.globalMatch(read(sources.next())))
            windows << m.captured(1).toInt();
    ASSERT_TRUE(windows.contains(2)) << "the main window's topic was not found";

    static const QRegularExpression page(QStringLiteral("topico(\\d\\d)\\.html"));
    QSet<int> linked;
    for (const QRegularExpressionMatch& m :
         page.globalMatch(read(QStringLiteral(VZ800_DATA_DIR "/help/index.html"))))
        linked << m.captured(1).toInt();
    QSet<int> pages;
    const QDir help(QStringLiteral(VZ800_DATA_DIR "/help"));
    for (const QString& file : help.entryList({"topico*.html"}, QDir::Files))
        pages << page.match(file).captured(1).toInt();

    EXPECT_EQ(sorted(linked), sorted(windows)) << "the index links a window that is not there, "
                                                  "or leaves out one that is";
    EXPECT_EQ(sorted(pages), sorted(windows)) << "a page for a window that is not there";

    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
    for (const QString& file : help.entryList({"*.html"}, QDir::Files))
        for (const QRegularExpressionMatch& m : href.globalMatch(read(help.filePath(file))))
            EXPECT_TRUE(help.exists(m.captured(1)))
                << file.toStdString() << " links the missing " << m.captured(1).toStdString();
}
