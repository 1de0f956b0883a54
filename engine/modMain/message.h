#pragma once
// The analysis run's way to the user: closing and failure messages, and the poll of the job
// state between iterations and steps.
#include <string>

// A message box (information icon, application title), or in batch mode one line appended to
// gProjectFile & ".log": date, blank, time, blanks to column 29, the text, CR LF. A log that
// cannot be written sends the line to standard error instead; the run goes on.
void fncMainMessage(const std::string& text);

// True: go on; False: the job was ended. While the job is paused it waits for window events
// (without spinning) until the state is running or ended. Idle or any other state raises
// error 51.
bool fncMainJobContinue();

// The log line of fncMainMessage for a date and time text.
std::string fncMainLogLine(const std::string& date, const std::string& time, const std::string& text);
