#pragma once

#include <QString>
#include <optional>

// A whole number from `low` to `high` written as `text` (a command-line
// argument, say); nothing when the text is not one or lies outside.
std::optional<int> wholeNumber(const QString& text, int low, int high);
