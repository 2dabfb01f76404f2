// Compile-time checks of every record declared in webgpu_api.h against the layout this binary was
// verified with (x86_64: pointers, sizes, 64-bit flags and doubles take 8 bytes, enums and bools 4).
// A field added, dropped or moved by mistake fails silently at run time, often only once a record is
// first used; here it stops the build instead. Change a number only after checking the binary.
#include <cstddef>

#include "webgpu/webgpu_api.h"

// Two 8-byte fields, the data pointer at 0 and the length at 8, so every string view embedded
// below takes 16 bytes and keeps 8-byte alignment.
static_assert(sizeof(WGPUStringView) == 16);
static_assert(offsetof(WGPUStringView, data) == 0);
static_assert(offsetof(WGPUStringView, length) == 8);

// A single 64-bit id fills the whole record.
static_assert(sizeof(WGPUFuture) == 8);
static_assert(offsetof(WGPUFuture, id) == 0);

// The next pointer takes bytes 0 to 8 and sType takes 8 to 12; the record rounds up to 16 because
// the pointer gives it 8-byte alignment, which leaves 4 bytes of tail padding.
static_assert(sizeof(WGPUChainedStruct) == 16);
static_assert(offsetof(WGPUChainedStruct, next) == 0);
static_assert(offsetof(WGPUChainedStruct, sType) == 8);

// Same shape as the input chain header: a pointer at 0, sType at 8, 16 bytes in all.
static_assert(sizeof(WGPUChainedStructOut) == 16);
static_assert(offsetof(WGPUChainedStructOut, next) == 0);
static_assert(offsetof(WGPUChainedStructOut, sType) == 8);

// Callback-info records share one shape: nextInChain at 0, the 4-byte mode at 8 followed by 4
// bytes of padding, then three pointer-sized slots at 16, 24 and 32 for the callback and two
// userdata values, which gives 40.
static_assert(sizeof(WGPURequestAdapterCallbackInfo) == 40);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, mode) == 8);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, callback) == 16);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPURequestAdapterCallbackInfo, userdata2) == 32);

// Same 40-byte callback shape as the adapter request.
static_assert(sizeof(WGPURequestDeviceCallbackInfo) == 40);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, mode) == 8);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, callback) == 16);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPURequestDeviceCallbackInfo, userdata2) == 32);

// Same shape again; at 40 bytes it spans 72 to 112 inside WGPUDeviceDescriptor.
static_assert(sizeof(WGPUDeviceLostCallbackInfo) == 40);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUDeviceLostCallbackInfo, userdata2) == 32);

// With no mode field, callback moves up to 8 and the record is 8 bytes shorter than the others, 32
// in all; it closes WGPUDeviceDescriptor at 112 plus 32, which is 144.
static_assert(sizeof(WGPUUncapturedErrorCallbackInfo) == 32);
static_assert(offsetof(WGPUUncapturedErrorCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUUncapturedErrorCallbackInfo, callback) == 8);
static_assert(offsetof(WGPUUncapturedErrorCallbackInfo, userdata1) == 16);
static_assert(offsetof(WGPUUncapturedErrorCallbackInfo, userdata2) == 24);

// readback.cpp fills this record for wgpuBufferMapAsync, and userdata1 at 24 carries the
// PendingResult address to onMapped.
static_assert(sizeof(WGPUBufferMapCallbackInfo) == 40);
static_assert(offsetof(WGPUBufferMapCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUBufferMapCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUBufferMapCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUBufferMapCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUBufferMapCallbackInfo, userdata2) == 32);

// waitForSubmittedWork fills this record; it has the same layout as the map callback.
static_assert(sizeof(WGPUQueueWorkDoneCallbackInfo) == 40);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUQueueWorkDoneCallbackInfo, userdata2) == 32);

// Same 40-byte callback shape.
static_assert(sizeof(WGPUPopErrorScopeCallbackInfo) == 40);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUPopErrorScopeCallbackInfo, userdata2) == 32);

// createShaderModule fills this record, and userdata1 carries the PendingResult that
// onCompilationInfo completes.
static_assert(sizeof(WGPUCompilationInfoCallbackInfo) == 40);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, nextInChain) == 0);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, mode) == 8);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, callback) == 16);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, userdata1) == 24);
static_assert(offsetof(WGPUCompilationInfoCallbackInfo, userdata2) == 32);

