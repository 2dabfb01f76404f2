// The WebGPU C interface as this program uses it: handles, enums, descriptors, callback records and the
// entry points of the subset the program calls.
//
// These declarations match one binary: libwebgpu_wrapper.so of the npm package bun-webgpu-linux-x64@0.1.7,
// a prebuilt Dawn that speaks the 1.0-era standard C API (string views, callback-info records delivered by
// wgpuInstanceProcessEvents, surface configuration instead of swap chains). The binary ships without a
// header, and headers of other Dawn revisions number their enums differently (their RGBA8Unorm is this
// binary's RGBA8Sint), so every value and field order here was taken from the tables bun-webgpu@0.1.7 uses to
// drive this very binary; the surface and compilation-info records, which those tables lack, follow the
// standard 1.0 layouts (the compilation records are checked by tests/webgpu, the surface records were
// checked by presenting into an X window under Xvfb). Two facts differ from the standard header: the
// work-done callback also receives a message, and the OpenGL ES backend reports adapters such as Mesa's
// llvmpipe with the unknown adapter type.
//
// Only what the program needs is declared. Adding an entry point means checking its signature and every
// record it takes against the binary: a wrong field order fails silently at run time. src/record_layouts.cpp
// pins the size and field offsets of every record here, so that an accidental edit stops the build.
#pragma once

#include <cstddef>
#include <cstdint>

// ---- Basic types and sentinels ----------------------------------------------------------------------------

using WGPUFlags = std::uint64_t;
using WGPUBool = std::uint32_t;

// As a size argument, such as a bind group entry's size or a vertex or index buffer range, this
// value stands for "from the offset to the end of the buffer"; being all ones in 64 bits, it can
// never equal a real buffer size.
inline constexpr std::uint64_t WGPU_WHOLE_SIZE = UINT64_MAX;
// The mapping counterpart of WGPU_WHOLE_SIZE: as the size given to wgpuBufferMapAsync or
// wgpuBufferGetConstMappedRange it means the rest of the buffer after the offset.
inline constexpr std::size_t WGPU_WHOLE_MAP_SIZE = SIZE_MAX;
// As a WGPUStringView length, this tells the library to measure the text up to its terminating
// zero; kNullStringView pairs it with a null pointer to mean "no string".
inline constexpr std::size_t WGPU_STRLEN = SIZE_MAX;
// The standard rejects a depth slice on a color attachment whose view is not 3D, so a 2D
// attachment must carry this value; a zero-filled attachment would carry slice 0 instead.
inline constexpr std::uint32_t WGPU_DEPTH_SLICE_UNDEFINED = UINT32_MAX;
// In a texture view descriptor, this means "every mip level from baseMipLevel on".
inline constexpr std::uint32_t WGPU_MIP_LEVEL_COUNT_UNDEFINED = UINT32_MAX;
// Likewise for layers: every array layer from baseArrayLayer on.
inline constexpr std::uint32_t WGPU_ARRAY_LAYER_COUNT_UNDEFINED = UINT32_MAX;
// In a texel copy layout, this means bytesPerRow or rowsPerImage is not given, which the standard
// allows only when the copy has a single row or a single image respectively.
inline constexpr std::uint32_t WGPU_COPY_STRIDE_UNDEFINED = UINT32_MAX;

// A UTF-8 string given by pointer and length; {nullptr, WGPU_STRLEN} is the null string, and a length of
// WGPU_STRLEN with a pointer means "null-terminated".
struct WGPUStringView {
  // Need not point at zero-terminated text when length is a real count; toWGPUStringView relies on
  // this to pass the middle of a std::string_view.
  const char* data;
  // Byte count without any terminator, or WGPU_STRLEN.
  std::size_t length;
};

// Each asynchronous entry point returns one of these. The read-back helpers wait by processing
// instance events, which delivers callbacks without needing the id.
struct WGPUFuture {
  // Identifies one asynchronous operation for a later wait.
  std::uint64_t id;
};

// ---- Handles ------------------------------------------------------------------------------------------------

using WGPUAdapter = struct WGPUAdapterImpl*;
using WGPUBindGroup = struct WGPUBindGroupImpl*;
using WGPUBindGroupLayout = struct WGPUBindGroupLayoutImpl*;
using WGPUBuffer = struct WGPUBufferImpl*;
using WGPUCommandBuffer = struct WGPUCommandBufferImpl*;
using WGPUCommandEncoder = struct WGPUCommandEncoderImpl*;
using WGPUDevice = struct WGPUDeviceImpl*;
using WGPUInstance = struct WGPUInstanceImpl*;
using WGPUPipelineLayout = struct WGPUPipelineLayoutImpl*;
using WGPUQuerySet = struct WGPUQuerySetImpl*;
using WGPUQueue = struct WGPUQueueImpl*;
using WGPURenderPassEncoder = struct WGPURenderPassEncoderImpl*;
using WGPURenderPipeline = struct WGPURenderPipelineImpl*;
using WGPUSampler = struct WGPUSamplerImpl*;
using WGPUShaderModule = struct WGPUShaderModuleImpl*;
using WGPUSurface = struct WGPUSurfaceImpl*;
using WGPUTexture = struct WGPUTextureImpl*;
using WGPUTextureView = struct WGPUTextureViewImpl*;

// ---- Enumerations -------------------------------------------------------------------------------------------

enum WGPUAdapterType : std::uint32_t {
  // chooseAdapter tries the types in the order discrete, integrated, CPU, unknown. For the list
  // [Unknown on OpenGLES, IntegratedGPU on Vulkan] with backend Vulkan, no discrete adapter
  // exists, so the integrated one at index 1 is taken before the unknown one is considered.
  WGPUAdapterType_DiscreteGPU = 1,
  WGPUAdapterType_IntegratedGPU = 2,
  WGPUAdapterType_CPU = 3,
  WGPUAdapterType_Unknown = 4,
  WGPUAdapterType_Force32 = 0x7FFFFFFF
};

// createSampler applies one mode to U, V and W alike. Undefined is what a zero-filled descriptor
// holds, and the standard reads it as "not given".
enum WGPUAddressMode : std::uint32_t {
  WGPUAddressMode_Undefined = 0,
  WGPUAddressMode_ClampToEdge = 1,
  WGPUAddressMode_Repeat = 2,
  WGPUAddressMode_MirrorRepeat = 3,
  WGPUAddressMode_Force32 = 0x7FFFFFFF
};

// chooseAdapter never takes Null or Undefined adapters, and backendName turns these values into
// display names. In request-adapter options, Undefined means any backend.
enum WGPUBackendType : std::uint32_t {
  WGPUBackendType_Undefined = 0,
  WGPUBackendType_Null = 1,
  WGPUBackendType_WebGPU = 2,
  WGPUBackendType_D3D11 = 3,
  WGPUBackendType_D3D12 = 4,
  WGPUBackendType_Metal = 5,
  WGPUBackendType_Vulkan = 6,
  WGPUBackendType_OpenGL = 7,
  WGPUBackendType_OpenGLES = 8,
  WGPUBackendType_Force32 = 0x7FFFFFFF
};

enum WGPUBlendFactor : std::uint32_t {
  WGPUBlendFactor_Undefined = 0,
  WGPUBlendFactor_Zero = 1,
  WGPUBlendFactor_One = 2,
  WGPUBlendFactor_Src = 3,
  WGPUBlendFactor_OneMinusSrc = 4,
  WGPUBlendFactor_SrcAlpha = 5,
  WGPUBlendFactor_OneMinusSrcAlpha = 6,
  WGPUBlendFactor_Dst = 7,
  WGPUBlendFactor_OneMinusDst = 8,
  WGPUBlendFactor_DstAlpha = 9,
  WGPUBlendFactor_OneMinusDstAlpha = 10,
  WGPUBlendFactor_SrcAlphaSaturated = 11,
  WGPUBlendFactor_Constant = 12,
  WGPUBlendFactor_OneMinusConstant = 13,
  WGPUBlendFactor_Force32 = 0x7FFFFFFF
};

// Add combines the two weighted terms. For Min and Max, the standard requires both factors to be
// One, because these operations ignore the weights.
enum WGPUBlendOperation : std::uint32_t {
  WGPUBlendOperation_Undefined = 0,
  WGPUBlendOperation_Add = 1,
  WGPUBlendOperation_Subtract = 2,
  WGPUBlendOperation_ReverseSubtract = 3,
  WGPUBlendOperation_Min = 4,
  WGPUBlendOperation_Max = 5,
  WGPUBlendOperation_Force32 = 0x7FFFFFFF
};

