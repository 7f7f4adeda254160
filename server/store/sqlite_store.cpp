/*
 * Stores shares and their comments in SQLite, with one writing connection behind a WriteQueue and
 * a pool of read-only connections. Each change is a lambda handed to the queue, which runs it on
 * the writer thread, so a check and the change that follows it cannot be split by another write
 * from this store. Reads borrow a pooled connection and take a snapshot, going to the queue only
 * to remove a share they found expired. Changes to an existing share or comment first pass through
 * live_share, which decides between absent, expired, forbidden and usable.
 */
#include "store/sqlite_store.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "store/sqlite_db.h"
#include "store/write_queue.h"

namespace juxtra::server {

namespace {

using sqlite::Connection;
using sqlite::Query;

// SQLite assigns seq as one above the largest in use, so ordering by it gives insertion order even
// when timestamps tie. The partial index leaves out shares that never expire.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS shares (
  slug TEXT PRIMARY KEY,
  write_hash BLOB NOT NULL,
  language TEXT NOT NULL,
  original TEXT NOT NULL,
  modified TEXT NOT NULL,
  expires TEXT NOT NULL,
  pathname TEXT NOT NULL,
  title TEXT,
  original_filename TEXT,
  modified_filename TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  expires_at INTEGER
);
CREATE INDEX IF NOT EXISTS shares_by_expiry ON shares(expires_at) WHERE expires_at IS NOT NULL;
CREATE TABLE IF NOT EXISTS comments (
  seq INTEGER PRIMARY KEY,
  share_slug TEXT NOT NULL REFERENCES shares(slug) ON DELETE CASCADE,
  id TEXT NOT NULL,
  diff_type TEXT NOT NULL,
  anchor TEXT NOT NULL,
  author_name TEXT NOT NULL,
  quote TEXT,
  text TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL,
  token_hash BLOB NOT NULL,
  UNIQUE (share_slug, id)
);
)sql";

constexpr const char* kSelectShare =
    "SELECT language, original, modified, expires, pathname, title, original_filename, "
    "modified_filename, created_at, updated_at, expires_at FROM shares WHERE slug = ?1";
// comment_from reads these columns by position, so this list and the one in kSelectComment must
// keep the same order.
constexpr const char* kSelectComments =
    "SELECT id, diff_type, anchor, author_name, quote, text, created_at, updated_at "
    "FROM comments WHERE share_slug = ?1 ORDER BY seq";
constexpr const char* kSelectComment =
    "SELECT id, diff_type, anchor, author_name, quote, text, created_at, updated_at "
    "FROM comments WHERE share_slug = ?1 AND id = ?2";
constexpr const char* kShareAccess = "SELECT write_hash, expires_at FROM shares WHERE slug = ?1";
constexpr const char* kCommentHash =
    "SELECT token_hash FROM comments WHERE share_slug = ?1 AND id = ?2";
constexpr const char* kCountComments = "SELECT COUNT(*) FROM comments WHERE share_slug = ?1";
// Parameter 11 is used twice: a new share starts with updated_at equal to created_at.
constexpr const char* kInsertShare =
    "INSERT INTO shares (slug, write_hash, language, original, modified, expires, pathname, "
    "title, original_filename, modified_filename, created_at, updated_at, expires_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?11, ?12)";
// write_hash and created_at are not touched, so the token stored at creation keeps working after
// an update.
constexpr const char* kUpdateShare =
    "UPDATE shares SET language = ?2, original = ?3, modified = ?4, expires = ?5, pathname = ?6, "
    "title = ?7, original_filename = ?8, modified_filename = ?9, updated_at = ?10, "
    "expires_at = ?11 WHERE slug = ?1";
constexpr const char* kInsertComment =
    "INSERT INTO comments (share_slug, id, diff_type, anchor, author_name, quote, text, "
    "created_at, updated_at, token_hash) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)";
constexpr const char* kEditComment =
    "UPDATE comments SET text = ?3, updated_at = ?4 WHERE share_slug = ?1 AND id = ?2";
constexpr const char* kDeleteComment = "DELETE FROM comments WHERE share_slug = ?1 AND id = ?2";
constexpr const char* kDeleteShareComments = "DELETE FROM comments WHERE share_slug = ?1";
constexpr const char* kDeleteShare = "DELETE FROM shares WHERE slug = ?1";
constexpr const char* kDeleteExpiredComments =
    "DELETE FROM comments WHERE share_slug IN "
    "(SELECT slug FROM shares WHERE expires_at IS NOT NULL AND expires_at <= ?1)";
