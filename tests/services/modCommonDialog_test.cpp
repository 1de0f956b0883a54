#include "services/modCommonDialog/modCommonDialog.h"

#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

using namespace tavo;

TEST(CommonDialogHelp, OpensTheApplicationsHelpFile)
{
    tavo::test::ScriptedHost host;
    appHelpFile() = "/opt/tavo/Tavo.hlp";
    fncCommonDialogHelp("Solid Wizard");
    ASSERT_EQ(host.documents().size(), 1u);
    EXPECT_EQ(host.documents()[0], "/opt/tavo/Tavo.hlp");
}
