/*
 * Turns stored shares and comments into the JSON that clients get, with comment_json filling the
 * annotations of share_json. Unset titles, file names and quotes are left out, while a missing
 * expiry is sent as null.
 */
#include "api/records.h"

namespace juxtra::server {

using Json = nlohmann::json;

Json comment_json(const Comment& c) {
  // authorId is always null and detached always false, whatever the stored comment holds.
  Json j = {{"id", c.id},
            {"diffType", c.diff_type},
            {"anchor", c.anchor},
            {"authorId", nullptr},
            {"authorName", c.author_name},
            {"text", c.text},
            {"createdAt", c.created_at},
            {"updatedAt", c.updated_at},
            {"detached", false}};
  if (c.quote) j["quote"] = *c.quote;
  return j;
}

Json share_json(const Share& s) {
  const ShareContent& c = s.content;
  Json j = {{"slug", s.slug},
            {"language", c.language},
            {"original", c.original},
            {"modified", c.modified},
            {"expires", c.expires},
            {"pathname", c.pathname},
            {"createdAt", s.created_at},
            {"updatedAt", s.updated_at},
            {"expiresAt", s.expires_at ? Json(*s.expires_at) : Json(nullptr)},
            {"annotations", Json::array()}};
  if (c.title) j["title"] = *c.title;
  if (c.original_filename) j["originalFilename"] = *c.original_filename;
  if (c.modified_filename) j["modifiedFilename"] = *c.modified_filename;
  // Comments keep the order they have in the share; with none, annotations stays an empty array.
  for (const auto& comment : s.comments) j["annotations"].push_back(comment_json(comment));
  return j;
}

}  // namespace juxtra::server
