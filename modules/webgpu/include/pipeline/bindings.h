// Shorthands for samplers, bind group layouts, bind groups and pipeline layouts, so that callers fill no
// binding record by hand (the unused members of a layout entry must stay zero, meaning "not used").
//
//   const WGPUBindGroupLayoutEntry entries[] = {uniformBufferLayoutEntry(0, WGPUShaderStage_Vertex, 64),
//                                               samplerLayoutEntry(1, WGPUShaderStage_Fragment),
//                                               textureLayoutEntry(2, WGPUShaderStage_Fragment)};
//   WGPUBindGroupLayout layout = createBindGroupLayout(device, entries);
//   WGPUPipelineLayout pipelineLayout = createPipelineLayout(device, {&layout, 1});
//   const WGPUBindGroupEntry bound[] = {bufferBinding(0, uniforms), samplerBinding(1, sampler),
//                                       textureBinding(2, font.getView())};
//   WGPUBindGroup group = createBindGroup(device, layout, bound);
//
// Every object created here belongs to the caller, who releases it (wgpu*Release).
#pragma once

#include <cstdint>
#include <span>

#include "webgpu/webgpu_api.h"

namespace norvale::webgpu {

class Buffer;

// A sampler with the same filter for magnification, minification and mip levels, and the same address
// mode on all axes.
WGPUSampler createSampler(WGPUDevice device, WGPUFilterMode filter, WGPUAddressMode addressMode);

// Layout entries: a uniform buffer without dynamic offset of at least minBindingSize bytes (0: unchecked);
// a filtering sampler; a 2D, single-sampled texture of the given sample type.
WGPUBindGroupLayoutEntry uniformBufferLayoutEntry(std::uint32_t binding, WGPUShaderStage visibility,
                                                  std::uint64_t minBindingSize);
WGPUBindGroupLayoutEntry samplerLayoutEntry(std::uint32_t binding, WGPUShaderStage visibility);
WGPUBindGroupLayoutEntry textureLayoutEntry(std::uint32_t binding, WGPUShaderStage visibility,
                                            WGPUTextureSampleType sampleType = WGPUTextureSampleType_Float);

WGPUBindGroupLayout createBindGroupLayout(WGPUDevice device, std::span<const WGPUBindGroupLayoutEntry> entries);
WGPUPipelineLayout createPipelineLayout(WGPUDevice device, std::span<const WGPUBindGroupLayout> groups);

// Bind group entries: all of a buffer, a sampler, a texture view.
WGPUBindGroupEntry bufferBinding(std::uint32_t binding, const Buffer& buffer);
WGPUBindGroupEntry samplerBinding(std::uint32_t binding, WGPUSampler sampler);
WGPUBindGroupEntry textureBinding(std::uint32_t binding, WGPUTextureView view);

WGPUBindGroup createBindGroup(WGPUDevice device, WGPUBindGroupLayout layout,
                              std::span<const WGPUBindGroupEntry> entries);

}  // namespace norvale::webgpu
