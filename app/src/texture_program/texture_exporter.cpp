/*
 * Saves a drawable's UV-space colours as a PNG file. TextureProgram renders the texture and queues
 * a GPU copy. A queue-done callback then maps the readback buffer. Once the mapping completes, the
 * bytes are seam-padded if asked, encoded with LodePNG and written, and the outcome goes to the
 * status message. Only one save can be pending at a time. The shared Slot lets callbacks that
 * arrive after the exporter is destroyed do nothing.
 */
#include "texture_program/texture_exporter.h"

#include <lodepng.h>

#include <cstdlib>
#include <iostream>
#include <string_view>
#include <vector>

#include "drawable_gpu/gpu_drawables.h"
#include "file/replace_file.h"
#include "mesh/mesh.h"
#include "output/seam_padding.h"
#include "webgpu/wgpu_context.h"

// Without a context the program is never initialised. generate then returns kNotInitialised, so
// save stops before it reaches the queue.
TextureExporter::TextureExporter(norvale::webgpu::WGPUContext* context, GpuDrawables& drawables, std::uint32_t size,
                                 StatusMessage* status)
    : context(context), drawables(drawables), textureProgram(context), size(size), status(status) {
  if (context != nullptr) {
    textureProgram.init(size);
  }
}

// Nulling the slot's exporter makes any callback still pending skip its handler. The slot itself
// stays alive through the copies those callbacks own.
TextureExporter::~TextureExporter() {
  if (inFlight) {
    inFlight->exporter = nullptr;
  }
  textureProgram.release();
}

// Returning true means the work was queued, not that the file exists; the final result arrives
// later through status. path, size and padding are stored because the callbacks read them. A size
// that differs from the last one makes generate recreate its targets.
bool TextureExporter::save(const std::string& requestedPath, const IDrawable& drawable, std::uint32_t requestedSize,
                           int requestedPadding) {
  if (inFlight) {
    status->set(false, "An earlier save is still being written; try again when it has finished.");
    return false;
  }
  path = requestedPath;
  size = requestedSize;
  padding = requestedPadding;
  if (drawable.mesh() == nullptr || drawable.mesh()->elements._uvs.empty()) {
    status->set(false, "Cannot create texture: the mesh does not have UV coordinates.");
    return false;
  }
  if (textureProgram.generate(drawables.sync(drawable), size) != TextureProgram::kDone) {
    status->set(false, "Failed to generate texture data.");
    return false;
  }
  // The slot is created only after generation succeeded, so every early return leaves no save
  // pending and the next call is accepted.
  inFlight = std::make_shared<Slot>(Slot{this});
  WGPUQueueWorkDoneCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = &TextureExporter::deliver<WGPUQueueWorkDoneStatus, &TextureExporter::workDone>;
  // Each pending callback owns its own heap copy of the shared pointer, and deliver frees it.
  callback.userdata1 = shareSlot();
  wgpuQueueOnSubmittedWorkDone(context->getQueue(), callback);
  return true;
}

void* TextureExporter::shareSlot() const {
  return new std::shared_ptr<Slot>(inFlight);
}

// Trampoline for both WebGPU callbacks. The unique_ptr deletes the callback's shared-pointer copy
// on every path, and the member handler runs only while the slot still names an exporter.
template <class Status, void (TextureExporter::*handle)(Status)>
void TextureExporter::deliver(Status status, WGPUStringView, void* userdata, void*) {
  const std::unique_ptr<std::shared_ptr<Slot>> share(static_cast<std::shared_ptr<Slot>*>(userdata));
  if (TextureExporter* exporter = (*share)->exporter) {
    (exporter->*handle)(status);
  }
}

// On success, asks to map the whole readback buffer for reading. Any other status ends the save
// with the numeric status in the message.
void TextureExporter::workDone(WGPUQueueWorkDoneStatus workStatus) {
  std::cout << "Queue work done status: " << static_cast<int>(workStatus) << std::endl;
  if (workStatus != WGPUQueueWorkDoneStatus_Success) {
    finish(false, "The GPU did not finish rendering the texture (status " +
                      std::to_string(static_cast<int>(workStatus)) + ").");
    return;
  }
  WGPUBufferMapCallbackInfo callback{};
  callback.mode = WGPUCallbackMode_AllowProcessEvents;
  callback.callback = &TextureExporter::deliver<WGPUMapAsyncStatus, &TextureExporter::mapped>;
  callback.userdata1 = shareSlot();
  wgpuBufferMapAsync(textureProgram.readbackBuffer(), WGPUMapMode_Read, 0, textureProgram.readbackSize(), callback);
}

void TextureExporter::mapped(WGPUMapAsyncStatus mapStatus) {
  std::cout << "Buffer map status: " << static_cast<int>(mapStatus) << std::endl;
  if (mapStatus != WGPUMapAsyncStatus_Success) {
    finish(false, "Could not read the texture back from the GPU (status " +
                      std::to_string(static_cast<int>(mapStatus)) + ").");
    return;
  }
  WGPUBuffer buffer = textureProgram.readbackBuffer();
  const auto* mappedData =
      static_cast<const std::uint8_t*>(wgpuBufferGetConstMappedRange(buffer, 0, textureProgram.readbackSize()));
  // writePng returns an empty string on success, so the emptiness of detail is the success flag
  // passed to finish.
  std::string detail =
      mappedData != nullptr ? writePng(mappedData) : "The texture read back from the GPU gave no data.";
  // The buffer is unmapped before finishing, so a later save can map it again.
  wgpuBufferUnmap(buffer);
  finish(detail.empty(), std::move(detail));
}

// Returns an error text, or an empty string once the file is written. With padding 0 the mapped
// bytes are encoded directly. The data is treated as size by size RGBA texels at 8 bits each.
std::string TextureExporter::writePng(const std::uint8_t* bytes) {
  // Padding works on a copy: the mapped range is read-only.
  std::vector<std::uint8_t> pixels;
  if (padding > 0) {
    pixels.assign(bytes, bytes + textureProgram.readbackSize());
    padSeams(pixels, size, padding);
    bytes = pixels.data();
  }
  unsigned char* png = nullptr;
  std::size_t pngSize = 0;
  const unsigned error = lodepng_encode32(&png, &pngSize, bytes, size, size);
  // Takes ownership of LodePNG's output, so it is freed on every return below, the error return
  // included.
  const std::unique_ptr<unsigned char, decltype(&std::free)> owned(png, &std::free);
  if (error != 0) {
    std::cout << "LodePNG encoder error " << error << ": " << lodepng_error_text(error) << std::endl;
    return lodepng_error_text(error);
  }
  const std::string file = pngPathFor(path);
  if (!replaceFile(file, std::string_view(reinterpret_cast<const char*>(png), pngSize))) {
    return "Could not write " + file + ".";
  }
  return {};
}

// inFlight is cleared before status is set, so a save started in response to the message is not
// refused.
void TextureExporter::finish(bool success, std::string detail) {
  inFlight.reset();
  status->set(success, std::move(detail));
}
