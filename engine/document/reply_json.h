#pragma once

#include <string>
#include <string_view>

#include "records.h"

namespace jx::document {

// {"t":"ok","changes":[...],"pages":[...]}: unpaired pages as null, numbers in
// their shortest exact form.
std::string okReplyJson(const CompareResult& result);

// {"t":"e","d":message}
std::string errorReplyJson(std::string_view message);

}  // namespace jx::document
