#pragma once
// Sequential text files by file number, as the runtime's Open/Print #/Input # statements.
#include <cstdio>
#include <string>

namespace tavo {

enum class SeqMode { Output, Append, Input };

// Returns false (with a reason) when the file cannot be opened; `number` is 1..511. Reasons use
// the runtime's texts: "File not found", "Path not found", "Permission denied", "File already open",
// "Bad file name or number", "Input past end of file", "Type mismatch"; an input file that is
// not a regular file (a FIFO, a device) is refused with "Not a regular file" before it is
// opened, and write failures give the system's text ("No space left on device").
bool seqOpen(int number, const std::string& path, SeqMode mode, std::string* error = nullptr);
// Opens a file for reading without blocking on a FIFO that took its place. Null when it cannot
// be opened (`err`: the system's error number) or is no regular file (`err` 0; `folder` true
// for a folder).
std::FILE* seqOpenRegular(const std::string& path, int& err, bool& folder);
bool seqIsOpen(int number);
// Print #n, text  -> writes text and CR LF. Print #n, text; -> writes text only.
bool seqPrint(int number, const std::string& text, bool newline = true);
// Input #n, x for a number: free format across blanks, commas and line ends.
// Returns false at end of file or when the next item is not a number (`error` says which).
bool seqInputNumber(int number, double& value, std::string* error = nullptr);
// Line Input #n: the next line without its CR LF / LF / CR; false at end of file.
bool seqLineInput(int number, std::string& line, std::string* error = nullptr);
// True when nothing but blanks and line ends is left, so a last line end or trailing blank
// lines never make the next read fail.
bool seqEof(int number);
// Puts what was printed so far on disk; false with the system's reason when that failed.
bool seqFlush(int number, std::string* error = nullptr);
bool seqClose(int number, std::string* error = nullptr);
void seqCloseAll();

} // namespace tavo
