/*
 * Checks how read_body treats whole, oversized and broken request bodies. Memory streams supply
 * bodies that end normally, while a small GObject stream class hands out a set number of bytes and
 * then fails. Each test reads through the same call and looks at either the bytes or the refusal.
 * A refusal is expected to come with no bytes, so a partial body cannot pass for a complete one.
 */
#include "main/body_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

// A stream that yields `good` bytes in small pieces, then fails: a connection that breaks.
struct BrokenStream {
  // The parent instance must be the first field, because GObject casts between the two types by
  // address.
  GInputStream parent;
  size_t good;
  size_t sent;
};
struct BrokenStreamClass {
  GInputStreamClass parent_class;
};
// Generates broken_stream_get_type and expects the init functions below under exactly these names.
G_DEFINE_TYPE(BrokenStream, broken_stream, G_TYPE_INPUT_STREAM)

static gssize broken_read(GInputStream* stream, void* buffer, gsize count, GCancellable*,
                          GError** error) {
  auto* self = reinterpret_cast<BrokenStream*>(stream);
  if (self->sent >= self->good) {
    g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_CONNECTION_CLOSED, "connection closed");
    return -1;
  }
  // The piece is limited by the caller's buffer, the bytes left and 1000, so the reader must loop
  // to collect a larger body.
  const gsize n = std::min<gsize>({count, self->good - self->sent, 1000});
  std::memset(buffer, 'x', n);
  self->sent += n;
  return static_cast<gssize>(n);
}
static void broken_stream_class_init(BrokenStreamClass* klass) {
  G_INPUT_STREAM_CLASS(klass)->read_fn = broken_read;
}
static void broken_stream_init(BrokenStream* self) {
  self->good = 0;
  self->sent = 0;
}

namespace juxtra::channel {
namespace {

std::string text(const Bytes& b) { return std::string(b.begin(), b.end()); }

GInputStream* memory(const std::string& s) {
  // The stream gets its own copy, released with g_free, so it can outlive the string passed in, as
  // with the temporary one below.
  return g_memory_input_stream_new_from_data(g_memdup2(s.data(), s.size()), s.size(), g_free);
}

TEST(ReadBody, ReadsAWholeBodyWithinTheLimit) {
  // The limit passed is exactly the body's 3000007 bytes, which shows that a body equal to the
  // limit is accepted.
  const std::string body(3 * 1000 * 1000 + 7, 'b');
  GInputStream* s = memory(body);
  auto read = read_body(s, "save_file", body.size());
  g_object_unref(s);
  ASSERT_FALSE(read.refusal);
  EXPECT_EQ(read.bytes.size(), body.size());
  EXPECT_EQ(text(read.bytes), body);

  // A null stream stands for a request without a body and reads as empty, not as a failure.
  auto none = read_body(nullptr, "save_file", 10);
  EXPECT_FALSE(none.refusal);
  EXPECT_TRUE(none.bytes.empty());
}

TEST(ReadBody, RefusesABodyOverTheLimit) {
  GInputStream* s = memory(std::string(2048, 'a'));
  auto read = read_body(s, "detect_converter", 1024);
  g_object_unref(s);
  ASSERT_TRUE(read.refusal);
  EXPECT_EQ(read.refusal->status, 413u);
  EXPECT_TRUE(read.bytes.empty());

  // A stream of unknown size is cut off as soon as it passes the limit.
  auto* endless = static_cast<BrokenStream*>(g_object_new(broken_stream_get_type(), nullptr));
  // Far more than the limit of 1048576 bytes. The check on `sent` allows up to 20 MiB of reading
  // ahead, but fails if the reader drains all 50000000 bytes before refusing.
  endless->good = 50 * 1000 * 1000;
  auto cut = read_body(G_INPUT_STREAM(endless), "detect_converter", 1 << 20);
  ASSERT_TRUE(cut.refusal);
  EXPECT_EQ(cut.refusal->status, 413u);
  EXPECT_LT(endless->sent, size_t{20} << 20);
  g_object_unref(endless);
}

TEST(ReadBody, FailsWhenTheStreamBreaksPartway) {
  auto* broken = static_cast<BrokenStream*>(g_object_new(broken_stream_get_type(), nullptr));
  // With at most 1000 bytes a read, at least five reads succeed before the error, so data has
  // already arrived when the stream fails.
  broken->good = 5000;
  auto read = read_body(G_INPUT_STREAM(broken), "save_file", 1 << 20);
  g_object_unref(broken);
  ASSERT_TRUE(read.refusal) << "a truncated body was taken as whole";
  EXPECT_EQ(read.refusal->status, 400u);
  EXPECT_EQ(text(read.refusal->body), "could not read the request body: connection closed");
  EXPECT_TRUE(read.bytes.empty());
}

}  // namespace
}  // namespace juxtra::channel
