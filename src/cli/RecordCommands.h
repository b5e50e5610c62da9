#pragma once

class CommandTable;

// init-db, patient add, doctor add, exam list, exam show.
void AddRecordCommands(CommandTable& table);
