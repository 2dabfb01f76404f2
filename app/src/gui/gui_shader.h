// The WGSL of the GUI pipeline: vertices in display coordinates with texture coordinates and a colour,
// tinted samples of the bound texture (white texels of the font atlas give flat colours).
#pragma once

namespace gui {

inline constexpr const char* kGuiShader = R"(
struct Uniforms {
  projection: mat4x4f,
};

struct VertexOutput {
  @builtin(position) position: vec4f,
  @location(0) uv: vec2f,
  @location(1) color: vec4f,
};

@group(0) @binding(0) var<uniform> uniforms: Uniforms;
@group(1) @binding(0) var guiSampler: sampler;
@group(1) @binding(1) var guiTexture: texture_2d<f32>;

@vertex
fn vs_main(@location(0) position: vec2f, @location(1) uv: vec2f, @location(2) color: vec4f) -> VertexOutput {
  var out: VertexOutput;
  out.position = uniforms.projection * vec4f(position, 0.0, 1.0);
  out.uv = uv;
  out.color = color;
  return out;
}

@fragment
fn fs_main(in: VertexOutput) -> @location(0) vec4f {
  return in.color * textureSample(guiTexture, guiSampler, in.uv);
}
)";

}  // namespace gui
