// A save that would overwrite a record another program changed since its
// editor read it: refused the first time, the other program's record kept,
// the editor's texts still to be saved; the second save overwrites.
#include "accounts/AccountStore.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "clippings/ClipStore.h"
#include "core/EditedRecord.h"
#include "links/LinkStore.h"
#include "search/KeywordStore.h"
#include "support/TempDataDir.h"
#include "title/TitleStore.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Record `record` as a fresh store reads it from the file now.
template <typename Store, typename Value> Value readBack(int record)
{
    Store fresh;
    EXPECT_TRUE(fresh.ensureAndLoad().ok());
    Value value{};
    const StoreResult read = fresh.load(record, value);
    EXPECT_TRUE(read.ok()) << read.message().toStdString();
    return value;
}

// One store: which record is edited, a neighbour in the same file, how a
// text goes into a record, and how a message names the record.
template <typename Store, typename Value> struct ConflictCase
{
    int record;
    int neighbour;
    std::function<void(Value&, const QString&)> change;
    QString recordName;

    void run() const
    {
        TempDataDir dir;
        Store editor;
        ASSERT_TRUE(editor.ensureAndLoad().ok());
        EditedRecord<Value> edited;
        edited.open(record, readBack<Store, Value>(record));
        const Value base = *edited.base();

        Value theirs = base;
        change(theirs, QStringLiteral("别人改的"));
        Value typed = base;
        change(typed, QStringLiteral("我输入的"));
        {
            Store other;
            ASSERT_TRUE(other.ensureAndLoad().ok());
            ASSERT_TRUE(other.save(record, theirs).ok());
        }

        // First save: refused, the other program's record stays.
        const StoreResult first = edited.save(editor, typed);
        EXPECT_TRUE(first.isConflict()) << first.message().toStdString();
        EXPECT_TRUE(first.message().contains(recordName)) << first.message().toStdString();
        EXPECT_TRUE(first.message().contains(QStringLiteral("其他程序"))) << first.message().toStdString();
        EXPECT_EQ((readBack<Store, Value>(record)), theirs);

        // Second save: overwrites.
        const StoreResult second = edited.save(editor, typed);
        EXPECT_TRUE(second.ok()) << second.message().toStdString();
        EXPECT_EQ((readBack<Store, Value>(record)), typed);
        edited.open(record, typed);

        // A change to another record of the file is no conflict, and stays.
        Value neighbourTheirs = readBack<Store, Value>(neighbour);
        change(neighbourTheirs, QStringLiteral("隔壁"));
        {
            Store other;
            ASSERT_TRUE(other.ensureAndLoad().ok());
            ASSERT_TRUE(other.save(neighbour, neighbourTheirs).ok());
        }
        Value typedAgain = typed;
        change(typedAgain, QStringLiteral("再改一次"));
        const StoreResult third = edited.save(editor, typedAgain);
        EXPECT_TRUE(third.ok()) << third.message().toStdString();
        EXPECT_EQ((readBack<Store, Value>(record)), typedAgain);
        EXPECT_EQ((readBack<Store, Value>(neighbour)), neighbourTheirs);
        edited.open(record, typedAgain);

        // Changed by the other program to just what is saved: nothing of
        // theirs is lost, so no conflict.
        Value same = typedAgain;
        change(same, QStringLiteral("同一句"));
        {
            Store other;
            ASSERT_TRUE(other.ensureAndLoad().ok());
            ASSERT_TRUE(other.save(record, same).ok());
        }
        const StoreResult fourth = edited.save(editor, same);
        EXPECT_TRUE(fourth.ok()) << fourth.message().toStdString();
    }
};

// Slot k of a list of texts.
std::function<void(QStringList&, const QString&)> slotText(int k)
{
    return [k](QStringList& texts, const QString& text) { texts[k] = text; };
}

void wholeText(QString& value, const QString& text)
{
    value = text;
}

} // namespace

TEST(StoreConflict, SaveOverAnotherProgramsChangeIsRefusedOnceThenOverwrites)
{
    const std::function<void()> cases[] = {
        // Title phrases: one slot of the tag (the name's slot is another row).
        [] {
            ConflictCase<TitleStore, QStringList>{7, 8, slotText(12), QStringLiteral("标签 7 的标题")}.run();
        },
        // A tag's name alone.
        [] {
            ConflictCase<TitleStore, QStringList>{1, 100, slotText(0), QStringLiteral("标签 1 的标题")}.run();
        },
        // The last wording of the last sentence.
        [] {
            ConflictCase<ArticleStore, QStringList>{3, 4, slotText(120), QStringLiteral("标签 3 的文章")}
                .run();
        },
        [] {
            ConflictCase<InfoStore, QStringList>{2, 8, slotText(21), QStringLiteral("第 2 组信息")}.run();
        },
        [] {
            ConflictCase<ClipStore, QString>{100, 1, wholeText, QStringLiteral("第 100 篇收藏文章")}.run();
        },
        [] {
            ConflictCase<KeywordStore, QString>{5, 6, wholeText, QStringLiteral("第 5 个搜索词")}.run();
        },
        [] {
            ConflictCase<LinkStore, LinkRecord>{
                9, 10,
                [](LinkRecord& link, const QString& text) { link.url = QStringLiteral("http://") + text; },
                QStringLiteral("第 9 个网址")}
                .run();
        },
        // The password alone.
        [] {
            ConflictCase<AccountStore, AccountRecord>{
                4, 5, [](AccountRecord& account, const QString& text) { account.password = text; },
                QStringLiteral("第 4 条账户记录")}
                .run();
        },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        cases[i]();
    }
}

TEST(StoreConflict, SaveWithoutAnExpectationOverwritesAsBefore)
{
    // The command-line tool and ensure steps save without a base.
    TempDataDir dir;
    KeywordStore mine;
    ASSERT_TRUE(mine.ensureAndLoad().ok());
    {
        KeywordStore other;
        ASSERT_TRUE(other.ensureAndLoad().ok());
        ASSERT_TRUE(other.save(5, QStringLiteral("别人改的")).ok());
    }
    ASSERT_TRUE(mine.save(5, QStringLiteral("我输入的")).ok());
    EXPECT_EQ((readBack<KeywordStore, QString>(5)), QStringLiteral("我输入的"));
}
