#pragma once
// Set Default's work on plain inputs: a grid row's cell texts become the defaults of new objects
// of its kind in the settings file.
#include <cstdint>
#include <string>
#include <vector>

// Checks the row of object kind `kind` (0..4; another raises error 51) whole, as the store and
// the job would, then writes every key of the kind's default section in one rewrite of the
// settings file. `cells` are the row's texts by column offset, `row` its 1-based row for
// messages. "" when written; else the message, and the file is unchanged.
std::string fncDefaultsFromRow(int16_t kind, const std::vector<std::string>& cells, int row);