// Worked layout: the pointer takes 0 to 8, four 4-byte fields sit at 8, 12, 16 and 20 (the bool
// among them), and the surface pointer at 24 ends the record at 32 with no padding.
static_assert(sizeof(WGPURequestAdapterOptions) == 32);
static_assert(offsetof(WGPURequestAdapterOptions, nextInChain) == 0);
static_assert(offsetof(WGPURequestAdapterOptions, featureLevel) == 8);
static_assert(offsetof(WGPURequestAdapterOptions, powerPreference) == 12);
static_assert(offsetof(WGPURequestAdapterOptions, forceFallbackAdapter) == 16);
static_assert(offsetof(WGPURequestAdapterOptions, backendType) == 20);
static_assert(offsetof(WGPURequestAdapterOptions, compatibleSurface) == 24);

// Four embedded string views follow the chain pointer at 8, 24, 40 and 56, each 16 bytes wide; six
// 4-byte fields then fill 72 to 96.
static_assert(sizeof(WGPUAdapterInfo) == 96);
static_assert(offsetof(WGPUAdapterInfo, nextInChain) == 0);
static_assert(offsetof(WGPUAdapterInfo, vendor) == 8);
static_assert(offsetof(WGPUAdapterInfo, architecture) == 24);
static_assert(offsetof(WGPUAdapterInfo, device) == 40);
static_assert(offsetof(WGPUAdapterInfo, description) == 56);
static_assert(offsetof(WGPUAdapterInfo, backendType) == 72);
static_assert(offsetof(WGPUAdapterInfo, adapterType) == 76);
static_assert(offsetof(WGPUAdapterInfo, vendorID) == 80);
static_assert(offsetof(WGPUAdapterInfo, deviceID) == 84);
static_assert(offsetof(WGPUAdapterInfo, subgroupMinSize) == 88);
static_assert(offsetof(WGPUAdapterInfo, subgroupMaxSize) == 92);

// A chain pointer plus a 16-byte label gives 24; several descriptors below share exactly this
// shape.
static_assert(sizeof(WGPUQueueDescriptor) == 24);
static_assert(offsetof(WGPUQueueDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUQueueDescriptor, label) == 8);

// The feature count is 8 bytes at 24, followed by two pointers at 32 and 40. The embedded queue
// descriptor (24 bytes) spans 48 to 72, the lost-device callback info (40) spans 72 to 112, and
// the error callback info (32) spans 112 to 144.
static_assert(sizeof(WGPUDeviceDescriptor) == 144);
static_assert(offsetof(WGPUDeviceDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUDeviceDescriptor, label) == 8);
static_assert(offsetof(WGPUDeviceDescriptor, requiredFeatureCount) == 24);
static_assert(offsetof(WGPUDeviceDescriptor, requiredFeatures) == 32);
static_assert(offsetof(WGPUDeviceDescriptor, requiredLimits) == 40);
static_assert(offsetof(WGPUDeviceDescriptor, defaultQueue) == 48);
static_assert(offsetof(WGPUDeviceDescriptor, deviceLostCallbackInfo) == 72);
static_assert(offsetof(WGPUDeviceDescriptor, uncapturedErrorCallbackInfo) == 112);

// usage is a 64-bit flag set at 24 and size is a 64-bit count at 32; the 4-byte mappedAtCreation
// at 40 is padded to 48.
static_assert(sizeof(WGPUBufferDescriptor) == 48);
static_assert(offsetof(WGPUBufferDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUBufferDescriptor, label) == 8);
static_assert(offsetof(WGPUBufferDescriptor, usage) == 24);
static_assert(offsetof(WGPUBufferDescriptor, size) == 32);
static_assert(offsetof(WGPUBufferDescriptor, mappedAtCreation) == 40);

// Three 4-byte fields and no pointer give 4-byte alignment and no padding, which lets the extent
// sit at an offset such as 36 inside the texture descriptor.
static_assert(sizeof(WGPUExtent3D) == 12);
static_assert(offsetof(WGPUExtent3D, width) == 0);
static_assert(offsetof(WGPUExtent3D, height) == 4);
static_assert(offsetof(WGPUExtent3D, depthOrArrayLayers) == 8);

// Same shape as the extent, with x, y and z at 0, 4 and 8.
static_assert(sizeof(WGPUOrigin3D) == 12);
static_assert(offsetof(WGPUOrigin3D, x) == 0);
static_assert(offsetof(WGPUOrigin3D, y) == 4);
static_assert(offsetof(WGPUOrigin3D, z) == 8);

