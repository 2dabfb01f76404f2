// The building blocks of the "Params" window, shared by the panels of every node kind: the title band,
// parameter groups as widgets, "New seed", a refusal line and a status line. ImGui code over the models:
// a widget's edit goes through the model's own rules (ParameterEntry::commit).
#pragma once

#include <string>

struct Node;
class IParameters;
class ParameterGroup;
class StatusMessage;

// The node's title on a band of its colour, across the window.
void drawHeader(const Node& node);
// A separator, the group's title, then every entry's widget (slider, input field, checkbox or colour
// editor, see widgetFor) and 8 pixels of space. True when an entry that is not silent was edited.
bool drawGroup(ParameterGroup& group);
// A "New seed" button; pressed, it commits a fresh seed to the group's "seed" entry. Whether it was.
bool drawNewSeedButton(ParameterGroup& group);
// Every group of the set in order, with "New seed" under a group holding a "seed"; the set hears of
// every group edited (IParameters::groupChanged). True when an entry that is not silent was edited.
bool drawParameterSet(IParameters& set);
// The header, then the node's parameter set (if any) with widgets 60 % of the window wide. True when
// an entry that is not silent was edited.
bool drawStandardPanel(Node& node);
// A refusal, wrapped, in a warning colour; nothing for an empty text.
void drawInputProblem(const std::string& text);
// The status text as shown now, if any.
void drawStatus(const StatusMessage& status);
