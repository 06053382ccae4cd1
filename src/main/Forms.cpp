#include "main/Forms.h"

namespace Forms {

::bl* bl = nullptr;
::BT* BT = nullptr;
::Wz* Wz = nullptr;
::zQD* zQD = nullptr;

} // namespace Forms