// dimension at 32 is 4 bytes, so the 12-byte extent fits at 36 to 48. Format, mipLevelCount and
// sampleCount take 48, 52 and 56, then 4 padding bytes align viewFormatCount to 64, ahead of the
// pointer at 72.
static_assert(sizeof(WGPUTextureDescriptor) == 80);
static_assert(offsetof(WGPUTextureDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUTextureDescriptor, label) == 8);
static_assert(offsetof(WGPUTextureDescriptor, usage) == 24);
static_assert(offsetof(WGPUTextureDescriptor, dimension) == 32);
static_assert(offsetof(WGPUTextureDescriptor, size) == 36);
static_assert(offsetof(WGPUTextureDescriptor, format) == 48);
static_assert(offsetof(WGPUTextureDescriptor, mipLevelCount) == 52);
static_assert(offsetof(WGPUTextureDescriptor, sampleCount) == 56);
static_assert(offsetof(WGPUTextureDescriptor, viewFormatCount) == 64);
static_assert(offsetof(WGPUTextureDescriptor, viewFormats) == 72);

// Seven 4-byte fields run from 24 to 52; the 64-bit usage flags need 8-byte alignment, so 4
// padding bytes push usage to 56.
static_assert(sizeof(WGPUTextureViewDescriptor) == 64);
static_assert(offsetof(WGPUTextureViewDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUTextureViewDescriptor, label) == 8);
static_assert(offsetof(WGPUTextureViewDescriptor, format) == 24);
static_assert(offsetof(WGPUTextureViewDescriptor, dimension) == 28);
static_assert(offsetof(WGPUTextureViewDescriptor, baseMipLevel) == 32);
static_assert(offsetof(WGPUTextureViewDescriptor, mipLevelCount) == 36);
static_assert(offsetof(WGPUTextureViewDescriptor, baseArrayLayer) == 40);
static_assert(offsetof(WGPUTextureViewDescriptor, arrayLayerCount) == 44);
static_assert(offsetof(WGPUTextureViewDescriptor, aspect) == 48);
static_assert(offsetof(WGPUTextureViewDescriptor, usage) == 56);

// After the label, ten fields sit at 4-byte steps from 24 to 60 with no padding, the last being
// maxAnisotropy, so the record ends at 64.
static_assert(sizeof(WGPUSamplerDescriptor) == 64);
static_assert(offsetof(WGPUSamplerDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUSamplerDescriptor, label) == 8);
static_assert(offsetof(WGPUSamplerDescriptor, addressModeU) == 24);
static_assert(offsetof(WGPUSamplerDescriptor, addressModeV) == 28);
static_assert(offsetof(WGPUSamplerDescriptor, addressModeW) == 32);
static_assert(offsetof(WGPUSamplerDescriptor, magFilter) == 36);
static_assert(offsetof(WGPUSamplerDescriptor, minFilter) == 40);
static_assert(offsetof(WGPUSamplerDescriptor, mipmapFilter) == 44);
static_assert(offsetof(WGPUSamplerDescriptor, lodMinClamp) == 48);
static_assert(offsetof(WGPUSamplerDescriptor, lodMaxClamp) == 52);
static_assert(offsetof(WGPUSamplerDescriptor, compare) == 56);
static_assert(offsetof(WGPUSamplerDescriptor, maxAnisotropy) == 60);

// offset is 64-bit, so bytesPerRow and rowsPerImage follow at 8 and 12; readTexture builds this
// record positionally as {0, paddedRowBytes, height}, which depends on this order.
static_assert(sizeof(WGPUTexelCopyBufferLayout) == 16);
static_assert(offsetof(WGPUTexelCopyBufferLayout, offset) == 0);
static_assert(offsetof(WGPUTexelCopyBufferLayout, bytesPerRow) == 8);
static_assert(offsetof(WGPUTexelCopyBufferLayout, rowsPerImage) == 12);

// The 16-byte layout comes first and the buffer handle sits at 16; readTexture's brace initialiser
// lists them in that order.
static_assert(sizeof(WGPUTexelCopyBufferInfo) == 24);
static_assert(offsetof(WGPUTexelCopyBufferInfo, layout) == 0);
static_assert(offsetof(WGPUTexelCopyBufferInfo, buffer) == 16);

