#pragma once

#include "core/JoinedTexts.h"

#include <QString>
#include <functional>
#include <random>

// Batches in which no text repeats, drawn with the generator's own pick and
// handed on one by one as they are drawn, all of a batch or none of it. What
// is kept is a 128-bit digest per text of the batch (TextDigestSet), or, near
// the total, a 32-bit number per text the tag gives.
class UniqueBatch
{
public:
    // Takes the next text of the batch; false stops the batch (its output is lost).
    using Take = std::function<bool(const QString&)>;

    enum class End
    {
        Given,   // all `wanted` texts went to `take`
        Short,   // fewer different texts than `wanted`: none went to `take`
        Stopped, // `take` stopped the batch
    };
    struct Outcome
    {
        End end;
        // The different texts the tag gives when they are counted exactly,
        // else the number the generator's draws found (when Short).
        quint64 found = 0;
    };

    // `wanted` different texts to `take`. `generate` is the generator, which
    // draws from the program's random source alone; `texts` every text it can give.
    //
    // With an exact count, the batch is known to be possible before its first
    // text. Far from the total (wanted at most half of it) the generator
    // draws and repeats are dropped; should a lopsided draw (equal wordings,
    // or wordings that join to the same text) keep repeating itself past
    // 4 * wanted + 100 draws, the rest are drawn evenly among all the texts,
    // where each draw is new with a chance of at least one half. Close to the
    // total, the texts are taken by number, a random `wanted` of the numbers
    // in random order. So asking for exactly the total cannot stall.
    //
    // Without an exact count only the generator draws, at most
    // 64 * wanted + 10000 times, and whether that finds `wanted` different
    // texts is known only at the end: the draws are made once to count, and,
    // when they are enough, made again alike (the random source restarted
    // from the same state, a counter for its clock) to hand the texts on.
    //
    // Throws std::bad_alloc, before any text is taken, when the digests of
    // the batch do not fit in memory.
    //
    // A text for which `skip` is true is never taken: it is drawn again, as
    // a repeat is. Taking texts by number does not skip, so a caller that
    // skips keeps `wanted` at most half of the texts it does not skip.
    using Skip = std::function<bool(const QString&)>;
    static Outcome draw(int wanted, const std::function<QString()>& generate, const JoinedTexts& texts,
                        std::mt19937_64& random, const Take& take, const Skip& skip = {});
};
