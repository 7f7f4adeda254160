#pragma once

#include <memory>
#include <string>

#include "store/share_store.h"

namespace juxtra::server {

struct SqliteOptions {
  std::string path;        // the database file
  bool full_sync = true;   // fsync every commit (else only at checkpoints)
  size_t readers = 4;      // read connections
  size_t max_batch = 256;  // writes committed together
};

// SQLite in WAL mode. Writes go through one connection on one thread and are committed in
// batches (each write in its own savepoint); a caller returns only after its batch committed.
std::unique_ptr<ShareStore> open_sqlite_store(const SqliteOptions& options);

}  // namespace juxtra::server
