// JavaScript binding of the pixel engine. Pixels enter once through a
// PixelBuffer (JS copies its bytes into the view); results are plain objects.
// Failures come back as {ok: false, error} because exceptions do not cross.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <string>
#include <utility>

#include "pixel_areas.h"
#include "pixel_crops.h"
#include "pixel_diff.h"
#include "pixel_figures.h"
#include "pixel_options.h"

using emscripten::val;

namespace jx::image {
namespace {

// Holds the pixel bytes of one image in engine memory. The byte count is fixed at construction and
// no sides are stored: each engine call passes its own width and height, and as() joins them to
// the bytes. One filled buffer can therefore serve several calls without JS copying the pixels
// again.
class PixelBuffer {
 public:
  // A refused size gives an empty buffer instead of an error. The check has to come before the
  // cast, since converting NaN, a negative or a far too large double to size_t is undefined.
  explicit PixelBuffer(double size)
      : bytes_(validSize(size) ? static_cast<std::size_t>(size) : 0) {}

  // A view onto wasm memory: valid until the next allocation, so fill it at once.
  val view() { return val(emscripten::typed_memory_view(bytes_.size(), bytes_.data())); }
  // JS can compare this with the size it asked for: PixelBuffer(NaN) reports 0, and a fraction is
  // cut off, so 16.5 reports 16.
  double size() const { return static_cast<double>(bytes_.size()); }

  // Pairs the bytes with the sides given by JS, without copying. The result points into bytes_, so
  // it must not outlive this buffer. Nothing here compares width times height with the byte count;
  // both are passed on.
  PixelsView as(double width, double height) const {
    auto side = [](double v) {
      // A side that is no usable number becomes -1, so the cast never sees a value outside int64
      // range. 640.9 gives 640, while -3, NaN and Infinity give -1.
      return std::isfinite(v) && v >= 0 && v <= 9e15 ? static_cast<std::int64_t>(v) : -1;
    };
    return {bytes_.empty() ? nullptr : bytes_.data(), bytes_.size(), side(width), side(height)};
  }

