#pragma once

// The program's windows, created once at start-up and reachable from each
// other by name (the editors refresh the main window, the main window opens
// the editors). A pointer is null while its window does not exist.
class bl;
class BT;
class Wz;
class zQD;

namespace Forms {

extern ::bl* bl;
extern ::BT* BT;
extern ::Wz* Wz;
extern ::zQD* zQD;

} // namespace Forms
