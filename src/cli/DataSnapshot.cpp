/*
 * Builds the flat list of every text in a snapshot, each paired with its store file, its slot
 * place in that file, a path naming it in the exported document, and its record index from 0. The
 * order is tags (name, title sets, sentences), then info, links, keywords, accounts and clippings.
 * Each Field holds a pointer into this snapshot's vectors, so the list must not outlive the
 * snapshot. Readers and writers go through it to fill or save the texts, and two lists built from
 * different snapshots line up index by index.
 */
#include "cli/DataSnapshot.h"

#include "accounts/AccountStore.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "clippings/ClipStore.h"
#include "links/LinkStore.h"
#include "search/KeywordStore.h"
#include "title/TitleStore.h"

std::vector<DataSnapshot::Field> DataSnapshot::fields()
{
    std::vector<Field> all;
    // Per tag: 1 name + 2*3*10 titles + 40*3 wordings = 181, so 18100 for 100 tags; plus 8*21 =
    // 168 info texts; plus 8 per row (2 link texts, 1 keyword, four account texts, 1 clipping) =
    // 800, for 19068 in all.
    all.reserve(TagCount * (1 + SetCount * GroupCount * VariantCount + SentenceCount * WordingCount) +
                InfoGroupCount * InfoSlotCount + RecordCount * 8);
    for (int t = 0; t < TagCount; ++t) {
        Tag& tag = tags[t];
        const QString at = QStringLiteral("tags[%1]").arg(t);
        // Store records count from 1, so tag t sits in record t + 1, and its name takes slot 0
        // there.
        all.push_back(
            {File::Titles, TitleStore::place(t + 1, 0), &tag.name, at + QStringLiteral(".name"), t});
        // Title slots run from 1: slot 1 + s*30 + g*10 + v, so the last, s=1, g=2, v=9, is
        // 1+30+20+9 = 60, just before the sentences in the same record.
        for (int s = 0; s < SetCount; ++s)
            for (int g = 0; g < GroupCount; ++g)
                for (int v = 0; v < VariantCount; ++v)
                    all.push_back({File::Titles, TitleStore::place(t + 1, 1 + s * 30 + g * 10 + v),
                                   &tag.titleSets[s][g][v],
                                   at + QStringLiteral(".titleSets[%1][%2][%3]").arg(s).arg(g).arg(v), t});
        // Sentence i's wordings are slots i, 40 + i and 80 + i.
        for (int i = 0; i < SentenceCount; ++i)
            for (int w = 0; w < WordingCount; ++w)
                all.push_back({File::Articles, ArticleStore::place(t + 1, 1 + w * SentenceCount + i),
                               &tag.sentences[i][w], at + QStringLiteral(".sentences[%1][%2]").arg(i).arg(w),
                               t});
    }
    // Info's record is the group: group g's slot k is place (g + 1, k + 1), both counted from 1 in
    // the store.
    for (int g = 0; g < InfoGroupCount; ++g)
        for (int k = 0; k < InfoSlotCount; ++k)
            all.push_back({File::Info, InfoStore::place(g + 1, k + 1), &info[g][k],
                           QStringLiteral("info[%1][%2]").arg(g).arg(k), g});
    // Each link row gives two fields, name then url, at their own places in the same record r + 1.
    for (int r = 0; r < RecordCount; ++r) {
        const QString at = QStringLiteral("links[%1]").arg(r);
        all.push_back(
            {File::Links, LinkStore::namePlace(r + 1), &links[r].name, at + QStringLiteral(".name"), r});
        all.push_back(
            {File::Links, LinkStore::urlPlace(r + 1), &links[r].url, at + QStringLiteral(".url"), r});
    }
    for (int r = 0; r < RecordCount; ++r)
        all.push_back({File::Keywords, KeywordStore::place(r + 1), &keywords[r],
                       QStringLiteral("keywords[%1]").arg(r), r});
    for (int r = 0; r < RecordCount; ++r) {
        const QString at = QStringLiteral("accounts[%1]").arg(r);
        // texts and keys are parallel: entry s is both the slot number passed to
        // AccountStore::place and the text that fills it.
        QString* const texts[] = {&accounts[r].label, &accounts[r].user, &accounts[r].password,
                                  &accounts[r].mailbox};
        const char* const keys[] = {".label", ".user", ".password", ".mailbox"};
        for (int s = 0; s < AccountStore::FieldCount; ++s)
            all.push_back(
                {File::Accounts, AccountStore::place(r + 1, s), texts[s], at + QLatin1String(keys[s]), r});
    }
    // One clipping per row, record p + 1, with p as the field's record.
    for (int p = 0; p < RecordCount; ++p)
        all.push_back({File::Clippings, ClipStore::place(p + 1), &clippings[p],
                       QStringLiteral("clippings[%1]").arg(p), p});
    return all;
}
