#pragma once
// The program's arguments as the frame takes them: leading options, then project files.
#include <string>
#include <vector>

struct CommandLine {
    // One entry per option character after the "-", in order (a UTF-8 character whole).
    std::vector<std::string> ignoredOptions;
    // Every argument after the options, as a path to read: a bare name gets "./" in front.
    std::vector<std::string> files;
};

// Only an argument beginning with "-" is an option here: "/" begins an absolute path. Each
// argument is taken as the program received it.
CommandLine splitCommandLine(const std::vector<std::string>& args);
