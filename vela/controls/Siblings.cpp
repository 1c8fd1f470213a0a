#include "controls/Siblings.h"

#include "vela/ControlHost.h"
#include "vela/MControl.h"

namespace Vela {

bool ForEachSibling(MControl& control, const std::function<void(MControl*)>& visit) {
    MObject* parent = control.GetParantObject();
    if (parent == nullptr) return false;
    // A dialog's controls are its paint manager's, a control's its own list.
    if (parent->IsClass(L"MDialog")) {
        if (ControlHost* host = control.GetHost()) host->ForEachControl(visit);
    } else if (auto* container = dynamic_cast<MControl*>(parent)) {
        container->ForEachControl(visit);
    }
    return true;
}

}  // namespace Vela
