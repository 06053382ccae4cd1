#pragma once

#include "core/SlotFile.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>

// "ArticleData.dat": clippings p = 1 to 100, one 1000-character slot each at
// p*2100 owning 2000 bytes; the 100 bytes after every room and positions
// 1-2099 are never written.
//
// Shared by the clippings window and the clipping editor. It owns the list
// rows TextWz(1) to TextWz(100) and the count line LTs as plain texts; the
// windows copy them to their widgets. Tables keep an unused entry 0.
class ClipStore
{
public:
    static constexpr int ClipCapacity = 100;
    static constexpr int SlotWidth = 1000;
    static constexpr qint64 ClipSpacing = 2100;

    static QString fileName() { return QStringLiteral("ArticleData.dat"); }
    static SlotPlace place(int p) { return slotAt(p * ClipSpacing, SlotWidth); }
    static QString defaultClipping() { return QStringLiteral("文章、记事本、记事等粘贴此处。"); }
    // A new file: the default text in clipping 1, the other 99 blank.
    static void writeDefaults(SlotImage& image);

    ClipStore();

    // Ensure-and-load: creates the directory and the file with its first
    // clipping when missing, loads all 100 clippings into the rows, counts the
    // non-empty ones and writes the count line. Failing steps are skipped;
    // the first failure is returned for whoever wants to show it.
    StoreResult ensureAndLoad();
    // Reads clipping ClipIndex into ClipBuffer and gives its trimmed text. On
    // failure neither the buffer nor *text changes.
    StoreResult readClipping(QString* text);
    // Writes `text` (cut or padded to 1000 characters) as clipping ClipIndex,
    // reads it back and refreshes TextWz(ClipIndex). ClipCount and the count
    // line keep the values of ensureAndLoad. On failure the file and everything in
    // memory stay as they were.
    StoreResult writeClipping(const QString& text);

    // The clipping being edited, 1 to 100; 0 when none.
    int& ClipIndex() { return m_clipIndex; }
    int ClipIndex() const { return m_clipIndex; }
    int ClipCount() const { return m_clipCount; }

    QString& TextWz(int p) { return m_textWz[p]; }
    const QString& TextWz(int p) const { return m_textWz[p]; }
    const QString& LTs() const { return m_lts; }
    const QString& ClipFile() const { return m_file.path(); }

    // The slots as ensureAndLoad created and loaded them, and the editor's slot as
    // last read or written; 1000 characters each.
    const QStringList& ClipSlots() const { return m_clipSlots; }
    const QString& ClipBuffer() const { return m_clipBuffer; }

private:
    StoreFile m_file;
    int m_clipIndex = 0;
    int m_clipCount = 0;
    QStringList m_clipSlots;
    QString m_clipBuffer;
    QStringList m_textWz;
    QString m_lts;
};
