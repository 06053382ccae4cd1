/*
 * Checks the store that keeps tag articles in one fixed-size file: tags 1 to 100, each of 120
 * slots of 100 GBK bytes, loaded back as at most 50 characters. Each test builds an ArticleStore
 * over a fresh temporary data directory and calls ensureAndLoad first. That call creates the whole
 * file on first use, or takes an existing one exactly as it stands. load and save then read or
 * write one tag by number. Saves are judged by the bytes they touch, through readBytes and
 * onlyRoomsChanged, and failures by nothing changing on disk or in the caller's lists.
 */
#include "article/ArticleStore.h"

#include "article/ArticleSamples.h"
#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "support/FileBytes.h"
#include "support/TempDataDir.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <set>

namespace {

// Last byte of tag 100 slot 120 (position 1212000, 100 bytes).
constexpr qint64 FileLength = 100 * 12000 + 120 * 100 + 99;

// One stored slot with nothing in it, SlotWidth spaces; load returns this for an empty slot, as
// slot 82 of tag 2 shows.
QString blank()
{
    return QString(ArticleStore::SlotWidth, QLatin1Char(' '));
}

// The stored of one tag that hold a wording, 1 to 120.
std::set<int> filledSlots(const QStringList& texts)
{
    // Index 0 is skipped: the lists have 121 entries and slots count from 1.
    std::set<int> filled;
    for (int k = 1; k <= ArticleStore::SlotCount; ++k)
        if (!texts[k].isEmpty())
            filled.insert(k);
    return filled;
}

// Sentences `from` to `to`, all three wordings.
std::set<int> sentences(int from, int to)
{
    // Slot i is sentence i's first wording, i + 40 its second and i + 80 its third, so
    // sentences(1, 2) gives {1, 2, 41, 42, 81, 82}.
    std::set<int> filled;
    for (int i = from; i <= to; ++i)
        filled.insert({i, i + 40, i + 80});
    return filled;
}

Room tagRoom(int tag)
{
    // Tag p's 120 slots of 100 bytes start at position p * 12000 + 100, the numbering
    // ArticleStore::place uses; tag 1 covers positions 12100 to 24099.
    return {tag * 12000LL + 100, 12000};
}

} // namespace

// Each test gets its own temporary data directory and a fresh store; texts receives a tag's
// trimmed wordings and stored its raw slots.
class ArticleStoreTest : public ::testing::Test
{
protected:
    QString path() const { return dir.file(ArticleStore::fileName()); }
    // Tag `tag` into `texts` and `stored`.
    void load(int tag) { ASSERT_TRUE(store.load(tag, texts, &stored).ok()) << "tag " << tag; }
    TempDataDir dir;
    ArticleStore store;
    QStringList texts;
    QStringList stored;
};

TEST_F(ArticleStoreTest, FirstUseCreatesTheWholeImage)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    EXPECT_EQ(store.path(), path());
    const QByteArray bytes = readBytes(path());
    // 100 * 12000 + 120 * 100 + 99 = 1212099 bytes: the file ends with the last byte of tag 100's
    // last slot.
    ASSERT_EQ(bytes.size(), FileLength);
    EXPECT_EQ(bytes.left(12099), QByteArray(12099, '\0')); // positions 1 to 12099 are never written
    // Tags 4 to 100 are blank to the last byte.
    const qint64 tag4 = ArticleStore::place(4, 1).pos - 1;
    // place(4, 1).pos is 48100, so index 48099 is tag 4's first byte; the 1164000 bytes from there
    // are 97 tags of 12000, all spaces.
    EXPECT_EQ(bytes.mid(tag4), QByteArray(FileLength - tag4, ' '));

    // A tag loads as its trimmed texts and its stored as they are.
    load(1);
    // Slot 1 of tag 1 is the 100 bytes from position 12100, decoded, cut to 50 characters, then
    // trimmed.
    EXPECT_EQ(texts[1], Slot::trim(gbkAt(bytes, 12100, 100).left(50)));
    ASSERT_EQ(stored.size(), 121);
    ASSERT_EQ(texts.size(), 121);
    for (int k = 1; k <= ArticleStore::SlotCount; ++k) {
        // Every raw slot is padded to SlotWidth, and trimming it gives exactly the loaded text.
        EXPECT_EQ(stored[k].size(), ArticleStore::SlotWidth);
        EXPECT_EQ(Slot::trim(stored[k]), texts[k]);
    }
}

