#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>

#include "api/context.h"
#include "store/share_store.h"

namespace juxtra::server {

// A checked value, or the message saying what is wrong with the input.
template <typename T>
struct Checked {
  std::optional<T> value;
  std::string error;
};

// Milliseconds an expiry code lasts; nullopt for "n" (never).
std::optional<int64_t> expiry_duration(const std::string& code);
bool valid_expiry(const std::string& code);

Checked<ShareContent> check_share_content(const nlohmann::json& body, const Limits& limits);

// A comment sent by a client; `now` fills times the client did not send.
Checked<Comment> check_comment(const nlohmann::json& body, const Limits& limits, int64_t now);

// Text for a comment edit.
Checked<std::string> check_comment_text(const nlohmann::json& body, const Limits& limits);

bool valid_anchor(const nlohmann::json& anchor);

// Share ids and comment ids as they may appear in a path.
bool valid_id(const std::string& id, size_t max_chars);

// Number of Unicode characters in valid UTF-8 text.
size_t char_count(const std::string& text);

}  // namespace juxtra::server