// The texture handle is at 0, mipLevel at 8, the 12-byte origin spans 12 to 24, and aspect at 24
// is padded to 32.
static_assert(sizeof(WGPUTexelCopyTextureInfo) == 32);
static_assert(offsetof(WGPUTexelCopyTextureInfo, texture) == 0);
static_assert(offsetof(WGPUTexelCopyTextureInfo, mipLevel) == 8);
static_assert(offsetof(WGPUTexelCopyTextureInfo, origin) == 12);
static_assert(offsetof(WGPUTexelCopyTextureInfo, aspect) == 24);

// A chain pointer plus a label; the WGSL source is attached through nextInChain rather than
// through a field.
static_assert(sizeof(WGPUShaderModuleDescriptor) == 24);
static_assert(offsetof(WGPUShaderModuleDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUShaderModuleDescriptor, label) == 8);

// The chain header sits at offset 0, so the address of source.chain that createShaderModule stores
// in nextInChain is also the address of the whole record; code follows at 16.
static_assert(sizeof(WGPUShaderSourceWGSL) == 32);
static_assert(offsetof(WGPUShaderSourceWGSL, chain) == 0);
static_assert(offsetof(WGPUShaderSourceWGSL, code) == 16);

// type at 24 is 4 bytes and is padded, so the four 64-bit fields lineNum, linePos, offset and
// length land at 32, 40, 48 and 56.
static_assert(sizeof(WGPUCompilationMessage) == 64);
static_assert(offsetof(WGPUCompilationMessage, nextInChain) == 0);
static_assert(offsetof(WGPUCompilationMessage, message) == 8);
static_assert(offsetof(WGPUCompilationMessage, type) == 24);
static_assert(offsetof(WGPUCompilationMessage, lineNum) == 32);
static_assert(offsetof(WGPUCompilationMessage, linePos) == 40);
static_assert(offsetof(WGPUCompilationMessage, offset) == 48);
static_assert(offsetof(WGPUCompilationMessage, length) == 56);

// messageCount is 64-bit at 8, matching the size_t loop counters in onCompilationInfo, and the
// message array pointer is at 16.
static_assert(sizeof(WGPUCompilationInfo) == 24);
static_assert(offsetof(WGPUCompilationInfo, nextInChain) == 0);
static_assert(offsetof(WGPUCompilationInfo, messageCount) == 8);
static_assert(offsetof(WGPUCompilationInfo, messages) == 16);

// type and hasDynamicOffset share bytes 8 to 16; minBindingSize, which uniformBufferLayoutEntry
// sets, is 64-bit at 16.
static_assert(sizeof(WGPUBufferBindingLayout) == 24);
static_assert(offsetof(WGPUBufferBindingLayout, nextInChain) == 0);
static_assert(offsetof(WGPUBufferBindingLayout, type) == 8);
static_assert(offsetof(WGPUBufferBindingLayout, hasDynamicOffset) == 12);
static_assert(offsetof(WGPUBufferBindingLayout, minBindingSize) == 16);

// A chain pointer plus one 4-byte type, padded to 16.
static_assert(sizeof(WGPUSamplerBindingLayout) == 16);
static_assert(offsetof(WGPUSamplerBindingLayout, nextInChain) == 0);
static_assert(offsetof(WGPUSamplerBindingLayout, type) == 8);

// Three 4-byte fields at 8, 12 and 16 are padded to 24; textureLayoutEntry sets the first two.
static_assert(sizeof(WGPUTextureBindingLayout) == 24);
static_assert(offsetof(WGPUTextureBindingLayout, nextInChain) == 0);
static_assert(offsetof(WGPUTextureBindingLayout, sampleType) == 8);
static_assert(offsetof(WGPUTextureBindingLayout, viewDimension) == 12);
static_assert(offsetof(WGPUTextureBindingLayout, multisampled) == 16);

// Same 24-byte shape as the texture layout, holding access, format and view dimension.
static_assert(sizeof(WGPUStorageTextureBindingLayout) == 24);
static_assert(offsetof(WGPUStorageTextureBindingLayout, nextInChain) == 0);
static_assert(offsetof(WGPUStorageTextureBindingLayout, access) == 8);
static_assert(offsetof(WGPUStorageTextureBindingLayout, format) == 12);
static_assert(offsetof(WGPUStorageTextureBindingLayout, viewDimension) == 16);

