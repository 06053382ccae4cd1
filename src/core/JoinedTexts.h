#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <random>
#include <unordered_map>
#include <vector>

// The distinct texts that come from taking one phrase of every group of a
// chain, in order, and joining the phrases with nothing between them; a text
// may come from any of several alternative chains. An empty group, or an empty
// phrase, adds nothing.
//
// Different choices can join to the same text ("ab" + "c" and "a" + "bc"), so
// the texts are not counted as a product of group sizes. A few thousand
// choices are simply joined and told apart. Beyond that the texts are the
// paths of a deterministic automaton over the characters, built on demand from
// the sets of places (chain, group, phrase, offset) that a prefix can have
// reached: a place set with one place left has a single way on, so the rest of
// its phrase is one step, and places whose rests are the same text in the same
// group are one place. For phrases that part early (all real material) the
// automaton stays about as small as the phrases' shared beginnings. Short
// phrases over two or three letters that overlap everywhere can make it grow
// exponentially; past `Limits::states` states the count is given up and only
// the number of choices, an upper bound, is known.
class JoinedTexts
{
public:
    using Group = QStringList;
    using Chain = QList<Group>;

    struct Limits
    {
        quint64 joinUpTo = 4096;    // choices joined one by one
        std::size_t states = 20000; // automaton states before the count is given up
    };

    explicit JoinedTexts(const QList<Chain>& chains);
    JoinedTexts(const QList<Chain>& chains, Limits limits);

    // Whether count() is the exact number of distinct texts. forEach() and
    // sample() work only then.
    bool exact() const { return m_exact; }
    // The number of distinct texts when exact(), else the number of choices.
    // Saturates at the largest quint64, which 40 groups of three phrases
    // never reach (3^40 < 2^64).
    quint64 count() const;
    // Calls `visit` once for every distinct text.
    void forEach(const std::function<void(const QString&)>& visit) const;
    // One distinct text, every text equally likely.
    QString sample(std::mt19937_64& random) const;
    // The distinct text numbered `index` (0 to count() - 1), in an order of
    // the texts' own: a batch can take texts by number without listing them.
    QString at(quint64 index) const;

private:
    using Place = std::uint64_t; // chain << 48 | group << 40 | phrase << 32 | offset
    static constexpr Place End = ~Place(0);

    struct Edge
    {
        QStringView label;
        int target;
    };
    struct State
    {
        bool final = false;
        bool built = false;
        quint64 count = 0;
        std::vector<Edge> edges;
    };
    struct PlacesHash
    {
        std::size_t operator()(const std::vector<Place>& places) const;
    };

    void joinAll();
    void addStart(std::vector<Place>& places, int chain, int group) const;
    Place canonical(Place place) const;
    QStringView phraseAt(Place place) const;
    int intern(std::vector<Place>&& places);
    void build(int state);
    bool countAll(std::size_t stateLimit);

    std::vector<std::vector<std::vector<QString>>> m_phrases; // chain, group, phrase
    // Per chain and group, the common ending length of phrases j and k
    // (row-major, phrases * phrases).
    std::vector<std::vector<std::vector<int>>> m_commonEnd;
    quint64 m_choices = 0;
    bool m_exact = true;
    QStringList m_joined; // the texts, when they were joined one by one
    std::vector<State> m_states;
    std::vector<std::vector<Place>> m_places; // the place set of each state
    std::unordered_map<std::vector<Place>, int, PlacesHash> m_ids;
    int m_start = -1;
};
