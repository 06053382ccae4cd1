#include "article/SharedLimitSearch.h"

#include <QSet>
#include <algorithm>
#include <bit>
#include <climits>

namespace {

constexpr int Restarts = 20;   // fresh random words tried for one more word
constexpr int MaxMoves = 1000; // repair moves of one try
constexpr unsigned NoisePercent = 20;
constexpr int MaxCodeDimension = 7;       // codes of up to 3^7 = 2187 words
constexpr std::int64_t CodeMoves = 30000; // hill-climbing moves of one try
constexpr int CodeAttempts = 4;

using Masks = std::array<std::uint64_t, 3>;

int agreement(const Masks& a, const Masks& b)
{
    return std::popcount(a[0] & b[0]) + std::popcount(a[1] & b[1]) + std::popcount(a[2] & b[2]);
}

int pick(std::mt19937_64& random, int n)
{
    return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(random));
}

// A vector of GF(3)^k as two bit masks: the coordinates holding 1 and those holding 2.
struct Ternary
{
    std::uint32_t ones = 0;
    std::uint32_t twos = 0;
};

Ternary ternary(int index)
{
    Ternary t;
    for (int bit = 0; index > 0; ++bit, index /= 3) {
        if (index % 3 == 1)
            t.ones |= 1u << bit;
        else if (index % 3 == 2)
            t.twos |= 1u << bit;
    }
    return t;
}

int dot(Ternary a, Ternary b)
{
    const int ones = std::popcount(a.ones & b.ones) + std::popcount(a.twos & b.twos); // 1*1, 2*2
    const int twos = std::popcount(a.ones & b.twos) + std::popcount(a.twos & b.ones); // 1*2, 2*1
    return (ones + 2 * twos) % 3;
}

// The shortest length of a ternary linear code of dimension k and distance d
// (the Griesmer bound): the sum of ceil(d / 3^i) for i below k.
int griesmer(int k, int d)
{
    int length = 0;
    int power = 1;
    for (int i = 0; i < k; ++i, power *= 3)
        length += (d + power - 1) / power;
    return length;
}

// The columns of a generator matrix of a ternary linear code of length n with
// every nonzero code word of weight `distance` or more, found by hill-climbing
// from random columns; empty when the moves run out. `vectors` lists GF(3)^k.
// Code word m's weight is the number of columns not orthogonal to m.
std::vector<int> codeColumns(const std::vector<Ternary>& vectors, int n, int distance,
                             std::mt19937_64& random, std::int64_t& workLeft)
{
    const int size = static_cast<int>(vectors.size());
    std::vector<int> column(n);
    for (int& c : column)
        c = 1 + pick(random, size - 1);
    std::vector<int> weight(size);
    std::int64_t deficit = 0;
    for (int m = 1; m < size; ++m) {
        for (int c : column)
            weight[m] += dot(vectors[m], vectors[c]) != 0;
        deficit += std::max(0, distance - weight[m]);
    }
    workLeft -= std::int64_t(size) * n;
    for (std::int64_t move = 0; move < CodeMoves && deficit > 0 && workLeft > 0; ++move) {
        const int j = pick(random, n);
        const int next = 1 + pick(random, size - 1);
        if (next == column[j])
            continue;
        std::int64_t delta = 0;
        for (int m = 1; m < size; ++m) {
            const int w = weight[m];
            const int changed =
                w - (dot(vectors[m], vectors[column[j]]) != 0) + (dot(vectors[m], vectors[next]) != 0);
            delta += std::max(0, distance - changed) - std::max(0, distance - w);
        }
        workLeft -= size;
        // Downhill or level, and rarely uphill to leave a local minimum.
        if (delta > 0 && random() % 1000 >= 2)
            continue;
        for (int m = 1; m < size; ++m)
            weight[m] += (dot(vectors[m], vectors[next]) != 0) - (dot(vectors[m], vectors[column[j]]) != 0);
        column[j] = next;
        deficit += delta;
    }
    if (deficit > 0)
        column.clear();
    return column;
}

} // namespace

SharedLimitSearch::SharedLimitSearch(std::vector<int> alphabet, int maxAgree)
    : m_alphabet(std::move(alphabet))
{
    int fixed = 0;
    for (int i = 0; i < static_cast<int>(m_alphabet.size()); ++i) {
        if (m_alphabet[i] > 1)
            m_free.push_back(i);
        else
            ++fixed;
    }
    // Sentences with one wording agree in every two words.
    m_limit = maxAgree - fixed;
}

void SharedLimitSearch::clear()
{
    m_count = 0;
    m_columns.assign(m_free.size(), {});
    m_masks.clear();
}

