// The shaders of the texture program. The vertex stage places each vertex at its texture coordinate
// (a coordinate above 1 wraps to its fractional part, one below 0 falls outside the image), so v = 1
// lands on row 0; the fragment stage writes the colour as bytes, round(255 c), with alpha 255.
#pragma once

inline constexpr const char* kTextureVertexShader = R"(struct VertexOutput {
  @builtin(position) position: vec4<f32>,
  @location(0) color: vec3<f32>,
};

@vertex
fn main(@location(0) uv : vec2<f32>,
        @location(1) color : vec3<f32>) -> VertexOutput {

  var out : VertexOutput;
  out.color = color;

  var position : vec2<f32>;
  position.x = select(uv.x, uv.x - floor(uv.x), uv.x > 1.0);
  position.y = select(uv.y, uv.y - floor(uv.y), uv.y > 1.0);
  position = position * 2.0 - vec2<f32>(1.0, 1.0);

  out.position = vec4<f32>(position.x, position.y, 0.0, 1.0);

  return out;
})";

inline constexpr const char* kTextureFragmentShader = R"(@fragment
fn main(@location(0) color: vec3<f32>) -> @location(0) vec4<u32> {
  return vec4<u32>(u32(round(255.0 * color.r)), u32(round(255.0 * color.g)), u32(round(255.0 * color.b)), 255u);
})";
