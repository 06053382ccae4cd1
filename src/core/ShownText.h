#pragma once

#include <QString>

// In-memory state of a display control that a store fills: its text and
// whether it is shown. Hiding a control leaves its text as it was.
struct ShownText
{
    QString text;
    bool visible = true;
};
