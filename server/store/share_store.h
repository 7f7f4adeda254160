#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/tokens.h"

namespace juxtra::server {

// One remark on a shared comparison, as stored.
struct Comment {
  std::string id;
  std::string diff_type;
  nlohmann::json anchor;
  std::string author_name;
  std::optional<std::string> quote;
  std::string text;
  int64_t created_at = 0;
  int64_t updated_at = 0;
};

// What a client sends when creating or updating a share.
struct ShareContent {
  std::string language;
  std::string original;
  std::string modified;
  std::string expires;  // h, d, w, m, y or n
  std::string pathname;
  std::optional<std::string> title;
  std::optional<std::string> original_filename;
  std::optional<std::string> modified_filename;
};

struct Share {
  std::string slug;
  ShareContent content;
  int64_t created_at = 0;
  int64_t updated_at = 0;
  std::optional<int64_t> expires_at;  // ms since 1970; none = never
  std::vector<Comment> comments;      // oldest first
};

// A comment together with the hash of its write token.
struct TokenedComment {
  Comment comment;
  tokens::Digest token_hash;
};

// kNotFound: no live share; kNoComment: the share exists but not the comment.
enum class StoreStatus { kOk, kNotFound, kNoComment, kForbidden, kDuplicate, kFull };

// Storage of shares and their comments. Every write is durable once the call returns kOk.
// Times are ms since 1970; a share whose expires_at <= now counts as absent and is purged.
class ShareStore {
 public:
  virtual ~ShareStore() = default;

  virtual StoreStatus create(const Share& share, const tokens::Digest& write_hash,
                             const std::vector<tokens::Digest>& comment_hashes) = 0;
  virtual std::optional<Share> read(const std::string& slug, int64_t now) = 0;
  virtual StoreStatus update(const std::string& slug, const ShareContent& content,
                             std::optional<int64_t> expires_at, const tokens::Digest& write_hash,
                             int64_t now) = 0;
  virtual StoreStatus add_comment(const std::string& slug, const TokenedComment& comment,
                                  size_t max_comments, int64_t now) = 0;
  // On kOk, `edited` receives the stored comment.
  virtual StoreStatus edit_comment(const std::string& slug, const std::string& id,
                                   const std::string& text, const tokens::Digest& token_hash,
                                   int64_t now, Comment* edited) = 0;
  virtual StoreStatus delete_comment(const std::string& slug, const std::string& id,
                                     const tokens::Digest& token_hash, int64_t now) = 0;
  // Removes every expired share; returns how many.
  virtual size_t purge_expired(int64_t now) = 0;
};

}  // namespace juxtra::server
