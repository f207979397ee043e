#ifndef ZEMBAQIX_SCREEN_FORMAT_NUMBER_H_
#define ZEMBAQIX_SCREEN_FORMAT_NUMBER_H_

#include <string>
#include <string_view>

#include "machine/machine.h"

namespace zq {

// The decimal text of n as the integer-to-text conversion makes it: a sign
// position (blank or "-") and the digits.
std::string NumberText(long n);

// Draws `number_text` through the print template `format` (for example
// "##,###") straight into the cells from (row, col): the template's literal
// characters in `text_attribute`, the number in `number_attribute`.
void FormatNumberAt(Machine& m, std::string_view number_text,
                    std::string_view format, int text_attribute,
                    int number_attribute, int page, int row, int col);

}  // namespace zq

#endif  // ZEMBAQIX_SCREEN_FORMAT_NUMBER_H_
