#ifndef ZEMBAQIX_QUIZSOURCE_HTML_ENTITIES_H_
#define ZEMBAQIX_QUIZSOURCE_HTML_ENTITIES_H_

#include <optional>
#include <string>
#include <string_view>

namespace zq {

// UTF-8 `text` with its HTML character references decoded: named ones
// (&quot; &amp; &#039; &eacute; &rsquo; ... the Latin-1 letters and signs,
// typographic quotes and dashes, Greek letters) and numeric ones (&#233;,
// &#xE9;). An "&" that starts no reference stays as it is; nothing is
// returned for an unknown name or a number that is no character.
std::optional<std::string> DecodeHtmlEntities(std::string_view text);

}  // namespace zq

#endif  // ZEMBAQIX_QUIZSOURCE_HTML_ENTITIES_H_
