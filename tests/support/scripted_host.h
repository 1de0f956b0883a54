#pragma once
// gtest glue for the scripted host: any prompt nobody expected fails the running test.
#include "platform/core/testhost.h"

#include <gtest/gtest.h>

namespace tavo::test {

inline void reportHostFailure(const std::string& what) { ADD_FAILURE() << what; }

// Every TestHost made in a test that includes this header reports through gtest.
inline const bool hostFailuresGoToGTest =
    (TestHost::setDefaultFailureHandler(&reportHostFailure), true);

// A scripted host installed for one scope; queued answers left unused fail the test at its end.
class ScriptedHost : public TestHost {
public:
    ScriptedHost() : scope_(*this) { setFailureHandler(&reportHostFailure); }
    ~ScriptedHost() override { verify(); }

private:
    ScopedHost scope_;
};

} // namespace tavo::test
