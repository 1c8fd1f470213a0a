/*
 * Keeps a first-in first-out list of command codes behind one mutex, so posts, lookups and takes
 * from different threads each see a whole queue.
 */
#include "device/CommandQueue.h"

#include <algorithm>

namespace Corvane {

void CommandQueue::Post(uint32_t code) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_codes.push_back(code);
}

bool CommandQueue::PostUnlessQueued(uint32_t code) {
    std::lock_guard<std::mutex> lock(m_lock);
    // The lookup and the append happen under the same lock, so two concurrent posts of one code
    // add it only once.
    if (std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end()) return false;
    m_codes.push_back(code);
    return true;
}

bool CommandQueue::Holds(uint32_t code) const {
    std::lock_guard<std::mutex> lock(m_lock);
    return std::find(m_codes.begin(), m_codes.end(), code) != m_codes.end();
}

bool CommandQueue::TryTake(uint32_t* code) {
    std::lock_guard<std::mutex> lock(m_lock);
    if (m_codes.empty()) return false;
    *code = m_codes.front();
    m_codes.pop_front();
    return true;
}

}  // namespace Corvane
