#pragma once

#include "core/SharedState.h"
#include "support/FreshData.h"

#include <QStringList>

// The boxes of tag `tag` as an editor loads them from a data directory with
// the sample tags, made once for the whole run. Store is TitleStore or
// ArticleStore.
template <typename Store> QStringList sampleBoxes(int tag)
{
    useFreshData();
    TagIndex = tag;
    Store store;
    (void)store.ensureAndLoad();
    return store.boxes();
}