TEST_F(ArticleStoreTest, SampleTagsFollowTheirLayout)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    // Tag 1 fills sentences 1 to 19 in all three wordings; tags 2 and 3 fill sentences 1 to 20.
    std::set<int> tag2 = sentences(1, 20);
    tag2.erase(82); // sentence 2 has no third wording
    const std::set<int> used[] = {sentences(1, 19), tag2, sentences(1, 20)};

    // The fills run in turn on one buffer; each tag is that buffer after its fill.
    QStringList buffer(121, blank());
    // fills[s - 1] writes sample s into the shared buffer, which is never reset, so a slot a fill
    // leaves alone keeps the earlier sample's wording.
    void (*const fills[])(QStringList&) = {fillArticleSample1, fillArticleSample2, fillArticleSample3};
    // wordings[s] holds tag s's texts; index 0 stays unused.
    QStringList wordings[4];
    for (int s = 1; s <= 3; ++s) {
        load(s);
        fills[s - 1](buffer);
        EXPECT_EQ(stored.mid(1), buffer.mid(1)) << "sample " << s << " reads back as filled";
        EXPECT_EQ(filledSlots(texts), used[s - 1]) << "sample " << s;
        wordings[s] = texts;
        for (int k = 1; k <= ArticleStore::SlotCount; ++k)
            EXPECT_LE(texts[k].size(), 44) << "sample " << s << " slot " << k;
        EXPECT_TRUE(texts[18].contains(QStringLiteral("0000"))) << "sample " << s << ": contact numbers";
    }

    const QStringList& a = wordings[1];
    const QStringList& b = wordings[2];
    const QStringList& c = wordings[3];
    EXPECT_EQ(a[83], a[3]); // sample 1: sentence 3's third wording repeats its first
    EXPECT_NE(a[43], a[3]);
    EXPECT_TRUE(b[82].isEmpty()); // sample 2: the third wording of sentence 2 is emptied
    EXPECT_EQ(b[91], b[11]);      // sentence 11: third repeats first
    EXPECT_EQ(b[94], b[54]);      // sentence 14: third repeats second
    EXPECT_NE(b[54], b[14]);
    EXPECT_TRUE(b[17].contains(QStringLiteral("000-0000-0000")));
    for (int k : {20, 60, 100}) {
        EXPECT_TRUE(b[k].startsWith(QStringLiteral("-----"))) << k; // the closing note
        EXPECT_EQ(c[k], b[k]) << k;                                 // carried over into tag 3
    }
    for (int i : {10, 15}) { // sample 3: three identical wordings
        EXPECT_EQ(c[i + 40], c[i]);
        EXPECT_EQ(c[i + 80], c[i]);
    }
    EXPECT_TRUE(c[19].contains(QStringLiteral("XX"))); // placeholder address
    EXPECT_NE(a[1], b[1]);
    EXPECT_NE(b[1], c[1]);
}

TEST_F(ArticleStoreTest, ExistingFileIsUsedUnchanged)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray full = readBytes(path());
    load(1);
    const QString sample1 = texts[1];
    const QString sample2 = texts[2];

    QByteArray damaged = full;
    // Slot 1 of tag 1: stray lead bytes and an invalid pair, then ASCII past the 50th character.
    const QByteArray junk = QByteArray("\x81\x20\xFF\xFE\xB0") + QByteArray(94, 'a') + '\xB0';
    // Index 12099 is position 12100, so the 100 junk bytes (5 + 94 + 1) replace exactly slot 1 of
    // tag 1 and leave slot 2 whole.
    damaged.replace(12099, 100, junk);

    struct Case
    {
        QByteArray image;
        std::optional<QString> first; // expected Lwz(1); damaged bytes promise only a readable slot
        QString second;               // expected Lwz(2)
        const char* why;
    };
    // full.left(12150) ends 51 bytes into slot 1, so slot 1 decodes from what is there and slot 2,
    // wholly missing, loads empty. full.left(20000) still holds slots 1 and 2 whole, since they
    // end at index 12299. The empty and foreign files end before slot 1, so both slots load empty.
    const Case cases[] = {
        {full, sample1, sample2, "a second start"},
        {full.left(12150), Slot::trim(gbkAt(full, 12100, 51).left(50)), QString(), "truncated inside slot 1"},
        {full.left(20000), sample1, sample2, "truncated inside tag 1"},
        {QByteArray(), QString(), QString(), "an empty file"},
        {damaged, std::nullopt, sample2, "damaged bytes in slot 1"},
        {QByteArray("PK\x03\x04 not a store file") + '\0' + '\xFF', QString(), QString(), "a foreign file"},
    };
    for (const Case& c : cases) {
        writeBytes(path(), c.image);
        // A new store for each image, so ensureAndLoad meets a file already on disk and must take
        // it as it is.
        ArticleStore again;
        EXPECT_TRUE(again.ensureAndLoad().ok()) << c.why;
        QStringList loaded;
        QStringList loadedSlots;
        EXPECT_TRUE(again.load(1, loaded, &loadedSlots).ok()) << c.why;
        EXPECT_EQ(readBytes(path()), c.image) << c.why << ": never rewritten";
        if (c.first) {
            EXPECT_EQ(loaded[1], *c.first) << c.why;
        }
        // Even the damaged slot comes back no longer than 50 characters.
        EXPECT_LE(loaded[1].size(), 50) << c.why;
        EXPECT_EQ(loaded[2], c.second) << c.why;
        for (const QString& slot : loadedSlots.mid(1))
            EXPECT_EQ(slot.size(), ArticleStore::SlotWidth) << c.why;
    }
}

