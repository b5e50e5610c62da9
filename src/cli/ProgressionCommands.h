#pragma once

class CommandTable;

// progression: the MD trend and the pointwise regression of one patient's eye and program.
void AddProgressionCommands(CommandTable& table);
