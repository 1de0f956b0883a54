/*
 * Points TAVO_WINDIR at a scratch directory and puts the old setting back when the guard goes out
 * of scope. The profile cache is cleared at each switch, since text cached from one directory
 * could answer reads meant for the next. The unwritable guard borrows the directory of its base,
 * so it must be destroyed before that base; it returns to the base's directory, not to the setting
 * from before it.
 */
#include "tests/support/temp_windir.h"

#include "platform/core/profile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace tavo::test {

TempWinDir::TempWinDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "tavo-windir-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    // mkdtemp replaces the X's in place, so it needs a writable copy with a closing zero.
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
        ADD_FAILURE() << "cannot create a temporary Windows directory";
    path_ = buf.data();
    if (const char* p = std::getenv("TAVO_WINDIR")) {
        previous_ = p;
        hadPrevious_ = true;
    }
    setenv("TAVO_WINDIR", path_.c_str(), 1);
    profileCacheClear();
}

TempWinDir::~TempWinDir()
{
    profileCacheClear();
    if (hadPrevious_)
        setenv("TAVO_WINDIR", previous_.c_str(), 1);
    else
        unsetenv("TAVO_WINDIR");
    // A test may have taken rights away that remove_all needs. Both calls report through ec, so
    // neither throws out of the destructor.
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string TempWinDir::file(const std::string& name) const { return path_ + "/" + name; }

UnwritableWinDir::UnwritableWinDir(const TempWinDir& base)
    : path_(base.file("not-a-folder") + "/windir"), previous_(base.path())
{
    base.write("not-a-folder", "");
    setenv("TAVO_WINDIR", path_.c_str(), 1);
    profileCacheClear();
}

UnwritableWinDir::~UnwritableWinDir()
{
    profileCacheClear();
    setenv("TAVO_WINDIR", previous_.c_str(), 1);
}

std::string TempWinDir::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void TempWinDir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace tavo::test