TEST_F(ArticleStoreTest, DirectoryInPlaceOfTheFileIsReported)
{
    // A directory at the file's own path, so the file can neither be created nor read.
    ASSERT_TRUE(QDir().mkpath(path()));
    const StoreResult r = store.ensureAndLoad();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(ArticleStore::fileName())) << r.message().toStdString();
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_TRUE(QDir(path()).isEmpty());
    // 121 null strings; getting them back unchanged shows a failed load writes nothing into the
    // list.
    texts = QStringList(121);
    EXPECT_FALSE(store.load(1, texts).ok());
    EXPECT_EQ(texts, QStringList(121));

    texts[1] = QStringLiteral("新句子");
    EXPECT_FALSE(store.save(1, texts).ok());
    // The refused save must not have created anything inside the directory.
    EXPECT_TRUE(QDir(path()).isEmpty());
}

TEST_F(ArticleStoreTest, UnusableDataDirectorySkipsEveryStep)
{
    // A plain file where the data directory should be, so the store can make neither its directory
    // nor its file.
    writeBytes(dir.path(), "a file where the directory should be");
    const StoreResult r = store.ensureAndLoad();
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(QStringLiteral("MorrowleafData")));
    EXPECT_EQ(readBytes(dir.path()), QByteArray("a file where the directory should be"));
    texts = QStringList(121);
    EXPECT_FALSE(store.load(1, texts).ok());
    EXPECT_EQ(texts, QStringList(121));
}

TEST_F(ArticleStoreTest, LoadReadsTheTagAsked)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    load(1);
    const QStringList tag1 = texts;

    load(2);
    // Tag 2 differs from tag 1, and its empty slot 82 loads as an empty text over a blank raw
    // slot.
    EXPECT_NE(texts, tag1);
    EXPECT_TRUE(texts[82].isEmpty());
    EXPECT_EQ(stored[82], blank());
    EXPECT_EQ(stored[1], Slot::fit(texts[1], 50));

    // Reloading tag 1 gives its first texts back, so nothing of tag 2 lingers in the lists.
    load(1);
    EXPECT_EQ(texts, tag1);
}

TEST_F(ArticleStoreTest, SaveWritesExactlyTheCurrentTag)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    // Each of these characters takes two GBK bytes, so fifty of them fill the slot's 100 bytes
    // exactly.
    const QString fifty(50, QChar(0x6587)); // 50 Chinese characters: the whole room
    const QString sixty = QStringLiteral("一二三四五六七八九十").repeated(6); // cut to its first 50

    struct Box
    {
        int k;
        QString typed;
        QString loaded;
        const char* why;
    };
    // Slots 40, 41, 119 and 120 put full rooms beside neighbours and at the tag's end. A write
    // spilling past its 100 bytes would change the next slot's text. A full-width space is not
    // trimmed the way ASCII spaces are.
    const Box boxes[] = {
        {1, sixty, sixty.left(50), "cut to 50 characters"},
        {2, QStringLiteral("  前后空格  "), QStringLiteral("前后空格"), "spaces trimmed at the next load"},
        {3, QStringLiteral("     "), QString(), "spaces only load as empty"},
        {4, QStringLiteral("\u3000全角空格"), QStringLiteral("\u3000全角空格"), "a full-width space stays"},
        {40, fifty, fifty, "a full room, next to the second wordings"},
        {41, QStringLiteral("ab"), QStringLiteral("ab"), "right after a full room"},
        {119, fifty, fifty, "a full room before the last slot"},
        {120, QStringLiteral("末尾。"), QStringLiteral("末尾。"), "the last slot of the tag"},
    };

    // The first tag, one in the middle, and the last, whose room ends at the file's final byte.
    for (int tag : {1, 57, 100}) {
        load(tag);
        const QStringList untouched = texts;
        // The first save writes one old text, longer than most new ones, into every box slot. Any
        // of its bytes the second save left behind would show on reload.
        for (const Box& b : boxes)
            texts[b.k] = QStringLiteral("一段很长很长的旧文字，会被更短的新文字盖住。");
        ASSERT_TRUE(store.save(tag, texts).ok());
        const QByteArray before = readBytes(path());

        for (const Box& b : boxes)
            texts[b.k] = b.typed;
        ASSERT_TRUE(store.save(tag, texts).ok());
        const QByteArray after = readBytes(path());
        EXPECT_EQ(after.size(), FileLength);
        // Every byte outside this tag's 12000-byte room must match the file as it was before the
        // second save.
        EXPECT_TRUE(onlyRoomsChanged(before, after, {tagRoom(tag)})) << "tag " << tag;

        // The stored hold what was written, and load back as their texts.
        load(tag);
        for (const Box& b : boxes)
            EXPECT_EQ(stored[b.k], ArticleStore::slotText(b.typed)) << b.why;
        for (int k = 1; k <= ArticleStore::SlotCount; ++k) {
            const auto box =
                std::find_if(std::begin(boxes), std::end(boxes), [k](const Box& b) { return b.k == k; });
            if (box != std::end(boxes)) {
                EXPECT_EQ(texts[k], box->loaded) << "tag " << tag << ": " << box->why;
            } else {
                // Slots not typed into keep their loaded texts, though the whole tag was saved
                // twice.
                EXPECT_EQ(texts[k], untouched[k]) << "tag " << tag << " slot " << k << " saved unchanged";
            }
        }
    }
}

