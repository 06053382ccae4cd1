#pragma once

#include "core/SharedState.h"

#include <QStringList>
#include <QTemporaryDir>

// The boxes of tag `tag` as an editor loads them from a data directory with
// the sample tags, made once for the whole run. Store is TitleStore or
// ArticleStore.
template <typename Store> QStringList sampleBoxes(int tag)
{
    static QTemporaryDir dir;
    InitGlobals(dir.filePath(QStringLiteral("MorrowleafData")));
    TagIndex = tag;
    Store store;
    (void)store.ShuTop();
    return store.boxes();
}
