#ifndef ZEMBAQIX_MANUAL_MANUAL_TEXT_H_
#define ZEMBAQIX_MANUAL_MANUAL_TEXT_H_

#include <string_view>

namespace zq::doc {

// The text of the manual (data/manual.txt), built into the program.
std::string_view ManualText();

}  // namespace zq::doc

#endif  // ZEMBAQIX_MANUAL_MANUAL_TEXT_H_
