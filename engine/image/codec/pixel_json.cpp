/*
 * Turns JSON into the options of a comparison and a comparison's results back into JSON. Reading
 * walks the keys of one object, tests each value's type and stops at the first failure with a
 * message for the user; checkOptions then judges the finished set as a whole. Writing nests the
 * other way: diffToJson calls areasToJson, which calls boxToJson for each area.
 */
#include "pixel_json.h"

#include "pixel_options.h"

namespace jx::image {
namespace {

using nlohmann::json;

// Writes the fields one at a time, so after a false return the box may be half filled and must be
// dropped. Keys other than the four edges are ignored, and the order of the edges is not compared
// here.
bool boxFromJson(const json& value, Box& box) {
  if (!value.is_object()) return false;
  double* fields[] = {&box.left, &box.top, &box.right, &box.bottom};
  const char* names[] = {"left", "top", "right", "bottom"};
  for (int i = 0; i < 4; ++i) {
    auto it = value.find(names[i]);
    if (it == value.end() || !it->is_number()) return false;
    *fields[i] = it->get<double>();
  }
  return true;
}

}  // namespace

Outcome<Options> optionsFromJson(const json& value) {
  using Result = Outcome<Options>;
  if (!value.is_object()) return Result::failure("options must be a JSON object");
  // The result starts with default options and o refers into it, so a key that is absent simply
  // leaves its default standing.
  Result out;
  Options& o = out.value;
  for (const auto& [key, v] : value.items()) {
    if (key == "highlightColor") {
      // A value of the wrong type becomes nullopt, so it shares one message with a string that
      // does not parse.
      auto c = v.is_string() ? parseHexColor(v.get<std::string>()) : std::nullopt;
      if (!c) return Result::failure("highlightColor must be a colour like \"#ff00ff\"");
      o.highlightColor = *c;
    } else if (key == "transparency") {
      if (!v.is_number()) return Result::failure("transparency must be a number from 0 to 1");
      // Only the type is tested in this branch; a number such as 1.5 is stored and goes on to
      // checkOptions.
      o.transparency = v.get<double>();
    } else if (key == "diffType") {
      auto t = v.is_string() ? parseDiffType(v.get<std::string>()) : std::nullopt;
      if (!t) {
        return Result::failure(
            "diffType must be one of movement, flat, flatDifferenceIntensity, "
            "movementDifferenceIntensity, diffOnly");
      }
      o.diffType = *t;
    } else if (key == "ignore") {
      auto t = v.is_string() ? parseIgnore(v.get<std::string>()) : std::nullopt;
      if (!t) {
        return Result::failure(
            "ignore must be one of ignoreLess, ignoreColors, ignoreAntialiasing, ignoreAlpha");
      }
      o.ignore = *t;
    } else if (key == "sensitivity") {
      auto t = v.is_string() ? parseSensitivity(v.get<std::string>()) : std::nullopt;
      if (!t)
        return Result::failure("sensitivity must be one of highest, high, normal, low, lowest");
      o.sensitivity = *t;
    } else if (key == "resize") {
      if (!v.is_boolean()) return Result::failure("resize must be true or false");
      o.resize = v.get<bool>();
    } else if (key == "compareRegion") {
      if (v.is_null()) {
        o.compareRegion.reset();
        continue;
      }
      Box box;
      if (!boxFromJson(v, box)) {
        return Result::failure("compareRegion must be {left, top, right, bottom} or null");
      }
      o.compareRegion = box;
    } else if (key == "ignoreRegions") {
      if (!v.is_array()) return Result::failure("ignoreRegions must be a list of boxes");
      o.ignoreRegions.clear();
      for (const json& item : v) {
        Box box;
        if (!boxFromJson(item, box)) {
          return Result::failure("ignoreRegions must be a list of {left, top, right, bottom}");
        }
        o.ignoreRegions.push_back(box);
      }
    } else if (key == "maxMemoryBytes") {
      // Written as a negated >= so that NaN is refused too; 0.5 fails and 1 passes.
      if (!v.is_number() || !(v.get<double>() >= 1)) {
        return Result::failure("maxMemoryBytes must be a positive number of bytes");
      }
      o.maxMemoryBytes = memoryLimit(v.get<double>());
    } else {
      return Result::failure("unknown option \"" + key + "\"");
    }
  }
  // This has to follow the loop, since it looks at the complete set of options, defaults included.
  if (std::string error = checkOptions(o); !error.empty()) return Result::failure(error);
  return out;
}

json boxToJson(const PixelBox& box) {
  return {{"left", box.left}, {"top", box.top}, {"right", box.right}, {"bottom", box.bottom}};
}

json areasToJson(const std::vector<ChangedArea>& areas) {
  // Starting from an explicit array makes an empty list come out as [] and not as null.
  json list = json::array();
  for (const ChangedArea& a : areas) {
    list.push_back({{"box", boxToJson(a.box)}, {"pixels", a.pixels}, {"changed", a.changed}});
  }
  return list;
}

json diffToJson(const PixelDiff& diff) {
  const CompareResult& c = diff.comparison;
  // The diff picture and the raw pixel counts held in the comparison are not written out.
  return {
      {"misMatchPercentage", c.misMatchPercentage},
      {"isSameDimensions", c.isSameDimensions},
      {"dimensionDifference",
       {{"width", c.dimensionDifference.width}, {"height", c.dimensionDifference.height}}},
      {"diffBounds",
       {{"left", c.diffBounds.left},
        {"top", c.diffBounds.top},
        {"right", c.diffBounds.right},
        {"bottom", c.diffBounds.bottom}}},
      {"areas", areasToJson(diff.areas)},
  };
}

}  // namespace jx::image
