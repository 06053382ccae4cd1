#pragma once

#include <array>

// Forty sentences of short wordings over two letters that overlap in every
// way: telling their articles apart takes an automaton of some 47,000 states,
// past what the figures count exactly (20,000).
inline constexpr std::array<std::array<const char*, 3>, 40> OverlappingSentences{{
    {"bb", "a", "ab"},    {"abb", "bb", "ba"}, {"aab", "baa", "ba"}, {"a", "aaa", "bbb"},
    {"bbb", "bbb", "ba"}, {"a", "b", "aba"},   {"bab", "aaa", "ab"}, {"a", "aa", "ab"},
    {"aaa", "bbb", "a"},  {"b", "bbb", "a"},   {"a", "b", "aa"},     {"bb", "a", "aba"},
    {"bbb", "aaa", "b"},  {"bab", "a", "ab"},  {"bb", "a", "aba"},   {"a", "bb", "bba"},
    {"b", "ba", "bbb"},   {"aba", "a", "ab"},  {"bba", "bb", "ab"},  {"a", "aab", "baa"},
    {"bb", "a", "bab"},   {"aa", "a", "aba"},  {"bba", "abb", "b"},  {"ab", "bba", "b"},
    {"b", "a", "a"},      {"abb", "baa", "b"}, {"ba", "ab", "bb"},   {"ba", "b", "ab"},
    {"a", "ba", "b"},     {"bb", "aa", "bab"}, {"aba", "abb", "b"},  {"aa", "bba", "b"},
    {"b", "baa", "abb"},  {"ab", "b", "bb"},   {"bb", "ab", "a"},    {"bba", "ab", "b"},
    {"ab", "b", "aa"},    {"b", "ab", "ba"},   {"ab", "ba", "bb"},   {"aba", "bba", "b"},
}};
