#pragma once

#include "core/StoreResult.h"

#include <optional>

// The record an editor or edit panel works on, and what the file held for it
// when the editor read it: the save overwrites that and nothing newer. Should
// another program have changed the record meanwhile, the store refuses the
// save as a conflict, the editor keeps what was typed, and what the file now
// holds becomes the new base, so that saving again overwrites it (and only
// it: a change after that is refused again).
//
// `Store` is any store: save(record, value, expected) and load(record, into).
template <typename Value> class EditedRecord
{
public:
    // The editor now shows record `record` as `read` from the file (or as
    // its own last save left it).
    void open(int record, const Value& read)
    {
        m_record = record;
        m_base = read;
    }
    int record() const { return m_record; }
    const std::optional<Value>& base() const { return m_base; }

    template <typename Store> StoreResult save(Store& store, const Value& value)
    {
        StoreResult saved = store.save(m_record, value, m_base);
        if (saved.isConflict() && m_base) {
            Value now = *m_base;
            if (store.load(m_record, now).ok())
                m_base = now;
        }
        return saved;
    }

private:
    int m_record = 0;
    std::optional<Value> m_base;
};
