#pragma once

#include "core/StoreFile.h"

#include <QList>
#include <QStringList>
#include <functional>

// Saves texts into slots of one store file in one commit, each text cut or
// padded to its slot's width as it was typed (not trimmed). Refused, with
// nothing written, at the first text whose kept part the file cannot store;
// `field(i)` names text i in the message. Text i goes to places[i]; missing
// texts are empty.
StoreResult saveFitted(const StoreFile& file, const QList<SlotPlace>& places, const QStringList& texts,
                       const std::function<QString(int)>& field);
