#include "ui/main/startup.h"

#include "platform/core/numtext.h"
#include "tavo_version.h"

bool versionIsSupported(const std::string& versionText)
{
    const auto v = tavo::parseNumber(versionText);
    return v && *v >= 4;
}

std::string helpFilePath(const std::string& programFolder)
{
    return programFolder + "/help/" + TAVO_APP_TITLE + ".html";
}
