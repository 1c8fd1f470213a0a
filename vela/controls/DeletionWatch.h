// DeletionWatch: whether a handler that a routing call ran deleted a control the call still
// holds (a press that closes a panel, a double-click whose handler makes the dialog delete
// the container that routed it). A watch lives on the routing call's stack for the length of
// the handler; every control's destructor marks the watches that hold it. Controls are
// created, routed and deleted on their host window's thread, so the watches are that
// thread's own and need no lock.
#pragma once

namespace Vela {

class MControl;

class DeletionWatch {
public:
    DeletionWatch(const MControl* first, const MControl* second);
    ~DeletionWatch();
    DeletionWatch(const DeletionWatch&) = delete;
    DeletionWatch& operator=(const DeletionWatch&) = delete;

    // Whether control (one of the two watched) was deleted since the watch began.
    bool Deleted(const MControl* control) const;

    // Called by every control's destructor on its way out.
    static void Deleting(const MControl* control);

private:
    const MControl* m_watched[2];  // not owned
    bool m_deleted[2] = {false, false};
    DeletionWatch* m_outer;  // not owned: the watch of a routing call further up the stack
};

}  // namespace Vela