constexpr const char* kDeleteExpired =
    "DELETE FROM shares WHERE expires_at IS NOT NULL AND expires_at <= ?1";

// The limit itself counts as expired: with expires_at 1000, a share is live at 999 and gone at
// 1000. Without a value it never expires. The SQL for purging uses the same comparison.
bool expired(std::optional<int64_t> expires_at, int64_t now) {
  return expires_at && *expires_at <= now;
}

tokens::Digest digest_of(std::string_view blob) {
  tokens::Digest d{};
  if (blob.size() == d.size()) std::copy(blob.begin(), blob.end(), d.begin());
  return d;
}

// The length is checked first, so a stored blob of the wrong size is refused before digest_of
// would replace it with zeros.
bool hash_matches(std::string_view stored, const tokens::Digest& presented) {
  return stored.size() == presented.size() && tokens::equal(digest_of(stored), presented);
}

Comment comment_from(const Query& q) {
  Comment c;
  c.id = q.text(0);
  c.diff_type = q.text(1);
  // Exceptions are turned off for parsing, so a malformed anchor yields a discarded JSON value
  // instead of failing the whole read.
  c.anchor = nlohmann::json::parse(q.text(2), nullptr, false);
  c.author_name = q.text(3);
  c.quote = q.optional_text(4);
  c.text = q.text(5);
  c.created_at = q.integer(6);
  c.updated_at = q.integer(7);
  return c;
}

// Comments go before the share they refer to. Both deletes run inside the caller's transaction, so
// other connections never see one without the other.
void remove_share(Connection& db, const std::string& slug) {
  Query(db, kDeleteShareComments).bind(1, slug).run();
  Query(db, kDeleteShare).bind(1, slug).run();
}

// Checks that a live share exists; an expired one is removed on the way.
StoreStatus live_share(Connection& db, const std::string& slug, int64_t now,
                       const tokens::Digest* write_hash) {
  std::optional<int64_t> expires_at;
  bool allowed = true;
  {
    // The inner block ends the query before remove_share deletes the row it stands on. The hash is
    // compared inside it because the blob view dies with the query.
    Query q(db, kShareAccess);
    q.bind(1, slug);
    if (!q.step()) return StoreStatus::kNotFound;
    expires_at = q.optional_integer(1);
    if (write_hash) allowed = hash_matches(q.blob(0), *write_hash);
  }
  // Expiry is tested before the token result, so an expired share gives kNotFound even when the
  // write hash is wrong. The removal is committed although the caller's write is refused.
  if (expired(expires_at, now)) {
    remove_share(db, slug);
    return StoreStatus::kNotFound;
  }
  return allowed ? StoreStatus::kOk : StoreStatus::kForbidden;
}

void insert_comment(Connection& db, const std::string& slug, const TokenedComment& tc) {
  const Comment& c = tc.comment;
  // The chain must stay one expression: the string from dump() is a temporary bound without a
  // copy, and it lives just until run() has finished.
  Query(db, kInsertComment)
      .bind(1, slug)
      .bind(2, c.id)
      .bind(3, c.diff_type)
      .bind(4, c.anchor.dump())
      .bind(5, c.author_name)
      .bind(6, c.quote)
      .bind(7, c.text)
      .bind(8, c.created_at)
      .bind(9, c.updated_at)
      .bind_blob(10, tc.token_hash.data(), tc.token_hash.size())
      .run();
}

bool comment_exists(Connection& db, const std::string& slug, const std::string& id) {
  Query q(db, kCommentHash);
  q.bind(1, slug).bind(2, id);
  return q.step();
}

