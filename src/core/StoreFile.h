#pragma once

#include "core/SlotImage.h"
#include "core/SlotWriter.h"
#include "core/StoreMessages.h"
#include "core/StoreResult.h"

#include <QString>
#include <QStringList>
#include <functional>

// What the seven stores do alike with their files: the ensure step (data
// directory, path, the file created with its default content when missing),
// savers that recreate a file deleted since with its default content, and
// the failure messages, each naming the file in the same form. A store keeps
// only its layout, its default content and its operations.
class StoreFile
{
public:
    // How a message names the operation that failed.
    enum class Access
    {
        Read,
        Save
    };

    StoreFile(QString fileName, DefaultContent defaults);

    // The ensure step: creates DataDir when missing, sets the path and
    // creates the file with its default content when there is no file of
    // that name. An existing file is never rewritten. The first failure.
    StoreResult ensure();

    const QString& fileName() const { return m_fileName; }
    // Full path, set by ensure(); empty before it.
    const QString& path() const { return m_path; }

    // A writer for this file: should the file have gone missing since the
    // ensure step, it is first created with its default content.
    SlotWriter writer() const { return SlotWriter(m_path, m_defaults); }

    // Reads slots first to last (slot k at place(k)) all or nothing into
    // `buffer`, and their trimmed texts into `texts`, at the same indices. On
    // a failure both stay as they were: a record loaded by half would be
    // written back whole by the next save.
    StoreResult readSlots(QStringList& buffer, QStringList& texts, int first, int last,
                          const std::function<SlotPlace(int)>& place) const;

    StoreResult readFailure(const QString& reason) const
    {
        return StoreMessages::readFailure(shownPath(), reason);
    }
    StoreResult saveFailure(const QString& reason) const
    {
        return StoreMessages::saveFailure(shownPath(), reason);
    }
    // Record `n` of a collection numbered 1 to `count`, whose records the
    // message calls `unit` ("组", "个网址", ...).
    StoreResult noSuchRecord(Access access, int n, int count, const QString& unit) const;
    // Refuses, as noSuchRecord does, a tag outside 1 to 100.
    StoreResult checkTag(Access access, int tag) const;
    // A save refused because `field` holds a character that a slot cannot
    // keep; names the character with its code point.
    StoreResult unstorable(const QString& field, const QString& character) const;

private:
    QString shownPath() const { return m_path.isEmpty() ? m_fileName : m_path; }

    QString m_fileName;
    DefaultContent m_defaults;
    QString m_path;
};
