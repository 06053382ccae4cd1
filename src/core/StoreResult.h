#pragma once

#include <QString>

// Outcome of one store operation outside ensure-and-load. A failure carries a
// message for the user that names the file; the caller's texts stay untouched.
class [[nodiscard]] StoreResult
{
public:
    StoreResult() = default;
    static StoreResult failure(const QString& message) { return StoreResult(message, false); }
    // A save refused because another program changed the record since its
    // editor read it: nothing was written, and saving again overwrites it.
    static StoreResult conflict(const QString& message) { return StoreResult(message, true); }

    bool ok() const { return m_message.isEmpty(); }
    bool isConflict() const { return m_conflict; }
    const QString& message() const { return m_message; }

    // Keeps the first failure of a sequence of steps (ensure-and-load goes on
    // past failures but still tells its caller what went wrong).
    void merge(const StoreResult& other)
    {
        if (ok() && !other.ok())
            *this = other;
    }

private:
    StoreResult(const QString& message, bool conflict) : m_message(message), m_conflict(conflict) {}
    QString m_message;
    bool m_conflict = false;
};
