#pragma once

#include <QStringList>

// The sample fills a new "WzData.dat" starts with. Each one writes its
// sentences into the slot buffer (entries 1 to 120, 50 characters each) and
// leaves every other entry as the previous fill left it: the store runs them
// in turn on one buffer, so tag 3 inherits sample 2's closing sentence 20.
void fillArticleSample1(QStringList& wzSlots); // a guesthouse in a tourist city
void fillArticleSample2(QStringList& wzSlots); // a card-game skills training centre and its product
void fillArticleSample3(QStringList& wzSlots); // wholesale and franchise of fashion jewellery
