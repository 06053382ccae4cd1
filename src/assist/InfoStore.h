#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// "AidData.dat": 8 groups of 21 slots of 50 characters; slot k of group g lies
// at g*2100 + k*100, so the slots of all groups follow each other 100 bytes
// apart from 2200 to 18900. Positions 1 to 2199 are never written.
//
// A group is a list of 22 texts: the slots 1 to 21, trimmed (entry 0 unused).
class InfoStore
{
public:
    static constexpr int SlotWidth = 50;
    static constexpr int GroupCount = 8;
    static constexpr int SlotCount = 21; // per group, numbered 1 to 21
    static constexpr qint64 GroupSize = 2100;

    static QString fileName() { return QStringLiteral("AidData.dat"); }
    static SlotPlace place(int group, int k) { return slotAt(group * GroupSize + k * 100LL, SlotWidth); }
    // A new file: every group blank, then the placeholders of group 1.
    static void writeDefaults(SlotImage& image);

    InfoStore();

    // Ensure-and-load: creates the directory and the file (group 1 filled with
    // placeholders) when missing, then reads every group. Failing steps are
    // skipped; the first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // Group g (1 to 8) as the file holds it now, into `group` and records();
    // on failure both stay as they were, so that a later save cannot put one
    // group's texts into another.
    StoreResult load(int g, QStringList& group);
    // Writes the 21 texts as typed (cut or padded to 50 characters) into
    // group g, then reads the group back into records(). Given the group as
    // its editor read it (`expected`), refused as a conflict when the file
    // holds something else for it by then.
    StoreResult save(int g, const QStringList& group,
                     const std::optional<QStringList>& expected = std::nullopt);

    // Groups 1 to 8 as last read or saved (entry 0 unused).
    const QList<QStringList>& records() const { return m_records; }

    const QString& path() const { return m_file.path(); }

private:
    StoreResult noSuchGroup(StoreFile::Access access, int g) const;

    StoreFile m_file;
    QList<QStringList> m_records;
};
