#pragma once
// INI ("profile") files with the Windows semantics the program relies on: case-blind section and
// key names, first section/key wins, file order and foreign lines kept, CR LF written, CR LF or LF
// read, created on first write. Files are parsed once and kept while their size and modification
// time are unchanged; every write is visible to the next read and lands on disk atomically
// (temporary file renamed over the old one).
#include <cstdint>
#include <string>

namespace tavo {

// `key` == nullptr lists the key names of the section, each followed by NUL, plus a final NUL.
// Returns the number of bytes copied (excluding the final NUL), like the Windows function.
uint32_t GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                  char* buffer, uint32_t size, const char* fileName);
int32_t GetPrivateProfileIntA(const char* section, const char* key, int32_t defaultValue,
                              const char* fileName);
// Returns nonzero on success, 0 when the file cannot be written (the old file stays whole).
int32_t WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                   const char* fileName);
// WIN.INI of the emulated Windows directory.
int32_t WriteProfileStringA(const char* section, const char* key, const char* value);

// While a batch is open, writes to a file stay in memory and the file is rewritten once when the
// outermost batch ends. flush() reports whether every rewrite succeeded. A batch left by an
// exception drops every pending write of the open batch, so no half-written file lands on disk.
class ProfileBatch {
public:
    ProfileBatch();
    ~ProfileBatch();
    bool flush();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;
private:
    bool flushed_ = false;
    int uncaught_ = 0;
};

// While a snapshot is open, a file checked once is not checked for outside changes again: for a
// reader that takes a whole file key by key (a project with thousands of objects).
class ProfileSnapshot {
public:
    ProfileSnapshot();
    ~ProfileSnapshot();
    ProfileSnapshot(const ProfileSnapshot&) = delete;
    ProfileSnapshot& operator=(const ProfileSnapshot&) = delete;
};

// Why the file cannot be read ("" when it can, or when there is none): not a regular file,
// UTF-16 text, over 256 MB, or the system's reason. Reads of such a file give the defaults; writes fail.
std::string profileReadProblem(const char* fileName);

// The system's reason why the last rewrite of the file failed ("File too large", "No space left
// on device"); "" when its last rewrite succeeded or none failed.
std::string profileWriteProblem(const char* fileName);

// Where the file first holds a NUL byte, as "line 3, column 9 holds a NUL byte"; "" when it
// holds none. Reads take a line with a NUL byte as absent; a rewrite keeps it as it stands.
std::string profileNulProblem(const char* fileName);

// True when the file holds a section of that name (matched without regard to case), keys or not.
bool profileHasSection(const char* section, const char* fileName);

// Forget every cached file (tests, removal of the settings file).
void profileCacheClear();

} // namespace tavo
