#pragma once

class CommandTable;

// backup, restore.
void AddBackupCommands(CommandTable& table);