TEST_F(ArticleStoreTest, FailedSaveReportsAndKeepsEverything)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    load(1);
    const QStringList buffer = stored;
    texts[1] = QStringLiteral("还没保存的新句子。");
    const QStringList boxes = texts;
    // Removing the whole data directory leaves the store no file to write.
    ASSERT_TRUE(QDir(dir.path()).removeRecursively());

    const StoreResult saved = store.save(1, texts);
    EXPECT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(ArticleStore::fileName())) << saved.message().toStdString();
    // The failed save must not create the directory again.
    EXPECT_FALSE(QFileInfo::exists(dir.path()));

    // Loading from the missing file fails the same way and keeps the texts.
    EXPECT_FALSE(store.load(1, texts, &stored).ok());
    EXPECT_EQ(texts, boxes);
    EXPECT_EQ(stored, buffer);
}

TEST_F(ArticleStoreTest, CharacterWithoutGbkFormRefusesTheSave)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    // Tag 5 starts blank, like every tag from 4 on, so each case's slot is the only text in the
    // tag.
    load(5);
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    struct Case
    {
        int k;
        QString text;
        const char* mention; // part of the message; nullptr when the save goes through
    };
    // Slot 93 is sentence 13's third wording (93 - 80), slot 49 sentence 9's second (49 - 40). The
    // emoji takes two UTF-16 units. After 49 x's the 50-unit cut splits it, leaving half a
    // surrogate pair; after 50 x's it lies wholly past the cut, so the save goes through.
    const Case cases[] = {
        {5, QStringLiteral("笑脸") + emoji + QStringLiteral("。"), "第 5 句的第 1 种说法"},
        {93, QStringLiteral("\u20A9"), "第 13 句的第 3 种说法"},             // the won sign is not in GBK
        {49, QString(49, QLatin1Char('x')) + emoji, "第 9 句的第 2 种说法"}, // half a pair at the cut
        {50, QString(50, QLatin1Char('x')) + emoji, nullptr},                // beyond the 50 kept characters
    };
    for (const Case& c : cases) {
        const QByteArray before = readBytes(path());
        texts[c.k] = c.text;
        const StoreResult r = store.save(5, texts);
        if (!c.mention) {
            EXPECT_TRUE(r.ok()) << r.message().toStdString();
            EXPECT_TRUE(
                onlyRoomsChanged(before, readBytes(path()), {{ArticleStore::place(5, c.k).pos, 100}}));
        } else {
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.message().contains(QString::fromUtf8(c.mention))) << r.message().toStdString();
            EXPECT_EQ(readBytes(path()), before);
        }
        // Clearing the slot keeps a refused text out of the next case's save.
        texts[c.k].clear();
    }
}

TEST_F(ArticleStoreTest, TagsOutsideOneToHundredAreRefused)
{
    ASSERT_TRUE(store.ensureAndLoad().ok());
    const QByteArray before = readBytes(path());
    load(1);
    const QStringList tag1 = texts;
    // 0 and 101 lie just outside the accepted range of 1 to 100.
    for (int t : {0, 101}) {
        EXPECT_FALSE(store.save(t, texts).ok()) << t;
        EXPECT_FALSE(store.load(t, texts).ok()) << t;
        EXPECT_EQ(texts, tag1) << t;
        EXPECT_EQ(readBytes(path()), before) << t;
    }

    load(2);
    // Saving tag 2 exactly as loaded reproduces its bytes, blank slot 82 included.
    EXPECT_TRUE(store.save(2, texts).ok());
    EXPECT_EQ(readBytes(path()), before); // tag 2 saved as loaded
}
