/*
 * Small start-up helpers that need no window: a version test, the help path, the message about a
 * settings file with problems, and a signal setting.
 */
#include "ui/main/startup.h"

#include "platform/core/numtext.h"
#include "platform/core/profile.h"
#include "platform/core/windir.h"
#include "tavo_version.h"

#include <csignal>

bool versionIsSupported(const std::string& versionText)
{
    // "4.10" is read as the number 4.1 and passes; text that is no number is refused as well.
    const auto v = tavo::parseNumber(versionText);
    return v && *v >= 4;
}

std::string helpFilePath(const std::string& programFolder)
{
    return programFolder + "/help/" + TAVO_APP_TITLE + ".html";
}

std::string unreadableSettingsMessage(const std::string& settingsFile)
{
    // A bare file name is reported with the Windows directory in front, so the user sees a full
    // path.
    const std::string path = settingsFile.find('/') == std::string::npos
                                 ? tavo::windowsDirectory() + "/" + settingsFile
                                 : settingsFile;
    // Only a file that can be read goes on to the NUL test.
    if (const std::string problem = tavo::profileReadProblem(settingsFile.c_str()); !problem.empty())
        return "The settings file " + path + " is not read: " + problem +
               ". Tavo starts with its default settings and leaves the file as it is.";
    if (const std::string nul = tavo::profileNulProblem(settingsFile.c_str()); !nul.empty())
        return "In the settings file " + path + ", " + nul +
               ": that line is not read, so its setting takes its default; the line stays in the file as it is.";
    return {};
}

void ignoreFileSizeSignal()
{
    // The setting holds for the whole process, so one call is enough.
    std::signal(SIGXFSZ, SIG_IGN);
}
