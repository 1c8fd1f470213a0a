// MControl::ListLock: the control's re-entrant lock, which the public header holds only
// through a pointer. Controls reach it as a Base::CriticalSection.
#pragma once

#include "base/Lock.h"
#include "vela/MControl.h"

namespace Vela {

class MControl::ListLock : public Base::CriticalSection {};

}  // namespace Vela
