// TextureExporter: one colour-texture save from request to file. save renders and submits at once;
// the rest happens in WebGPU callbacks during later frames (queue work done, then the read-back
// buffer mapped), after which the image is encoded as PNG and written beside the target and renamed
// over it, so a failed save leaves what was on disk untouched. The outcome lands in the node's status.
//
// A save asked for while another is in flight is refused. The callbacks reach the exporter through a
// slot they share with it, which the exporter empties when it goes: a callback that fires after the
// node was deleted (or during shutdown) finds no exporter and touches nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "node/drawable.h"
#include "node/status_message.h"
#include "output/texture_saver.h"
#include "texture_program/texture_program.h"

class GpuDrawables;

class TextureExporter : public ITextureSaver {
 public:
  // Initialises the texture program at size when there is a context. drawables (which uploads what is
  // rendered) and status must outlive the exporter.
  TextureExporter(norvale::webgpu::WGPUContext* context, GpuDrawables& drawables, std::uint32_t size,
                  StatusMessage* status);
  // Detaches callbacks still on their way, then releases the program's GPU objects.
  ~TextureExporter() override;
  TextureExporter(const TextureExporter&) = delete;
  TextureExporter& operator=(const TextureExporter&) = delete;

  // Starts saving the drawable's colours as a size x size PNG at pngPathFor(path), islands grown by
  // padding pixels. Failures known at once (no uvs, nothing to render, a save in flight) are set in
  // status right away; otherwise the outcome follows from the callbacks. Returns whether it started.
  bool save(const std::string& path, const IDrawable& drawable, std::uint32_t size, int padding = 0) override;
  bool isSaving() const override { return inFlight != nullptr; }

 private:
  struct Slot {
    TextureExporter* exporter;
  };

  // The callback of both requests: frees its share of the slot and hands the status to the exporter, if
  // one is still there.
  template <class Status, void (TextureExporter::*handle)(Status)>
  static void deliver(Status status, WGPUStringView message, void* userdata, void*);
  // A share of the slot for one callback; the callback frees it.
  void* shareSlot() const;
  void workDone(WGPUQueueWorkDoneStatus status);
  void mapped(WGPUMapAsyncStatus status);
  // Encodes and writes the mapped bytes; the detail of a failure, or empty.
  std::string writePng(const std::uint8_t* bytes);
  void finish(bool success, std::string detail);

  norvale::webgpu::WGPUContext* context;
  GpuDrawables& drawables;
  TextureProgram textureProgram;
  std::string path;        // of the save in flight
  std::uint32_t size = 0;  // of the save in flight
  int padding = 0;         // of the save in flight
  StatusMessage* status;
  std::shared_ptr<Slot> inFlight;  // set from save until the outcome is known
};
