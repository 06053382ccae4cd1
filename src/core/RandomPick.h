#pragma once

// The random pick shared by the title and the article generator: candidate i
// (1 to m) gets the key round-half-even(RandomNext() * 10000), each key drawn
// right after its own re-seed; an exchange sort orders the keys ascending and
// the candidate in place 1 wins (the smallest key, the first among equals).
// Returns the winner's number, or 0 when m is 0.
int RandomPick(int m);

// Round to nearest, a half going to the even neighbour.
long long roundHalfEven(double value);
