/*
 * Holds the one definition of the path its header declares.
 */
#include "document/FileCommandGlobals.h"

std::string g_strOpenPath;
