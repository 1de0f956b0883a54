/*
 * Passes the help file's path to the desktop and, if that fails, looks on disk to choose between
 * two messages.
 */
#include "services/modCommonDialog/modCommonDialog.h"

#include "platform/core/host.h"
#include "tavo_version.h"

#include <filesystem>
#include <system_error>

namespace tavo {

std::string& appHelpFile()
{
    static std::string file;
    return file;
}

void fncCommonDialogHelp(const std::string& /*key*/)
{
    const std::string& file = appHelpFile();
    if (host().openDocument(file))
        return;
    // With an error code the lookup does not throw; a failed one counts as not found.
    std::error_code ec;
    const std::string text =
        std::filesystem::is_regular_file(file, ec)
            ? "No program to show HTML files was found. The user guide is " + file + "; open it in a web browser."
            : "The user guide " + file + " was not found.";
    host().messageBox(text, mb::Information, TAVO_APP_TITLE);
}

} // namespace tavo
