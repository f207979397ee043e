/*
 * Writes question records back as UTF-8 source. SourceTexts turns a record's laid-out question
 * lines and space-padded answers into plain text, and refuses any record whose source would not
 * rebuild the same bytes. RecordSource formats those texts as a text block through QuestionBlock,
 * and RecordCsvRow formats them as a CSV row that follows CsvHeader.
 */
#include "tools/bank/source_writer.h"

#include "pc/cp437.h"
#include "quizsource/csv_reader.h"
#include "quizsource/question_layout.h"

namespace zq {

namespace {

// The UTF-8 text of code page 437 bytes such that reading it back gives
// the same bytes; or nothing when a byte has no such text: 0, and 255, the
// no-break space, which a source reads as a plain blank.
std::optional<std::string> SourceText(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<uint8_t>(c);
    // A source turns byte 255 into a plain blank and has no way to write byte 0, so neither would
    // build back into the same bytes.
    if (byte == 0 || byte == kCp437NoBreakSpace) return std::nullopt;
    AppendUtf8(Cp437ToUnicode(byte), text);
  }
  return text;
}

// `field` without its padding blanks.
std::string_view TrimPadding(std::string_view field) {
  const size_t last = field.find_last_not_of(' ');
  // An answer of blanks only gives an empty view, which SourceTexts rejects.
  return last == std::string_view::npos ? std::string_view()
                                        : field.substr(0, last + 1);
}

}  // namespace

std::string QuestionBlock(std::string_view question,
                          const std::array<std::string, kAnswerCount>& answers,
                          char correct_letter) {
  // Nothing is checked here; the texts come ready from SourceTexts or the caller.
  std::string block(question);
  block += "\n";
  for (size_t i = 0; i < kAnswerCount; ++i)
    block +=
        std::string(1, static_cast<char>('A' + i)) + ". " + answers[i] + "\n";
  block += "ANSWER: ";
  block += correct_letter;
  // The closing blank line ends the block, so the next block begins as a new question.
  block += "\n\n";
  return block;
}

namespace {

// A record's texts as a source writes them: the question on one line and
// the answers without padding, UTF-8.
struct RecordTexts {
  std::string question;
  std::array<std::string, kAnswerCount> answers;
};

std::optional<RecordTexts> SourceTexts(const QuestionRecord& record,
                                       std::string& error) {
  const auto question = QuestionSourceText(record.question_lines);
  if (!question) {
    error = "the question lines cannot be written as one source line";
    return std::nullopt;
  }
  const auto question_text = SourceText(*question);
  if (!question_text) {
    error = "the question holds a character 0 or 255 (a no-break space)";
    return std::nullopt;
  }
  std::array<std::string, kAnswerCount> answers;
  for (size_t i = 0; i < kAnswerCount; ++i) {
    const std::string_view answer = TrimPadding(record.answers[i]);
    const char letter = static_cast<char>('A' + i);
    const auto text = SourceText(answer);
    // A leading blank would be trimmed when parsed. An answer of any width other than kAnswerWidth
    // would be padded to a different length on rebuild, so neither would build back byte for byte.
    if (answer.empty() || answer.front() == ' ' || !text ||
        record.answers[i].size() != kAnswerWidth) {
      error = std::string("answer ") + letter +
              " is empty, starts with a blank or holds a character 0 or 255";
      return std::nullopt;
    }
    answers[i] = *text;
  }
  if (record.correct_letter < 'A' || record.correct_letter > 'D') {
    error = "the correct letter is not one of A, B, C or D";
    return std::nullopt;
  }
  return RecordTexts{*question_text, answers};
}

}  // namespace

std::optional<std::string> RecordSource(const QuestionRecord& record,
                                        std::string& error) {
  const auto texts = SourceTexts(record, error);
  if (!texts) return std::nullopt;
  return QuestionBlock(texts->question, texts->answers, record.correct_letter);
}

// The byte-order mark and CRLF line end open every CSV dump.
std::string CsvHeader() { return "\xEF\xBB\xBFQuestion,A,B,C,D,Answer\r\n"; }

std::optional<std::string> RecordCsvRow(const QuestionRecord& record,
                                        std::string& error) {
  const auto texts = SourceTexts(record, error);
  if (!texts) return std::nullopt;
  // Each text cell goes through CsvCell with a comma as the separator.
  std::string row = CsvCell(texts->question, ',');
  for (const std::string& answer : texts->answers)
    row += "," + CsvCell(answer, ',');
  // The letter is written bare because SourceTexts has already limited it to A to D.
  return row + "," + record.correct_letter + "\r\n";
}

}  // namespace zq
