#include "screen/format_number.h"

#include <optional>

#include "screen/primitives.h"

namespace zq {

namespace {

// The numeric field of a print template: where it lies and what it asks for.
struct NumberField {
  int start = 0;   // offset of the field's first cell in the template
  int length = 0;  // cells the field covers
  int integer_positions = 0;
  int decimals = 0;
  bool point = false;
  bool grouping = false;
  bool currency = false;
  bool star_fill = false;
  bool plus = false;
};

// The parts of a number text: sign, integer digits, fraction digits.
struct NumberParts {
  bool negative = false;
  std::string_view integer;
  std::string_view fraction;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The opening of a field at the front of `rest`: how many cells the opening
// symbol takes ("**$", "**", "$$"; 0 for a plain "#" or "."), or nothing
// when no field starts here.
std::optional<int> FieldOpening(std::string_view rest, NumberField& field) {
  if (rest.starts_with("**$")) {
    field.star_fill = field.currency = true;
    field.integer_positions = 2;
    return 3;
  }
  if (rest.starts_with("**")) {
    field.star_fill = true;
    field.integer_positions = 2;
    return 2;
  }
  if (rest.starts_with("$$")) {
    field.currency = true;
    field.integer_positions = 1;
    return 2;
  }
  if (rest.front() == '#' || rest.front() == '.') return 0;
  return std::nullopt;
}

// Finds the first numeric field of `format`, if it has one.
std::optional<NumberField> FindField(std::string_view format) {
  const int size = static_cast<int>(format.size());
  for (int i = 0; i < size; ++i) {
    NumberField field;
    const std::optional<int> opening = FieldOpening(format.substr(i), field);
    if (!opening) continue;
    int end = i + *opening;
    for (; end < size; ++end) {
      const char c = format[end];
      if (c == '#') {
        ++(field.point ? field.decimals : field.integer_positions);
      } else if (c == ',') {
        ++field.integer_positions;
        field.grouping = true;
      } else if (c == '.' && !field.point) {
        field.point = true;
      } else {
        break;
      }
    }
    field.start = i;
    field.length = end - i;
    if (i > 0 && format[i - 1] == '+') {
      field.plus = true;
      --field.start;
      ++field.length;
    }
    return field;
  }
  return std::nullopt;
}

// Splits a number text: the first character is the sign position, then the
// integer digits, then an optional "." and the fraction digits.
NumberParts SplitNumber(std::string_view text) {
  NumberParts parts;
  if (text.empty()) return parts;
  parts.negative = text.front() == '-';
  text.remove_prefix(1);
  size_t n = 0;
  while (n < text.size() && IsDigit(text[n])) ++n;
  parts.integer = text.substr(0, n);
  text.remove_prefix(n);
  if (!text.empty() && text.front() == '.') {
    text.remove_prefix(1);
    n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    parts.fraction = text.substr(0, n);
  }
  return parts;
}

// `digit` with a pending carry added: a carry into 9 gives 0 and goes on,
// into any other digit adds 1 and stops.
char AddCarry(char digit, bool& carry) {
  if (!carry) return digit;
  if (digit == '9') return '0';
  carry = false;
  return static_cast<char>(digit + 1);
}

// Writes cells leftwards from one cell on, in one attribute.
class LeftwardWriter {
 public:
  LeftwardWriter(Machine& m, int index, int attribute)
      : m_(m), index_(index), attribute_(attribute) {}
  void Put(char c) {
    WriteCell(m_, index_--, static_cast<uint8_t>(c), attribute_);
  }
  int Index() const { return index_; }

 private:
  Machine& m_;
  int index_;
  int attribute_;
};

// Writes `parts` right to left through `field` from the field's last cell,
// rounding half up, grouping, and filling up to the field's first cell.
void WriteNumber(const NumberField& field, const NumberParts& parts,
                 int field_first_index, LeftwardWriter& out) {
  bool carry = false;
  const int kept = field.decimals;
  const int fraction_digits = static_cast<int>(parts.fraction.size());
  if (fraction_digits <= kept) {
    for (int i = fraction_digits; i < kept; ++i) out.Put('0');
    for (int i = fraction_digits - 1; i >= 0; --i) out.Put(parts.fraction[i]);
  } else {
    carry = parts.fraction[kept] >= '5';
    for (int i = kept - 1; i >= 0; --i) {
      out.Put(AddCarry(parts.fraction[i], carry));
    }
  }
  if (field.point) out.Put('.');

  int integer_written = 0;
  auto put_integer_digit = [&](char digit) {
    if (field.grouping && integer_written > 0 && integer_written % 3 == 0) {
      out.Put(',');
    }
    out.Put(digit);
    ++integer_written;
  };
  for (int i = static_cast<int>(parts.integer.size()) - 1; i >= 0; --i) {
    put_integer_digit(AddCarry(parts.integer[i], carry));
  }
  if (parts.integer.empty() && field.integer_positions > 0) {
    put_integer_digit(carry ? '1' : '0');
    carry = false;
  }
  if (carry) put_integer_digit('1');

  if (field.currency) out.Put('$');
  if (parts.negative) {
    out.Put('-');
  } else if (field.plus) {
    out.Put('+');
  }
  const char fill = field.star_fill ? '*' : ' ';
  while (out.Index() >= field_first_index) out.Put(fill);
}

}  // namespace

std::string NumberText(long n) {
  const unsigned long magnitude = n < 0 ? 0UL - static_cast<unsigned long>(n)
                                        : static_cast<unsigned long>(n);
  return (n < 0 ? "-" : " ") + std::to_string(magnitude);
}

void FormatNumberAt(Machine& m, std::string_view number_text,
                    std::string_view format, int text_attribute,
                    int number_attribute, int page, int row, int col) {
  DetectVideo(m);
  // The platform keeps one page; a number for any other has nowhere to go.
  if (page != -1 && page != m.pc.ActivePage()) return;
  const std::optional<NumberField> field = FindField(format);
  if (!field) return;

  const int base = (row - 1) * m.pc.ColumnCount() + (col - 1);
  const int field_end = field->start + field->length;
  for (int i = 0; i < static_cast<int>(format.size()); ++i) {
    if (i >= field->start && i < field_end) continue;
    WriteCell(m, base + i, static_cast<uint8_t>(format[i]),
              text_attribute & 0xFF);
  }
  LeftwardWriter out(m, base + field_end - 1, number_attribute & 0xFF);
  WriteNumber(*field, SplitNumber(number_text), base + field->start, out);
}

}  // namespace zq
