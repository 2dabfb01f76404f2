/*
 * Builds WebGPU samplers, bind group layouts, bind groups and pipeline layouts from small helpers
 * that return plain records. Each layout-entry helper starts from a zeroed entry that carries only
 * binding and visibility, then fills one of the buffer, sampler or texture sub-records. The
 * bind-group-entry helpers do the same for a buffer, a sampler or a texture view. Callers keep
 * entries in contiguous storage and pass them as spans to createBindGroupLayout or
 * createBindGroup, whose descriptors point straight into that storage for the length of the device
 * call. The binding numbers in a bind group must match those of the layout it is created against.
 */
#include "pipeline/bindings.h"

#include "buffer/buffer.h"

namespace norvale::webgpu {

namespace {

// Value-initialising the entry zeroes every sub-record, so the buffer, sampler, texture and
// storage-texture parts stay unset unless a caller fills one; the public helpers rely on this to
// declare a single resource kind per binding.
WGPUBindGroupLayoutEntry layoutEntry(std::uint32_t binding, WGPUShaderStage visibility) {
  WGPUBindGroupLayoutEntry entry{};
  entry.binding = binding;
  entry.visibility = visibility;
  return entry;
}

}  // namespace

// One filter serves magnification, minification and mip selection, and one address mode serves all
// three axes. Mip filtering follows the texel filter: Linear gives linear mip blending, and any
// other filter gives nearest.
WGPUSampler createSampler(WGPUDevice device, WGPUFilterMode filter, WGPUAddressMode addressMode) {
  WGPUSamplerDescriptor descriptor{};
  descriptor.label = kNullStringView;
  descriptor.addressModeU = addressMode;
  descriptor.addressModeV = addressMode;
  descriptor.addressModeW = addressMode;
  descriptor.magFilter = filter;
  descriptor.minFilter = filter;
  descriptor.mipmapFilter =
      filter == WGPUFilterMode_Linear ? WGPUMipmapFilterMode_Linear : WGPUMipmapFilterMode_Nearest;
  // The LOD range 0 to 32 keeps every mip level reachable, comparison stays off and anisotropy
  // stays at 1, so the sampler fits the filtering, non-comparison slot that samplerLayoutEntry
  // declares.
  descriptor.lodMinClamp = 0.0f;
  descriptor.lodMaxClamp = 32.0f;
  descriptor.compare = WGPUCompareFunction_Undefined;
  descriptor.maxAnisotropy = 1;
  return wgpuDeviceCreateSampler(device, &descriptor);
}

// minBindingSize 0 defers the size check to draw time; a nonzero value must not exceed the size of
// the buffer later bound at this slot.
WGPUBindGroupLayoutEntry uniformBufferLayoutEntry(std::uint32_t binding, WGPUShaderStage visibility,
                                                  std::uint64_t minBindingSize) {
  WGPUBindGroupLayoutEntry entry = layoutEntry(binding, visibility);
  entry.buffer.type = WGPUBufferBindingType_Uniform;
  entry.buffer.minBindingSize = minBindingSize;
  return entry;
}

// A filtering slot accepts both the linear and the nearest samplers that createSampler makes.
WGPUBindGroupLayoutEntry samplerLayoutEntry(std::uint32_t binding, WGPUShaderStage visibility) {
  WGPUBindGroupLayoutEntry entry = layoutEntry(binding, visibility);
  entry.sampler.type = WGPUSamplerBindingType_Filtering;
  return entry;
}

// The view dimension is fixed to 2D; sampleType must agree with the format of the view that
// textureBinding later supplies.
WGPUBindGroupLayoutEntry textureLayoutEntry(std::uint32_t binding, WGPUShaderStage visibility,
                                            WGPUTextureSampleType sampleType) {
  WGPUBindGroupLayoutEntry entry = layoutEntry(binding, visibility);
  entry.texture.sampleType = sampleType;
  entry.texture.viewDimension = WGPUTextureViewDimension_2D;
  return entry;
}

// The descriptor borrows the entries without copying them, so the span's storage must outlive this
// call; an empty span yields a layout with no bindings.
WGPUBindGroupLayout createBindGroupLayout(WGPUDevice device, std::span<const WGPUBindGroupLayoutEntry> entries) {
  WGPUBindGroupLayoutDescriptor descriptor{};
  descriptor.label = kNullStringView;
  descriptor.entryCount = entries.size();
  descriptor.entries = entries.data();
  return wgpuDeviceCreateBindGroupLayout(device, &descriptor);
}

// groups[i] becomes bind group index i in the shaders, so the order of the span is the group
// numbering.
WGPUPipelineLayout createPipelineLayout(WGPUDevice device, std::span<const WGPUBindGroupLayout> groups) {
  WGPUPipelineLayoutDescriptor descriptor{};
  descriptor.label = kNullStringView;
  descriptor.bindGroupLayoutCount = groups.size();
  descriptor.bindGroupLayouts = groups.data();
  return wgpuDeviceCreatePipelineLayout(device, &descriptor);
}

// Binds the whole buffer from offset 0 and takes the size from the Buffer wrapper.
WGPUBindGroupEntry bufferBinding(std::uint32_t binding, const Buffer& buffer) {
  WGPUBindGroupEntry entry{};
  entry.binding = binding;
  entry.buffer = buffer.getHandle();
  entry.offset = 0;
  entry.size = buffer.getSize();
  return entry;
}

WGPUBindGroupEntry samplerBinding(std::uint32_t binding, WGPUSampler sampler) {
  WGPUBindGroupEntry entry{};
  entry.binding = binding;
  entry.sampler = sampler;
  return entry;
}

// Only the view is set; the matching layout entry decides how it is sampled.
WGPUBindGroupEntry textureBinding(std::uint32_t binding, WGPUTextureView view) {
  WGPUBindGroupEntry entry{};
  entry.binding = binding;
  entry.textureView = view;
  return entry;
}

// layout must come from entries whose binding numbers match these; the entries are borrowed from
// the span in the same way as in createBindGroupLayout.
WGPUBindGroup createBindGroup(WGPUDevice device, WGPUBindGroupLayout layout,
                              std::span<const WGPUBindGroupEntry> entries) {
  WGPUBindGroupDescriptor descriptor{};
  descriptor.label = kNullStringView;
  descriptor.layout = layout;
  descriptor.entryCount = entries.size();
  descriptor.entries = entries.data();
  return wgpuDeviceCreateBindGroup(device, &descriptor);
}

}  // namespace norvale::webgpu
