#pragma once

class CommandTable;

// "maps": every map of a stored exam as PNG files.
void AddMapCommands(CommandTable& table);
