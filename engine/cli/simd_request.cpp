/*
 * Walks simdjson on-demand values, which are parsed only as they are read, so text left unread
 * could hide a fault. One recursive walk reads a value just to prove it well formed; the other
 * turns a value into a flag and passes nulls and containers to the first. Both give up at the
 * first failure.
 */
#include "simd_request.h"

#include "json_input.h"
#include "number_token.h"

namespace jx::cli {

bool checkValue(od::value value, int depth) {
  od::json_type type;
  if (value.type().get(type)) return false;
  switch (type) {
    case od::json_type::array: {
      // The root is level 0, so a container at level kMaxJsonDepth would be one too many. The
      // limit also bounds this recursion.
      if (depth >= kMaxJsonDepth) return false;
      od::array array;
      if (value.get_array().get(array)) return false;
      for (auto item : array) {
        od::value v;
        if (item.get(v) || !checkValue(v, depth + 1)) return false;
      }
      return true;
    }
    case od::json_type::object: {
      if (depth >= kMaxJsonDepth) return false;
      od::object object;
      if (value.get_object().get(object)) return false;
      for (auto field : object) {
        std::string_view key;
        od::value v;
        if (field.unescaped_key().get(key) || field.value().get(v) || !checkValue(v, depth + 1)) {
          return false;
        }
      }
      return true;
    }
    case od::json_type::string: {
      std::string_view s;
      return !value.get_string().get(s);
    }
    case od::json_type::number: {
      std::string_view token;
      bool own = false;
      double d = 0;
      return readNumberToken(value.raw_json_token(), token, own) && numberValue(token, d);
    }
    case od::json_type::boolean: {
      bool b;
      return !value.get_bool().get(b);
    }
    case od::json_type::null: {
      bool isNull = false;
      // The type is told from the first character alone, so a misspelt "nul" gets this far and is
      // refused here.
      return !value.is_null().get(isNull) && isNull;
    }
  }
  return false;
}

bool readTruthy(od::value value, int depth, bool& out) {
  od::json_type type;
  if (value.type().get(type)) return false;
  switch (type) {
    case od::json_type::boolean:
      return !value.get_bool().get(out);
    case od::json_type::number: {
      std::string_view token;
      bool own = false;
      double d = 0;
      if (!readNumberToken(value.raw_json_token(), token, own) || !numberValue(token, d)) {
        return false;
      }
      out = d != 0;
      return true;
    }
    case od::json_type::string: {
      std::string_view s;
      if (value.get_string().get(s)) return false;
      // Only the empty string is false: "0" and "false" both count as true.
      out = !s.empty();
      return true;
    }
    case od::json_type::null:
      out = false;
      return checkValue(value, depth);
    default:
      // Even {} and [] are true. The result is set before the check, so it counts only when the
      // check passes.
      out = true;
      return checkValue(value, depth);
  }
}

}  // namespace jx::cli
