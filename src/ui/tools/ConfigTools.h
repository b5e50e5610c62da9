#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The desktop's configuration tools that the tools window offers, in the window's order. Each
// item names the programs that can stand for it on a Linux desktop (GNOME, KDE Plasma, Xfce and
// the like), most common first; an item none of whose programs is installed is not offered.
struct TConfigTool {
    QString texto;
    QString icone; // a freedesktop icon name
    QString programa;
    QStringList argumentos;
};

// The items to show, each bound to the first of its programs that installed() finds. home is
// the folder the file manager opens.
QList<TConfigTool> AvailableConfigTools(const std::function<bool(const QString&)>& installed,
                                        const QString& home);
