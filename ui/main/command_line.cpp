/*
 * Walks the arguments once with a shared index: leading dash arguments become option characters,
 * and everything from the first other argument on becomes files.
 */
#include "ui/main/command_line.h"

CommandLine splitCommandLine(const std::vector<std::string>& args)
{
    CommandLine out;
    size_t i = 0;
    for (; i < args.size() && !args[i].empty() && args[i][0] == '-'; ++i) {
        const std::string& a = args[i];
        for (size_t j = 1; j < a.size();) {
            size_t len = 1;
            // A byte of the form 10xxxxxx continues a UTF-8 character, so it stays with its lead
            // byte.
            while (j + len < a.size() && (static_cast<unsigned char>(a[j + len]) & 0xC0) == 0x80)
                ++len;
            out.ignoredOptions.push_back(a.substr(j, len));
            j += len;
        }
    }
    for (; i < args.size(); ++i)
        out.files.push_back(args[i].find('/') == std::string::npos ? "./" + args[i] : args[i]);
    return out;
}
