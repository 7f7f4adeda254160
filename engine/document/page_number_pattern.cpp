#include "page_number_pattern.h"

#include <regex>
#include <string>

#include "text_forms.h"

namespace jx::document {

bool isPageNumberText(std::string_view text) {
  // Matched on the lower-cased text, so the pattern only needs lower case.
  static const std::regex pattern(
      "(?:(?:page|p\\.|p|seite|p\xC3\xA1gina|pagina|halaman|\xED\x8E\x98\xEC\x9D\xB4\xEC\xA7\x80)"
      " *)?"
      "(?:-|\xE2\x80\x93|\xE2\x80\x94|\\()* *"
      "(?:[0-9]{1,4}|[ivxlcdm]{1,7})"
      " *(?:-|\xE2\x80\x93|\xE2\x80\x94|\\))*"
      "(?: *(?:of|von|de|di|dari|/) *[0-9]{1,4})?",
      std::regex::ECMAScript | std::regex::optimize);
  const std::string lowered = lowerCase(trimmed(text));
  if (lowered.size() > 80) return false;  // far longer than any page number
  return std::regex_match(lowered, pattern);
}

}  // namespace jx::document
