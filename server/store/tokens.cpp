/*
 * Makes random identifiers and tokens, hashes data with SHA-256 and compares digests. Random bytes
 * come from the kernel and are turned into URL-safe text.
 */
#include "store/tokens.h"

#include <nettle/sha2.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace juxtra::server::tokens {

namespace {

void fill_random(uint8_t* out, size_t n) {
  while (n > 0) {
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop
    // continues until the buffer is full.
    const ssize_t got = getrandom(out, n, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error("no random bytes from the kernel");
    }
    out += got;
    n -= static_cast<size_t>(got);
  }
}

std::string base64url(const uint8_t* data, size_t n) {
  static const char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  uint32_t acc = 0;
  int bits = 0;
  for (size_t i = 0; i < n; ++i) {
    acc = (acc << 8) | data[i];
    bits += 8;
    // At most 5 bits carry over between bytes. For 16 bytes, 128 bits give 21 characters with 2
    // bits left, which are padded with zeros into the 22nd.
    while (bits >= 6) {
      bits -= 6;
      out += kAlphabet[(acc >> bits) & 63];
    }
  }
  if (bits > 0) out += kAlphabet[(acc << (6 - bits)) & 63];
  return out;
}

}  // namespace

std::string random_text(size_t bytes) {
  std::vector<uint8_t> buf(bytes);
  fill_random(buf.data(), buf.size());
  return base64url(buf.data(), buf.size());
}

std::string new_share_id() { return random_text(16); }

std::string new_write_token() { return random_text(32); }

Digest sha256(std::string_view data) {
  sha256_ctx ctx;
  sha256_init(&ctx);
  sha256_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
  Digest d{};
  sha256_digest(&ctx, d.size(), d.data());
  return d;
}

bool equal(const Digest& a, const Digest& b) {
  // The loop visits each byte without an early exit, and volatile discourages the compiler from
  // adding one.
  volatile uint8_t diff = 0;
  for (size_t i = 0; i < a.size(); ++i) diff = diff | (a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace juxtra::server::tokens
