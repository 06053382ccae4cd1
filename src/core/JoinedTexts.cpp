/*
 * The constructor sorts and dedupes each group's phrases, tables their common endings, and adds up
 * the choices of every chain. Within Limits::joinUpTo, joinAll lists every text. Beyond it, the
 * start state holds every chain's starting places, and countAll builds states on demand through
 * build, intern and canonical while counting the texts reachable from each. forEach and at then
 * walk the edges. When the state limit is hit, everything built is dropped and only the choices
 * remain.
 */
#include "core/JoinedTexts.h"

#include <QSet>
#include <algorithm>
#include <limits>

namespace {

quint64 addSaturating(quint64 a, quint64 b)
{
    const quint64 sum = a + b;
    // Unsigned addition wraps, so a sum below a means overflow; the result then sticks at the
    // largest value.
    return sum < a ? std::numeric_limits<quint64>::max() : sum;
}

quint64 multiplySaturating(quint64 a, quint64 b)
{
    quint64 product = 0;
    // The compiler builtin reports overflow instead of wrapping, so 2^40 * 2^30 gives the largest
    // quint64.
    return __builtin_mul_overflow(a, b, &product) ? std::numeric_limits<quint64>::max() : product;
}

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

} // namespace

std::size_t JoinedTexts::PlacesHash::operator()(const std::vector<Place>& places) const
{
    // Folding the places in order is enough, since intern sorts every set before it is looked up.
    std::uint64_t h = places.size();
    for (Place p : places)
        h = mix(h ^ p);
    return static_cast<std::size_t>(h);
}

JoinedTexts::JoinedTexts(const QList<Chain>& chains) : JoinedTexts(chains, Limits{}) {}

JoinedTexts::JoinedTexts(const QList<Chain>& chains, Limits limits)
{
    for (const Chain& chain : chains) {
        std::vector<std::vector<QString>> groups;
        std::vector<std::vector<int>> commonEnds;
        quint64 choices = 1;
        for (const Group& group : chain) {
            std::vector<QString> phrases(group.begin(), group.end());
            // Sorting and removing repeats makes a phrase given twice count once: {"a", "b", "a"}
            // is two choices.
            std::sort(phrases.begin(), phrases.end());
            phrases.erase(std::unique(phrases.begin(), phrases.end()), phrases.end());
            const std::size_t n = phrases.size();
            // An empty group leaves the product as it is rather than zeroing it, as joinAll skips
            // it.
            if (n > 0)
                choices = multiplySaturating(choices, n);
            std::vector<int> common(n * n);
            for (std::size_t j = 0; j < n; ++j) {
                for (std::size_t k = 0; k < n; ++k) {
                    const QString& a = phrases[j];
                    const QString& b = phrases[k];
                    qsizetype c = 0;
                    // Counts matching characters from the back: "abc" and "xbc" give 2, and a
                    // phrase with itself gives its length.
                    while (c < a.size() && c < b.size() && a[a.size() - 1 - c] == b[b.size() - 1 - c])
                        ++c;
                    common[j * n + k] = static_cast<int>(c);
                }
            }
            groups.push_back(std::move(phrases));
            commonEnds.push_back(std::move(common));
        }
        m_phrases.push_back(std::move(groups));
        m_commonEnd.push_back(std::move(commonEnds));
        m_choices = addSaturating(m_choices, choices);
    }
    if (m_choices <= limits.joinUpTo) {
        joinAll();
        return;
    }
    // One start set for all chains, so texts shared by chains merge in one automaton.
    std::vector<Place> start;
    for (int c = 0; c < static_cast<int>(m_phrases.size()); ++c)
        addStart(start, c, 0);
    m_start = intern(std::move(start));
    // Past the state limit nothing partial is kept: count() falls back on the choices, and m_start
    // stays -1.
    if (!countAll(limits.states)) {
        m_exact = false;
        m_states = {};
        m_places = {};
        m_ids = {};
        m_start = -1;
    }
}

void JoinedTexts::joinAll()
{
    // The set collapses texts reached by different choices or chains, such as "ab" + "c" and "a" +
    // "bc".
    QSet<QString> all;
    for (const auto& groups : m_phrases) {
        QStringList texts{QString()};
        for (const std::vector<QString>& phrases : groups) {
            if (phrases.empty())
                continue;
            QStringList longer;
            longer.reserve(texts.size() * qsizetype(phrases.size()));
            for (const QString& text : texts) {
                for (const QString& phrase : phrases)
                    longer.append(text + phrase);
            }
            texts = std::move(longer);
        }
        for (const QString& text : texts)
            all.insert(text);
    }
    m_joined = QStringList(all.begin(), all.end());
    m_joined.sort();
}