void SharedLimitSearch::append(const std::uint8_t* symbols)
{
    Masks masks{};
    for (std::size_t i = 0; i < m_free.size(); ++i) {
        m_columns[i].push_back(symbols[i]);
        masks[symbols[i]] |= std::uint64_t(1) << i;
    }
    m_masks.push_back(masks);
    ++m_count;
}

SharedLimitSearch::Word SharedLimitSearch::fullWord(std::size_t index) const
{
    Word word(m_alphabet.size(), 0);
    for (std::size_t i = 0; i < m_free.size(); ++i)
        word[m_free[i]] = m_columns[i][index];
    return word;
}

// One more word for the batch: random tries, each repaired by min-conflicts
// moves. The tables count, per free sentence and wording, the batch words at
// the limit or past it (atLimit) and past it (pastLimit) that take that
// wording, so a move's effect on the excess is two look-ups.
bool SharedLimitSearch::grow(std::mt19937_64& random, std::vector<std::uint8_t>& x)
{
    const int f = static_cast<int>(m_free.size());
    const int limit = m_limit;
    const std::size_t n = m_count;
    std::vector<int> agree(n);
    std::vector<int> overAt(n);
    std::vector<std::size_t> over;
    std::vector<std::array<int, 3>> atLimit(f);
    std::vector<std::array<int, 3>> pastLimit(f);
    const auto addRow = [&](std::vector<std::array<int, 3>>& table, std::size_t j, int by) {
        for (int i = 0; i < f; ++i)
            table[i][m_columns[i][j]] += by;
        --m_workLeft;
    };
    const auto addOver = [&](std::size_t j) {
        overAt[j] = static_cast<int>(over.size());
        over.push_back(j);
    };
    const auto removeOver = [&](std::size_t j) {
        const std::size_t last = over.back();
        over[overAt[j]] = last;
        overAt[last] = overAt[j];
        over.pop_back();
    };

    x.assign(f, 0);
    for (int attempt = 0; attempt < Restarts && m_workLeft > 0; ++attempt) {
        Masks mx{};
        for (int i = 0; i < f; ++i) {
            x[i] = static_cast<std::uint8_t>(pick(random, m_alphabet[m_free[i]]));
            mx[x[i]] |= std::uint64_t(1) << i;
        }
        over.clear();
        std::fill(atLimit.begin(), atLimit.end(), std::array<int, 3>{});
        std::fill(pastLimit.begin(), pastLimit.end(), std::array<int, 3>{});
        for (std::size_t j = 0; j < n; ++j) {
            agree[j] = agreement(mx, m_masks[j]);
            if (agree[j] >= limit)
                addRow(atLimit, j, 1);
            if (agree[j] > limit) {
                addRow(pastLimit, j, 1);
                addOver(j);
            }
        }
        m_workLeft -= static_cast<std::int64_t>(n);

        for (int move = 0;; ++move) {
            if (over.empty())
                return true;
            if (move == MaxMoves || m_workLeft <= 0)
                break;
            // A word too close to x; x must give up one of the sentences they share.
            const std::size_t close = over[pick(random, static_cast<int>(over.size()))];
            std::vector<std::uint8_t> y(f);
            for (int i = 0; i < f; ++i)
                y[i] = m_columns[i][close];
            int bestSentence = -1;
            int bestWording = -1;
            if (random() % 100 < NoisePercent) {
                int shared = 0;
                for (int i = 0; i < f; ++i)
                    shared += x[i] == y[i];
                int nth = pick(random, shared);
                for (int i = 0; bestSentence < 0; ++i) {
                    if (x[i] == y[i] && nth-- == 0)
                        bestSentence = i;
                }
                const int size = m_alphabet[m_free[bestSentence]];
                bestWording = (x[bestSentence] + 1 + pick(random, size - 1)) % size;
            } else {
                int bestDelta = INT_MAX;
                int ties = 0;
                for (int i = 0; i < f; ++i) {
                    if (x[i] != y[i])
                        continue;
                    for (int s = 0; s < m_alphabet[m_free[i]]; ++s) {
                        if (s == x[i])
                            continue;
                        const int delta = atLimit[i][s] - pastLimit[i][x[i]];
                        if (delta < bestDelta) {
                            bestDelta = delta;
                            ties = 0;
                        }
                        if (delta == bestDelta && pick(random, ++ties) == 0) {
                            bestSentence = i;
                            bestWording = s;
                        }
                    }
                }
            }
            const int i = bestSentence;
            const int old = x[i];
            const std::uint8_t* column = m_columns[i].data();
            for (std::size_t j = 0; j < n; ++j) {
                const int z = column[j];
                if (z == old) {
                    const int was = agree[j]--;
                    if (was == limit + 1) {
                        addRow(pastLimit, j, -1);
                        removeOver(j);
                    } else if (was == limit) {
                        addRow(atLimit, j, -1);
                    }
                } else if (z == bestWording) {
                    const int now = ++agree[j];
                    if (now == limit) {
                        addRow(atLimit, j, 1);
                    } else if (now == limit + 1) {
                        addRow(pastLimit, j, 1);
                        addOver(j);
                    }
                }
            }
            m_workLeft -= static_cast<std::int64_t>(n);
            mx[old] &= ~(std::uint64_t(1) << i);
            mx[bestWording] |= std::uint64_t(1) << i;
            x[i] = static_cast<std::uint8_t>(bestWording);
        }
    }
    return false;
}

