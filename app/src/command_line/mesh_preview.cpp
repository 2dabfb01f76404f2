/*
 * Renders a mesh to a square picture in software, as the window's opening camera shows it: a
 * Camera at radius 3 around the origin with a 60° perspective of aspect 1. Each vertex is
 * projected once to screen coordinates. Triangles are filled against a depth buffer at kSamples
 * times the picture's size and shaded by a fixed light. Every kSamples × kSamples block is then
 * averaged into one output pixel.
 */
#include "mesh_preview.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/trigonometric.hpp>

#include "camera/camera.h"

namespace {

// What the window starts with: the orbit camera's first place and the 3D view's lens and background.
constexpr float kFieldOfViewDegrees = 60.0f;
constexpr float kNearPlane = 0.1f;
constexpr float kFarPlane = 100.0f;
constexpr float kBackground = 0.87f;
// Each picture pixel is the mean of kSamples × kSamples drawn ones, which smooths the edges.
constexpr int kSamples = 2;

struct ScreenVertex {
  glm::vec2 xy;        // pixels, y down
  float depth = 0.0f;  // 0 near .. 1 far
  // 0 marks a vertex on or behind the eye's plane, where clip.w is not positive.
  float inverseW = 0.0f;
};

std::uint8_t channel(float value) {
  // Rounds to the nearest level: 0.5 gives 128.
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

float edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) {
  // Twice the signed area of the triangle a, b, p; its sign says on which side of the line a→b the
  // point p lies.
  return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

}  // namespace

RgbImage renderMeshPreview(const MeshData& mesh, int size) {
  const int drawn = size * kSamples;
  Camera camera(glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f), 3.0f);
  camera.setPerspective(glm::radians(kFieldOfViewDegrees), 1.0f, kNearPlane, kFarPlane);
  const glm::mat4 transform = camera.getProjectionMatrix() * camera.getViewMatrix();
  // The 3D view's light: from above and to the side of the eye, towards the target.
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  const glm::vec3 side = glm::cross(camera.getDirection(), up);
  const glm::vec3 light = glm::normalize(camera.getTarget() - (camera.getPosition() + 0.7f * (up + side)));

