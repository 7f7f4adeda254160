/*
 * Creates, reads and updates shared comparisons. Creating checks the content and all comments
 * before anything is stored, then saves the share under a random id and returns the plain write
 * tokens, while the store receives only their hashes. Reading needs no token; updating sends the
 * hash of the token from the body and lets the store decide. One clock value per request serves
 * for both the timestamps and the expiry.
 */
#include <string>

#include "api/records.h"
#include "api/reply.h"
#include "api/routes.h"
#include "api/validate.h"
#include "store/tokens.h"

namespace juxtra::server {

namespace {

const char* const kShareGone = "This shared comparison does not exist or has expired.";
const char* const kWrongToken = "The write token for this comparison is missing or wrong.";

// A code without a duration gives no expiry, which create_share reports as a null expiresAt.
std::optional<int64_t> expires_at(const std::string& code, int64_t now) {
  const auto d = expiry_duration(code);
  return d ? std::optional<int64_t>(now + *d) : std::nullopt;
}

// An empty or non-string token counts as missing.
std::optional<std::string> token_field(const Json& body) {
  auto it = body.find("writeToken");
  if (it == body.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    return std::nullopt;
  return it->get<std::string>();
}

void create_share(ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = json_body(req, res, ctx.limits.share_body, "comparison");
  if (!body) return;
  auto content = check_share_content(*body, ctx.limits);
  if (!content.value) return send_error(res, 400, content.error);
  const int64_t now = ctx.clock.now();

  Share share;
  share.content = std::move(*content.value);
  share.created_at = share.updated_at = now;
  share.expires_at = expires_at(share.content.expires, now);
  // Kept in step with share.comments: the hash at index i belongs to the comment at index i.
  std::vector<tokens::Digest> hashes;
  Json comment_tokens = Json::object();
  auto list = body->find("annotations");
  // A missing or null list means a share without comments.
  if (list != body->end() && !list->is_null()) {
    if (!list->is_array()) return send_error(res, 400, "The field \"annotations\" must be a list.");
    if (list->size() > ctx.limits.comments_per_share) {
      return send_error(res, 413,
                        "A comparison can hold at most " +
                            std::to_string(ctx.limits.comments_per_share) + " comments.");
    }
    for (size_t i = 0; i < list->size(); ++i) {
      auto comment = check_comment((*list)[i], ctx.limits, now);
      if (!comment.value) {
        // Positions are reported from 1, so index 0 is "Comment 1".
        return send_error(res, 400, "Comment " + std::to_string(i + 1) + ": " + comment.error);
      }
      // The token map doubles as the set of ids seen so far, so this test must come before the new
      // token is entered.
      if (comment_tokens.contains(comment.value->id)) {
        return send_error(res, 400, "Two comments share the id \"" + comment.value->id + "\".");
      }
      const std::string token = tokens::new_write_token();
      comment_tokens[comment.value->id] = token;
      hashes.push_back(tokens::sha256(token));
      // Moved last, because the id is still needed above as the key for the token.
      share.comments.push_back(std::move(*comment.value));
    }
  }

  const std::string write_token = tokens::new_write_token();
  // Starts as a duplicate only so that the loop runs. Each of at most three attempts draws a new
  // id, and any status other than a duplicate ends the loop.
  StoreStatus st = StoreStatus::kDuplicate;
  for (int attempt = 0; attempt < 3 && st == StoreStatus::kDuplicate; ++attempt) {
    share.slug = tokens::new_share_id();
    st = ctx.store.create(share, tokens::sha256(write_token), hashes);
  }
  // Three id collisions in a row end here too.
  if (st != StoreStatus::kOk) {
    return send_error(res, 500, "The server could not store this comparison. Try again.");
  }
  send_json(res, 201,
            {{"success", true},
             {"slug", share.slug},
             {"_id", share.slug},
             {"writeToken", write_token},
             {"annotationTokens", comment_tokens},
             {"expiresAt", share.expires_at ? Json(*share.expires_at) : Json(nullptr)}});
}

void read_share(ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto share = ctx.store.read(req.matches[1], ctx.clock.now());
  if (!share) return send_error(res, 404, kShareGone);
  // Keeps browsers and proxies from storing the reply, so a later read asks the server again and
  // sees updates and expiry.
  res.set_header("Cache-Control", "no-store");
  send_json(res, 200, {{"success", true}, {"file", share_json(*share)}});
}

void update_share(ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = json_body(req, res, ctx.limits.share_body, "comparison");
  if (!body) return;
  auto content = check_share_content(*body, ctx.limits);
  if (!content.value) return send_error(res, 400, content.error);
  const auto token = token_field(*body);
  const std::string slug = req.matches[1];
  const int64_t now = ctx.clock.now();
  // A missing token still looks the share up, so an unknown share answers 404.
  const auto hash = tokens::sha256(token.value_or(""));
  // The expiry is counted again from the time of the update, not from the creation.
  const StoreStatus st =
      ctx.store.update(slug, *content.value, expires_at(content.value->expires, now), hash, now);
  if (st == StoreStatus::kNotFound) return send_error(res, 404, kShareGone);
  // Any other failure is answered as a wrong token, so a new status from the store would need its
  // own line before this one.
  if (st != StoreStatus::kOk) return send_error(res, 403, kWrongToken);
  // An update hands out no comment tokens, so the map is empty.
  send_json(
      res, 200,
      {{"success", true}, {"slug", slug}, {"_id", slug}, {"annotationTokens", Json::object()}});
}

}  // namespace

// The read and update handlers take the share id from the first capture group of kSharePath.
void add_file_routes(httplib::Server& server, ApiContext& ctx) {
  server.Post("/v1/files/", guarded(ctx, create_share));
  server.Get(kSharePath, guarded(ctx, read_share));
  server.Put(kSharePath, guarded(ctx, update_share));
}

}  // namespace juxtra::server
