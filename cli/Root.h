// Where horone-convert finds its tables when -C does not say.
#pragma once

#include <string>

namespace horone {

// ./db when it holds a table, else the installed tables beside the
// program (dataFromBin, relative to the program's folder), else the
// working directory, where the missing table is then reported. False,
// with errno, when ./db cannot be examined.
bool FindRoot(const char* dataFromBin, std::string& root, int& error);

}  // namespace horone
