// Conversions between WGPUStringView and the standard string types.
#pragma once

#include <string_view>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

// The text a string view refers to; the null view and a null pointer give an empty text.
std::string_view toStringView(WGPUStringView view);

// A view of `text` for passing into the API; `text` must outlive the call it is passed to.
inline WGPUStringView toWGPUStringView(std::string_view text) {
  return WGPUStringView{text.data(), text.size()};
}

}  // namespace norvale::webgpu
