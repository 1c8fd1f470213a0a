// The factory's one table of class names, shared by the paint manager and the panel: each
// row says which of the two knows its name.
#pragma once

#include <string>

#include "vela/Geometry.h"

namespace Vela {

class MControl;
class MObject;

enum FactoryList : unsigned { kManagerFactory = 1, kPanelFactory = 2 };

// A new control of that exact class name from the rows the given factory knows, or null.
MControl* ConstructControl(FactoryList factory, const std::wstring& className, MObject* parent,
                           unsigned id, CRect rect, const wchar_t* text, int a, int b);

}  // namespace Vela
