// JavaScript binding of the document engine. Token texts cross as one string
// joined with line feeds (words never hold white space); positions as one
// Float64Array of page, x, y, w, h, sup per token; pictures as one
// Float64Array of page, x, y, w, h, pt.w, pt.h, r, g, b and the 1024 grid
// values per picture. The reply comes back as its JSON text.

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/compare_documents.h"
#include "document/ignore_filter.h"
#include "document/reply_json.h"

namespace {

using emscripten::val;
using jx::document::FigureRecord;
using jx::document::WordToken;

constexpr size_t kTokenFields = 6;
constexpr size_t kFigureFields = 10 + 1024;

// The range test is written so that NaN fails it too, and it comes before the cast because
// converting an out-of-range double is undefined. Zero passes, as page counts also come through
// here.
int32_t pageNumber(double v, const char* what) {
  if (!(v >= 0 && v <= 2147483647.0) || std::floor(v) != v) {
    throw std::invalid_argument(std::string(what) + " page must be a whole number");
  }
  return static_cast<int32_t>(v);
}

std::vector<WordToken> decodeTokens(const std::string& texts, const val& geometry,
                                    const char* side) {
  // The whole array is copied out of JavaScript in one call, which avoids crossing the boundary
  // once per number.
  const std::vector<double> g = emscripten::convertJSArrayToNumberVector<double>(geometry);
  if (g.size() % kTokenFields != 0) throw std::invalid_argument("token positions are incomplete");
  const size_t count = g.size() / kTokenFields;
  std::vector<WordToken> tokens(count);
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t end = texts.find('\n', start);
    // A line feed must follow each text but the last. With "a\nb" and three positions, the second
    // search finds none too early; with two positions and two line feeds, the last search finds
    // one too many. Both are refused.
    if ((end == std::string::npos) != (i + 1 == count) && count > 0) {
      throw std::invalid_argument(std::string(side) + " token texts do not match their positions");
    }
    WordToken& t = tokens[i];
    t.text = texts.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? texts.size() : end + 1;
    const double* f = &g[i * kTokenFields];
    t.page = pageNumber(f[0], side);
    t.x = f[1];
    t.y = f[2];
    t.w = f[3];
    t.h = f[4];
    // Any value other than zero marks a superscript.
    t.sup = f[5] != 0;
  }
  return tokens;
}

std::vector<FigureRecord> decodeFigures(const val& data, const char* side) {
  const std::vector<double> g = emscripten::convertJSArrayToNumberVector<double>(data);
  // A partial record would make the reads below run past the end of the array.
  if (g.size() % kFigureFields != 0) throw std::invalid_argument("picture records are incomplete");
  std::vector<FigureRecord> figures(g.size() / kFigureFields);
  for (size_t i = 0; i < figures.size(); ++i) {
    const double* f = &g[i * kFigureFields];
    FigureRecord& r = figures[i];
    r.page = pageNumber(f[0], side);
    r.x = f[1];
    r.y = f[2];
    r.w = f[3];
    r.h = f[4];
    r.ptW = f[5];
    r.ptH = f[6];
    // Colour and grid are read as one run, fields 7 to 1033: the first three go to `rgb`, the rest
    // to `thumb`.
    for (size_t c = 0; c < 3 + 1024; ++c) {
      const double v = f[7 + c];
      // Checked before rounding, so the result fits a byte: 254.6 becomes 255, while 255.2 is
      // refused. NaN fails as well.
      if (!(v >= 0 && v <= 255)) throw std::invalid_argument("picture values must lie in 0..255");
      const auto byte = static_cast<uint8_t>(std::lround(v));
      if (c < 3)
        r.rgb[c] = byte;
      else
        r.thumb[c - 3] = byte;
    }
  }
  return figures;
}

// flags: 1 moved, 2 lists, 4 formatting, 8 images; ignore: 1 headers/footers, 2 footnotes.
std::string compare(const std::string& textsA, const val& geometryA, const std::string& textsB,
                    const val& geometryB, double pagesA, double pagesB, int rich, int ignore,
                    const val& figuresA, const val& figuresB) {
  // Failures are returned as an error reply with the exception's message, so the JavaScript caller
  // gets the same kind of JSON text either way.
  try {
    jx::document::CompareRequest request;
    request.original = decodeTokens(textsA, geometryA, "original");
    request.modified = decodeTokens(textsB, geometryB, "modified");
    // The second argument becomes the start of the message, as in "original count of page must be
    // a whole number".
    request.originalPages = pageNumber(pagesA, "original count of");
    request.modifiedPages = pageNumber(pagesB, "modified count of");
    request.rich = {(rich & 1) != 0, (rich & 2) != 0, (rich & 4) != 0, (rich & 8) != 0};
    request.originalFigures = decodeFigures(figuresA, "original picture");
    request.modifiedFigures = decodeFigures(figuresB, "modified picture");
    // Runs after both sides are decoded and before the comparison, so the ignore choice takes
    // effect on what is compared.
    jx::document::applyIgnore(request, {(ignore & 1) != 0, (ignore & 2) != 0});
    return jx::document::okReplyJson(jx::document::compareDocuments(request));
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this handler has to come first to give its
    // own message.
    return jx::document::errorReplyJson("not enough memory for this comparison");
  } catch (const std::exception& e) {
    return jx::document::errorReplyJson(e.what());
  }
}

// Indices of the tokens the ignore filters keep, or the reason they cannot be read.
val keep(const std::string& texts, const val& geometry, int ignore) {
  // The caller tells success from failure by type: an Int32Array of indices, or a string with the
  // reason.
  try {
    const std::vector<WordToken> tokens = decodeTokens(texts, geometry, "token");
    const std::vector<int32_t> kept =
        jx::document::keptTokens(tokens, {(ignore & 1) != 0, (ignore & 2) != 0});
    // The memory view merely points into the WebAssembly heap. Constructing the Int32Array from it
    // copies the values before `kept` is destroyed.
    return val::global("Int32Array").new_(emscripten::typed_memory_view(kept.size(), kept.data()));
  } catch (const std::exception& e) {
    return val(std::string(e.what()));
  }
}

}  // namespace

// These strings are the names JavaScript calls, so changing one breaks its callers.
EMSCRIPTEN_BINDINGS(document_engine) {
  emscripten::function("compare", &compare);
  emscripten::function("keep", &keep);
}
