/*
 * Checks JSON from clients and turns it into share contents and comments, stopping at the first
 * problem and returning its message in place of a value. The larger checks build on two string
 * readers, which treat null like an absent field, and on small predicates for numbers, ids,
 * anchors and nesting. No state is kept between calls; the caller passes in the limits and the
 * current time.
 */
#include "api/validate.h"

#include <cmath>

namespace juxtra::server {

using Json = nlohmann::json;

namespace {

constexpr int64_t kHour = 3'600'000;
constexpr int64_t kDay = 24 * kHour;

// Reads an optional string field; false when present but not a string or too long.
bool optional_string(const Json& body, const char* name, size_t max_chars,
                     std::optional<std::string>* out, std::string* error) {
  auto it = body.find(name);
  // An absent or null field succeeds and leaves *out untouched.
  if (it == body.end() || it->is_null()) return true;
  if (!it->is_string()) {
    *error = std::string("The field \"") + name + "\" must be a string.";
    return false;
  }
  const auto& s = it->get_ref<const std::string&>();
  // The limit counts characters, not bytes, so four two-byte letters count as 4.
  if (char_count(s) > max_chars) {
    *error = std::string("The field \"") + name + "\" is longer than " + std::to_string(max_chars) +
             " characters.";
    return false;
  }
  *out = s;
  return true;
}

bool required_string(const Json& body, const char* name, size_t max_chars, std::string* out,
                     std::string* error) {
  std::optional<std::string> value;
  if (!optional_string(body, name, max_chars, &value, error)) return false;
  // optional_string lets an absent field pass, so it becomes an error here. An empty string still
  // passes, and callers that need some text test for that themselves.
  if (!value) {
    *error = std::string("The field \"") + name + "\" is required and must be a string.";
    return false;
  }
  *out = std::move(*value);
  return true;
}

// is_number has to come first, because get<double> throws on a value of another type.
bool finite_number(const Json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Nesting below `depth` levels; stops early instead of walking deep input.
bool shallow(const Json& v, int depth) {
  // Plain values pass at any depth, while an object or array uses up a level even when empty: with
  // depth 1, {"x":1} passes and {"x":[]} does not.
  if (!v.is_structured()) return true;
  if (depth == 0) return false;
  for (const auto& child : v) {
    if (!shallow(child, depth - 1)) return false;
  }
  return true;
}

bool blank(const std::string& s) { return s.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

}  // namespace

size_t char_count(const std::string& text) {
  size_t n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a three-byte character
  // adds 1.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::optional<int64_t> expiry_duration(const std::string& code) {
  if (code == "h") return kHour;
  if (code == "d") return kDay;
  if (code == "w") return 7 * kDay;
  // Months and years are fixed lengths of 30 and 365 days, not calendar steps.
  if (code == "m") return 30 * kDay;
  if (code == "y") return 365 * kDay;
  // Both "n" and unknown codes end here; valid_expiry is what tells them apart.
  return std::nullopt;
}

bool valid_expiry(const std::string& code) { return expiry_duration(code) || code == "n"; }

bool valid_id(const std::string& id, size_t max_chars) {
  if (id.empty() || id.size() > max_chars) return false;
  // The bytes are read as unsigned because isalnum is undefined for negative values.
  for (unsigned char c : id) {
    if (!std::isalnum(c) && c != '-' && c != '_' && c != '.' && c != '~') return false;
  }
  return true;
}

// Further fields in the anchor are accepted, which is why check_comment also bounds its nesting
// and size.
bool valid_anchor(const Json& a) {
  if (!a.is_object()) return false;
  auto kind = a.find("kind");
  if (kind == a.end() || !kind->is_string()) return false;
  auto number = [&](const char* name) {
    auto it = a.find(name);
    return it != a.end() && finite_number(*it);
  };
  if (*kind == "text") {
    auto side = a.find("side");
    return side != a.end() && (*side == "original" || *side == "modified") &&
           number("startLineNumber") && number("startColumn") && number("endLineNumber") &&
           number("endColumn");
  }
  if (*kind == "point") return number("x") && number("y");
  return false;
}

Checked<ShareContent> check_share_content(const Json& body, const Limits& limits) {
  ShareContent c;
  std::string error;
  // npos is the largest size_t, so the length check cannot refuse the two compared texts.
  const size_t unlimited = std::string::npos;
  // The || chain stops at the first failure, so error holds the message for that field.
  if (!required_string(body, "language", limits.language_chars, &c.language, &error) ||
      !required_string(body, "original", unlimited, &c.original, &error) ||
      !required_string(body, "modified", unlimited, &c.modified, &error) ||
      !required_string(body, "pathname", limits.pathname_chars, &c.pathname, &error) ||
      !optional_string(body, "title", limits.title_chars, &c.title, &error) ||
      !optional_string(body, "originalFilename", limits.file_name_chars, &c.original_filename,
                       &error) ||
      !optional_string(body, "modifiedFilename", limits.file_name_chars, &c.modified_filename,
                       &error)) {
    return {std::nullopt, error};
  }
  // Required only means present, so an empty language is refused separately; original and modified
  // may be empty.
  if (c.language.empty()) return {std::nullopt, "The field \"language\" must not be empty."};
  std::optional<std::string> expires;
  // All the codes are one letter long. The reader's own message is dropped for one that lists the
  // codes.
  if (!optional_string(body, "expires", 1, &expires, &error) ||
      (expires && !valid_expiry(*expires))) {
    return {std::nullopt, "The field \"expires\" must be one of h, d, w, m, y or n."};
  }
  // Without an expires field the share gets "w", which is 7 days.
  c.expires = expires.value_or("w");
  return {std::move(c), {}};
}

Checked<Comment> check_comment(const Json& body, const Limits& limits, int64_t now) {
  if (!body.is_object()) return {std::nullopt, "Each comment must be a JSON object."};
  Comment c;
  std::string error;
  std::optional<std::string> diff_type;
  std::optional<std::string> author;
  if (!required_string(body, "id", limits.comment_id_chars, &c.id, &error) ||
      !required_string(body, "text", limits.text_chars, &c.text, &error) ||
      !optional_string(body, "quote", limits.quote_chars, &c.quote, &error) ||
      !optional_string(body, "authorName", limits.author_chars, &author, &error) ||
      !optional_string(body, "diffType", 16, &diff_type, &error)) {
    return {std::nullopt, error};
  }
  // These are the characters that kCommentPath accepts for a comment id, so a stored comment can
  // be addressed in a path.
  if (!valid_id(c.id, limits.comment_id_chars)) {
    return {std::nullopt,
            "The comment id may hold only letters, digits and the characters - _ . ~"};
  }
  if (blank(c.text)) return {std::nullopt, "The comment text must not be empty."};
  auto anchor = body.find("anchor");
  // The anchor object itself is the first of the 4 levels. Nesting is bounded before the dump
  // below, which recurses once per level.
  if (anchor == body.end() || !valid_anchor(*anchor) || !shallow(*anchor, 4)) {
    return {std::nullopt,
            "The comment needs a valid anchor: a text range (kind \"text\", side, start and end "
            "line and column) or a point (kind \"point\", x, y)."};
  }
  // This measures the anchor in compact form, so whitespace sent by the client does not count.
  if (anchor->dump().size() > limits.anchor_bytes) {
    return {std::nullopt,
            "The comment anchor is larger than " + std::to_string(limits.anchor_bytes) + " bytes."};
  }
  c.anchor = *anchor;
  const std::string type = diff_type.value_or("text");
  // An unknown type becomes "text" instead of an error, though one longer than 16 characters has
  // already failed above.
  c.diff_type =
      (type == "image" || type == "pdf" || type == "excel" || type == "csv") ? type : "text";
  c.author_name = (!author || blank(*author) || *author == "Anonymous") ? "Guest" : *author;
  // A client time is kept when it is plausible (not before 2000, not in the future).
  c.created_at = now;
  auto created = body.find("createdAt");
  if (created != body.end() && finite_number(*created)) {
    // The range is tested on the double before the cast, since converting a value such as 1e30 to
    // int64_t is undefined. A time outside the range is ignored and the server's time stays.
    const double t = created->get<double>();
    if (t >= 946'684'800'000.0 && t <= static_cast<double>(now))
      c.created_at = static_cast<int64_t>(t);
  }
  // This is the server's time even when createdAt came from the client.
  c.updated_at = now;
  return {std::move(c), {}};
}

Checked<std::string> check_comment_text(const Json& body, const Limits& limits) {
  std::string text;
  std::string error;
  if (!required_string(body, "text", limits.text_chars, &text, &error))
    return {std::nullopt, error};
  if (blank(text)) return {std::nullopt, "The comment text must not be empty."};
  return {std::move(text), {}};
}

}  // namespace juxtra::server
