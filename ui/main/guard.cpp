/*
 * Runs handler bodies so that a failure ends in a message instead of an escaping exception.
 * runGuarded passes the text to report, then calls endJob, which ends an active job and calls the
 * hook set by setGuardJobEnded. Both helpers swallow their own exceptions.
 */
#include "ui/main/guard.h"

#include "engine/modMain/model.h"
#include "platform/core/error51.h"
#include "platform/core/host.h"
#include "tavo_version.h"

#include <cstdio>
#include <exception>
#include <string>

namespace {

std::function<void()>& jobEndedHook()
{
    // Built at first use, so it exists whenever a caller sets it.
    static std::function<void()> hook;
    return hook;
}

void report(const std::string& text) noexcept
{
    try {
        tavo::host().messageBox(text, tavo::mb::OKOnly | tavo::mb::Critical, TAVO_APP_TITLE);
    } catch (...) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
}

void endJob() noexcept
{
    // An idle or already ended job is left alone, and the hook does not run.
    if (gJobState != JobRunning && gJobState != JobPaused)
        return;
    // The analysis sees the ended state at its next poll and returns.
    gJobState = JobEnded;
    try {
        if (jobEndedHook())
            jobEndedHook()();
    } catch (...) {
    }
}

} // namespace

void setGuardJobEnded(std::function<void()> onJobEnded) { jobEndedHook() = std::move(onJobEnded); }

bool runGuarded(const char* handler, const std::function<void()>& body) noexcept
{
    try {
        body();
        return true;
    } catch (const tavo::Error51& e) {
        report(std::string("Error 51 in ") + handler + ": " + e.what());
    } catch (const std::exception& e) {
        report(std::string("Error in ") + handler + ": " + e.what());
    } catch (...) {
        report(std::string("Unknown error in ") + handler + ".");
    }
    endJob();
    return false;
}
