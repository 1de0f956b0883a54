#pragma once
// Command and event handlers run through runGuarded, so no exception crosses the event loop:
// the error is shown in a message box, a running or paused job is ended, and the program goes on.
#include <functional>

// Runs `body`; an exception from it is reported with the handler's name. Returns false then.
bool runGuarded(const char* handler, const std::function<void()>& body) noexcept;

// Called after a guard has ended a job (the main window puts its status and commands back).
void setGuardJobEnded(std::function<void()> onJobEnded);
