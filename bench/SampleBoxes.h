#pragma once

#include "support/FreshData.h"

#include <QStringList>

// The boxes of tag `tag` as an editor loads them from a data directory with
// the sample tags, made once for the whole run. Store is TitleStore or
// ArticleStore.
template <typename Store> QStringList sampleBoxes(int tag)
{
    useFreshData();
    Store store;
    QStringList texts;
    (void)store.ensureAndLoad();
    (void)store.load(tag, texts);
    return texts;
}
