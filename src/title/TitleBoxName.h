#pragma once

#include <QString>

// The title editor's box k as the window shows it: the tag's name box, or a
// row of a phrase group in one of the two independent-title panels
// ("第一独立标题·词组二·第3行" for slot 13).
QString titleBoxName(int k);