class SqliteStore final : public ShareStore {
 public:
  explicit SqliteStore(const SqliteOptions& o) {
    // The writer opens first because it can create the file and the tables; the read-only
    // connections opened below can do neither.
    auto writer = std::make_unique<Connection>(o.path, false);
    writer->exec("PRAGMA journal_mode = WAL");
    writer->exec(o.full_sync ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
    writer->exec("PRAGMA foreign_keys = ON");
    writer->exec(kSchema);
    // At least one reader is opened even when zero is asked for, as with_reader would otherwise
    // wait forever.
    for (size_t i = 0; i < std::max<size_t>(o.readers, 1); ++i) {
      readers_.push_back(std::make_unique<Connection>(o.path, true));
      idle_.push_back(readers_.back().get());
    }
    // From here on the connection belongs to the queue's thread, so all setup on it has to come
    // before this.
    writes_ = std::make_unique<WriteQueue>(std::move(writer), o.max_batch);
  }

  StoreStatus create(const Share& share, const tokens::Digest& write_hash,
                     const std::vector<tokens::Digest>& comment_hashes) override {
    return writes_->submit([&](Connection& db) {
      {
        Query q(db, kShareAccess);
        q.bind(1, share.slug);
        if (q.step()) return StoreStatus::kDuplicate;
      }
      const ShareContent& c = share.content;
      Query(db, kInsertShare)
          .bind(1, share.slug)
          .bind_blob(2, write_hash.data(), write_hash.size())
          .bind(3, c.language)
          .bind(4, c.original)
          .bind(5, c.modified)
          .bind(6, c.expires)
          .bind(7, c.pathname)
          .bind(8, c.title)
          .bind(9, c.original_filename)
          .bind(10, c.modified_filename)
          .bind(11, share.created_at)
          .bind(12, share.expires_at)
          .run();
      // Comments pair with hashes by index. If there are fewer hashes than comments, at() throws
      // and the savepoint undoes the share as well, so no partial share is stored.
      for (size_t i = 0; i < share.comments.size(); ++i) {
        insert_comment(db, share.slug, {share.comments[i], comment_hashes.at(i)});
      }
      return StoreStatus::kOk;
    });
  }

  std::optional<Share> read(const std::string& slug, int64_t now) override {
    std::optional<Share> share;
    bool stale = false;
    with_reader([&](Connection& db) {
      db.exec("BEGIN");  // one snapshot for the share and its comments
      // Declared before the queries so that it is destroyed after them: the statements are reset
      // first, then the transaction ends. It also runs on early returns and exceptions, so the
      // connection goes back to the pool without an open transaction.
      struct End {
        Connection& db;
        ~End() {
          try {
            db.exec("COMMIT");
          } catch (...) {
          }
        }
      } end{db};
      Query q(db, kSelectShare);
      q.bind(1, slug);
      if (!q.step()) return;
      Share s;
      s.slug = slug;
      s.content = {q.text(0), q.text(1),          q.text(2),          q.text(3),
                   q.text(4), q.optional_text(5), q.optional_text(6), q.optional_text(7)};
      s.created_at = q.integer(8);
      s.updated_at = q.integer(9);
      s.expires_at = q.optional_integer(10);
      if (expired(s.expires_at, now)) {
        stale = true;
        return;
      }
      Query cq(db, kSelectComments);
      cq.bind(1, slug);
      while (cq.step()) s.comments.push_back(comment_from(cq));
      share = std::move(s);
    });
    // Removal needs the writer, and happens after the reader has been returned. live_share checks
    // the expiry again, so a share extended in the meantime is kept.
    if (stale) writes_->submit([&](Connection& db) { return live_share(db, slug, now, nullptr); });
    return share;
  }

  StoreStatus update(const std::string& slug, const ShareContent& c,
                     std::optional<int64_t> expires_at, const tokens::Digest& write_hash,
                     int64_t now) override {
    return writes_->submit([&](Connection& db) {
      const StoreStatus st = live_share(db, slug, now, &write_hash);
      if (st != StoreStatus::kOk) return st;
      Query(db, kUpdateShare)
          .bind(1, slug)
          .bind(2, c.language)
          .bind(3, c.original)
          .bind(4, c.modified)
          .bind(5, c.expires)
          .bind(6, c.pathname)
          .bind(7, c.title)
          .bind(8, c.original_filename)
          .bind(9, c.modified_filename)
          .bind(10, now)
          .bind(11, expires_at)
          .run();
      return StoreStatus::kOk;
    });
  }

  StoreStatus add_comment(const std::string& slug, const TokenedComment& comment,
                          size_t max_comments, int64_t now) override {
    return writes_->submit([&](Connection& db) {
      const StoreStatus st = live_share(db, slug, now, nullptr);
      if (st != StoreStatus::kOk) return st;
      {
        // With a limit of 100, a share holding 99 comments accepts one more and a share holding
        // 100 gives kFull. This comes before the duplicate test, so a repeated id on a full share
        // also reports kFull.
        Query q(db, kCountComments);
        q.bind(1, slug);
        if (q.step() && static_cast<size_t>(q.integer(0)) >= max_comments)
          return StoreStatus::kFull;
      }
      if (comment_exists(db, slug, comment.comment.id)) return StoreStatus::kDuplicate;
      insert_comment(db, slug, comment);
      return StoreStatus::kOk;
    });
  }

  StoreStatus edit_comment(const std::string& slug, const std::string& id, const std::string& text,
                           const tokens::Digest& token_hash, int64_t now,
                           Comment* edited) override {
    Comment result;
    const StoreStatus st = writes_->submit([&](Connection& db) {
      const StoreStatus s = comment_access(db, slug, id, token_hash, now);
      if (s != StoreStatus::kOk) return s;
      Query(db, kEditComment).bind(1, slug).bind(2, id).bind(3, text).bind(4, now).run();
      // Reads the row back within the same transaction, so the caller gets the fields the edit
      // left alone, such as the author and created_at.
      Query q(db, kSelectComment);
      q.bind(1, slug).bind(2, id);
      if (!q.step()) return StoreStatus::kNoComment;
      result = comment_from(q);
      return StoreStatus::kOk;
    });
    // The output is filled only after submit has returned kOk, so a failed commit leaves the
    // caller's object unchanged.
    if (st == StoreStatus::kOk && edited) *edited = std::move(result);
    return st;
  }

  StoreStatus delete_comment(const std::string& slug, const std::string& id,
                             const tokens::Digest& token_hash, int64_t now) override {
    return writes_->submit([&](Connection& db) {
      const StoreStatus s = comment_access(db, slug, id, token_hash, now);
      if (s != StoreStatus::kOk) return s;
      Query(db, kDeleteComment).bind(1, slug).bind(2, id).run();
      return StoreStatus::kOk;
    });
  }

  size_t purge_expired(int64_t now) override {
    size_t removed = 0;
    writes_->submit([&](Connection& db) {
      // Comments are found through their expired shares, so they must be deleted while those rows
      // still exist.
      Query(db, kDeleteExpiredComments).bind(1, now).run();
      Query q(db, kDeleteExpired);
      q.bind(1, now).run();
      // The change counter belongs to the connection and covers the latest statement, so it is
      // read right after the shares are deleted and counts no comments.
      removed = static_cast<size_t>(q.changes());
      return StoreStatus::kOk;
    });
    return removed;
  }

 private:
  // Checks the share first, then the comment, then its token. The share's own write hash is not
  // consulted, so it gives no right to edit or delete comments.
  static StoreStatus comment_access(Connection& db, const std::string& slug, const std::string& id,
                                    const tokens::Digest& token_hash, int64_t now) {
    const StoreStatus st = live_share(db, slug, now, nullptr);
    if (st != StoreStatus::kOk) return st;
    Query q(db, kCommentHash);
    q.bind(1, slug).bind(2, id);
    if (!q.step()) return StoreStatus::kNoComment;
    return hash_matches(q.blob(0), token_hash) ? StoreStatus::kOk : StoreStatus::kForbidden;
  }

  // Lends one idle connection to f and blocks while all are in use. The lock is held only to take
  // or return a connection, so reads run in parallel.
  template <typename F>
  void with_reader(F&& f) {
    Connection* conn;
    {
      std::unique_lock lock(readers_mutex_);
      reader_free_.wait(lock, [&] { return !idle_.empty(); });
      conn = idle_.back();
      idle_.pop_back();
    }
    // Returns the connection even when f throws; otherwise each failure would shrink the pool for
    // good.
    struct Return {
      SqliteStore& self;
      Connection* conn;
      ~Return() {
        {
          std::lock_guard lock(self.readers_mutex_);
          self.idle_.push_back(conn);
        }
        self.reader_free_.notify_one();
      }
    } back{*this, conn};
    f(*conn);
  }

  std::vector<std::unique_ptr<Connection>> readers_;
  // Borrowed pointers into readers_, which owns the connections.
  std::vector<Connection*> idle_;
  std::mutex readers_mutex_;
  std::condition_variable reader_free_;
  std::unique_ptr<WriteQueue> writes_;
};

}  // namespace

std::unique_ptr<ShareStore> open_sqlite_store(const SqliteOptions& options) {
  return std::make_unique<SqliteStore>(options);
}

}  // namespace juxtra::server
