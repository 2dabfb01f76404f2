// Pins: the typed, named ports of a node, with the shared data they carry and its version.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

struct Node;

// What travels over a link. The data on a pin of each kind is:
//   Mesh            a Mesh
//   VertexSelection a VertexSet of selected vertex indices
//   Venation        the Venation model
//   VertexValues    std::vector<float>, one value per merged mesh vertex
//   VertexColors    std::vector<glm::vec3>, one RGB triple per merged mesh vertex
enum class PinType : int { Mesh = 0, VertexSelection = 1, Venation = 2, VertexValues = 3, VertexColors = 4 };

enum class PinKind : int { Input = 0, Output = 1 };

// Untyped shared handle to a pin's value. Producers either publish a fresh object or a handle
// aliasing an array inside a model they own (std::shared_ptr's aliasing constructor), which keeps
// the whole model alive while any pin holds it. Handles are compared and hashed by address.
using PinData = std::shared_ptr<void>;

// Colour of the pin marker and of every link ending at a pin of that type.
glm::vec4 pinTypeColor(PinType type);

struct Pin {
  int id = 0;            // editor id, unique among nodes and pins
  Node* node = nullptr;  // owning node, set once all pins are declared
  std::string name;      // inputs are looked up by name
  PinType type = PinType::Mesh;
  PinKind kind = PinKind::Input;
  PinData data;               // empty until something is published or delivered
  std::uint64_t version = 0;  // changes exactly when `data` (or, for some outputs, its contents) changes

  Pin() = default;
  Pin(int id, std::string name, PinType type) : id(id), name(std::move(name)), type(type) {}
};
