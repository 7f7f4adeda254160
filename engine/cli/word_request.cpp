#include "word_request.h"

#include <limits>
#include <string_view>

#include "key_ids.h"
#include "simd_request.h"

namespace jx::cli {
namespace {

// Unescaped keys stay in the parser's string buffer while it lives, so the
// interner can keep views of them.
bool readKeys(od::value value, KeyIds& interner, KeyIdList& ids) {
  od::array keys;
  if (value.get_array().get(keys)) return false;
  for (auto item : keys) {
    std::string_view key;
    if (item.get_string().get(key)) return false;
    ids.push_back(interner.id(key));
  }
  return ids.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

}  // namespace

bool readWordRequest(od::parser& parser, const InputText& text, WordRequest& out) {
  od::document doc;
  od::object request;
  if (parser.iterate(paddedView(text)).get(doc) || doc.get_object().get(request)) return false;
  // Vocabularies are small next to the texts: the table starts small and grows.
  KeyIds interner;
  out.a.clear();
  out.b.clear();
  // Ids follow "a" then "b"; a request that gives them the other way round,
  // or twice, is left to the full parser.
  int sides = 0;
  for (auto field : request) {
    std::string_view name;
    od::value v;
    if (field.unescaped_key().get(name) || field.value().get(v)) return false;
    if (name == "a") {
      if (sides != 0 || !readKeys(v, interner, out.a)) return false;
      sides = 1;
    } else if (name == "b") {
      if (sides != 1 || !readKeys(v, interner, out.b)) return false;
      sides = 2;
    } else if (!checkValue(v, 1)) {
      return false;
    }
  }
  out.keyCount = interner.size();
  return sides == 2 && atEnd(doc);
}

}  // namespace jx::cli
