#pragma once

#include "core/StoreFile.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// What a save expects to overwrite: the record as its editor read it (text i
// for places[i], trimmed as a load gives it back), and how a message names
// the record ("标签 1 的标题").
struct SlotExpectation
{
    QStringList texts;
    QString record;
};

// Saves texts into slots of one store file in one commit, each text cut or
// padded to its slot's width as it was typed (not trimmed). Refused, with
// nothing written, at the first text whose kept part the file cannot store;
// `field(i)` names text i in the message. Text i goes to places[i]; missing
// texts are empty. With an expectation, refused as a conflict when, at the
// moment of writing, the file holds something else in those slots.
StoreResult saveFitted(const StoreFile& file, const QList<SlotPlace>& places, const QStringList& texts,
                       const std::function<QString(int)>& field,
                       const std::optional<SlotExpectation>& expected = std::nullopt);
