#pragma once

#include "accounts/AccountGenerator.h"
#include "core/ShownText.h"
#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

// "mailData.dat": records r = 1 to 100 of four 24-character slots (label,
// user name, password, mailbox). Slot s of record r lies at 200*r + 50*s and
// owns 48 bytes; the 2 bytes behind every room and positions 1-199 are never
// written.
//
// The store owns the account window's controls as plain texts: the row label
// LB(r), the row boxes T1(r) to T3(r) with their shown flag, the count line
// LTs and the edit boxes Text1(0) to Text1(3). The window copies them to and
// from its widgets. Tables and rows keep an unused entry 0.
class AccountStore
{
public:
    static constexpr int RecordCount = 100;
    static constexpr int SlotWidth = 24;
    static constexpr int FieldCount = 4; // label, user name, password, mailbox
    static constexpr qint64 RecordSize = 200;
    static constexpr qint64 SlotSpacing = 50;

    static QString fileName() { return QStringLiteral("mailData.dat"); }
    static SlotPlace place(int r, int s) { return slotAt(r * RecordSize + s * SlotSpacing, SlotWidth); }
    // A new file: records 2, 6 and 7 filled, every other record blank.
    static void writeDefaults(SlotImage& image);

    AccountStore();

    // Ensure-and-load: creates the directory and the file with its default
    // records when missing, loads all 100 records into the tables and rows and
    // writes the count line. Failing steps are skipped; the first failure is
    // returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // Reads record r into the tables and Text1(0) to Text1(3), trimmed. On
    // failure nothing changes.
    StoreResult loadRecord(int r);
    // Writes Text1(0) to Text1(3) into record r, reads it back and refreshes
    // row r. The count line keeps the count taken by ensureAndLoad. On failure the
    // file and everything in memory stay as they were.
    StoreResult saveRecord(int r);
    // Fills Text1(1) to Text1(3) with a fresh account; the label box and the
    // file are left alone.
    void generate(MailService service);

    QString& LB(int r) { return m_lb[r]; }
    const QString& LB(int r) const { return m_lb[r]; }
    ShownText& T1(int r) { return m_rows[0][r]; }
    const ShownText& T1(int r) const { return m_rows[0][r]; }
    ShownText& T2(int r) { return m_rows[1][r]; }
    const ShownText& T2(int r) const { return m_rows[1][r]; }
    ShownText& T3(int r) { return m_rows[2][r]; }
    const ShownText& T3(int r) const { return m_rows[2][r]; }
    QString& Text1(int i) { return m_text1[i]; }
    const QString& Text1(int i) const { return m_text1[i]; }
    const QString& LTs() const { return m_lts; }

    // The slots as last read from or written to the file, 24 characters each.
    const QStringList& AccountLabels() const { return m_tables[0]; }
    const QStringList& AccountUsers() const { return m_tables[1]; }
    const QStringList& AccountPasswords() const { return m_tables[2]; }
    const QStringList& AccountMails() const { return m_tables[3]; }
    const QString& AccountFile() const { return m_file.path(); }

private:
    enum class HiddenText
    {
        Keep,
        Clear
    };
    void showRow(int r, HiddenText hidden);
    bool inUse(int r) const;

    StoreFile m_file;
    std::array<QStringList, FieldCount> m_tables; // label, user, password, mailbox
    QStringList m_lb;
    std::array<QList<ShownText>, 3> m_rows; // T1, T2, T3
    std::array<QString, FieldCount> m_text1;
    QString m_lts;
};