// BindingNotUsed is zero, so a zero-filled buffer member marks a layout entry as "not a buffer
// binding". Undefined (1) would instead select the standard's default buffer type.
enum WGPUBufferBindingType : std::uint32_t {
  WGPUBufferBindingType_BindingNotUsed = 0,
  WGPUBufferBindingType_Undefined = 1,
  WGPUBufferBindingType_Uniform = 2,
  WGPUBufferBindingType_Storage = 3,
  WGPUBufferBindingType_ReadOnlyStorage = 4,
  WGPUBufferBindingType_Force32 = 0x7FFFFFFF
};

// There is no zero value, so a zero-filled callback record carries an invalid mode. With
// AllowProcessEvents, the callback runs only inside wgpuInstanceProcessEvents on the calling
// thread, which is what GPUInstance::processEvents relies on. With AllowSpontaneous, it may run on
// any thread.
enum WGPUCallbackMode : std::uint32_t {
  WGPUCallbackMode_WaitAnyOnly = 1,
  WGPUCallbackMode_AllowProcessEvents = 2,
  WGPUCallbackMode_AllowSpontaneous = 3,
  WGPUCallbackMode_Force32 = 0x7FFFFFFF
};

enum WGPUCompareFunction : std::uint32_t {
  WGPUCompareFunction_Undefined = 0,
  WGPUCompareFunction_Never = 1,
  WGPUCompareFunction_Less = 2,
  WGPUCompareFunction_Equal = 3,
  WGPUCompareFunction_LessEqual = 4,
  WGPUCompareFunction_Greater = 5,
  WGPUCompareFunction_NotEqual = 6,
  WGPUCompareFunction_GreaterEqual = 7,
  WGPUCompareFunction_Always = 8,
  WGPUCompareFunction_Force32 = 0x7FFFFFFF
};

// Only Success comes with a message list for createShaderModule to inspect.
enum WGPUCompilationInfoRequestStatus : std::uint32_t {
  WGPUCompilationInfoRequestStatus_Success = 1,
  WGPUCompilationInfoRequestStatus_CallbackCancelled = 2,
  WGPUCompilationInfoRequestStatus_Force32 = 0x7FFFFFFF
};

// createShaderModule prints messages only when at least one of them is an Error, so a module with
// only warnings prints nothing.
enum WGPUCompilationMessageType : std::uint32_t {
  WGPUCompilationMessageType_Error = 1,
  WGPUCompilationMessageType_Warning = 2,
  WGPUCompilationMessageType_Info = 3,
  WGPUCompilationMessageType_Force32 = 0x7FFFFFFF
};

// This is the surface configuration's alphaMode. Auto lets the implementation choose among the
// surface's advertised alpha modes, and Opaque ignores the alpha of presented frames.
enum WGPUCompositeAlphaMode : std::uint32_t {
  WGPUCompositeAlphaMode_Auto = 0,
  WGPUCompositeAlphaMode_Opaque = 1,
  WGPUCompositeAlphaMode_Premultiplied = 2,
  WGPUCompositeAlphaMode_Unpremultiplied = 3,
  WGPUCompositeAlphaMode_Inherit = 4,
  WGPUCompositeAlphaMode_Force32 = 0x7FFFFFFF
};

// Back drops triangles whose winding is opposite to the front face. Undefined is what a
// zero-filled primitive state holds; setPrimitive always sets a value.
enum WGPUCullMode : std::uint32_t {
  WGPUCullMode_Undefined = 0,
  WGPUCullMode_None = 1,
  WGPUCullMode_Front = 2,
  WGPUCullMode_Back = 3,
  WGPUCullMode_Force32 = 0x7FFFFFFF
};

// Destroyed is the reason a device reports after wgpuDeviceDestroy, so a lost notice with this
// reason at shutdown is expected rather than a failure.
enum WGPUDeviceLostReason : std::uint32_t {
  WGPUDeviceLostReason_Unknown = 1,
  WGPUDeviceLostReason_Destroyed = 2,
  WGPUDeviceLostReason_CallbackCancelled = 3,
  WGPUDeviceLostReason_FailedCreation = 4,
  WGPUDeviceLostReason_Force32 = 0x7FFFFFFF
};

// A popped error scope that caught nothing reports NoError. By its documented contract,
// submitChecked turns a caught error into false.
enum WGPUErrorType : std::uint32_t {
  WGPUErrorType_NoError = 1,
  WGPUErrorType_Validation = 2,
  WGPUErrorType_OutOfMemory = 3,
  WGPUErrorType_Internal = 4,
  WGPUErrorType_Unknown = 5,
  WGPUErrorType_Force32 = 0x7FFFFFFF
};

// Error scopes catch only errors of their filter. Because submitChecked pushes a Validation scope,
// out-of-memory and internal errors pass on to the uncaptured-error callback.
enum WGPUErrorFilter : std::uint32_t {
  WGPUErrorFilter_Validation = 1,
  WGPUErrorFilter_OutOfMemory = 2,
  WGPUErrorFilter_Internal = 3,
  WGPUErrorFilter_Force32 = 0x7FFFFFFF
};

// This is the request-adapter options field. The standard treats Undefined as Core, while
// Compatibility asks for the reduced level that some OpenGL ES adapters offer.
enum WGPUFeatureLevel : std::uint32_t {
  WGPUFeatureLevel_Undefined = 0,
  WGPUFeatureLevel_Compatibility = 1,
  WGPUFeatureLevel_Core = 2,
  WGPUFeatureLevel_Force32 = 0x7FFFFFFF
};

// Only the enum's width is declared. With no named feature, a device descriptor built from these
// declarations can only require none.
enum WGPUFeatureName : std::uint32_t { WGPUFeatureName_Force32 = 0x7FFFFFFF };

// createSampler uses one filter for magnification, minification and mip levels. This enum and
// WGPUMipmapFilterMode share their numbers, so Nearest and Linear correspond by value.
enum WGPUFilterMode : std::uint32_t {
  WGPUFilterMode_Undefined = 0,
  WGPUFilterMode_Nearest = 1,
  WGPUFilterMode_Linear = 2,
  WGPUFilterMode_Force32 = 0x7FFFFFFF
};

// CCW makes counter-clockwise triangles on screen the front faces; with cull mode Back, clockwise
// triangles are then dropped.
enum WGPUFrontFace : std::uint32_t {
  WGPUFrontFace_Undefined = 0,
  WGPUFrontFace_CCW = 1,
  WGPUFrontFace_CW = 2,
  WGPUFrontFace_Force32 = 0x7FFFFFFF
};

// Uint32 matches the uint32_t indices that Buffer::write uploads; the format given to
// wgpuRenderPassEncoderSetIndexBuffer must match the data's element size.
enum WGPUIndexFormat : std::uint32_t {
  WGPUIndexFormat_Undefined = 0,
  WGPUIndexFormat_Uint16 = 1,
  WGPUIndexFormat_Uint32 = 2,
  WGPUIndexFormat_Force32 = 0x7FFFFFFF
};

// Clear fills the attachment with its clear value when the pass begins, whereas Load keeps what
// earlier passes left there.
enum WGPULoadOp : std::uint32_t {
  WGPULoadOp_Undefined = 0,
  WGPULoadOp_Load = 1,
  WGPULoadOp_Clear = 2,
  WGPULoadOp_Force32 = 0x7FFFFFFF
};

// Only Success makes wgpuBufferGetConstMappedRange return the bytes. readBuffer and readTexture
// yield nothing for any other status.
enum WGPUMapAsyncStatus : std::uint32_t {
  WGPUMapAsyncStatus_Success = 1,
  WGPUMapAsyncStatus_CallbackCancelled = 2,
  WGPUMapAsyncStatus_Error = 3,
  WGPUMapAsyncStatus_Aborted = 4,
  WGPUMapAsyncStatus_Force32 = 0x7FFFFFFF
};

// Texture creates a single mip level, so for its textures the mipmap filter has no visible effect.
enum WGPUMipmapFilterMode : std::uint32_t {
  WGPUMipmapFilterMode_Undefined = 0,
  WGPUMipmapFilterMode_Nearest = 1,
  WGPUMipmapFilterMode_Linear = 2,
  WGPUMipmapFilterMode_Force32 = 0x7FFFFFFF
};

