#pragma once
// Process-wide values of the document's file commands.
#include <string>

// Path of the data file being opened (from one File Open to the next).
extern std::string g_strOpenPath;
