#pragma once

class CommandTable;

// analyse: the deviations, indices and probability classes of a point list.
void AddAnalysisCommands(CommandTable& table);