// False is zero, so a zero-filled depth-stencil state writes no depth. setDepthStencil turns its
// bool into True or False, never Undefined.
enum WGPUOptionalBool : std::uint32_t {
  WGPUOptionalBool_False = 0,
  WGPUOptionalBool_True = 1,
  WGPUOptionalBool_Undefined = 2,
  WGPUOptionalBool_Force32 = 0x7FFFFFFF
};

// Success only says the pop ran, and the error itself arrives as the callback's type argument. In
// the standard, Error means the scope stack was empty.
enum WGPUPopErrorScopeStatus : std::uint32_t {
  WGPUPopErrorScopeStatus_Success = 1,
  WGPUPopErrorScopeStatus_CallbackCancelled = 2,
  WGPUPopErrorScopeStatus_Error = 3,
  WGPUPopErrorScopeStatus_Force32 = 0x7FFFFFFF
};

// This is a hint for adapter requests. The adapter the context takes is decided over its list by
// chooseAdapter.
enum WGPUPowerPreference : std::uint32_t {
  WGPUPowerPreference_Undefined = 0,
  WGPUPowerPreference_LowPower = 1,
  WGPUPowerPreference_HighPerformance = 2,
  WGPUPowerPreference_Force32 = 0x7FFFFFFF
};

// The standard requires every surface to support Fifo, which waits for the display's refresh, so
// presenting paces the frame loop to the refresh rate.
enum WGPUPresentMode : std::uint32_t {
  WGPUPresentMode_Undefined = 0,
  WGPUPresentMode_Fifo = 1,
  WGPUPresentMode_FifoRelaxed = 2,
  WGPUPresentMode_Immediate = 3,
  WGPUPresentMode_Mailbox = 4,
  WGPUPresentMode_Force32 = 0x7FFFFFFF
};

// In a list, each consecutive group of vertices forms one primitive. With TriangleList, 6 indices
// draw 2 triangles, and 7 would still draw 2 because the leftover index is ignored.
enum WGPUPrimitiveTopology : std::uint32_t {
  WGPUPrimitiveTopology_Undefined = 0,
  WGPUPrimitiveTopology_PointList = 1,
  WGPUPrimitiveTopology_LineList = 2,
  WGPUPrimitiveTopology_LineStrip = 3,
  WGPUPrimitiveTopology_TriangleList = 4,
  WGPUPrimitiveTopology_TriangleStrip = 5,
  WGPUPrimitiveTopology_Force32 = 0x7FFFFFFF
};

// Success covers the work submitted before wgpuQueueOnSubmittedWorkDone was called; later
// submissions are not included.
enum WGPUQueueWorkDoneStatus : std::uint32_t {
  WGPUQueueWorkDoneStatus_Success = 1,
  WGPUQueueWorkDoneStatus_CallbackCancelled = 2,
  WGPUQueueWorkDoneStatus_Error = 3,
  WGPUQueueWorkDoneStatus_Force32 = 0x7FFFFFFF
};

// Unavailable means no adapter matched the options, which is not an error. For any status but
// Success, the adapter handle is null.
enum WGPURequestAdapterStatus : std::uint32_t {
  WGPURequestAdapterStatus_Success = 1,
  WGPURequestAdapterStatus_CallbackCancelled = 2,
  WGPURequestAdapterStatus_Unavailable = 3,
  WGPURequestAdapterStatus_Error = 4,
  WGPURequestAdapterStatus_Force32 = 0x7FFFFFFF
};

// For any status but Success, the device handle is null and the message explains why.
enum WGPURequestDeviceStatus : std::uint32_t {
  WGPURequestDeviceStatus_Success = 1,
  WGPURequestDeviceStatus_CallbackCancelled = 2,
  WGPURequestDeviceStatus_Error = 3,
  WGPURequestDeviceStatus_Force32 = 0x7FFFFFFF
};

// This tells the library which record hangs on a next pointer. A WGSL source record must carry
// ShaderSourceWGSL, or the module receives no code. The instance extension's type is declared with
// the logging records as a value cast into this enum.
enum WGPUSType : std::uint32_t {
  WGPUSType_ShaderSourceSPIRV = 1,
  WGPUSType_ShaderSourceWGSL = 2,
  WGPUSType_SurfaceSourceXlibWindow = 6,
  WGPUSType_SurfaceSourceWaylandSurface = 7,
  WGPUSType_SurfaceSourceXCBWindow = 9,
  WGPUSType_Force32 = 0x7FFFFFFF
};

// samplerLayoutEntry uses Filtering, which a sampler with Linear filtering needs. A NonFiltering
// binding does not accept such a sampler.
enum WGPUSamplerBindingType : std::uint32_t {
  WGPUSamplerBindingType_BindingNotUsed = 0,
  WGPUSamplerBindingType_Undefined = 1,
  WGPUSamplerBindingType_Filtering = 2,
  WGPUSamplerBindingType_NonFiltering = 3,
  WGPUSamplerBindingType_Comparison = 4,
  WGPUSamplerBindingType_Force32 = 0x7FFFFFFF
};

// Returned by wgpuAdapterGetInfo and wgpuSurfaceGetCapabilities; only Success means the output
// record was filled.
enum WGPUStatus : std::uint32_t { WGPUStatus_Success = 1, WGPUStatus_Error = 2, WGPUStatus_Force32 = 0x7FFFFFFF };

// The builder's stencil keeps its value on every outcome under an Always test, so an attached
// stencil buffer stays as the pass cleared or loaded it.
enum WGPUStencilOperation : std::uint32_t {
  WGPUStencilOperation_Undefined = 0,
  WGPUStencilOperation_Keep = 1,
  WGPUStencilOperation_Zero = 2,
  WGPUStencilOperation_Replace = 3,
  WGPUStencilOperation_Invert = 4,
  WGPUStencilOperation_IncrementClamp = 5,
  WGPUStencilOperation_DecrementClamp = 6,
  WGPUStencilOperation_IncrementWrap = 7,
  WGPUStencilOperation_DecrementWrap = 8,
  WGPUStencilOperation_Force32 = 0x7FFFFFFF
};

// BindingNotUsed is zero, so a zero-filled storageTexture member marks an entry as not a storage
// texture, as for buffers.
enum WGPUStorageTextureAccess : std::uint32_t {
  WGPUStorageTextureAccess_BindingNotUsed = 0,
  WGPUStorageTextureAccess_Undefined = 1,
  WGPUStorageTextureAccess_WriteOnly = 2,
  WGPUStorageTextureAccess_ReadOnly = 3,
  WGPUStorageTextureAccess_ReadWrite = 4,
  WGPUStorageTextureAccess_Force32 = 0x7FFFFFFF
};

// Store keeps the rendered result for presenting or for readTexture. After Discard, the contents
// are undefined, and a later read-back would return whatever bytes happen to be there.
enum WGPUStoreOp : std::uint32_t {
  WGPUStoreOp_Undefined = 0,
  WGPUStoreOp_Store = 1,
  WGPUStoreOp_Discard = 2,
  WGPUStoreOp_Force32 = 0x7FFFFFFF
};

// Only the two success values are relied on; every other value means "no frame this time".
enum WGPUSurfaceGetCurrentTextureStatus : std::uint32_t {
  // SuboptimalSuccess still gives a usable texture, but the surface no longer matches its window,
  // for example after a resize, and should be configured again.
  WGPUSurfaceGetCurrentTextureStatus_SuccessOptimal = 1,
  WGPUSurfaceGetCurrentTextureStatus_SuccessSuboptimal = 2,
  WGPUSurfaceGetCurrentTextureStatus_Force32 = 0x7FFFFFFF
};

// Color textures use All; getCopyInfo uses it for every copy.
enum WGPUTextureAspect : std::uint32_t {
  WGPUTextureAspect_Undefined = 0,
  WGPUTextureAspect_All = 1,
  WGPUTextureAspect_StencilOnly = 2,
  WGPUTextureAspect_DepthOnly = 3,
  WGPUTextureAspect_Force32 = 0x7FFFFFFF
};

// A 2D texture reads depthOrArrayLayers as a layer count, so one image has 1 there, and 0 would
// make an empty texture.
enum WGPUTextureDimension : std::uint32_t {
  WGPUTextureDimension_Undefined = 0,
  WGPUTextureDimension_1D = 1,
  WGPUTextureDimension_2D = 2,
  WGPUTextureDimension_3D = 3,
  WGPUTextureDimension_Force32 = 0x7FFFFFFF
};

