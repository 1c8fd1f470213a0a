// The siblings of a control, as the buttons that check one another out (radio buttons,
// colour swatches) find them: the parent's control list, or, for a control at the top of a
// dialog (a parent whose class name is "MDialog"), the control list of the dialog's paint
// manager. Either is walked under the lock that guards it.
#pragma once

#include <functional>

namespace Vela {

class MControl;

// Calls visit for every member of control's sibling list (control itself included) under
// the list's lock; visit must not add or remove controls. False without a parent.
bool ForEachSibling(MControl& control, const std::function<void(MControl*)>& visit);

}  // namespace Vela
