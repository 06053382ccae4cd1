/*
 * Fits each text to its slot's width and refuses at the first character the file cannot store,
 * before the single commit writes anything; otherwise all slots, with their expectations when
 * given, go through one SlotWriter commit.
 */
#include "core/SlotSave.h"

StoreResult saveFitted(const StoreFile& file, const QList<SlotPlace>& places, const QStringList& texts,
                       const std::function<QString(int)>& field,
                       const std::optional<SlotExpectation>& expected)
{
    SlotWriter writer = file.writer();
    for (qsizetype i = 0; i < places.size(); ++i) {
        // texts.value(i) gives an empty string past the list's end, so missing texts are fitted as
        // empty.
        const QString fitted = Slot::fit(texts.value(i), places[i].width);
        if (const QString bad = Slot::firstUnstorable(fitted); !bad.isEmpty())
            return file.unstorable(field(static_cast<int>(i)), bad);
        writer.put(places[i], fitted);
        if (expected)
            writer.expect(places[i], expected->texts.value(i), expected->record);
    }
    return writer.commit();
}
