// WGSL of the 3D view: positions transformed by the camera, colours lit from both sides.
#pragma once

namespace norvale {

// Passes position, normal and colour on to the fragment stage.
inline constexpr const char* kObjectVertexShader =
    "struct Uniforms {\n"
    "  modelViewProjectionMatrix : mat4x4<f32>,\n"
    "};\n"
    "@binding(0) @group(0) var<uniform> uniforms : Uniforms;\n"
    "\n"
    "struct VertexOutput {\n"
    "  @builtin(position) Position : vec4<f32>,\n"
    "  @location(0) worldPosition : vec3<f32>,\n"
    "  @location(1) normal: vec3<f32>,\n"
    "  @location(2) color : vec3<f32>,\n"
    "};\n"
    "\n"
    "@vertex\n"
    "fn main(@location(0) position : vec3<f32>,\n"
    "        @location(1) normal : vec3<f32>,\n"
    "        @location(2) color : vec3<f32>) -> VertexOutput {\n"
    "  var output : VertexOutput;\n"
    "  output.Position = uniforms.modelViewProjectionMatrix * vec4<f32>(position, 1.0);\n"
    "  output.worldPosition = position;\n"
    "  output.normal = normal;\n"
    "  output.color = color;\n"
    "  return output;\n"
    "}";

// Two-sided diffuse light: colour × (0.8·|N · light| + 0.2). The light direction is bound as a bare
// vec3 so that the binding stays 12 bytes (a struct around it would be padded to 16).
inline constexpr const char* kObjectFragmentShader =
    "@binding(1) @group(0) var<uniform> lightDirection : vec3<f32>;\n"
    "\n"
    "@fragment\n"
    "fn main(@location(0) worldPosition: vec3<f32>,\n"
    "        @location(1) normal: vec3<f32>,\n"
    "        @location(2) color: vec3<f32>) -> @location(0) vec4<f32> {\n"
    "   var N: vec3<f32> = normalize(normal);\n"
    "   let ambientCoef: f32 = 0.2;\n"
    "   var diffuseCoef: f32 = 0.8 * abs(dot(N, lightDirection));\n"
    "   return vec4<f32>(color * (diffuseCoef + ambientCoef), 1.0);\n"
    "}";

}  // namespace norvale