// binding at 8 is 4 bytes, but visibility is a 64-bit flag set and so lands at 16.
// bindingArraySize at 24 is padded to 32, where the buffer (24), sampler (16), texture (24) and
// storage-texture (24) layouts follow back to back up to 120.
static_assert(sizeof(WGPUBindGroupLayoutEntry) == 120);
static_assert(offsetof(WGPUBindGroupLayoutEntry, nextInChain) == 0);
static_assert(offsetof(WGPUBindGroupLayoutEntry, binding) == 8);
static_assert(offsetof(WGPUBindGroupLayoutEntry, visibility) == 16);
static_assert(offsetof(WGPUBindGroupLayoutEntry, bindingArraySize) == 24);
static_assert(offsetof(WGPUBindGroupLayoutEntry, buffer) == 32);
static_assert(offsetof(WGPUBindGroupLayoutEntry, sampler) == 56);
static_assert(offsetof(WGPUBindGroupLayoutEntry, texture) == 72);
static_assert(offsetof(WGPUBindGroupLayoutEntry, storageTexture) == 96);

// createBindGroupLayout fills entryCount at 24 and entries at 32 from its span.
static_assert(sizeof(WGPUBindGroupLayoutDescriptor) == 40);
static_assert(offsetof(WGPUBindGroupLayoutDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUBindGroupLayoutDescriptor, label) == 8);
static_assert(offsetof(WGPUBindGroupLayoutDescriptor, entryCount) == 24);
static_assert(offsetof(WGPUBindGroupLayoutDescriptor, entries) == 32);

// binding at 8 is padded to 16; buffer, offset, size, sampler and textureView then take one 8-byte
// slot each, which is why the 64-bit size from bufferBinding fits at 32.
static_assert(sizeof(WGPUBindGroupEntry) == 56);
static_assert(offsetof(WGPUBindGroupEntry, nextInChain) == 0);
static_assert(offsetof(WGPUBindGroupEntry, binding) == 8);
static_assert(offsetof(WGPUBindGroupEntry, buffer) == 16);
static_assert(offsetof(WGPUBindGroupEntry, offset) == 24);
static_assert(offsetof(WGPUBindGroupEntry, size) == 32);
static_assert(offsetof(WGPUBindGroupEntry, sampler) == 40);
static_assert(offsetof(WGPUBindGroupEntry, textureView) == 48);

// The layout handle is at 24, followed by the count and the entry pointer at 32 and 40, as
// createBindGroup fills them.
static_assert(sizeof(WGPUBindGroupDescriptor) == 48);
static_assert(offsetof(WGPUBindGroupDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUBindGroupDescriptor, label) == 8);
static_assert(offsetof(WGPUBindGroupDescriptor, layout) == 24);
static_assert(offsetof(WGPUBindGroupDescriptor, entryCount) == 32);
static_assert(offsetof(WGPUBindGroupDescriptor, entries) == 40);

// immediateSize follows the layout array pointer at 40; createPipelineLayout leaves it at the zero
// that value-initialisation gives.
static_assert(sizeof(WGPUPipelineLayoutDescriptor) == 48);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, label) == 8);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, bindGroupLayoutCount) == 24);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, bindGroupLayouts) == 32);
static_assert(offsetof(WGPUPipelineLayoutDescriptor, immediateSize) == 40);

// key is a 16-byte string view at 8 and value is an 8-byte double at 24.
static_assert(sizeof(WGPUConstantEntry) == 32);
static_assert(offsetof(WGPUConstantEntry, nextInChain) == 0);
static_assert(offsetof(WGPUConstantEntry, key) == 8);
static_assert(offsetof(WGPUConstantEntry, value) == 24);

// format at 8 is padded so that the 64-bit offset sits at 16; shaderLocation at 24 is padded to
// 32.
static_assert(sizeof(WGPUVertexAttribute) == 32);
static_assert(offsetof(WGPUVertexAttribute, nextInChain) == 0);
static_assert(offsetof(WGPUVertexAttribute, format) == 8);
static_assert(offsetof(WGPUVertexAttribute, offset) == 16);
static_assert(offsetof(WGPUVertexAttribute, shaderLocation) == 24);

// stepMode at 8 is padded so that arrayStride, attributeCount and attributes take 8-byte slots at
// 16, 24 and 32.
static_assert(sizeof(WGPUVertexBufferLayout) == 40);
static_assert(offsetof(WGPUVertexBufferLayout, nextInChain) == 0);
static_assert(offsetof(WGPUVertexBufferLayout, stepMode) == 8);
static_assert(offsetof(WGPUVertexBufferLayout, arrayStride) == 16);
static_assert(offsetof(WGPUVertexBufferLayout, attributeCount) == 24);
static_assert(offsetof(WGPUVertexBufferLayout, attributes) == 32);

