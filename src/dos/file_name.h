#ifndef ZEMBAQIX_DOS_FILE_NAME_H_
#define ZEMBAQIX_DOS_FILE_NAME_H_

#include <string>
#include <string_view>

namespace zq {

// The name under which file `name` is found, as on a file system that
// ignores the case of letters: `name` itself when its directory holds an
// entry of exactly that name; otherwise the entry whose name differs from
// it only in the case of the letters A-Z (the first in byte order when
// several do); otherwise `name` as given, so that a file created under it
// gets the name as the game spells it. Only the last part of a path is
// matched this way.
std::string FindFileName(std::string_view name);

}  // namespace zq

#endif  // ZEMBAQIX_DOS_FILE_NAME_H_