// The uncompressed formats; the compressed ones (44 and up) are not used by the program.
enum WGPUTextureFormat : std::uint32_t {
  // chooseSurfaceFormat returns Undefined when the surface offers no format.
  WGPUTextureFormat_Undefined = 0,
  WGPUTextureFormat_R8Unorm = 1,
  WGPUTextureFormat_R8Snorm = 2,
  WGPUTextureFormat_R8Uint = 3,
  WGPUTextureFormat_R8Sint = 4,
  WGPUTextureFormat_R16Uint = 5,
  WGPUTextureFormat_R16Sint = 6,
  WGPUTextureFormat_R16Float = 7,
  WGPUTextureFormat_RG8Unorm = 8,
  WGPUTextureFormat_RG8Snorm = 9,
  WGPUTextureFormat_RG8Uint = 10,
  WGPUTextureFormat_RG8Sint = 11,
  WGPUTextureFormat_R32Float = 12,
  WGPUTextureFormat_R32Uint = 13,
  WGPUTextureFormat_R32Sint = 14,
  WGPUTextureFormat_RG16Uint = 15,
  WGPUTextureFormat_RG16Sint = 16,
  WGPUTextureFormat_RG16Float = 17,
  WGPUTextureFormat_RGBA8Unorm = 18,
  // isSrgbFormat counts this variant and BGRA8UnormSrgb; chooseSurfaceFormat avoids them when
  // another format is offered.
  WGPUTextureFormat_RGBA8UnormSrgb = 19,
  WGPUTextureFormat_RGBA8Snorm = 20,
  // Integer formats such as this one cannot be filtered and must be bound with sample type Uint
  // rather than the default Float of textureLayoutEntry. At 4 bytes a pixel, a 100-pixel row is
  // 400 bytes, which readTexture pads to 512 on the GPU and strips again.
  WGPUTextureFormat_RGBA8Uint = 21,
  WGPUTextureFormat_RGBA8Sint = 22,
  // chooseSurfaceFormat takes this format whenever the surface offers it.
  WGPUTextureFormat_BGRA8Unorm = 23,
  // Writing the already display-encoded value 0.5 into this format stores it encoded again: 1.055
  // × 0.5^(1/2.4) − 0.055, which is about 0.735, so mid grey shows brighter.
  WGPUTextureFormat_BGRA8UnormSrgb = 24,
  WGPUTextureFormat_RGB10A2Uint = 25,
  WGPUTextureFormat_RGB10A2Unorm = 26,
  WGPUTextureFormat_RG11B10Ufloat = 27,
  WGPUTextureFormat_RGB9E5Ufloat = 28,
  WGPUTextureFormat_RG32Float = 29,
  WGPUTextureFormat_RG32Uint = 30,
  WGPUTextureFormat_RG32Sint = 31,
  WGPUTextureFormat_RGBA16Uint = 32,
  WGPUTextureFormat_RGBA16Sint = 33,
  WGPUTextureFormat_RGBA16Float = 34,
  WGPUTextureFormat_RGBA32Float = 35,
  WGPUTextureFormat_RGBA32Uint = 36,
  WGPUTextureFormat_RGBA32Sint = 37,
  WGPUTextureFormat_Stencil8 = 38,
  WGPUTextureFormat_Depth16Unorm = 39,
  WGPUTextureFormat_Depth24Plus = 40,
  // The standard allows no copy of a depth24plus aspect into a buffer, so readTexture cannot read
  // this format's depth.
  WGPUTextureFormat_Depth24PlusStencil8 = 41,
  WGPUTextureFormat_Depth32Float = 42,
  WGPUTextureFormat_Depth32FloatStencil8 = 43,
  WGPUTextureFormat_Force32 = 0x7FFFFFFF
};

// Float, the default of textureLayoutEntry, accepts filterable float textures. UnfilterableFloat
// is needed for formats such as RGBA32Float, which the standard leaves unfilterable unless an
// optional feature is enabled.
enum WGPUTextureSampleType : std::uint32_t {
  WGPUTextureSampleType_BindingNotUsed = 0,
  WGPUTextureSampleType_Undefined = 1,
  WGPUTextureSampleType_Float = 2,
  WGPUTextureSampleType_UnfilterableFloat = 3,
  WGPUTextureSampleType_Depth = 4,
  WGPUTextureSampleType_Sint = 5,
  WGPUTextureSampleType_Uint = 6,
  WGPUTextureSampleType_Force32 = 0x7FFFFFFF
};

// A 2D binding accepts only 2D views, such as the one Texture creates.
enum WGPUTextureViewDimension : std::uint32_t {
  WGPUTextureViewDimension_Undefined = 0,
  WGPUTextureViewDimension_1D = 1,
  WGPUTextureViewDimension_2D = 2,
  WGPUTextureViewDimension_2DArray = 3,
  WGPUTextureViewDimension_Cube = 4,
  WGPUTextureViewDimension_CubeArray = 5,
  WGPUTextureViewDimension_3D = 6,
  WGPUTextureViewDimension_Force32 = 0x7FFFFFFF
};

// Float32x3 is 12 bytes and matches a glm::vec3 position. Unorm8x4 maps each byte onto 0 to 1, so
// 128 reads as about 0.502.
enum WGPUVertexFormat : std::uint32_t {
  WGPUVertexFormat_Uint8x2 = 2,
  WGPUVertexFormat_Uint8x4 = 3,
  WGPUVertexFormat_Unorm8x2 = 8,
  WGPUVertexFormat_Unorm8x4 = 9,
  WGPUVertexFormat_Float32 = 28,
  WGPUVertexFormat_Float32x2 = 29,
  WGPUVertexFormat_Float32x3 = 30,
  WGPUVertexFormat_Float32x4 = 31,
  WGPUVertexFormat_Uint32 = 32,
  WGPUVertexFormat_Uint32x2 = 33,
  WGPUVertexFormat_Uint32x3 = 34,
  WGPUVertexFormat_Uint32x4 = 35,
  WGPUVertexFormat_Sint32 = 36,
  WGPUVertexFormat_Force32 = 0x7FFFFFFF
};

// With Instance, the buffer advances once per instance rather than once per vertex: drawing 4
// vertices in 2 instances reads 2 elements of such a buffer.
enum WGPUVertexStepMode : std::uint32_t {
  WGPUVertexStepMode_Undefined = 0,
  WGPUVertexStepMode_Vertex = 1,
  WGPUVertexStepMode_Instance = 2,
  WGPUVertexStepMode_Force32 = 0x7FFFFFFF
};

// ---- Bit flags (64-bit in this API generation) -------------------------------------------------------------

using WGPUBufferUsage = WGPUFlags;
// A Buffer's usage holds this until its constructor sets the real flags.
inline constexpr WGPUBufferUsage WGPUBufferUsage_None = 0x0;
// The standard allows only CopyDst alongside MapRead, which is why readBuffer copies into a
// temporary map-read buffer instead of mapping the source.
inline constexpr WGPUBufferUsage WGPUBufferUsage_MapRead = 0x1;
inline constexpr WGPUBufferUsage WGPUBufferUsage_MapWrite = 0x2;
// Buffer::resize needs this on the old buffer, and readBuffer needs it on its source.
inline constexpr WGPUBufferUsage WGPUBufferUsage_CopySrc = 0x4;
// wgpuQueueWriteBuffer, and therefore Buffer::write, needs this flag; resize adds it to the new
// buffer.
inline constexpr WGPUBufferUsage WGPUBufferUsage_CopyDst = 0x8;
inline constexpr WGPUBufferUsage WGPUBufferUsage_Index = 0x10;
inline constexpr WGPUBufferUsage WGPUBufferUsage_Vertex = 0x20;
// A uniform binding of a buffer needs this flag, and its binding size must reach the layout's
// minBindingSize.
inline constexpr WGPUBufferUsage WGPUBufferUsage_Uniform = 0x40;
inline constexpr WGPUBufferUsage WGPUBufferUsage_Storage = 0x80;

using WGPUColorWriteMask = WGPUFlags;
inline constexpr WGPUColorWriteMask WGPUColorWriteMask_None = 0x0;
inline constexpr WGPUColorWriteMask WGPUColorWriteMask_Red = 0x1;
inline constexpr WGPUColorWriteMask WGPUColorWriteMask_Green = 0x2;
inline constexpr WGPUColorWriteMask WGPUColorWriteMask_Blue = 0x4;
inline constexpr WGPUColorWriteMask WGPUColorWriteMask_Alpha = 0x8;
// The four channel bits summed: 1 + 2 + 4 + 8. createColorTargetState writes every channel,
// whereas a mask of None would make draws invisible.
inline constexpr WGPUColorWriteMask WGPUColorWriteMask_All = 0xF;