// The entry point is a 16-byte string view spanning 16 to 32, and PipelineBuilder::setVertex
// points it at a member string; constants and buffers are count-and-pointer pairs at 32 and 40 and
// at 48 and 56.
static_assert(sizeof(WGPUVertexState) == 64);
static_assert(offsetof(WGPUVertexState, nextInChain) == 0);
static_assert(offsetof(WGPUVertexState, module) == 8);
static_assert(offsetof(WGPUVertexState, entryPoint) == 16);
static_assert(offsetof(WGPUVertexState, constantCount) == 32);
static_assert(offsetof(WGPUVertexState, constants) == 40);
static_assert(offsetof(WGPUVertexState, bufferCount) == 48);
static_assert(offsetof(WGPUVertexState, buffers) == 56);

// Four 4-byte enums fill 8 to 24 and unclippedDepth at 24 is padded to 32; setPrimitive leaves
// unclippedDepth at zero.
static_assert(sizeof(WGPUPrimitiveState) == 32);
static_assert(offsetof(WGPUPrimitiveState, nextInChain) == 0);
static_assert(offsetof(WGPUPrimitiveState, topology) == 8);
static_assert(offsetof(WGPUPrimitiveState, stripIndexFormat) == 12);
static_assert(offsetof(WGPUPrimitiveState, frontFace) == 16);
static_assert(offsetof(WGPUPrimitiveState, cullMode) == 20);
static_assert(offsetof(WGPUPrimitiveState, unclippedDepth) == 24);

// Four 4-byte enums and no chain pointer; setDepthStencil fills the record positionally as
// compare, fail, depth-fail, pass.
static_assert(sizeof(WGPUStencilFaceState) == 16);
static_assert(offsetof(WGPUStencilFaceState, compare) == 0);
static_assert(offsetof(WGPUStencilFaceState, failOp) == 4);
static_assert(offsetof(WGPUStencilFaceState, depthFailOp) == 8);
static_assert(offsetof(WGPUStencilFaceState, passOp) == 12);

// There is no padding after the chain pointer: format at 8, the 4-byte optional bool at 12,
// compare at 16, the two 16-byte face states from 20 to 52, then five 4-byte fields up to 72. The
// masks are 32 bits wide, so 0xFFFFFFFF in setDepthStencil covers every bit.
static_assert(sizeof(WGPUDepthStencilState) == 72);
static_assert(offsetof(WGPUDepthStencilState, nextInChain) == 0);
static_assert(offsetof(WGPUDepthStencilState, format) == 8);
static_assert(offsetof(WGPUDepthStencilState, depthWriteEnabled) == 12);
static_assert(offsetof(WGPUDepthStencilState, depthCompare) == 16);
static_assert(offsetof(WGPUDepthStencilState, stencilFront) == 20);
static_assert(offsetof(WGPUDepthStencilState, stencilBack) == 36);
static_assert(offsetof(WGPUDepthStencilState, stencilReadMask) == 52);
static_assert(offsetof(WGPUDepthStencilState, stencilWriteMask) == 56);
static_assert(offsetof(WGPUDepthStencilState, depthBias) == 60);
static_assert(offsetof(WGPUDepthStencilState, depthBiasSlopeScale) == 64);
static_assert(offsetof(WGPUDepthStencilState, depthBiasClamp) == 68);

// count and mask are 4 bytes each at 8 and 12, so setMultisample's 0xFFFFFFFF fills the mask;
// alphaToCoverageEnabled at 16 is padded to 24.
static_assert(sizeof(WGPUMultisampleState) == 24);
static_assert(offsetof(WGPUMultisampleState, nextInChain) == 0);
static_assert(offsetof(WGPUMultisampleState, count) == 8);
static_assert(offsetof(WGPUMultisampleState, mask) == 12);
static_assert(offsetof(WGPUMultisampleState, alphaToCoverageEnabled) == 16);

// Three 4-byte fields in the order operation, source, destination, which createBlendState's brace
// initialiser follows.
static_assert(sizeof(WGPUBlendComponent) == 12);
static_assert(offsetof(WGPUBlendComponent, operation) == 0);
static_assert(offsetof(WGPUBlendComponent, srcFactor) == 4);
static_assert(offsetof(WGPUBlendComponent, dstFactor) == 8);

