#pragma once

#include "core/ShownText.h"
#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QList>
#include <QString>
#include <QStringList>

// "AidData.dat": 8 groups of 21 slots of 50 characters; slot k of group g lies
// at g*2100 + k*100, so the slots of all groups follow each other 100 bytes
// apart from 2200 to 18900. Positions 1 to 2199 are never written.
//
// The store owns the info assistant's display fields LB(1) to LB(21) and its
// edit boxes Text1(1) to Text1(21) as plain texts; the window copies them to
// and from its controls. Entry 0 of every table is never used.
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
    // placeholders) when missing, then loads group InfoGroup. Failing steps are
    // skipped; the first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // Makes g the current group and loads it into LB and Text1. On failure
    // nothing changes, InfoGroup included, so a later save cannot put the
    // boxes of one group into another.
    StoreResult loadGroup(int g);
    // Writes the 21 edit boxes, as typed, into group InfoGroup, then refreshes
    // LB from the file. The edit boxes keep their texts.
    StoreResult saveGroup();

    int InfoGroup() const { return m_infoGroup; }
    ShownText& LB(int k) { return m_lb[k]; }
    const ShownText& LB(int k) const { return m_lb[k]; }
    QString& Text1(int k) { return m_text1[k]; }
    const QString& Text1(int k) const { return m_text1[k]; }

    const QString& InfoFile() const { return m_file.path(); }
    const QStringList& InfoSlots() const { return m_infoSlots; }

private:
    // Reads the 21 slots of group g into `group`; on failure `group` is untouched.
    StoreResult readGroup(int g, QStringList* group) const;
    // Shows slot k trimmed in LB(k), or hides LB(k) keeping its text when blank.
    void showSlot(int k);

    StoreFile m_file;
    int m_infoGroup = 1;
    QStringList m_infoSlots; // entries 1 to 21, each exactly 50 characters
    QList<ShownText> m_lb;   // LB(1) to LB(21)
    QStringList m_text1;     // Text1(1) to Text1(21)
};
