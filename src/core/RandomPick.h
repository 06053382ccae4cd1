#pragma once

#include <cstdint>

// The random pick shared by the title and the article generator: candidate i
// (1 to m) gets the key round-half-even(RandomNext() * 10000), each key drawn
// right after its own re-seed; an exchange sort orders the keys ascending and
// the candidate in place 1 wins (the smallest key, the first among equals).
// Returns the winner's number, or 0 when m is 0.
int RandomPick(int m);

// The key of a draw r = bits / 2^24: round-half-even(r * 10000), worked out
// in integers (the same value as the floating-point form, without its cost).
long long pickKey(std::uint32_t bits);

// Round to nearest, a half going to the even neighbour.
long long roundHalfEven(double value);
