#pragma once

#include <QStringList>
#include <initializer_list>

// A command line from literal words.
inline QStringList args(std::initializer_list<const char*> words)
{
    QStringList list;
    for (const char* w : words)
        list.append(QString::fromUtf8(w));
    return list;
}
