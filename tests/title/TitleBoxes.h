#pragma once

#include <QStringList>
#include <initializer_list>
#include <utility>

// The title editor's 61 boxes, empty but for the given ones.
inline QStringList titleBoxes(std::initializer_list<std::pair<int, const char16_t*>> filled)
{
    QStringList lbt(61);
    for (const auto& [k, text] : filled)
        lbt[k] = QString::fromUtf16(text);
    return lbt;
}
