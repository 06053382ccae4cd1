#include "core/UniqueBatch.h"

#include <QSet>
#include <algorithm>

QStringList UniqueBatch::draw(int wanted, const std::function<QString()>& generate, const JoinedTexts& texts,
                              std::mt19937_64& random)
{
    QStringList batch;
    if (wanted <= 0)
        return batch;
    const quint64 goal = static_cast<quint64>(wanted);
    if (texts.exact() && 2 * goal > texts.count()) {
        texts.forEach([&](const QString& text) { batch.append(text); });
        std::shuffle(batch.begin(), batch.end(), random);
        batch.resize(std::min<qsizetype>(batch.size(), wanted));
        return batch;
    }
    QSet<QString> seen;
    seen.reserve(wanted);
    const auto add = [&](const QString& text) {
        if (!seen.contains(text)) {
            seen.insert(text);
            batch.append(text);
        }
    };
    const qint64 generatorDraws = texts.exact() ? 4 * qint64(wanted) + 100 : 64 * qint64(wanted) + 10000;
    for (qint64 i = 0; i < generatorDraws && batch.size() < wanted; ++i)
        add(generate());
    if (texts.exact()) {
        while (batch.size() < wanted)
            add(texts.sample(random));
    }
    return batch;
}