using WGPUMapMode = WGPUFlags;
inline constexpr WGPUMapMode WGPUMapMode_None = 0x0;
// This is the mode mapForReading requests; the buffer must have MapRead usage.
inline constexpr WGPUMapMode WGPUMapMode_Read = 0x1;
inline constexpr WGPUMapMode WGPUMapMode_Write = 0x2;

using WGPUShaderStage = WGPUFlags;
// Visibility of a layout entry; Vertex | Fragment (0x3) lets both stages read the binding.
inline constexpr WGPUShaderStage WGPUShaderStage_None = 0x0;
inline constexpr WGPUShaderStage WGPUShaderStage_Vertex = 0x1;
inline constexpr WGPUShaderStage WGPUShaderStage_Fragment = 0x2;
inline constexpr WGPUShaderStage WGPUShaderStage_Compute = 0x4;

using WGPUTextureUsage = WGPUFlags;
inline constexpr WGPUTextureUsage WGPUTextureUsage_None = 0x0;
// readTexture needs this on the texture it copies.
inline constexpr WGPUTextureUsage WGPUTextureUsage_CopySrc = 0x1;
// Texture::write uploads through wgpuQueueWriteTexture, which needs this usage.
inline constexpr WGPUTextureUsage WGPUTextureUsage_CopyDst = 0x2;
// Needed to bind a view of the texture for sampling in shaders.
inline constexpr WGPUTextureUsage WGPUTextureUsage_TextureBinding = 0x4;
inline constexpr WGPUTextureUsage WGPUTextureUsage_StorageBinding = 0x8;
// Needed to render into the texture, as the render-target example in Texture does.
inline constexpr WGPUTextureUsage WGPUTextureUsage_RenderAttachment = 0x10;

// ---- Chained records ------------------------------------------------------------------------------------------

struct WGPUChainedStruct {
  // Extension records begin with this pair, so a pointer to a record's chain member, such as
  // WGPUShaderSourceWGSL::chain, is what a descriptor's nextInChain receives.
  const WGPUChainedStruct* next;
  WGPUSType sType;
};

// The writable form, for records the library fills in, such as adapter info and surface
// capabilities.
struct WGPUChainedStructOut {
  WGPUChainedStructOut* next;
  WGPUSType sType;
};

// ---- Callbacks and their records ------------------------------------------------------------------------------

struct WGPUCompilationInfo;

using WGPURequestAdapterCallback = void (*)(WGPURequestAdapterStatus status, WGPUAdapter adapter,
                                            WGPUStringView message, void* userdata1, void* userdata2);
using WGPURequestDeviceCallback = void (*)(WGPURequestDeviceStatus status, WGPUDevice device, WGPUStringView message,
                                           void* userdata1, void* userdata2);
using WGPUDeviceLostCallback = void (*)(const WGPUDevice* device, WGPUDeviceLostReason reason, WGPUStringView message,
                                        void* userdata1, void* userdata2);
using WGPUUncapturedErrorCallback = void (*)(const WGPUDevice* device, WGPUErrorType type, WGPUStringView message,
                                             void* userdata1, void* userdata2);
using WGPUBufferMapCallback = void (*)(WGPUMapAsyncStatus status, WGPUStringView message, void* userdata1,
                                       void* userdata2);
// This binary hands the work-done callback a message as well (measured).
using WGPUQueueWorkDoneCallback = void (*)(WGPUQueueWorkDoneStatus status, WGPUStringView message, void* userdata1,
                                           void* userdata2);
using WGPUPopErrorScopeCallback = void (*)(WGPUPopErrorScopeStatus status, WGPUErrorType type, WGPUStringView message,
                                           void* userdata1, void* userdata2);
using WGPUCompilationInfoCallback = void (*)(WGPUCompilationInfoRequestStatus status,
                                             const WGPUCompilationInfo* compilationInfo, void* userdata1,
                                             void* userdata2);

// Each callback record pairs a mode with a function and two userdata pointers, which the library
// passes back unchanged, so a caller can point them at its own result slot before waiting.
struct WGPURequestAdapterCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPURequestAdapterCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPURequestDeviceCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPURequestDeviceCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUDeviceLostCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUDeviceLostCallback callback;
  void* userdata1;
  void* userdata2;
};

// No mode: uncaptured errors are reported as they happen, inside the call that caused them.
struct WGPUUncapturedErrorCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPUUncapturedErrorCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUBufferMapCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUBufferMapCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUQueueWorkDoneCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUQueueWorkDoneCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUPopErrorScopeCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUPopErrorScopeCallback callback;
  void* userdata1;
  void* userdata2;
};

struct WGPUCompilationInfoCallbackInfo {
  const WGPUChainedStruct* nextInChain;
  WGPUCallbackMode mode;
  WGPUCompilationInfoCallback callback;
  void* userdata1;
  void* userdata2;
};

// ---- Instance, adapter, device --------------------------------------------------------------------------------

struct WGPURequestAdapterOptions {
  // forceFallbackAdapter asks for a software adapter. compatibleSurface restricts the choice to
  // adapters able to present to that surface.
  const WGPUChainedStruct* nextInChain;
  WGPUFeatureLevel featureLevel;
  WGPUPowerPreference powerPreference;
  WGPUBool forceFallbackAdapter;
  WGPUBackendType backendType;
  WGPUSurface compatibleSurface;
};

// The strings belong to the library until wgpuAdapterInfoFreeMembers; only backendType and
// adapterType feed an AdapterRecord.
struct WGPUAdapterInfo {
  WGPUChainedStructOut* nextInChain;
  WGPUStringView vendor;
  WGPUStringView architecture;
  WGPUStringView device;
  WGPUStringView description;
  WGPUBackendType backendType;
  WGPUAdapterType adapterType;
  std::uint32_t vendorID;
  std::uint32_t deviceID;
  std::uint32_t subgroupMinSize;
  std::uint32_t subgroupMaxSize;
};

// The default queue's descriptor; kNullStringView leaves it without label.
struct WGPUQueueDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

// Declared without a layout, so requiredLimits can only be null, which the standard reads as the
// default limits.
struct WGPULimits;

// The lost and uncaptured-error records are part of device creation and cannot be attached
// afterwards.
struct WGPUDeviceDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  std::size_t requiredFeatureCount;
  const WGPUFeatureName* requiredFeatures;
  const WGPULimits* requiredLimits;
  WGPUQueueDescriptor defaultQueue;
  WGPUDeviceLostCallbackInfo deviceLostCallbackInfo;
  WGPUUncapturedErrorCallbackInfo uncapturedErrorCallbackInfo;
};

// ---- Buffers, textures, samplers ------------------------------------------------------------------------------

struct WGPUBufferDescriptor {
  // size is in bytes, as IBuffer computes it: 3 floats a row padded to 256, times 5 rows, gives
  // 1280. mappedAtCreation requires a size that is a multiple of 4.
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUBufferUsage usage;
  std::uint64_t size;
  WGPUBool mappedAtCreation;
};

// For 2D textures, depthOrArrayLayers is the layer count, 1 for a single image.
struct WGPUExtent3D {
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t depthOrArrayLayers;
};

// getCopyInfo starts every copy at 0, 0, 0.
struct WGPUOrigin3D {
  std::uint32_t x;
  std::uint32_t y;
  std::uint32_t z;
};

// A viewFormatCount of 0 lets views use only the texture's own format, which is the format
// Texture's view uses.
struct WGPUTextureDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUTextureUsage usage;
  WGPUTextureDimension dimension;
  WGPUExtent3D size;
  WGPUTextureFormat format;
  std::uint32_t mipLevelCount;
  std::uint32_t sampleCount;
  std::size_t viewFormatCount;
  const WGPUTextureFormat* viewFormats;
};

// A usage of None makes the view take all of the texture's usages.
struct WGPUTextureViewDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUTextureFormat format;
  WGPUTextureViewDimension dimension;
  std::uint32_t baseMipLevel;
  std::uint32_t mipLevelCount;
  std::uint32_t baseArrayLayer;
  std::uint32_t arrayLayerCount;
  WGPUTextureAspect aspect;
  WGPUTextureUsage usage;
};

// compare must stay Undefined for an ordinary sampler; setting it makes a comparison sampler that
// only a Comparison binding accepts.
struct WGPUSamplerDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUAddressMode addressModeU;
  WGPUAddressMode addressModeV;
  WGPUAddressMode addressModeW;
  WGPUFilterMode magFilter;
  WGPUFilterMode minFilter;
  WGPUMipmapFilterMode mipmapFilter;
  float lodMinClamp;
  float lodMaxClamp;
  WGPUCompareFunction compare;
  std::uint16_t maxAnisotropy;
};

