#pragma once

#include "core/Slot.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

// Every text of a data directory, trimmed as the windows show them: what
// export writes and import reads. Indices count from 0 (tags[0] is tag 1).
struct DataSnapshot
{
    static constexpr int TagCount = 100;
    static constexpr int SetCount = 2;
    static constexpr int GroupCount = 3;
    static constexpr int VariantCount = 10;
    static constexpr int SentenceCount = 40;
    static constexpr int WordingCount = 3;
    static constexpr int InfoGroupCount = 8;
    static constexpr int InfoSlotCount = 21;
    static constexpr int RecordCount = 100;

    struct Tag
    {
        QString name;
        std::array<std::array<std::array<QString, VariantCount>, GroupCount>, SetCount> titleSets;
        std::array<std::array<QString, WordingCount>, SentenceCount> sentences;
    };
    struct Link
    {
        QString name;
        QString url;
    };
    struct Account
    {
        QString label;
        QString user;
        QString password;
        QString mailbox;
    };

    std::vector<Tag> tags = std::vector<Tag>(TagCount);
    std::vector<std::array<QString, InfoSlotCount>> info =
        std::vector<std::array<QString, InfoSlotCount>>(InfoGroupCount);
    std::vector<Link> links = std::vector<Link>(RecordCount);
    std::vector<QString> keywords = std::vector<QString>(RecordCount);
    std::vector<Account> accounts = std::vector<Account>(RecordCount);
    std::vector<QString> clippings = std::vector<QString>(RecordCount);

    // The seven store files, in the order the program creates them.
    enum class File
    {
        Keywords,
        Links,
        Clippings,
        Accounts,
        Titles,
        Articles,
        Info
    };
    static constexpr int FileCount = 7;

    // One text and the slot it comes from: its file, its place, where it
    // stands in the exported document ("tags[3].sentences[12][1]"), and the
    // record of the file it belongs to (a tag, an info group, a row; from 0).
    struct Field
    {
        File file;
        SlotPlace place;
        QString* text;
        QString where;
        int record = 0;
    };
    // Every text with its slot, in document order.
    std::vector<Field> fields();
};
