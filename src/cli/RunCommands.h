#pragma once

class CommandTable;

// exam run.
void AddRunCommands(CommandTable& table);