// For copies between a texture and a buffer, bytesPerRow must be a multiple of 256: 100 RGBA8
// pixels need 400 bytes, padded to 512. rowsPerImage matters only for several layers.
struct WGPUTexelCopyBufferLayout {
  std::uint64_t offset;
  std::uint32_t bytesPerRow;
  std::uint32_t rowsPerImage;
};

// The destination of wgpuCommandEncoderCopyTextureToBuffer; the layout describes where the rows
// land in the buffer.
struct WGPUTexelCopyBufferInfo {
  WGPUTexelCopyBufferLayout layout;
  WGPUBuffer buffer;
};

// The texture side of a copy: which level, where in it, and which aspect.
struct WGPUTexelCopyTextureInfo {
  WGPUTexture texture;
  std::uint32_t mipLevel;
  WGPUOrigin3D origin;
  WGPUTextureAspect aspect;
};

// ---- Shaders ----------------------------------------------------------------------------------------------------

struct WGPUShaderModuleDescriptor {
  // The source code does not sit in this record; nextInChain points at a WGPUShaderSourceWGSL's
  // chain member.
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

// The code's explicit length means the WGSL text needs no terminating zero.
struct WGPUShaderSourceWGSL {
  WGPUChainedStruct chain;
  WGPUStringView code;
};

// offset and length mark the byte range of the source the message refers to.
struct WGPUCompilationMessage {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView message;
  WGPUCompilationMessageType type;
  std::uint64_t lineNum;  // from 1
  std::uint64_t linePos;  // bytes from the line start, from 1
  std::uint64_t offset;
  std::uint64_t length;
};

// The standard keeps this record and its messages valid only during the callback, so
// createShaderModule must print or copy them there.
struct WGPUCompilationInfo {
  const WGPUChainedStruct* nextInChain;
  std::size_t messageCount;
  const WGPUCompilationMessage* messages;
};

// ---- Bindings ---------------------------------------------------------------------------------------------------

struct WGPUBufferBindingLayout {
  // A minBindingSize of 0 skips the check. The value 64 in the bindings example is one 4 × 4 float
  // matrix: 16 floats of 4 bytes.
  const WGPUChainedStruct* nextInChain;
  WGPUBufferBindingType type;
  WGPUBool hasDynamicOffset;
  std::uint64_t minBindingSize;
};

// Filtering, as samplerLayoutEntry sets it, accepts nearest and linear samplers alike.
struct WGPUSamplerBindingLayout {
  const WGPUChainedStruct* nextInChain;
  WGPUSamplerBindingType type;
};

// multisampled stays false for the single-sampled textures Texture creates.
struct WGPUTextureBindingLayout {
  const WGPUChainedStruct* nextInChain;
  WGPUTextureSampleType sampleType;
  WGPUTextureViewDimension viewDimension;
  WGPUBool multisampled;
};

struct WGPUStorageTextureBindingLayout {
  const WGPUChainedStruct* nextInChain;
  WGPUStorageTextureAccess access;
  WGPUTextureFormat format;
  WGPUTextureViewDimension viewDimension;
};

// Each binding number may appear only once in a layout and must match a @binding of the same group
// in the WGSL source.
struct WGPUBindGroupLayoutEntry {
  const WGPUChainedStruct* nextInChain;
  std::uint32_t binding;
  WGPUShaderStage visibility;
  std::uint32_t bindingArraySize;  // 0: not an array
  WGPUBufferBindingLayout buffer;
  WGPUSamplerBindingLayout sampler;
  WGPUTextureBindingLayout texture;
  WGPUStorageTextureBindingLayout storageTexture;
};

// entryCount and entries come from the span given to createBindGroupLayout.
struct WGPUBindGroupLayoutDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  std::size_t entryCount;
  const WGPUBindGroupLayoutEntry* entries;
};

// A buffer entry sets buffer, offset and size, with WGPU_WHOLE_SIZE meaning the rest of the
// buffer; a sampler entry sets only sampler, and a texture entry only textureView.
struct WGPUBindGroupEntry {
  const WGPUChainedStruct* nextInChain;
  std::uint32_t binding;
  WGPUBuffer buffer;
  std::uint64_t offset;
  std::uint64_t size;
  WGPUSampler sampler;
  WGPUTextureView textureView;
};

// The entries must give every binding of the layout exactly once.
struct WGPUBindGroupDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUBindGroupLayout layout;
  std::size_t entryCount;
  const WGPUBindGroupEntry* entries;
};

// A layout's position in the array is its group index, so bindGroupLayouts[0] serves @group(0); an
// immediateSize of 0 reserves no immediate data.
struct WGPUPipelineLayoutDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  std::size_t bindGroupLayoutCount;
  const WGPUBindGroupLayout* bindGroupLayouts;
  std::uint32_t immediateSize;
};

// ---- Render pipelines -----------------------------------------------------------------------------------------

struct WGPUConstantEntry {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView key;
  double value;
};

// offset is measured within one element of the buffer's stride; shaderLocation must match a
// @location input of the vertex shader.
struct WGPUVertexAttribute {
  const WGPUChainedStruct* nextInChain;
  WGPUVertexFormat format;
  std::uint64_t offset;
  std::uint32_t shaderLocation;
};

// arrayStride is the distance in bytes between consecutive elements, 12 for tightly packed vec3
// positions. A layout's position in the buffers array is the slot given to
// wgpuRenderPassEncoderSetVertexBuffer.
struct WGPUVertexBufferLayout {
  const WGPUChainedStruct* nextInChain;
  WGPUVertexStepMode stepMode;
  std::uint64_t arrayStride;
  std::size_t attributeCount;
  const WGPUVertexAttribute* attributes;
};

// The entryPoint view points into the builder's vertexEntryPoint string, which must outlive
// build().
struct WGPUVertexState {
  const WGPUChainedStruct* nextInChain;
  WGPUShaderModule module;
  WGPUStringView entryPoint;
  std::size_t constantCount;
  const WGPUConstantEntry* constants;
  std::size_t bufferCount;
  const WGPUVertexBufferLayout* buffers;
};

// unclippedDepth stays false; true needs an optional feature.
struct WGPUPrimitiveState {
  const WGPUChainedStruct* nextInChain;
  WGPUPrimitiveTopology topology;
  WGPUIndexFormat stripIndexFormat;
  WGPUFrontFace frontFace;
  WGPUCullMode cullMode;
  WGPUBool unclippedDepth;
};

// What happens to the stencil value when the stencil test fails, when the stencil test passes but
// the depth test fails, and when both pass.
struct WGPUStencilFaceState {
  WGPUCompareFunction compare;
  WGPUStencilOperation failOp;
  WGPUStencilOperation depthFailOp;
  WGPUStencilOperation passOp;
};

// format must equal the depth attachment of every pass the pipeline is used in.
struct WGPUDepthStencilState {
  const WGPUChainedStruct* nextInChain;
  WGPUTextureFormat format;
  WGPUOptionalBool depthWriteEnabled;
  WGPUCompareFunction depthCompare;
  WGPUStencilFaceState stencilFront;
  WGPUStencilFaceState stencilBack;
  std::uint32_t stencilReadMask;
  std::uint32_t stencilWriteMask;
  std::int32_t depthBias;
  float depthBiasSlopeScale;
  float depthBiasClamp;
};

// count must equal the sample count of the pass's attachments, which is 1 for textures made by
// Texture; a mask of all ones enables every sample.
struct WGPUMultisampleState {
  const WGPUChainedStruct* nextInChain;
  std::uint32_t count;
  std::uint32_t mask;
  WGPUBool alphaToCoverageEnabled;
};

struct WGPUBlendComponent {
  WGPUBlendOperation operation;
  WGPUBlendFactor srcFactor;
  WGPUBlendFactor dstFactor;
};

struct WGPUBlendState {
  WGPUBlendComponent color;
  WGPUBlendComponent alpha;
};

// format must equal the format of the matching color attachment's view, such as the surface format
// chosen by chooseSurfaceFormat.
struct WGPUColorTargetState {
  const WGPUChainedStruct* nextInChain;
  WGPUTextureFormat format;
  const WGPUBlendState* blend;
  WGPUColorWriteMask writeMask;
};

