#include "cli/DataTransfer.h"

#include "accounts/AccountStore.h"
#include "article/ArticleStore.h"
#include "assist/InfoStore.h"
#include "clippings/ClipStore.h"
#include "core/FileSafety.h"
#include "core/SharedState.h"
#include "core/SlotFile.h"
#include "links/LinkStore.h"
#include "search/KeywordStore.h"
#include "title/TitleStore.h"

#include <memory>

namespace DataTransfer {

namespace {

using File = DataSnapshot::File;

struct FileKind
{
    QString name;
    void (*defaults)(SlotImage&);
};

// The seven files in DataSnapshot::File order, with their default content.
std::vector<FileKind> storeFiles()
{
    return {
        {KeywordStore::fileName(), &KeywordStore::writeDefaults},
        {LinkStore::fileName(), &LinkStore::writeDefaults},
        {ClipStore::fileName(), &ClipStore::writeDefaults},
        {AccountStore::fileName(), &AccountStore::writeDefaults},
        {TitleStore::fileName(), &TitleStore::writeDefaults},
        {ArticleStore::fileName(), &ArticleStore::writeDefaults},
        {InfoStore::fileName(), &InfoStore::writeDefaults},
    };
}

} // namespace

StoreResult read(DataSnapshot* snapshot)
{
    std::vector<std::unique_ptr<SlotReader>> readers;
    for (const FileKind& kind : storeFiles()) {
        readers.push_back(std::make_unique<SlotReader>(storePath(kind.name)));
        if (!readers.back()->result().ok())
            return readers.back()->result();
    }
    for (const DataSnapshot::Field& field : snapshot->fields()) {
        SlotReader& reader = *readers[static_cast<int>(field.file)];
        const auto slot = reader.get(field.place);
        if (!slot)
            return reader.result();
        *field.text = Slot::trim(*slot);
    }
    return {};
}

StoreResult write(DataSnapshot& snapshot)
{
    if (StoreResult dir = ensureDataDir(); !dir.ok())
        return dir;
    // A missing file is created by its writer, together with the others.
    std::vector<SlotWriter> writers;
    for (const FileKind& kind : storeFiles())
        writers.emplace_back(storePath(kind.name), kind.defaults);
    for (const DataSnapshot::Field& field : snapshot.fields())
        writers[static_cast<int>(field.file)].put(field.place, *field.text);
    std::vector<SlotWriter*> all;
    for (SlotWriter& w : writers)
        all.push_back(&w);
    std::vector<SlotWriter::WholeFile> alongside;
    if (snapshot.postings)
        alongside.emplace_back(storePath(PostLog::stagedName()), PostLog::stagedBytes(*snapshot.postings));
    if (StoreResult r = SlotWriter::commitAll(all, alongside); !r.ok())
        return r;
    if (!snapshot.postings)
        return {};
    // The files are in; the staged postings go into the log now (or, should
    // that fail, at the log's next use).
    PostLog log(DataDir);
    if (const QString problem = log.applyStaged(); !problem.isEmpty())
        return StoreResult::failure(
            QStringLiteral("数据已导入，但发布记录还没有换成导入的内容：%1（下次使用发布记录时会再试）")
                .arg(problem));
    return {};
}

} // namespace DataTransfer