  std::vector<ScreenVertex> screen(mesh.positions.size());
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    const glm::vec4 clip = transform * glm::vec4(mesh.positions[i], 1.0f);
    ScreenVertex& vertex = screen[i];
    vertex.inverseW = clip.w > 0.0f ? 1.0f / clip.w : 0.0f;
    // Clip x and y divided by w lie in −1..1 across the view. They map to 0..drawn with y flipped
    // so that rows run downwards, and z/w runs from 0 at the near plane to 1 at the far one.
    vertex.xy = {(clip.x * vertex.inverseW * 0.5f + 0.5f) * static_cast<float>(drawn),
                 (0.5f - clip.y * vertex.inverseW * 0.5f) * static_cast<float>(drawn)};
    vertex.depth = clip.z * vertex.inverseW;
  }

  std::vector<glm::vec3> color(static_cast<std::size_t>(drawn) * drawn, glm::vec3(kBackground));
  std::vector<float> depth(color.size(), std::numeric_limits<float>::infinity());
  // Normals and colours are used only when there is exactly one per position; otherwise the face
  // normal and white are used.
  const bool haveNormals = mesh.normals.size() == mesh.positions.size();
  const bool haveColors = mesh.colors.size() == mesh.positions.size();
  // A trailing one or two indices that do not form a whole triangle are ignored, and triangles
  // with an index past the vertices are skipped.
  for (std::size_t t = 0; t + 2 < mesh.triangleIndices.size(); t += 3) {
    const std::uint32_t index[3] = {mesh.triangleIndices[t], mesh.triangleIndices[t + 1], mesh.triangleIndices[t + 2]};
    if (index[0] >= screen.size() || index[1] >= screen.size() || index[2] >= screen.size()) {
      continue;
    }
    const ScreenVertex* v[3] = {&screen[index[0]], &screen[index[1]], &screen[index[2]]};
    // Triangles reaching behind the eye or in front of the near plane are left out: the opening
    // camera sees a petal whole.
    if (v[0]->inverseW == 0.0f || v[1]->inverseW == 0.0f || v[2]->inverseW == 0.0f || v[0]->depth < 0.0f ||
        v[1]->depth < 0.0f || v[2]->depth < 0.0f) {
      continue;
    }
    const float area = edge(v[0]->xy, v[1]->xy, v[2]->xy);
    // Dividing the weights by this signed area below makes them positive inside for either
    // winding, so both faces of a triangle are drawn. A zero area would divide by zero.
    if (area == 0.0f || !std::isfinite(area)) {
      continue;
    }
    const glm::vec3 faceNormal = glm::cross(mesh.positions[index[1]] - mesh.positions[index[0]],
                                            mesh.positions[index[2]] - mesh.positions[index[0]]);
    const glm::vec2 low = glm::min(glm::min(v[0]->xy, v[1]->xy), v[2]->xy);
    const glm::vec2 high = glm::max(glm::max(v[0]->xy, v[1]->xy), v[2]->xy);
    // The box is clamped to the image. A triangle wholly off one side gives x0 > x1 or y0 > y1, so
    // the loops do nothing.
    const int x0 = std::max(0, static_cast<int>(std::floor(low.x)));
    const int y0 = std::max(0, static_cast<int>(std::floor(low.y)));
    const int x1 = std::min(drawn - 1, static_cast<int>(std::ceil(high.x)));
    const int y1 = std::min(drawn - 1, static_cast<int>(std::ceil(high.y)));
    for (int y = y0; y <= y1; ++y) {
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        // Barycentric weights, each vertex's from the edge opposite it; inside when all agree in sign.
        glm::vec3 weight(edge(v[1]->xy, v[2]->xy, p), edge(v[2]->xy, v[0]->xy, p), edge(v[0]->xy, v[1]->xy, p));
        weight /= area;
        if (weight.x < 0.0f || weight.y < 0.0f || weight.z < 0.0f) {
          continue;
        }
        // z/w varies linearly on the screen, so the screen weights interpolate depth directly.
        const float z = weight.x * v[0]->depth + weight.y * v[1]->depth + weight.z * v[2]->depth;
        const std::size_t pixel = static_cast<std::size_t>(y) * drawn + x;
        // The negated test also rejects a NaN depth; on a tie, the triangle drawn first keeps the
        // pixel.
        if (!(z < depth[pixel])) {
          continue;
        }
        depth[pixel] = z;
        // Colours and normals vary linearly in space, not on the screen: weigh by 1/w.
        glm::vec3 perspective(weight.x * v[0]->inverseW, weight.y * v[1]->inverseW, weight.z * v[2]->inverseW);
        perspective /= perspective.x + perspective.y + perspective.z;
        glm::vec3 normal = faceNormal;
        if (haveNormals) {
          normal = perspective.x * mesh.normals[index[0]] + perspective.y * mesh.normals[index[1]] +
                   perspective.z * mesh.normals[index[2]];
        }
        const float length = glm::length(normal);
        // The absolute value lights both sides of the surface alike, and a zero-length normal gets
        // the full 0.8. With the 0.2 added below, a normal facing the light keeps the base colour,
        // while one lying across the light keeps a fifth of it.
        const float diffuse = length > 0.0f ? 0.8f * std::fabs(glm::dot(normal / length, light)) : 0.8f;
        const glm::vec3 base = haveColors
                                   ? perspective.x * mesh.colors[index[0]] + perspective.y * mesh.colors[index[1]] +
                                         perspective.z * mesh.colors[index[2]]
                                   : glm::vec3(1.0f);
        color[pixel] = base * (diffuse + 0.2f);
      }
    }
  }

  RgbImage picture(size, size, Rgb(0));
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      glm::vec3 sum(0.0f);
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          // With kSamples 2, output pixel (x, y) averages drawn columns 2x and 2x+1 of rows 2y and
          // 2y+1.
          sum += color[static_cast<std::size_t>(y * kSamples + sy) * drawn + x * kSamples + sx];
        }
      }
      sum /= static_cast<float>(kSamples * kSamples);
      picture.set(x, y, Rgb(channel(sum.r), channel(sum.g), channel(sum.b)));
    }
  }
  return picture;
}
