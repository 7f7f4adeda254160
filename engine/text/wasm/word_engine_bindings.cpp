// JavaScript binding of the word diff. Keys cross the boundary as two
// Int32Arrays (the caller interns its strings); the hunks come back as one
// Int32Array of a0, a1, b0, b1 per hunk.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdint>
#include <vector>

#include "text/word_sequence_diff.h"

namespace {

using emscripten::val;

static_assert(sizeof(jx::text::Hunk) == 4 * sizeof(int32_t));

val diffKeys(const val& aKeys, const val& bKeys) {
  const std::vector<int32_t> a = emscripten::convertJSArrayToNumberVector<int32_t>(aKeys);
  const std::vector<int32_t> b = emscripten::convertJSArrayToNumberVector<int32_t>(bKeys);
  const std::vector<jx::text::Hunk> hunks = jx::text::wordSequenceDiff(a, b);
  // Copy out of the wasm heap at once: a later allocation may move it.
  const auto* flat = reinterpret_cast<const int32_t*>(hunks.data());
  return val::global("Int32Array").new_(emscripten::typed_memory_view(4 * hunks.size(), flat));
}

}  // namespace

EMSCRIPTEN_BINDINGS(word_engine) { emscripten::function("diffKeys", &diffKeys); }
