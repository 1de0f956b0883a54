#pragma once
// Run-time error 51 ("internal error"): a value outside a closed value set.
// Values that come from a file or the user are caught where a command or job starts
// and reported; anything else is a programming error caught at the event-loop boundary.
#include <stdexcept>
#include <string>

namespace tavo {

class Error51 : public std::runtime_error {
public:
    explicit Error51(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] inline void raiseError51(const std::string& what) { throw Error51(what); }

// An index of a control array or menu item array outside 0..last.
inline void checkIndex(const char* what, int index, int last)
{
    if (index < 0 || index > last)
        raiseError51(std::string(what) + " index " + std::to_string(index));
}

} // namespace tavo
