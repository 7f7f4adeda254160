#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "convert/converter.h"
#include "store/share_store.h"

namespace juxtra::server {

struct Limits {
  size_t share_body = 64u << 20;       // bytes of a create or update request
  size_t comment_body = 64u << 10;     // bytes of a comment request
  size_t convert_file = 26'214'400;    // bytes of the uploaded document
  size_t convert_overhead = 1u << 20;  // multipart framing allowed on top
  size_t comments_per_share = 1000;
  size_t text_chars = 10'000;  // comment text
  size_t title_chars = 200;
  size_t file_name_chars = 255;
  size_t pathname_chars = 2048;
  size_t language_chars = 64;
  size_t author_chars = 100;
  size_t quote_chars = 1000;
  size_t comment_id_chars = 128;
  size_t anchor_bytes = 4096;  // the anchor as compact JSON
  size_t concurrent_conversions = 2;
};

// The server's clock, shifted by a fixed offset in tests.
struct Clock {
  int64_t offset_ms = 0;
  int64_t now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
               .count() +
           offset_ms;
  }
};

// Everything the API routes share.
struct ApiContext {
  ShareStore& store;
  Clock clock;
  Limits limits;
  std::vector<std::string> allowed_origins;
  convert::ConvertService* converter = nullptr;  // none: conversion unavailable
};

}  // namespace juxtra::server