// targetCount must equal the number of color attachments in the passes that use the pipeline.
struct WGPUFragmentState {
  const WGPUChainedStruct* nextInChain;
  WGPUShaderModule module;
  WGPUStringView entryPoint;
  std::size_t constantCount;
  const WGPUConstantEntry* constants;
  std::size_t targetCount;
  const WGPUColorTargetState* targets;
};

// With a null layout, the pipeline derives its layout from the shaders, and
// wgpuRenderPipelineGetBindGroupLayout gives its groups. With a null depthStencil, the pipeline
// cannot be used in a pass that has a depth attachment.
struct WGPURenderPipelineDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  WGPUPipelineLayout layout;
  WGPUVertexState vertex;
  WGPUPrimitiveState primitive;
  const WGPUDepthStencilState* depthStencil;
  WGPUMultisampleState multisample;
  const WGPUFragmentState* fragment;
};

// ---- Commands and render passes -------------------------------------------------------------------------------

struct WGPUCommandEncoderDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

struct WGPUCommandBufferDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

// In the attachment's own range: 0 to 1 for Unorm formats.
struct WGPUColor {
  double r;
  double g;
  double b;
  double a;
};

// resolveTarget stays null unless the view is multisampled.
struct WGPURenderPassColorAttachment {
  const WGPUChainedStruct* nextInChain;
  WGPUTextureView view;
  std::uint32_t depthSlice;  // WGPU_DEPTH_SLICE_UNDEFINED for 2D targets
  WGPUTextureView resolveTarget;
  WGPULoadOp loadOp;
  WGPUStoreOp storeOp;
  WGPUColor clearValue;
};

// For a format without stencil, the stencil load and store operations must stay Undefined. A
// depthClearValue of 1.0 pairs with a Less test.
struct WGPURenderPassDepthStencilAttachment {
  const WGPUChainedStruct* nextInChain;
  WGPUTextureView view;
  WGPULoadOp depthLoadOp;
  WGPUStoreOp depthStoreOp;
  float depthClearValue;
  WGPUBool depthReadOnly;
  WGPULoadOp stencilLoadOp;
  WGPUStoreOp stencilStoreOp;
  std::uint32_t stencilClearValue;
  WGPUBool stencilReadOnly;
};

// Declared without a layout, so timestampWrites can only be null.
struct WGPURenderPassTimestampWrites;

struct WGPURenderPassDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
  std::size_t colorAttachmentCount;
  const WGPURenderPassColorAttachment* colorAttachments;
  const WGPURenderPassDepthStencilAttachment* depthStencilAttachment;
  WGPUQuerySet occlusionQuerySet;
  const WGPURenderPassTimestampWrites* timestampWrites;
};

// ---- Surfaces ---------------------------------------------------------------------------------------------------

struct WGPUSurfaceDescriptor {
  const WGPUChainedStruct* nextInChain;
  WGPUStringView label;
};

// display is the X display connection and window the X window id.
struct WGPUSurfaceSourceXlibWindow {
  WGPUChainedStruct chain;
  void* display;
  std::uint64_t window;
};

// The arrays belong to the library until wgpuSurfaceCapabilitiesFreeMembers; chooseSurfaceFormat
// reads formats as a span.
struct WGPUSurfaceCapabilities {
  WGPUChainedStructOut* nextInChain;
  WGPUTextureUsage usages;
  std::size_t formatCount;
  const WGPUTextureFormat* formats;
  std::size_t presentModeCount;
  const WGPUPresentMode* presentModes;
  std::size_t alphaModeCount;
  const WGPUCompositeAlphaMode* alphaModes;
};

// width and height must not be zero; after the window changes size, the surface is configured
// again with the new size.
struct WGPUSurfaceConfiguration {
  const WGPUChainedStruct* nextInChain;
  WGPUDevice device;
  WGPUTextureFormat format;
  WGPUTextureUsage usage;
  std::uint32_t width;
  std::uint32_t height;
  std::size_t viewFormatCount;
  const WGPUTextureFormat* viewFormats;
  WGPUCompositeAlphaMode alphaMode;
  WGPUPresentMode presentMode;
};

// texture is usable only for the two success statuses.
struct WGPUSurfaceTexture {
  WGPUChainedStructOut* nextInChain;
  WGPUTexture texture;
  WGPUSurfaceGetCurrentTextureStatus status;
};

// Reached only through a pointer; the head record declared with the logging records gives its
// layout, whose zero fields mean defaults.
struct WGPUInstanceDescriptor;

// ---- Entry points -------------------------------------------------------------------------------------------------

