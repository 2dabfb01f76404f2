// The preset petal shapes, about 2 units across, base towards -y, inner side towards +z.
#pragma once

#include "row_mesher.h"

// Platycodon (balloon flower): one lobe of the bell, broad, with a pointed tip, cupped across and
// curving outwards towards the tip.
PetalShape platycodonPetal();

// Mimulus (monkeyflower): a rounded fan-shaped lobe with a wavy rim notched in its middle.
PetalShape mimulusPetal();
