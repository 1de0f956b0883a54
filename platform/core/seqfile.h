#pragma once
// Sequential text files by file number, as the runtime's Open/Print #/Input # statements.
#include <string>

namespace tavo {

enum class SeqMode { Output, Append, Input };

// Returns false (with a reason) when the file cannot be opened; `number` is 1..511.
bool seqOpen(int number, const std::string& path, SeqMode mode, std::string* error = nullptr);
bool seqIsOpen(int number);
// Print #n, text  -> writes text and CR LF. Print #n, text; -> writes text only.
bool seqPrint(int number, const std::string& text, bool newline = true);
// Input #n, x for a number: free format across blanks, commas and line ends.
// Returns false at end of file or when the next item is not a number (`error` says which).
bool seqInputNumber(int number, double& value, std::string* error = nullptr);
bool seqEof(int number);
bool seqClose(int number, std::string* error = nullptr);
void seqCloseAll();

} // namespace tavo
