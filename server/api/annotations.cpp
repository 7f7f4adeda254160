/*
 * Handles adding, editing and deleting comments on a shared comparison. Each handler checks the
 * request body, calls the store and passes the status to refused, which answers failures; only
 * then does it send its own success reply. Adding a comment creates a write token whose hash goes
 * to the store, and editing or deleting sends the hash of the token in the body for the store to
 * judge.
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
const char* const kCommentGone = "This comment does not exist.";
const char* const kWrongToken = "The write token for this comment is missing or wrong.";

// A missing or non-string token still yields a digest, so the store is asked in any case and its
// status picks the answer.
tokens::Digest token_hash(const Json& body) {
  auto it = body.find("writeToken");
  const bool present = it != body.end() && it->is_string();
  // No real token hashes to the digest of an empty text.
  return tokens::sha256(present ? it->get_ref<const std::string&>() : std::string());
}

// Answers a refused comment write; false when the write went through.
bool refused(StoreStatus st, httplib::Response& res, const ApiContext& ctx) {
  // Give a new StoreStatus its own case: one that matches none would return true with no error
  // sent.
  switch (st) {
    case StoreStatus::kOk:
      return false;
    case StoreStatus::kNotFound:
      send_error(res, 404, kShareGone);
      break;
    case StoreStatus::kNoComment:
      send_error(res, 404, kCommentGone);
      break;
    case StoreStatus::kForbidden:
      send_error(res, 403, kWrongToken);
      break;
    case StoreStatus::kDuplicate:
      send_error(res, 409, "A comment with this id already exists on this comparison.");
      break;
    case StoreStatus::kFull:
      send_error(res, 409,
                 "This comparison already has " + std::to_string(ctx.limits.comments_per_share) +
                     " comments, the most it can hold.");
      break;
  }
  return true;
}

void add_comment(ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = json_body(req, res, ctx.limits.comment_body, "comment");
  // json_body is given res to answer with, so the handler just stops here.
  if (!body) return;
  const int64_t now = ctx.clock.now();
  auto comment = check_comment(*body, ctx.limits, now);
  if (!comment.value) return send_error(res, 400, comment.error);
  // A creation time ahead of the server clock is pulled back to now: with now at 1000, 1500
  // becomes 1000 and 400 stays.
  comment.value->created_at = std::min(comment.value->created_at, now);
  // A new comment starts with equal times, whatever update time came in.
  comment.value->updated_at = comment.value->created_at;
  // The plain token leaves only in the 201 reply below; the store is given its SHA-256 digest, so
  // a lost token cannot be read back from there.
  const std::string token = tokens::new_write_token();
  const StoreStatus st = ctx.store.add_comment(
      req.matches[1], {*comment.value, tokens::sha256(token)}, ctx.limits.comments_per_share, now);
  if (refused(st, res, ctx)) return;
  send_json(
      res, 201,
      {{"success", true}, {"annotation", comment_json(*comment.value)}, {"writeToken", token}});
}

void edit_comment(ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  auto body = json_body(req, res, ctx.limits.comment_body, "comment");
  if (!body) return;
  auto text = check_comment_text(*body, ctx.limits);
  if (!text.value) return send_error(res, 400, text.error);
  // Filled in by the store and read only after refused has ruled out a failure.
  Comment edited;
  const StoreStatus st = ctx.store.edit_comment(req.matches[1], req.matches[2], *text.value,
                                                token_hash(*body), ctx.clock.now(), &edited);
  if (refused(st, res, ctx)) return;
  send_json(res, 200, {{"success", true}, {"annotation", comment_json(edited)}});
}

void delete_comment(ApiContext& ctx, const httplib::Request& req, httplib::Response& res) {
  // A DELETE may come without a body. It then counts as an empty object, which has no token, and
  // the store still decides the answer.
  Json body = Json::object();
  if (!req.body.empty()) {
    auto parsed = json_body(req, res, ctx.limits.comment_body, "comment");
    if (!parsed) return;
    body = std::move(*parsed);
  }
  const StoreStatus st =
      ctx.store.delete_comment(req.matches[1], req.matches[2], token_hash(body), ctx.clock.now());
  if (refused(st, res, ctx)) return;
  send_json(res, 200, {{"success", true}});
}

}  // namespace

// The handlers read the share from the first capture group and the comment id from the second, so
// kCommentPath must keep both in that order.
void add_annotation_routes(httplib::Server& server, ApiContext& ctx) {
  server.Post(kCommentsPath, guarded(ctx, add_comment));
  server.Patch(kCommentPath, guarded(ctx, edit_comment));
  server.Delete(kCommentPath, guarded(ctx, delete_comment));
}

}  // namespace juxtra::server
