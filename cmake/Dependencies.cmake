# Every dependency comes from Debian packages, except the WebGPU implementation, which
# scripts/setup.sh unpacks from the npm registry into third_party/dawn.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(GLFW3 REQUIRED IMPORTED_TARGET glfw3)

set(ORVESSA_DAWN_DIR "${PROJECT_SOURCE_DIR}/third_party/dawn" CACHE PATH "Folder holding libwebgpu_wrapper.so")
if(NOT EXISTS "${ORVESSA_DAWN_DIR}/libwebgpu_wrapper.so")
  message(FATAL_ERROR "libwebgpu_wrapper.so not found in ${ORVESSA_DAWN_DIR}: run scripts/setup.sh first")
endif()
# The binary has no SONAME; linking it by name with an rpath keeps the executables relocatable
# within the checkout.
add_library(dawn_webgpu SHARED IMPORTED GLOBAL)
set_target_properties(dawn_webgpu PROPERTIES
  IMPORTED_LOCATION "${ORVESSA_DAWN_DIR}/libwebgpu_wrapper.so"
  IMPORTED_NO_SONAME TRUE)
set(CMAKE_BUILD_RPATH "${ORVESSA_DAWN_DIR}")
set(CMAKE_INSTALL_RPATH "${ORVESSA_DAWN_DIR}")

# Dear ImGui: Debian's static library, which already holds the GLFW platform backend and
# the std::string InputText.
find_library(IMGUI_LIBRARY imgui REQUIRED)
add_library(imgui_lib STATIC IMPORTED GLOBAL)
set_target_properties(imgui_lib PROPERTIES IMPORTED_LOCATION "${IMGUI_LIBRARY}")
target_include_directories(imgui_lib SYSTEM INTERFACE /usr/include/imgui)
target_link_libraries(imgui_lib INTERFACE PkgConfig::GLFW3 stb)

# Assimp: Debian's shared library, which reads the petal files of other tools (OBJ, glTF, STL, OFF).
find_package(assimp CONFIG REQUIRED)

# LodePNG: Debian's shared library.
find_library(LODEPNG_LIBRARY lodepng REQUIRED)
add_library(lodepng_lib UNKNOWN IMPORTED GLOBAL)
set_target_properties(lodepng_lib PROPERTIES IMPORTED_LOCATION "${LODEPNG_LIBRARY}")
