#pragma once
// The caller-name normalisation of local start-up and the drop-file reader: lower case with a
// capital after each blank, no doubled blanks, at most 24 characters.
#include <string>

void CapitalizeName(std::string& name);