// Colour then alpha, 12 bytes each with no padding between them.
static_assert(sizeof(WGPUBlendState) == 24);
static_assert(offsetof(WGPUBlendState, color) == 0);
static_assert(offsetof(WGPUBlendState, alpha) == 12);

// The blend state is referenced through a pointer at 16 rather than embedded; writeMask is a
// 64-bit flag set at 24.
static_assert(sizeof(WGPUColorTargetState) == 32);
static_assert(offsetof(WGPUColorTargetState, nextInChain) == 0);
static_assert(offsetof(WGPUColorTargetState, format) == 8);
static_assert(offsetof(WGPUColorTargetState, blend) == 16);
static_assert(offsetof(WGPUColorTargetState, writeMask) == 24);

// Same shape as the vertex state, with targetCount and targets in place of the buffer pair.
static_assert(sizeof(WGPUFragmentState) == 64);
static_assert(offsetof(WGPUFragmentState, nextInChain) == 0);
static_assert(offsetof(WGPUFragmentState, module) == 8);
static_assert(offsetof(WGPUFragmentState, entryPoint) == 16);
static_assert(offsetof(WGPUFragmentState, constantCount) == 32);
static_assert(offsetof(WGPUFragmentState, constants) == 40);
static_assert(offsetof(WGPUFragmentState, targetCount) == 48);
static_assert(offsetof(WGPUFragmentState, targets) == 56);

// The vertex, primitive and multisample stages are embedded but depth-stencil and fragment are
// pointers: vertex spans 32 to 96, primitive 96 to 128, the depthStencil pointer sits at 128,
// multisample spans 136 to 160 and the fragment pointer 160 to 168. That is why build() passes
// nullptr for an absent depth or fragment stage.
static_assert(sizeof(WGPURenderPipelineDescriptor) == 168);
static_assert(offsetof(WGPURenderPipelineDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPURenderPipelineDescriptor, label) == 8);
static_assert(offsetof(WGPURenderPipelineDescriptor, layout) == 24);
static_assert(offsetof(WGPURenderPipelineDescriptor, vertex) == 32);
static_assert(offsetof(WGPURenderPipelineDescriptor, primitive) == 96);
static_assert(offsetof(WGPURenderPipelineDescriptor, depthStencil) == 128);
static_assert(offsetof(WGPURenderPipelineDescriptor, multisample) == 136);
static_assert(offsetof(WGPURenderPipelineDescriptor, fragment) == 160);

// A chain pointer plus a label, 24 bytes.
static_assert(sizeof(WGPUCommandEncoderDescriptor) == 24);
static_assert(offsetof(WGPUCommandEncoderDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUCommandEncoderDescriptor, label) == 8);

// Same 24-byte descriptor shape.
static_assert(sizeof(WGPUCommandBufferDescriptor) == 24);
static_assert(offsetof(WGPUCommandBufferDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUCommandBufferDescriptor, label) == 8);

// Four doubles of 8 bytes each.
static_assert(sizeof(WGPUColor) == 32);
static_assert(offsetof(WGPUColor, r) == 0);
static_assert(offsetof(WGPUColor, g) == 8);
static_assert(offsetof(WGPUColor, b) == 16);
static_assert(offsetof(WGPUColor, a) == 24);

// depthSlice at 16 is 4 bytes and padded, so resolveTarget takes 24; the two 4-byte ops at 32 and
// 36 bring the 32-byte clear colour to 40, which ends the record at 72.
static_assert(sizeof(WGPURenderPassColorAttachment) == 72);
static_assert(offsetof(WGPURenderPassColorAttachment, nextInChain) == 0);
static_assert(offsetof(WGPURenderPassColorAttachment, view) == 8);
static_assert(offsetof(WGPURenderPassColorAttachment, depthSlice) == 16);
static_assert(offsetof(WGPURenderPassColorAttachment, resolveTarget) == 24);
static_assert(offsetof(WGPURenderPassColorAttachment, loadOp) == 32);
static_assert(offsetof(WGPURenderPassColorAttachment, storeOp) == 36);
static_assert(offsetof(WGPURenderPassColorAttachment, clearValue) == 40);

