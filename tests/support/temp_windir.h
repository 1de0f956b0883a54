#pragma once
// A fresh emulated Windows directory for one test; the profile cache starts empty.
#include <gtest/gtest.h>

#include <string>

namespace tavo::test {

class TempWinDir {
public:
    TempWinDir();
    ~TempWinDir();
    TempWinDir(const TempWinDir&) = delete;
    TempWinDir& operator=(const TempWinDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Whole file content ("" when missing), and writing raw bytes.
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

// For its lifetime, TAVO_WINDIR names a folder that cannot exist: its parent is a regular file
// in `base`, so every settings write fails ("Not a directory"), for root as well.
class UnwritableWinDir {
public:
    explicit UnwritableWinDir(const TempWinDir& base);
    ~UnwritableWinDir();
    UnwritableWinDir(const UnwritableWinDir&) = delete;
    UnwritableWinDir& operator=(const UnwritableWinDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::string previous_;
};

// Fixture form: each test gets its own directory in `winDir`.
class WinDirTest : public ::testing::Test {
protected:
    TempWinDir winDir;
};

} // namespace tavo::test
