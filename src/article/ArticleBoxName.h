#pragma once

#include <QString>

// The article editor's box k (1-120) as the window shows it: the sentence
// (its row) and the wording (its column), "第12句的第二种说法" for box 52.
QString articleBoxName(int k);