// After the view pointer every field is 4 bytes, so eight fields fill 16 to 48 with no padding;
// the depth clear value therefore takes 4 bytes, not 8.
static_assert(sizeof(WGPURenderPassDepthStencilAttachment) == 48);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, nextInChain) == 0);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, view) == 8);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, depthLoadOp) == 16);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, depthStoreOp) == 20);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, depthClearValue) == 24);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, depthReadOnly) == 28);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, stencilLoadOp) == 32);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, stencilStoreOp) == 36);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, stencilClearValue) == 40);
static_assert(offsetof(WGPURenderPassDepthStencilAttachment, stencilReadOnly) == 44);

// The count at 24 is followed by four pointers at 32, 40, 48 and 56.
static_assert(sizeof(WGPURenderPassDescriptor) == 64);
static_assert(offsetof(WGPURenderPassDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPURenderPassDescriptor, label) == 8);
static_assert(offsetof(WGPURenderPassDescriptor, colorAttachmentCount) == 24);
static_assert(offsetof(WGPURenderPassDescriptor, colorAttachments) == 32);
static_assert(offsetof(WGPURenderPassDescriptor, depthStencilAttachment) == 40);
static_assert(offsetof(WGPURenderPassDescriptor, occlusionQuerySet) == 48);
static_assert(offsetof(WGPURenderPassDescriptor, timestampWrites) == 56);

// A chain pointer plus a label; the platform window is supplied through nextInChain.
static_assert(sizeof(WGPUSurfaceDescriptor) == 24);
static_assert(offsetof(WGPUSurfaceDescriptor, nextInChain) == 0);
static_assert(offsetof(WGPUSurfaceDescriptor, label) == 8);

// The 16-byte chain header comes first, then the display pointer at 16 and the window at 24, which
// fills 8 bytes to end at 32.
static_assert(sizeof(WGPUSurfaceSourceXlibWindow) == 32);
static_assert(offsetof(WGPUSurfaceSourceXlibWindow, chain) == 0);
static_assert(offsetof(WGPUSurfaceSourceXlibWindow, display) == 16);
static_assert(offsetof(WGPUSurfaceSourceXlibWindow, window) == 24);

// usages is a 64-bit flag set at 8, followed by three count-and-pointer pairs for formats, present
// modes and alpha modes.
static_assert(sizeof(WGPUSurfaceCapabilities) == 64);
static_assert(offsetof(WGPUSurfaceCapabilities, nextInChain) == 0);
static_assert(offsetof(WGPUSurfaceCapabilities, usages) == 8);
static_assert(offsetof(WGPUSurfaceCapabilities, formatCount) == 16);
static_assert(offsetof(WGPUSurfaceCapabilities, formats) == 24);
static_assert(offsetof(WGPUSurfaceCapabilities, presentModeCount) == 32);
static_assert(offsetof(WGPUSurfaceCapabilities, presentModes) == 40);
static_assert(offsetof(WGPUSurfaceCapabilities, alphaModeCount) == 48);
static_assert(offsetof(WGPUSurfaceCapabilities, alphaModes) == 56);

// format at 16 is padded so that the 64-bit usage lands at 24. Width and height share 32 to 40,
// the view-format pair takes 40 and 48, and alphaMode and presentMode fill the last 8 bytes.
static_assert(sizeof(WGPUSurfaceConfiguration) == 64);
static_assert(offsetof(WGPUSurfaceConfiguration, nextInChain) == 0);
static_assert(offsetof(WGPUSurfaceConfiguration, device) == 8);
static_assert(offsetof(WGPUSurfaceConfiguration, format) == 16);
static_assert(offsetof(WGPUSurfaceConfiguration, usage) == 24);
static_assert(offsetof(WGPUSurfaceConfiguration, width) == 32);
static_assert(offsetof(WGPUSurfaceConfiguration, height) == 36);
static_assert(offsetof(WGPUSurfaceConfiguration, viewFormatCount) == 40);
static_assert(offsetof(WGPUSurfaceConfiguration, viewFormats) == 48);
static_assert(offsetof(WGPUSurfaceConfiguration, alphaMode) == 56);
static_assert(offsetof(WGPUSurfaceConfiguration, presentMode) == 60);

// The texture handle is at 8 and a 4-byte status at 16, padded to 24.
static_assert(sizeof(WGPUSurfaceTexture) == 24);
static_assert(offsetof(WGPUSurfaceTexture, nextInChain) == 0);
static_assert(offsetof(WGPUSurfaceTexture, texture) == 8);
static_assert(offsetof(WGPUSurfaceTexture, status) == 16);