quint64 JoinedTexts::count() const
{
    if (!m_exact)
        return m_choices;
    // m_start below zero means the texts were joined one by one, so the size of their list is the
    // count.
    return m_start < 0 ? quint64(m_joined.size()) : m_states[m_start].count;
}

// The places at the beginning of group `group` of chain `chain`: the start of
// each of its phrases, or of the next group where the group (or a phrase of
// it) is empty, or the end after the last group.
void JoinedTexts::addStart(std::vector<Place>& places, int chain, int group) const
{
    const auto& groups = m_phrases[chain];
    if (group == static_cast<int>(groups.size())) {
        places.push_back(End);
        return;
    }
    const auto& phrases = groups[group];
    if (phrases.empty())
        addStart(places, chain, group + 1);
    for (std::size_t k = 0; k < phrases.size(); ++k) {
        if (phrases[k].isEmpty())
            addStart(places, chain, group + 1);
        else
            places.push_back(canonical(Place(chain) << 48 | Place(group) << 40 | Place(k) << 32));
    }
}

// The same rest of phrase as `place`, in the group's first phrase that ends with it.
JoinedTexts::Place JoinedTexts::canonical(Place place) const
{
    const std::size_t chain = place >> 48;
    const std::size_t group = (place >> 40) & 0xFF;
    const std::size_t phrase = (place >> 32) & 0xFF;
    const auto& phrases = m_phrases[chain][group];
    const std::size_t n = phrases.size();
    // rest is the number of characters still to read: for "abc" at offset 1 it is 2.
    const qsizetype rest = phrases[phrase].size() - qsizetype(place & 0xFFFFFFFFu);
    for (std::size_t j = 0; j < phrase; ++j) {
        // Phrase j ends with the same rest when their common ending is at least rest. With sorted
        // "abc" and "xbc" and rest 2, the place (xbc, offset 1) becomes (abc, offset 1), so both
        // are one place.
        if (m_commonEnd[chain][group][j * n + phrase] >= rest)
            return Place(chain) << 48 | Place(group) << 40 | Place(j) << 32 | Place(phrases[j].size() - rest);
    }
    return place;
}

QStringView JoinedTexts::phraseAt(Place place) const
{
    return m_phrases[place >> 48][(place >> 40) & 0xFF][(place >> 32) & 0xFF];
}

int JoinedTexts::intern(std::vector<Place>&& places)
{
    // Sorting and removing repeats gives each place set one spelling, so equal sets get one state
    // id.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    const auto [it, added] = m_ids.try_emplace(places, static_cast<int>(m_states.size()));
    if (added) {
        m_states.emplace_back();
        m_places.push_back(std::move(places));
    }
    return it->second;
}

void JoinedTexts::build(int state)
{
    // A copy, not a reference: intern below can grow m_places and move its elements.
    const std::vector<Place> places = m_places[state];
    std::vector<Edge> edges;
    bool final = false;
    // Moves a place over one character: to the next offset, made canonical, or, at its phrase's
    // end, to the next group's starts.
    const auto advance = [this](std::vector<Place>& next, Place p) {
        const qsizetype offset = p & 0xFFFFFFFFu;
        if (offset + 1 < phraseAt(p).size())
            next.push_back(canonical(p + 1));
        else
            addStart(next, static_cast<int>(p >> 48), static_cast<int>((p >> 40) & 0xFF) + 1);
    };
    // A lone place can only go one way, so the whole rest of its phrase is one edge. The label
    // views the stored phrase, which nothing changes after construction.
    if (places.size() == 1 && places[0] != End) {
        // One way on: the rest of the phrase, then the next group.
        const Place p = places[0];
        const qsizetype offset = p & 0xFFFFFFFFu;
        std::vector<Place> next;
        addStart(next, static_cast<int>(p >> 48), static_cast<int>((p >> 40) & 0xFF) + 1);
        edges.push_back({phraseAt(p).mid(offset), intern(std::move(next))});
    } else {
        std::vector<std::pair<char16_t, Place>> moves;
        for (Place p : places) {
            if (p == End)
                final = true;
            else
                moves.emplace_back(phraseAt(p)[p & 0xFFFFFFFFu].unicode(), p);
        }
        // Sorting by next character puts places that read the same character side by side. Each
        // run becomes one edge to the set they all advance to, which keeps the automaton
        // deterministic.
        std::sort(moves.begin(), moves.end());
        for (std::size_t i = 0; i < moves.size();) {
            std::size_t j = i;
            std::vector<Place> next;
            while (j < moves.size() && moves[j].first == moves[i].first)
                advance(next, moves[j++].second);
            const Place p = moves[i].second;
            edges.push_back({phraseAt(p).mid(p & 0xFFFFFFFFu, 1), intern(std::move(next))});
            i = j;
        }
    }
    m_states[state].final = final;
    m_states[state].edges = std::move(edges);
    m_states[state].built = true;
}

