#ifndef ZEMBAQIX_DOS_FILE_EXISTS_H_
#define ZEMBAQIX_DOS_FILE_EXISTS_H_

#include <string_view>

namespace zq {

// -1 when `name` is a regular file (hidden ones included) in the current
// directory, whatever the case of its letters (FindFileName), 0 otherwise:
// empty names, names over 64 characters, directories and any error give 0.
// Wildcards (* and ?) match names case for case.
int FileExists(std::string_view name);

}  // namespace zq

#endif  // ZEMBAQIX_DOS_FILE_EXISTS_H_