// Fills the batch with a ternary linear code of more than `toBeat` words over
// the free sentences with three wordings. Two words agree at most on the
// sentences where their code parts agree and on every two-wording sentence,
// so the code needs distance n3 + binary - limit over its n3 sentences.
bool SharedLimitSearch::seedWithCode(std::size_t toBeat, std::mt19937_64& random)
{
    const int f = static_cast<int>(m_free.size());
    std::vector<int> ternaries;
    for (int i = 0; i < f; ++i) {
        if (m_alphabet[m_free[i]] == 3)
            ternaries.push_back(i);
    }
    const int n3 = static_cast<int>(ternaries.size());
    const int distance = f - m_limit;
    if (distance <= 0 || distance > n3)
        return false;
    int kMax = 0;
    while (kMax < MaxCodeDimension && griesmer(kMax + 1, distance) <= n3)
        ++kMax;
    int size = 1;
    for (int k = 0; k < kMax; ++k)
        size *= 3;
    for (int k = kMax; k >= 1 && std::size_t(size) > toBeat; --k, size /= 3) {
        std::vector<Ternary> vectors(size);
        for (int m = 0; m < size; ++m)
            vectors[m] = ternary(m);
        std::vector<int> column;
        for (int attempt = 0; attempt < CodeAttempts && column.empty() && m_workLeft > 0; ++attempt)
            column = codeColumns(vectors, n3, distance, random, m_workLeft);
        if (column.empty())
            continue;

        // A random coset with each sentence's wordings shuffled keeps every
        // distance and makes each word uniformly random.
        std::vector<std::array<std::uint8_t, 3>> shuffle(n3, {0, 1, 2});
        for (auto& s : shuffle)
            std::shuffle(s.begin(), s.end(), random);
        std::vector<int> order(size);
        for (int m = 0; m < size; ++m)
            order[m] = m;
        std::shuffle(order.begin(), order.end(), random);
        clear();
        std::vector<std::uint8_t> row(f);
        for (int m : order) {
            for (int i = 0; i < f; ++i)
                row[i] = static_cast<std::uint8_t>(pick(random, m_alphabet[m_free[i]]));
            for (int j = 0; j < n3; ++j)
                row[ternaries[j]] = shuffle[j][dot(vectors[m], vectors[column[j]])];
            append(row.data());
        }
        m_workLeft -= size;
        return true;
    }
    return false;
}

std::vector<SharedLimitSearch::Word>
SharedLimitSearch::find(int wanted, std::mt19937_64& random,
                        const std::function<QString(const Word&)>& textOf)
{
    // Half the work for one word at a time from scratch; the rest, with
    // whatever that left, for a code and the words added to it.
    m_workLeft = WorkLimit / 2;
    clear();
    std::vector<Word> found;
    QSet<QString> foundTexts;
    const auto take = [&](std::size_t index, std::vector<Word>& into, QSet<QString>& texts) {
        Word word = fullWord(index);
        if (textOf) {
            const QString text = textOf(word);
            if (texts.contains(text))
                return;
            texts.insert(text);
        }
        into.push_back(std::move(word));
    };
    if (wanted <= 0)
        return found;
    std::vector<std::uint8_t> word(m_free.size());
    if (m_limit < 0 || m_free.empty()) {
        // No two words can keep apart, or there is only one word.
        for (std::size_t i = 0; i < m_free.size(); ++i)
            word[i] = static_cast<std::uint8_t>(pick(random, m_alphabet[m_free[i]]));
        append(word.data());
        take(0, found, foundTexts);
        return found;
    }
    const std::size_t goal = static_cast<std::size_t>(wanted);
    while (found.size() < goal && grow(random, word)) {
        append(word.data());
        take(m_count - 1, found, foundTexts);
    }
    if (found.size() >= goal)
        return found;

    std::vector<Word> coded;
    QSet<QString> codedTexts;
    m_workLeft += WorkLimit / 2;
    if (seedWithCode(found.size(), random)) {
        for (std::size_t i = 0; i < m_count && coded.size() < goal; ++i)
            take(i, coded, codedTexts);
        while (coded.size() < goal && grow(random, word)) {
            append(word.data());
            take(m_count - 1, coded, codedTexts);
        }
    }
    return coded.size() > found.size() ? coded : found;
}