// Counts the paths from every state, children first; the automaton has no
// cycles since every edge reads at least one character. False when it grows
// past `stateLimit` states.
bool JoinedTexts::countAll(std::size_t stateLimit)
{
    // Depth first without recursion: each entry is a state and its next edge to follow, and a
    // state is counted once all its edges are done.
    std::vector<std::pair<int, std::size_t>> stack{{m_start, 0}};
    build(m_start);
    while (!stack.empty()) {
        const int id = stack.back().first;
        const std::size_t next = stack.back().second;
        if (next < m_states[id].edges.size()) {
            ++stack.back().second;
            const int target = m_states[id].edges[next].target;
            // A built target is already counted: with no cycles it cannot be an ancestor still on
            // the stack.
            if (!m_states[target].built) {
                // The size includes interned states not yet built, so the limit is checked before
                // each build.
                if (m_states.size() > stateLimit)
                    return false;
                build(target);
                stack.emplace_back(target, 0);
            }
            continue;
        }
        State& s = m_states[id];
        // A final state adds the one text that ends there: final with targets counting 2 and 3
        // gives 6.
        quint64 count = s.final ? 1 : 0;
        for (const Edge& e : s.edges)
            count = addSaturating(count, m_states[e.target].count);
        s.count = count;
        stack.pop_back();
    }
    return true;
}

void JoinedTexts::forEach(const std::function<void(const QString&)>& visit) const
{
    if (m_start < 0) {
        for (const QString& text : m_joined)
            visit(text);
        return;
    }
    // length is the text's length on reaching the state, so truncating to it drops the label of
    // the edge taken before.
    struct Frame
    {
        int state;
        std::size_t next;
        qsizetype length;
    };
    QString text;
    std::vector<Frame> stack{{m_start, 0, 0}};
    if (m_states[m_start].final)
        visit(text);
    while (!stack.empty()) {
        Frame& f = stack.back();
        const State& s = m_states[f.state];
        if (f.next == s.edges.size()) {
            stack.pop_back();
            continue;
        }
        const Edge& e = s.edges[f.next++];
        text.truncate(f.length);
        text += e.label;
        stack.push_back({e.target, 0, text.size()});
        // Texts come in the order at() numbers them: the text ending at a state comes before those
        // of its edges, and the edges come in order.
        if (m_states[e.target].final)
            visit(text);
    }
}

QString JoinedTexts::sample(std::mt19937_64& random) const
{
    const quint64 n = count();
    return n == 0 ? QString() : at(std::uniform_int_distribution<quint64>(0, n - 1)(random));
}

// Text number `index` of the automaton: at each state, the texts that end
// there come first, then those of each edge in turn, as many as its target counts.
QString JoinedTexts::at(quint64 index) const
{
    if (m_start < 0)
        return index < quint64(m_joined.size()) ? m_joined[qsizetype(index)] : QString();
    QString text;
    int id = m_start;
    quint64 r = index;
    // Example: for a final start with edges to states counting 2 and 3, index 0 is the empty text.
    // Indexes 1 and 2 go through the first edge with r 0 and 1, and 3 to 5 go through the second
    // with r 0 to 2.
    while (m_states[id].count > 0) {
        const State& s = m_states[id];
        if (s.final) {
            if (r == 0)
                break;
            --r;
        }
        bool moved = false;
        for (const Edge& e : s.edges) {
            const quint64 c = m_states[e.target].count;
            if (r < c) {
                text += e.label;
                id = e.target;
                moved = true;
                break;
            }
            r -= c;
        }
        if (!moved)
            break; // past the last text
    }
    return text;
}
