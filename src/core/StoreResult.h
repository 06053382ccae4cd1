#pragma once

#include <QString>

// Outcome of one store operation outside ensure-and-load. A failure carries a
// message for the user that names the file; the caller's texts stay untouched.
class [[nodiscard]] StoreResult
{
public:
    StoreResult() = default;
    static StoreResult failure(const QString& message) { return StoreResult(message); }

    bool ok() const { return m_message.isEmpty(); }
    const QString& message() const { return m_message; }

    // Keeps the first failure of a sequence of steps (ensure-and-load goes on
    // past failures but still tells its caller what went wrong).
    void merge(const StoreResult& other)
    {
        if (ok() && !other.ok())
            m_message = other.m_message;
    }

private:
    explicit StoreResult(const QString& message) : m_message(message) {}
    QString m_message;
};