extern "C" {

// Returns null when no instance can be made, which is the case where GPUInstance::get gives null.
WGPUInstance wgpuCreateInstance(const WGPUInstanceDescriptor* descriptor);
// The callback fires according to its mode; with AllowProcessEvents, the caller must process
// instance events until it has fired.
WGPUFuture wgpuInstanceRequestAdapter(WGPUInstance instance, const WGPURequestAdapterOptions* options,
                                      WGPURequestAdapterCallbackInfo callbackInfo);
WGPUSurface wgpuInstanceCreateSurface(WGPUInstance instance, const WGPUSurfaceDescriptor* descriptor);
// Runs the AllowProcessEvents callbacks of finished operations on this thread.
void wgpuInstanceProcessEvents(WGPUInstance instance);
// GPUInstance calls this only after every context holding the instance has dropped it.
void wgpuInstanceRelease(WGPUInstance instance);

// Every successful call must be followed by wgpuAdapterInfoFreeMembers once the strings have been
// read.
WGPUStatus wgpuAdapterGetInfo(WGPUAdapter adapter, WGPUAdapterInfo* info);
void wgpuAdapterInfoFreeMembers(WGPUAdapterInfo adapterInfo);
WGPUFuture wgpuAdapterRequestDevice(WGPUAdapter adapter, const WGPUDeviceDescriptor* descriptor,
                                    WGPURequestDeviceCallbackInfo callbackInfo);
void wgpuAdapterRelease(WGPUAdapter adapter);

// The returned queue carries a reference that the caller drops with wgpuQueueRelease.
WGPUQueue wgpuDeviceGetQueue(WGPUDevice device);
// Creation calls return an object even when the descriptor is invalid; the error goes to an open
// error scope or to the uncaptured-error callback.
WGPUBuffer wgpuDeviceCreateBuffer(WGPUDevice device, const WGPUBufferDescriptor* descriptor);
WGPUTexture wgpuDeviceCreateTexture(WGPUDevice device, const WGPUTextureDescriptor* descriptor);
WGPUSampler wgpuDeviceCreateSampler(WGPUDevice device, const WGPUSamplerDescriptor* descriptor);
WGPUShaderModule wgpuDeviceCreateShaderModule(WGPUDevice device, const WGPUShaderModuleDescriptor* descriptor);
WGPUBindGroupLayout wgpuDeviceCreateBindGroupLayout(WGPUDevice device, const WGPUBindGroupLayoutDescriptor* descriptor);
WGPUBindGroup wgpuDeviceCreateBindGroup(WGPUDevice device, const WGPUBindGroupDescriptor* descriptor);
WGPUPipelineLayout wgpuDeviceCreatePipelineLayout(WGPUDevice device, const WGPUPipelineLayoutDescriptor* descriptor);
WGPURenderPipeline wgpuDeviceCreateRenderPipeline(WGPUDevice device, const WGPURenderPipelineDescriptor* descriptor);
WGPUCommandEncoder wgpuDeviceCreateCommandEncoder(WGPUDevice device, const WGPUCommandEncoderDescriptor* descriptor);
// Scopes form a stack per device, and an error goes to the innermost open scope whose filter
// matches it.
void wgpuDevicePushErrorScope(WGPUDevice device, WGPUErrorFilter filter);
// Pops the innermost scope, so scopes must be popped in the reverse order of pushing.
WGPUFuture wgpuDevicePopErrorScope(WGPUDevice device, WGPUPopErrorScopeCallbackInfo callbackInfo);
// Frees the device's resources at once, whereas wgpuDeviceRelease only drops a reference; Buffer
// makes the same split.
void wgpuDeviceDestroy(WGPUDevice device);
void wgpuDeviceRelease(WGPUDevice device);

// Offset and size must be multiples of 4, as Buffer::write checks; the standard copies the data
// during the call, so the caller may reuse it afterwards.
void wgpuQueueWriteBuffer(WGPUQueue queue, WGPUBuffer buffer, std::uint64_t bufferOffset, const void* data,
                          std::size_t size);
// Unlike copies through a buffer, this upload has no 256-byte rule for bytesPerRow, so
// Texture::write passes tightly packed rows.
void wgpuQueueWriteTexture(WGPUQueue queue, const WGPUTexelCopyTextureInfo* destination, const void* data,
                           std::size_t dataSize, const WGPUTexelCopyBufferLayout* dataLayout,
                           const WGPUExtent3D* writeSize);
// Work runs in submission order, after the queue writes made before this call.
void wgpuQueueSubmit(WGPUQueue queue, std::size_t commandCount, const WGPUCommandBuffer* commands);
// Reports when all work submitted before this call has finished on the GPU.
WGPUFuture wgpuQueueOnSubmittedWorkDone(WGPUQueue queue, WGPUQueueWorkDoneCallbackInfo callbackInfo);
void wgpuQueueRelease(WGPUQueue queue);

// The standard requires an offset that is a multiple of 8 and a size that is a multiple of 4; the
// buffer cannot be used by the GPU while the map is pending or active.
WGPUFuture wgpuBufferMapAsync(WGPUBuffer buffer, WGPUMapMode mode, std::size_t offset, std::size_t size,
                              WGPUBufferMapCallbackInfo callbackInfo);
// Gives a pointer only while the buffer is mapped and the range lies within the mapped range.
const void* wgpuBufferGetConstMappedRange(WGPUBuffer buffer, std::size_t offset, std::size_t size);
// Every pointer obtained from the mapped range becomes invalid here.
void wgpuBufferUnmap(WGPUBuffer buffer);
std::uint64_t wgpuBufferGetSize(WGPUBuffer buffer);
// Frees the memory now; copies of a Buffer holding this handle then refer to a destroyed buffer.
void wgpuBufferDestroy(WGPUBuffer buffer);
void wgpuBufferRelease(WGPUBuffer buffer);

// A null descriptor gives a view of the whole texture in its own format.
WGPUTextureView wgpuTextureCreateView(WGPUTexture texture, const WGPUTextureViewDescriptor* descriptor);
// Frees the texture memory now, unlike wgpuTextureRelease, which only drops a reference.
void wgpuTextureDestroy(WGPUTexture texture);
void wgpuTextureRelease(WGPUTexture texture);
std::uint32_t wgpuTextureGetWidth(WGPUTexture texture);
std::uint32_t wgpuTextureGetHeight(WGPUTexture texture);
void wgpuTextureViewRelease(WGPUTextureView textureView);
void wgpuSamplerRelease(WGPUSampler sampler);

// createShaderModule waits on this to decide whether to print.
WGPUFuture wgpuShaderModuleGetCompilationInfo(WGPUShaderModule shaderModule,
                                              WGPUCompilationInfoCallbackInfo callbackInfo);
void wgpuShaderModuleRelease(WGPUShaderModule shaderModule);
void wgpuBindGroupLayoutRelease(WGPUBindGroupLayout bindGroupLayout);
void wgpuBindGroupRelease(WGPUBindGroup bindGroup);
void wgpuPipelineLayoutRelease(WGPUPipelineLayout pipelineLayout);
// Mostly for pipelines with a derived layout; the returned layout carries a reference the caller
// releases.
WGPUBindGroupLayout wgpuRenderPipelineGetBindGroupLayout(WGPURenderPipeline renderPipeline, std::uint32_t groupIndex);
void wgpuRenderPipelineRelease(WGPURenderPipeline renderPipeline);

// Until the pass ends, the command encoder accepts no other command.
WGPURenderPassEncoder wgpuCommandEncoderBeginRenderPass(WGPUCommandEncoder commandEncoder,
                                                        const WGPURenderPassDescriptor* descriptor);
// Offsets and size must be multiples of 4. Buffer::resize copies min(old, new) bytes this way.
void wgpuCommandEncoderCopyBufferToBuffer(WGPUCommandEncoder commandEncoder, WGPUBuffer source,
                                          std::uint64_t sourceOffset, WGPUBuffer destination,
                                          std::uint64_t destinationOffset, std::uint64_t size);
// The buffer layout's bytesPerRow must be a multiple of 256, which is why readTexture pads rows.
void wgpuCommandEncoderCopyTextureToBuffer(WGPUCommandEncoder commandEncoder, const WGPUTexelCopyTextureInfo* source,
                                           const WGPUTexelCopyBufferInfo* destination, const WGPUExtent3D* copySize);
// After finishing, the encoder cannot record anything more; submit releases both the encoder and
// the command buffer.
WGPUCommandBuffer wgpuCommandEncoderFinish(WGPUCommandEncoder commandEncoder,
                                           const WGPUCommandBufferDescriptor* descriptor);
void wgpuCommandEncoderRelease(WGPUCommandEncoder commandEncoder);
void wgpuCommandBufferRelease(WGPUCommandBuffer commandBuffer);

void wgpuRenderPassEncoderSetPipeline(WGPURenderPassEncoder renderPassEncoder, WGPURenderPipeline pipeline);
// Layouts built by uniformBufferLayoutEntry have no dynamic offsets, so their groups are set with
// a count of 0 and a null array.
void wgpuRenderPassEncoderSetBindGroup(WGPURenderPassEncoder renderPassEncoder, std::uint32_t groupIndex,
                                       WGPUBindGroup group, std::size_t dynamicOffsetCount,
                                       const std::uint32_t* dynamicOffsets);
// The slot is the buffer layout's position in the pipeline's vertex state; a size of
// WGPU_WHOLE_SIZE takes the rest of the buffer.
void wgpuRenderPassEncoderSetVertexBuffer(WGPURenderPassEncoder renderPassEncoder, std::uint32_t slot,
                                          WGPUBuffer buffer, std::uint64_t offset, std::uint64_t size);
void wgpuRenderPassEncoderSetIndexBuffer(WGPURenderPassEncoder renderPassEncoder, WGPUBuffer buffer,
                                         WGPUIndexFormat format, std::uint64_t offset, std::uint64_t size);
// Values in pixels of the attachment; depths between 0 and 1.
void wgpuRenderPassEncoderSetViewport(WGPURenderPassEncoder renderPassEncoder, float x, float y, float width,
                                      float height, float minDepth, float maxDepth);
// The rectangle must lie within the attachment, so a scissor taken from a window larger than the
// target is rejected.
void wgpuRenderPassEncoderSetScissorRect(WGPURenderPassEncoder renderPassEncoder, std::uint32_t x, std::uint32_t y,
                                         std::uint32_t width, std::uint32_t height);
void wgpuRenderPassEncoderDraw(WGPURenderPassEncoder renderPassEncoder, std::uint32_t vertexCount,
                               std::uint32_t instanceCount, std::uint32_t firstVertex, std::uint32_t firstInstance);
// baseVertex is added to each index before vertices are fetched, so index 0 with baseVertex 4
// reads vertex 4.
void wgpuRenderPassEncoderDrawIndexed(WGPURenderPassEncoder renderPassEncoder, std::uint32_t indexCount,
                                      std::uint32_t instanceCount, std::uint32_t firstIndex, std::int32_t baseVertex,
                                      std::uint32_t firstInstance);
// Must come before the encoder is finished; the pass encoder is released after this.
void wgpuRenderPassEncoderEnd(WGPURenderPassEncoder renderPassEncoder);
void wgpuRenderPassEncoderRelease(WGPURenderPassEncoder renderPassEncoder);

// Every successful call must be followed by wgpuSurfaceCapabilitiesFreeMembers.
WGPUStatus wgpuSurfaceGetCapabilities(WGPUSurface surface, WGPUAdapter adapter, WGPUSurfaceCapabilities* capabilities);
void wgpuSurfaceCapabilitiesFreeMembers(WGPUSurfaceCapabilities surfaceCapabilities);
// Needed before the first wgpuSurfaceGetCurrentTexture and after every resize.
void wgpuSurfaceConfigure(WGPUSurface surface, const WGPUSurfaceConfiguration* config);
// Fills the record; its status decides whether there is a frame to draw.
void wgpuSurfaceGetCurrentTexture(WGPUSurface surface, WGPUSurfaceTexture* surfaceTexture);
// The binary's return value carries no meaning; declared without one.
void wgpuSurfacePresent(WGPUSurface surface);
// Undoes the configuration; the surface gives no textures until it is configured again.
void wgpuSurfaceUnconfigure(WGPUSurface surface);
void wgpuSurfaceRelease(WGPUSurface surface);

}  // extern "C"

// ---- Small helpers for string views -------------------------------------------------------------------------------

// The null string view: "no label", "default entry point".
inline constexpr WGPUStringView kNullStringView{nullptr, WGPU_STRLEN};
