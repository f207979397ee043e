#ifndef ZEMBAQIX_TOOLS_ZEMBADOC_MANUAL_TEXT_H_
#define ZEMBAQIX_TOOLS_ZEMBADOC_MANUAL_TEXT_H_

#include <string_view>

namespace zq::doc {

// The text of the manual (data/manual.txt), built into the program.
std::string_view ManualText();

}  // namespace zq::doc

#endif  // ZEMBAQIX_TOOLS_ZEMBADOC_MANUAL_TEXT_H_
