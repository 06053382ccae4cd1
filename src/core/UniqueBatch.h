#pragma once

#include "core/JoinedTexts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <random>

// Batches in which no text repeats, drawn with the generator's own pick.
class UniqueBatch
{
public:
    // `wanted` different texts, wanted <= texts.count(). `generate` is the
    // generator, `texts` every text it can give.
    //
    // Far from the total (wanted at most half of it) the generator draws and
    // repeats are dropped. Should a lopsided draw (equal wordings, or
    // wordings that join to the same text) keep repeating itself past
    // 4 * wanted + 100 draws, the rest are drawn evenly among all the texts,
    // where each draw is new with a chance of at least one half. Close to the
    // total, every text is listed (at most twice the batch) and shuffled. So
    // asking for exactly the total cannot stall.
    //
    // When the texts could not be counted exactly, only the generator draws,
    // and after 64 * wanted + 10000 draws the batch may come back short.
    static QStringList draw(int wanted, const std::function<QString()>& generate, const JoinedTexts& texts,
                            std::mt19937_64& random);
};
