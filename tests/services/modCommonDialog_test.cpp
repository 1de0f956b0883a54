/*
 * Checks what the help command does with the path in appHelpFile(): it hands it to the host as a
 * document and, when that fails, tells the user why. A ScriptedHost takes the place of the
 * desktop, recording opened documents and expecting messages by their exact text.
 */
#include "services/modCommonDialog/modCommonDialog.h"

#include "tests/support/scripted_host.h"
#include "tests/support/temp_windir.h"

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

// A guide that cannot be shown names itself and what is missing: the file, or a program for it.
TEST(CommonDialogHelp, SaysWhyTheGuideCannotBeShown)
{
    tavo::test::ScriptedHost host;
    // With opening made to fail, both help calls below have to end in a message.
    host.setDocumentResult(false);
    appHelpFile() = "/nowhere/help/Tavo.html";
    host.expectMessage("The user guide /nowhere/help/Tavo.html was not found.", mb::OK, TestHost::Match::Exact);
    fncCommonDialogHelp("Option\u2015SS Curve");
    tavo::test::TempWinDir dir;
    // The file now exists, so the reason given moves from the missing file to the missing program.
    dir.write("Tavo.html", "<html></html>");
    appHelpFile() = dir.file("Tavo.html");
    host.expectMessage("No program to show HTML files was found. The user guide is " + appHelpFile() +
                           "; open it in a web browser.",
                       mb::OK, TestHost::Match::Exact);
    fncCommonDialogHelp("Solid Wizard");
    EXPECT_EQ(host.asked().back().buttons, mb::Information);
}
