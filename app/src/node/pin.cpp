/*
 * Maps each pin type to the color drawn for its pins; a value outside the listed enumerators falls
 * back to dark gray.
 */
#include "node/pin.h"

#include "node/color.h"

glm::vec4 pinTypeColor(PinType type) {
  switch (type) {
    case PinType::Mesh:
      return colorFromBytes(170, 170, 170);
    case PinType::VertexSelection:
      return colorFromBytes(73, 171, 119);
    case PinType::Venation:
      return colorFromBytes(194, 161, 76);
    case PinType::VertexValues:
      return colorFromBytes(86, 108, 186);
    case PinType::VertexColors:
      return colorFromBytes(161, 95, 120);
  }
  return colorFromBytes(60, 60, 60);
}
