#include "services/modCommonDialog/modCommonDialog.h"

#include "platform/core/host.h"

namespace tavo {

std::string& appHelpFile()
{
    static std::string file;
    return file;
}

void fncCommonDialogHelp(const std::string& /*key*/)
{
    host().openDocument(appHelpFile());
}

} // namespace tavo
