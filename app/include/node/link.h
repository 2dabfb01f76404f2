// Link: the record carried by a graph edge, joining an output pin to an input pin.
#pragma once

struct Pin;

struct Link {
  int id = 0;               // editor link id, from a counter that starts at 100 and only grows
  Pin* startPin = nullptr;  // the output the link leaves
  Pin* endPin = nullptr;    // the input the link enters
};