 private:
  static bool validSize(double size) {
    // The limit counts four bytes per pixel. The finite test also turns away NaN and both
    // infinities.
    return std::isfinite(size) && size >= 0 && size <= static_cast<double>(kMaxPixels) * 4;
  }
  PixelBytes bytes_;
};

// Builds the error result shared by the calls that can fail, so JS tests the ok field before it
// reads anything else.
val failure(const std::string& message) {
  val out = val::object();
  out.set("ok", false);
  out.set("error", message);
  return out;
}

std::string typeOf(const val& v) { return v.typeOf().as<std::string>(); }

// Copies the four edges into box and returns false as soon as one is not a number. The box may be
// half filled by then, so callers drop it on failure. The order of the edges and NaN are not
// checked here.
bool readBox(const val& v, Box& box) {
  // In JS typeof null is "object", so null needs its own test before its fields are read.
  if (typeOf(v) != "object" || v.isNull()) return false;
  double* fields[] = {&box.left, &box.top, &box.right, &box.bottom};
  const char* names[] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4; ++i) {
    const val f = v[names[i]];
    if (typeOf(f) != "number") return false;
    *fields[i] = f.as<double>();
  }
  return true;
}

// Same names and messages as the command-line driver.
std::string readOptions(const val& v, Options& o) {
  // Left out options keep the defaults of Options and skip the final check.
  if (v.isUndefined() || v.isNull()) return {};
  if (typeOf(v) != "object") return "options must be an object";
  // Walks the keys the object really has, instead of looking up known names, so that a misspelt
  // option is reported and not silently ignored.
  const val keys = val::global("Object").call<val>("keys", v);
  const int n = keys["length"].as<int>();
  for (int i = 0; i < n; ++i) {
    const std::string key = keys[i].as<std::string>();
    const val f = v[key];
    // A key set to undefined counts as absent. This runs before the name is looked at, so even an
    // unknown key passes when its value is undefined.
    if (f.isUndefined()) continue;
    const std::string t = typeOf(f);
    if (key == "highlightColor") {
      // The type is tested first because as<std::string>() needs a JS string. A wrong type and an
      // unreadable text both end as an empty optional and share one message.
      auto c = t == "string" ? parseHexColor(f.as<std::string>()) : std::nullopt;
      if (!c) return "highlightColor must be a colour like \"#ff00ff\"";
      o.highlightColor = *c;
    } else if (key == "transparency") {
      if (t != "number") return "transparency must be a number from 0 to 1";
      o.transparency = f.as<double>();
    } else if (key == "diffType") {
      auto d = t == "string" ? parseDiffType(f.as<std::string>()) : std::nullopt;
      if (!d) {
        return "diffType must be one of movement, flat, flatDifferenceIntensity, "
               "movementDifferenceIntensity, diffOnly";
      }
      o.diffType = *d;
    } else if (key == "ignore") {
      auto d = t == "string" ? parseIgnore(f.as<std::string>()) : std::nullopt;
      if (!d)
        return "ignore must be one of ignoreLess, ignoreColors, ignoreAntialiasing, ignoreAlpha";
      o.ignore = *d;
    } else if (key == "sensitivity") {
      auto d = t == "string" ? parseSensitivity(f.as<std::string>()) : std::nullopt;
      if (!d) return "sensitivity must be one of highest, high, normal, low, lowest";
      o.sensitivity = *d;
    } else if (key == "resize") {
      if (t != "boolean") return "resize must be true or false";
      o.resize = f.as<bool>();
    } else if (key == "compareRegion") {
      // Null means no region and leaves the default in place. For the other options null fails the
      // type test.
      if (f.isNull()) continue;
      Box box;
      if (!readBox(f, box)) return "compareRegion must be {left, top, right, bottom} or null";
      o.compareRegion = box;
    } else if (key == "ignoreRegions") {
      if (!f.isArray()) return "ignoreRegions must be a list of boxes";
      const int m = f["length"].as<int>();
      for (int j = 0; j < m; ++j) {
        Box box;
        if (!readBox(f[j], box))
          return "ignoreRegions must be a list of {left, top, right, bottom}";
        // Boxes read before a bad one stay in the list, so the options must not be used once an
        // error text is returned.
        o.ignoreRegions.push_back(box);
      }
    } else if (key == "maxMemoryBytes") {
      // Written as a negated comparison so that NaN, which compares false with everything, is
      // refused as well.
      if (t != "number" || !(f.as<double>() >= 1)) {
        return "maxMemoryBytes must be a positive number of bytes";
      }
      o.maxMemoryBytes = memoryLimit(f.as<double>());
    } else {
      return "unknown option \"" + key + "\"";
    }
  }
  // Runs once all keys are read, so the outcome does not depend on the order in which JS lists
  // them. An empty text means success.
  return checkOptions(o);
}

val boxValue(const PixelBox& b) {
  val out = val::object();
  out.set("left", b.left);
  out.set("top", b.top);
  out.set("right", b.right);
  out.set("bottom", b.bottom);
  return out;
}

val areasValue(const std::vector<ChangedArea>& areas) {
  val list = val::array();
  for (std::size_t i = 0; i < areas.size(); ++i) {
    val a = val::object();
    a.set("box", boxValue(areas[i].box));
    // Cast to double so that the count reaches JS as a plain number, exact up to 2^53.
    a.set("pixels", static_cast<double>(areas[i].pixels));
    a.set("changed", areas[i].changed);
    list.set(i, a);
  }
  return list;
}

// A copy of the pixels as a JS Uint8Array.
val pictureValue(const Picture& p) {
  val out = val::object();
  out.set("width", p.width);
  out.set("height", p.height);
  out.set(
      "data",
      val::global("Uint8Array").new_(emscripten::typed_memory_view(p.rgba.size(), p.rgba.data())));
  return out;
}

// The last difference image stays in engine memory (JS copies it out of the
// view) and the next run paints into the same bytes when the size is the same:
// fresh memory costs more to touch than the comparison itself.
Picture& lastDiff() {
  static Picture picture;
  return picture;
}

val diff(const PixelBuffer& original, double ow, double oh, const PixelBuffer& modified, double mw,
         double mh, val optionsValue, bool withImage) {
  Options options;
  // The options are read first; a bad one ends the call before any pixel is looked at.
  if (std::string error = readOptions(optionsValue, options); !error.empty()) return failure(error);
  // With an image, the kept picture is handed to the run so its storage can be used again. A data
  // view from an earlier result must not be read after this point.
  Outcome<PixelDiff> run =
      withImage ? runPixelDiff(original.as(ow, oh), modified.as(mw, mh), options, DiffImage::kPaint,
                               std::move(lastDiff()))
                : runPixelDiff(original.as(ow, oh), modified.as(mw, mh), options, DiffImage::kSkip);
  if (!run.ok()) return failure(run.error);
  CompareResult& c = run.value.comparison;
  val out = val::object();
  out.set("ok", true);
  out.set("misMatchPercentage", c.misMatchPercentage);
  out.set("changedPixels", static_cast<double>(c.changedPixels));
  out.set("totalPixels", static_cast<double>(c.totalPixels));
  out.set("isSameDimensions", c.isSameDimensions);
  val dims = val::object();
  dims.set("width", static_cast<double>(c.dimensionDifference.width));
  dims.set("height", static_cast<double>(c.dimensionDifference.height));
  out.set("dimensionDifference", dims);
  val bounds = val::object();
  bounds.set("left", static_cast<double>(c.diffBounds.left));
  bounds.set("top", static_cast<double>(c.diffBounds.top));
  bounds.set("right", static_cast<double>(c.diffBounds.right));
  bounds.set("bottom", static_cast<double>(c.diffBounds.bottom));
  out.set("diffBounds", bounds);
  if (withImage) {
    Picture& kept = lastDiff();
    // The picture moves into the static before the view is made. The view points at its bytes, and
    // those held by run are gone when this function returns.
    kept = std::move(c.diff);
    val image = val::object();
    image.set("width", kept.width);
    image.set("height", kept.height);
    image.set("data", val(emscripten::typed_memory_view(kept.rgba.size(), kept.rgba.data())));
    out.set("diff", image);
  }
  out.set("areas", areasValue(run.value.areas));
  return out;
}

val findAreas(const PixelBuffer& original, double ow, double oh, const PixelBuffer& modified,
              double mw, double mh, val optionsValue) {
  Options options;
  if (std::string error = readOptions(optionsValue, options); !error.empty()) return failure(error);
  const Outcome<AreaResult> found =
      findChangedAreas(original.as(ow, oh), modified.as(mw, mh), options);
  if (!found.ok()) return failure(found.error);
  val out = val::object();
  out.set("ok", true);
  out.set("width", found.value.width);
  out.set("height", found.value.height);
  out.set("areas", areasValue(found.value.areas));
  return out;
}

val areaCrops(const PixelBuffer& original, double ow, double oh, const PixelBuffer& modified,
              double mw, double mh, val optionsValue, double count) {
  Options options;
  if (std::string error = readOptions(optionsValue, options); !error.empty()) return failure(error);
  // NaN, infinite and negative counts select the default, while 0 stays 0. Capping before the cast
  // keeps the value inside int range: 3.7 gives 3 and 5e9 gives 1000000.
  const int n = std::isfinite(count) && count >= 0 ? static_cast<int>(std::min(count, 1e6))
                                                   : kDefaultCropCount;
  const auto crops = changedAreaCrops(original.as(ow, oh), modified.as(mw, mh), options, n);
  if (!crops.ok()) return failure(crops.error);
  val list = val::array();
  for (std::size_t i = 0; i < crops.value.size(); ++i) {
    val c = val::object();
    c.set("box", boxValue(crops.value[i].box));
    // The crops die with this call, so their pixels are copied into JS memory, unlike the image of
    // diff, which is a view.
    c.set("original", pictureValue(crops.value[i].original));
    c.set("modified", pictureValue(crops.value[i].modified));
    list.set(i, c);
  }
  val out = val::object();
  out.set("ok", true);
  out.set("crops", list);
  return out;
}

// Has no ok field, as there is no failure path here.
val similarity(double misMatchPercentage) {
  const Similarity s = similarityOf(misMatchPercentage);
  val out = val::object();
  out.set("differ", s.differ);
  out.set("similar", s.similar);
  return out;
}

val tolerances(std::string ignore, std::string sensitivity) {
  const auto i = parseIgnore(ignore);
  const auto s = parseSensitivity(sensitivity);
  // Both names must be known before the optionals are dereferenced; one message covers either
  // being wrong.
  if (!i || !s) return failure("unknown ignore or sensitivity");
  const Tolerances t = tolerancesFor(*i, *s);
  val out = val::object();
  out.set("ok", true);
  out.set("colour", t.colour);
  out.set("brightness", t.brightness);
  out.set("alpha", t.alpha);
  out.set("contrast", t.contrast);
  return out;
}

}  // namespace
}  // namespace jx::image

// Registered when the module starts. The helpers sit in an unnamed namespace, which the using
// directive reaches as well.
EMSCRIPTEN_BINDINGS(jx_pixel_engine) {
  using namespace jx::image;
  // A buffer made from JS lives on the wasm heap, so JS should call delete() on it when done. as()
  // is not exposed, because only the functions below need it.
  emscripten::class_<PixelBuffer>("PixelBuffer")
      .constructor<double>()
      .function("view", &PixelBuffer::view)
      .function("size", &PixelBuffer::size);
  emscripten::function("diff", &diff);
  emscripten::function("findAreas", &findAreas);
  emscripten::function("areaCrops", &areaCrops);
  emscripten::function("similarity", &similarity);
  emscripten::function("tolerances", &tolerances);
}
