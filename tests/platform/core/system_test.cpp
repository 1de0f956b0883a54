/*
 * Checks how the Windows directory, registry values, host figures and command arguments are worked
 * out from the environment, an ini file and the running machine. Environment variables and the
 * stored arguments are process-wide, so the tests change the former through scoped guards and set
 * the latter anew before reading them. The registry tests first set up a temporary Windows
 * directory, since registry.ini is looked up there.
 */
#include "platform/core/system.h"
#include "platform/core/windir.h"

#include "platform/core/profile.h"
#include "tests/support/temp_windir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace tavo {
namespace {

// Sets or unsets a variable for one scope. Guards on the same name may nest, because they are
// destroyed in reverse order and each puts back what it found.
class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name)
    {
        // The old value is copied, as the pointer from getenv may not survive the setenv below.
        if (const char* v = std::getenv(name)) {
            had_ = true;
            old_ = v;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvVar()
    {
        // An unset variable is not the same as an empty one, so had_ decides between restoring and
        // unsetting.
        if (had_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }

private:
    std::string name_, old_;
    bool had_ = false;
};

TEST(WindowsDirectory, ChosenFromEnvironment)
{
    test::TempWinDir base;
    {
        // Trailing slashes are dropped: "/win//" becomes "/win". The temporary string may die
        // after this statement because setenv copies it.
        EnvVar w("TAVO_WINDIR", (base.path() + "/win//").c_str());
        EXPECT_EQ(windowsDirectory(), base.path() + "/win");
        struct stat st{};
        EXPECT_EQ(stat((base.path() + "/win").c_str(), &st), 0); // created
    }
    {
        // TAVO_WINDIR comes first, then XDG_CONFIG_HOME plus "/tavo", then HOME plus
        // "/.config/tavo"; each step hides the earlier choice to reach the next.
        EnvVar w("TAVO_WINDIR", nullptr);
        EnvVar x("XDG_CONFIG_HOME", (base.path() + "/xdg").c_str());
        EXPECT_EQ(windowsDirectory(), base.path() + "/xdg/tavo");
        EnvVar none("XDG_CONFIG_HOME", nullptr);
        EnvVar home("HOME", (base.path() + "/home").c_str());
        EXPECT_EQ(windowsDirectory(), base.path() + "/home/.config/tavo");
    }
    // With the guards gone, base is the Windows directory again. Only the bare name is placed in
    // it; a name with a folder part stays as given.
    EXPECT_EQ(resolveProfilePath("Tavo.ini"), base.path() + "/Tavo.ini");
    EXPECT_EQ(resolveProfilePath("/data/p.inp"), "/data/p.inp");
    EXPECT_EQ(resolveProfilePath("./p.inp"), "./p.inp");
}

TEST(Registry, MediaPathIsTheMediaFolderNextToTheProgram)
{
    test::TempWinDir dir;
    const std::string media = programDirectory() + "/media/";
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "MediaPath"), media);
    // Key and value names match in any letter case.
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "software\\microsoft\\windows\\currentversion", "mediapath"), media);
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", "Path"), "");
    // The same key under another root has no built-in value, and an unknown root gives an empty
    // string too.
    EXPECT_EQ(registryValue(HKEY_CURRENT_USER, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "MediaPath"), "");
    EXPECT_EQ(registryValue(0x12345u, "x", "y"), "");
}

TEST(Registry, UserValuesFromRegistryIni)
{
    test::TempWinDir dir;
    // A section is the root's name, a backslash and the key. The MediaPath entry shows that the
    // ini file wins over the built-in value.
    dir.write("registry.ini", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\MSInfo]\n"
                              "Path=/usr/bin/hardinfo\n"
                              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n"
                              "MediaPath=/srv/sounds/\n");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Shared Tools\\MSInfo", "Path"),
              "/usr/bin/hardinfo");
    EXPECT_EQ(registryValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", "MediaPath"),
              "/srv/sounds/");
}

TEST(System, HostFigures)
{
    const VersionInfo v = osVersion();
    EXPECT_EQ(v.platform, "Linux");
    // Figures differ between machines, so only bounds and relations are checked.
    EXPECT_GE(v.major, 3);
    const MemoryStatus m = memoryStatus();
    EXPECT_GT(m.totalPhys, 0u);
    EXPECT_LE(m.availPhys, m.totalPhys);
    EXPECT_LE(m.availVirtual, m.totalVirtual);
    EXPECT_GE(m.loadPercent, 0);
    EXPECT_LE(m.loadPercent, 100);
    const ProcessorInfo p = processorInfo();
    EXPECT_GE(p.count, 1);
    EXPECT_FALSE(p.name.empty());
    const std::string dir = programDirectory();
    ASSERT_FALSE(dir.empty());
    EXPECT_NE(dir.back(), '/');
    // Ties the test to its executable's name: renaming the test program means changing this
    // string.
    EXPECT_EQ(access((dir + "/test_platform_core").c_str(), X_OK), 0);
}

TEST(System, CommandArgsAfterProgramPath)
{
    char a0[] = "/opt/tavo/tavo", a1[] = "/x", a2[] = "a b.inp";
    char* argv[] = {a0, a1, a2, nullptr};
    setCommandArgs(3, argv);
    EXPECT_EQ(commandArgs(), (std::vector<std::string>{"/x", "a b.inp"}));
    // A second call replaces the stored list, and a count of 1 leaves it empty because the program
    // path is skipped.
    setCommandArgs(1, argv);
    EXPECT_TRUE(commandArgs().empty());
}

} // namespace
} // namespace tavo
