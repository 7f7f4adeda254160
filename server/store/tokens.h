#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace juxtra::server::tokens {

using Digest = std::array<uint8_t, 32>;

// `bytes` random bytes from the kernel, as unpadded base64url text.
std::string random_text(size_t bytes);

// A share id: 128 random bits, 22 URL-safe characters.
std::string new_share_id();

// A write token: 256 random bits, 43 URL-safe characters.
std::string new_write_token();

Digest sha256(std::string_view data);

// Compares two digests in time that does not depend on where they differ.
bool equal(const Digest& a, const Digest& b);

}  // namespace juxtra::server::tokens
