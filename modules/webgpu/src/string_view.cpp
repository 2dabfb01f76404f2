/*
 * Converts a WGPUStringView to std::string_view: null data gives an empty view, and a WGPU_STRLEN
 * length means a NUL-terminated string.
 */
#include "webgpu/string_view.h"

#include <cstring>

namespace norvale::webgpu {

std::string_view toStringView(WGPUStringView view) {
  if (view.data == nullptr) {
    return {};
  }
  if (view.length == WGPU_STRLEN) {
    return std::string_view(view.data, std::strlen(view.data));
  }
  return std::string_view(view.data, view.length);
}

}  // namespace norvale::webgpu
