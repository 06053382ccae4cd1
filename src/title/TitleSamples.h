#pragma once

#include <array>

// The three sample tags a new "BTData.dat" starts with: slot k (0 to 60) of
// sample s, nullptr for an empty slot.
using TitleSample = std::array<const char16_t*, 61>;
const std::array<TitleSample, 3>& titleSamples();
